# The backend vocabulary (service names, operations, parameter keys) is kept as a table and
# turned into the static members of ServiceName, ServiceOperation and OperationParam at build
# time. Included by this module's CMakeLists.txt right after the QWClientPlugin target exists.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QW_CONSTANTS_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/Private/Constants/ServiceConstants.tsv)
set(QW_CONSTANTS_GENERATOR ${CMAKE_CURRENT_SOURCE_DIR}/../../Tools/gen_constants.py)
set(QW_CONSTANTS_DIR ${CMAKE_CURRENT_BINARY_DIR}/GeneratedConstants)
set(QW_CONSTANTS_OUTPUTS
  ${QW_CONSTANTS_DIR}/ServiceConstants.cpp
  ${QW_CONSTANTS_DIR}/ServiceNameConstants.inl
  ${QW_CONSTANTS_DIR}/ServiceOperationConstants.inl
  ${QW_CONSTANTS_DIR}/OperationParamConstants.inl
  ${QW_CONSTANTS_DIR}/ServiceConstantsIndex.inl)

add_custom_command(
  OUTPUT ${QW_CONSTANTS_OUTPUTS}
  COMMAND Python3::Interpreter ${QW_CONSTANTS_GENERATOR} --table ${QW_CONSTANTS_TABLE} --out ${QW_CONSTANTS_DIR}
  DEPENDS ${QW_CONSTANTS_TABLE} ${QW_CONSTANTS_GENERATOR}
  COMMENT "Generating the service, operation and parameter constants"
  VERBATIM)
# A target of its own, so that every target that includes the public headers (the module and
# whatever links it) waits for the generated declarations.
add_custom_target(QWClientPluginConstants DEPENDS ${QW_CONSTANTS_OUTPUTS})
add_dependencies(QWClientPlugin QWClientPluginConstants)

target_sources(QWClientPlugin PRIVATE ${QW_CONSTANTS_OUTPUTS})
target_include_directories(QWClientPlugin PUBLIC ${QW_CONSTANTS_DIR})
