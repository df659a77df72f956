# The header tool in the build.
#
#   qw_generate_reflection(TARGET <target> PACKAGE "/Script/<Module>" HEADERS <header>...)
#
# Runs Engine/Programs/HeaderTool/qw_header_tool.py over the headers at build time (again
# whenever one of them or the tool changes) and adds what it writes to the target:
#   <stem>.generated.h  per header, in a generated include directory that the target exports
#                       (PUBLIC), so that "#include "Foo.generated.h"" works in Foo.h and for
#                       every user of Foo.h;
#   <stem>.gen.cpp      per header, compiled into the target: the native thunks, the type
#                       descriptions and a static registrar for the package.
# The header names (without directory) must be unique within one call.
#
# Static registrars and linking: the registrar of a .gen.cpp runs only if its object file is
# linked. Build reflected modules as OBJECT libraries (qw_add_module(... OBJECT ...)), whose
# objects are always linked into what uses them, or link a STATIC library whole
# ("$<LINK_LIBRARY:WHOLE_ARCHIVE,Lib>"). Otherwise a type nobody names in code may be missing
# from the registry (calling it by name, listing the package).

find_program(QW_PYTHON3 NAMES python3 REQUIRED)
set(QW_HEADER_TOOL ${CMAKE_CURRENT_LIST_DIR}/../Engine/Programs/HeaderTool/qw_header_tool.py)
get_filename_component(QW_HEADER_TOOL ${QW_HEADER_TOOL} ABSOLUTE)

function(qw_generate_reflection)
  cmake_parse_arguments(R "" "TARGET;PACKAGE;MODULE" "HEADERS" ${ARGN})
  if(NOT R_TARGET OR NOT R_PACKAGE OR NOT R_HEADERS)
    message(FATAL_ERROR "qw_generate_reflection needs TARGET, PACKAGE and HEADERS")
  endif()
  if(NOT R_MODULE)
    string(REGEX REPLACE "^/Script/" "" R_MODULE "${R_PACKAGE}")
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/Reflection/${R_TARGET})
  set(abs_headers "")
  set(outputs "")
  set(stems "")
  foreach(h IN LISTS R_HEADERS)
    get_filename_component(abs ${h} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${h} NAME_WLE)
    if(stem IN_LIST stems)
      message(FATAL_ERROR "qw_generate_reflection(${R_TARGET}): two headers named ${stem}.h")
    endif()
    list(APPEND stems ${stem})
    list(APPEND abs_headers ${abs})
    list(APPEND outputs ${out_dir}/${stem}.generated.h ${out_dir}/${stem}.gen.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${QW_PYTHON3} ${QW_HEADER_TOOL} --package ${R_PACKAGE} --module ${R_MODULE} --output-dir ${out_dir} ${abs_headers}
    DEPENDS ${QW_HEADER_TOOL} ${abs_headers}
    COMMENT "Header tool: ${R_PACKAGE} (${R_TARGET})"
    VERBATIM)
  target_sources(${R_TARGET} PRIVATE ${outputs})
  target_include_directories(${R_TARGET} PUBLIC ${out_dir})
endfunction()
