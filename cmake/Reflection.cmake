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
# linked, and a static library hands the linker only the members that some code names. So a
# reflected library is linked whole (qw_link_whole in QWBuild.cmake): its object files go into
# every program that links it, directly or through other libraries, in every build type. A
# reflected OBJECT library is refused, since its objects would reach only the targets that name
# it. An executable compiles the generated sources itself.
#
# For a library the tool also writes <out_dir>/Package.types, the types the headers declare, and
# the library is recorded for the registry check:
#
#   qw_add_reflection_check()   (once, after every module)
#
# builds ReflectionRegistryCheck, a program that links every reflected library and compares each
# package in its registry with the types listed for it. It is built in every preset, registered
# with CTest when the tests are, and run by scripts/test.sh in the builds without tests.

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
  get_target_property(kind ${R_TARGET} TYPE)
  set(manifest_args "")
  if(NOT kind STREQUAL "EXECUTABLE")
    qw_link_whole(${R_TARGET})
    set(manifest ${out_dir}/Package.types)
    list(APPEND outputs ${manifest})
    set(manifest_args --manifest ${manifest})
    set_property(GLOBAL APPEND PROPERTY QW_REFLECTED_LIBRARIES ${R_TARGET})
    set_property(GLOBAL APPEND PROPERTY QW_REFLECTION_MANIFESTS ${manifest})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${QW_PYTHON3} ${QW_HEADER_TOOL} --package ${R_PACKAGE} --module ${R_MODULE} --output-dir ${out_dir} ${manifest_args} ${abs_headers}
    DEPENDS ${QW_HEADER_TOOL} ${abs_headers}
    COMMENT "Header tool: ${R_PACKAGE} (${R_TARGET})"
    VERBATIM)
  target_sources(${R_TARGET} PRIVATE ${outputs})
  target_include_directories(${R_TARGET} PUBLIC ${out_dir})
endfunction()

set(QW_REFLECTION_CHECK_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../Engine/Programs/HeaderTool/ReflectionRegistryCheck.cpp)
get_filename_component(QW_REFLECTION_CHECK_SOURCE ${QW_REFLECTION_CHECK_SOURCE} ABSOLUTE)

function(qw_add_reflection_check)
  get_property(libraries GLOBAL PROPERTY QW_REFLECTED_LIBRARIES)
  get_property(manifests GLOBAL PROPERTY QW_REFLECTION_MANIFESTS)
  if(NOT libraries)
    return()
  endif()
  set(list_file ${PROJECT_BINARY_DIR}/ReflectionRegistryCheck.manifests)
  string(REPLACE ";" "\n" lines "${manifests}")
  file(GENERATE OUTPUT ${list_file} CONTENT "${lines}\n")
  add_executable(ReflectionRegistryCheck ${QW_REFLECTION_CHECK_SOURCE})
  target_link_libraries(ReflectionRegistryCheck PRIVATE ${libraries})
  target_compile_definitions(ReflectionRegistryCheck PRIVATE QW_REFLECTION_MANIFEST_LIST="${list_file}")
  if(QW_TESTS)
    add_test(NAME ReflectionRegistry COMMAND ReflectionRegistryCheck)
  endif()
endfunction()
