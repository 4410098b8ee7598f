# SPDX-License-Identifier: MIT
# The tools the build runs on the build machine: `record_picture` records the
# SVG drawings as paint commands (platform/CMakeLists.txt) and `render_icon`
# draws the desktop icon's PNG files (packaging/). Both link Qt Svg. When
# cross-building, neither could run here if built for the target, and the
# target's Qt has no Svg: they are built natively, from this same source,
# by a configuration of its own with DC_TOOLS_ONLY.

# Draws the desktop icon's drawing (packaging/dialogcrafter.svg) into DIR at
# each of SIZES, as SIZE.png, or as bare pixels (SIZE.argb) with RAW; sets
# OUTPUTS to the files made. A sanitized build's render_icon is not checked
# for leaks: it is a tool of the build, not what the tests look at.
function(dc_draw_icon outputs dir)
  cmake_parse_arguments(ARG "RAW" "COMMENT" "SIZES" ${ARGN})
  set(extension png)
  set(raw)
  if(ARG_RAW)
    set(extension argb)
    set(raw --raw)
  endif()
  set(files)
  foreach(size IN LISTS ARG_SIZES)
    list(APPEND files ${dir}/${size}.${extension})
  endforeach()
  set(drawing ${PROJECT_SOURCE_DIR}/packaging/dialogcrafter.svg)
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:render_icon> ${raw} ${drawing} ${dir} ${ARG_SIZES}
    DEPENDS render_icon $<TARGET_FILE:render_icon> ${drawing}
    COMMENT "${ARG_COMMENT}")
  set(${outputs} ${files} PARENT_SCOPE)
endfunction()

if(NOT CMAKE_CROSSCOMPILING)
  add_executable(record_picture ${PROJECT_SOURCE_DIR}/tools/record_picture.cpp
                                ${PROJECT_SOURCE_DIR}/platform/PictureCommands.h)
  target_include_directories(record_picture PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(record_picture PRIVATE Qt6::Gui Qt6::Svg)
  add_executable(render_icon ${PROJECT_SOURCE_DIR}/packaging/render_icon.cpp)
  target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
  return()
endif()

include(ExternalProject)
set(tools_dir ${CMAKE_BINARY_DIR}/build-tools)
set(tools record_picture render_icon)
list(TRANSFORM tools PREPEND ${tools_dir}/ OUTPUT_VARIABLE tool_files)
# The environment's compilers would be the cross ones where a user exports
# them; the build machine's own are named.
ExternalProject_Add(build_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${tools_dir}
  CMAKE_ARGS -DDC_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++
             -DDC_WERROR=${DC_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${tools_dir} --target ${tools}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${tool_files}
  INSTALL_COMMAND ""
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
foreach(tool IN LISTS tools)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${tools_dir}/${tool})
  add_dependencies(${tool} build_tools)
endforeach()
