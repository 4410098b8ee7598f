# SPDX-License-Identifier: MIT
# The tools the build runs on the build machine: `record_picture` records the
# SVG drawings as paint commands (platform/CMakeLists.txt) and `render_icon`
# draws the desktop icon's PNG files (packaging/). Both link Qt Svg. When
# cross-building, neither could run here if built for the target, and the
# target's Qt has no Svg: they are built natively, from this same source,
# by a configuration of its own with DC_TOOLS_ONLY.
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
