# SPDX-License-Identifier: MIT
# Writes what the installer puts in place, from the folder it packs:
# files.nsh, a DC_FOLDER line per folder (made, and noted in the list the
# uninstaller reads, only when it is missing) and a DC_FILE line per file
# (written and noted, unless a file of the user's is there), macros of
# DialogCrafter.nsi.
#   cmake -DSTAGE=folder -DOUTPUT=dir -P ListFiles.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(made "")
foreach(file IN LISTS files)
  cmake_path(GET file PARENT_PATH folder)
  # Each folder before its first file, its parents first.
  set(parents "")
  set(up "${folder}")
  while(up)
    list(PREPEND parents "${up}")
    cmake_path(GET up PARENT_PATH up)
  endwhile()
  foreach(parent IN LISTS parents)
    if(NOT parent IN_LIST made)
      list(APPEND made "${parent}")
      string(REPLACE "/" "\\" windows_parent "${parent}")
      string(APPEND install "!insertmacro DC_FOLDER \"${windows_parent}\"\n")
    endif()
  endforeach()
  string(REPLACE "/" "\\" windows_file "${file}")
  set(windows_folder "")
  if(folder)
    string(REPLACE "/" "\\" windows_folder "\\${folder}")
  endif()
  string(APPEND install
         "!insertmacro DC_FILE \"${windows_folder}\" \"${windows_file}\" \"${STAGE}/${file}\"\n")
endforeach()
file(WRITE ${OUTPUT}/files.nsh "${install}")
