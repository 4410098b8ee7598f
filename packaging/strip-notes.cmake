# SPDX-License-Identifier: MIT
# Run by CPack on the staged files: drops the compiler's .comment and .note
# sections from the programs, which plain strip keeps and Debian's tools remove.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${program}")
  endif()
endforeach()
