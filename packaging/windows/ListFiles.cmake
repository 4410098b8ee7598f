# SPDX-License-Identifier: MIT
# Writes what the installer puts in place and what its uninstaller takes
# away, from the folder it packs: files.nsh (File lines, folder by folder) and
# unfiles.nsh (a Delete line per file, then RMDir per folder, deepest first),
# so that uninstalling removes those files and nothing else the folder holds.
#   cmake -DSTAGE=folder -DOUTPUT=dir -P ListFiles.cmake
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
foreach(file IN LISTS files)
  cmake_path(GET file PARENT_PATH folder)
  string(REPLACE "/" "\\" windows_file "${file}")
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\nFile \"${STAGE}/${file}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
  while(folder)
    list(APPEND folders ${folder})
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND uninstall "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(WRITE ${OUTPUT}/files.nsh "${install}SetOutPath \"$INSTDIR\"\n")
file(WRITE ${OUTPUT}/unfiles.nsh "${uninstall}")
