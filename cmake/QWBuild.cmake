# Helpers shared by every module's CMakeLists.txt.
#
#   qw_add_module(NAME <name> [WHOLE] SOURCES ... PUBLIC_DEPS ... PRIVATE_DEPS ...)
#       A static library whose headers live in <dir>/Public (exported) and <dir>/Private.
#       WHOLE links every object file of it into whatever links it, directly or through
#       other libraries (qw_link_whole): for sources whose static registrars no code names.
#       A module given to qw_generate_reflection is linked whole without asking.
#   qw_add_test(NAME <name> SOURCES ... DEPS ...)
#       A GoogleTest executable registered with CTest (gtest_discover_tests).
#   qw_add_fuzzer(NAME <name> SOURCES ... DEPS ...)
#       A libFuzzer target, only when QW_FUZZ is on.
#   qw_add_benchmark(NAME <name> SOURCES ... DEPS ...)
#       A Google Benchmark executable, only when QW_BENCH is on.

include(GoogleTest OPTIONAL)

function(qw_add_module)
  cmake_parse_arguments(M "WHOLE" "NAME" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qw_add_module(${M_NAME}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
  if(M_PUBLIC_DEPS)
    target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC_DEPS})
  endif()
  if(M_PRIVATE_DEPS)
    target_link_libraries(${M_NAME} PRIVATE ${M_PRIVATE_DEPS})
  endif()
  if(M_WHOLE)
    qw_link_whole(${M_NAME})
  endif()
endfunction()

# Links every object file of the static library <target> into each program that links it,
# however far down the chain of libraries it sits. A static library alone gives the linker only
# the members that some code names, so a static registrar (reflection records, IMPLEMENT_MODULE)
# that nothing names would be dropped. The objects are put on the link line through the
# library's link interface; CMake lists them once per program, before the libraries, so no
# member of the archive is taken from it a second time. (An OBJECT library is no use here: its
# objects reach only the targets that name it directly.)
function(qw_link_whole target)
  get_target_property(kind ${target} TYPE)
  if(NOT kind STREQUAL "STATIC_LIBRARY")
    message(FATAL_ERROR "qw_link_whole(${target}): a ${kind}; reflected and WHOLE modules are static libraries (qw_add_module)")
  endif()
  get_target_property(already ${target} QW_LINKED_WHOLE)
  if(NOT already)
    target_link_libraries(${target} INTERFACE "$<TARGET_OBJECTS:${target}>")
    set_target_properties(${target} PROPERTIES QW_LINKED_WHOLE ON)
  endif()
endfunction()

function(qw_add_test)
  if(NOT QW_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  # The build tree, for tests that read its cache. Compiled in: the discovered tests' properties
  # are passed on as one list, which cannot carry a second environment variable.
  target_compile_definitions(${T_NAME} PRIVATE QW_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

function(qw_add_fuzzer)
  if(NOT QW_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_DEPS})
  set_property(GLOBAL APPEND PROPERTY QW_FUZZERS ${F_NAME})
endfunction()

function(qw_add_benchmark)
  if(NOT QW_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
