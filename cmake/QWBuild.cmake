# Helpers shared by every module's CMakeLists.txt.
#
#   qw_add_module(NAME <name> [OBJECT] SOURCES ... PUBLIC_DEPS ... PRIVATE_DEPS ...)
#       A library whose headers live in <dir>/Public (exported) and <dir>/Private.
#       OBJECT makes an object library, for sources with static registrars that
#       must not be dropped by the linker.
#   qw_add_test(NAME <name> SOURCES ... DEPS ...)
#       A GoogleTest executable registered with CTest (gtest_discover_tests).
#   qw_add_fuzzer(NAME <name> SOURCES ... DEPS ...)
#       A libFuzzer target, only when QW_FUZZ is on.
#   qw_add_benchmark(NAME <name> SOURCES ... DEPS ...)
#       A Google Benchmark executable, only when QW_BENCH is on.

include(GoogleTest OPTIONAL)

function(qw_add_module)
  cmake_parse_arguments(M "OBJECT" "NAME" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_OBJECT)
    add_library(${M_NAME} OBJECT ${M_SOURCES})
  else()
    add_library(${M_NAME} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${M_NAME}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Public
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Private)
  if(M_PUBLIC_DEPS)
    target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC_DEPS})
  endif()
  if(M_PRIVATE_DEPS)
    target_link_libraries(${M_NAME} PRIVATE ${M_PRIVATE_DEPS})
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
