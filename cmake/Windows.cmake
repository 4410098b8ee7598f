# SPDX-License-Identifier: MIT
# The Windows build made on Linux (the windows preset): its programs run
# under Wine, for the tests and the packaging alike, through
# scripts/windows/wine-run.sh, which finds the DLLs where they were built.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
cmake_path(GET qt_core_dll PARENT_PATH DC_QT_BIN_DIR)
cmake_path(GET DC_QT_BIN_DIR PARENT_PATH DC_QT_PREFIX)
# MinGW's run time: the C++ library, the unwinder, the threads.
set(DC_MINGW_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  cmake_path(NORMAL_PATH found)
  list(APPEND DC_MINGW_DLLS ${found})
endforeach()

# Qt's French texts, for the programs run from the build folder (through
# its qt.conf) and for the packages: the build machine's, of the same Qt.
find_file(DC_QT_FRENCH qtbase_fr.qm PATHS ${QT_HOST_PATH}/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${DC_QT_FRENCH} DESTINATION ${CMAKE_BINARY_DIR}/translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]
Prefix=Z:${DC_QT_PREFIX}
Translations=Z:${CMAKE_BINARY_DIR}/translations
")
# What the installed program finds where Windows looks: its folder, as Qt's
# deployment lays it out.
set(CMAKE_INSTALL_BINDIR .)

set(dll_dirs ${DC_QT_BIN_DIR})
foreach(dll IN LISTS DC_MINGW_DLLS)
  cmake_path(GET dll PARENT_PATH dir)
  list(APPEND dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)
# The fonts Qt's offscreen platform reads (it takes one folder): those a
# Windows system has, as Wine has them (MS Sans Serif, Tahoma, Courier...),
# and those the Linux tests see through fontconfig.
set(font_dir ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${font_dir})
file(GLOB fonts /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf
     /usr/share/fonts/truetype/liberation/*.ttf)
foreach(font IN LISTS fonts)
  cmake_path(GET font FILENAME name)
  file(CREATE_LINK ${font} ${font_dir}/${name} SYMBOLIC)
endforeach()
list(JOIN dll_dirs "\" \"" dll_dirs_quoted)
file(WRITE ${CMAKE_BINARY_DIR}/wine-env.sh
     "dll_dirs=(\"${dll_dirs_quoted}\")\nfont_dir=\"${font_dir}\"\n")

find_program(WINE_EXECUTABLE wine)
set(DC_WINE_RUN bash ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh ${CMAKE_BINARY_DIR})
if(WINE_EXECUTABLE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DC_WINE_RUN})
endif()

# Every test of the build runs in one Wine session: its prefix, and one X
# server for the windows (Wine makes some even on Qt's offscreen platform).
# Each folder with tests calls dc_windows_session_for_directory() last.
add_test(NAME windows_session_start
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows/session.sh start ${CMAKE_BINARY_DIR})
add_test(NAME windows_session_stop
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows/session.sh stop ${CMAKE_BINARY_DIR})
set_tests_properties(windows_session_start PROPERTIES FIXTURES_SETUP windows_session)
set_tests_properties(windows_session_stop PROPERTIES FIXTURES_CLEANUP windows_session)
function(dc_windows_session_for_directory)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED windows_session)
  endforeach()
endfunction()

# A command of the Linux side's name (wine-bin/dialogcrafter-gen) that runs
# the Windows program under Wine, for the scripts that call the program by
# name. What it prints must end each line in CR LF, as Windows programs do:
# the ends are checked and given back as LF, a line without its CR marked.
set(DC_WINE_BIN ${CMAKE_BINARY_DIR}/wine-bin)
function(dc_wine_command target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(WRITE ${DC_WINE_BIN}/${target} "#!/usr/bin/env bash
exec bash ${PROJECT_SOURCE_DIR}/scripts/windows/crlf-command.sh ${CMAKE_BINARY_DIR} \\
  ${dir}/${target}.exe \"$@\"
")
  file(CHMOD ${DC_WINE_BIN}/${target} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# The yardstick of start-up under Wine (bench/startup-wine.sh): a bare Qt
# window, built for Windows beside the program.
add_executable(bare_window ${PROJECT_SOURCE_DIR}/bench/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
