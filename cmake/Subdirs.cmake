# QW_EXCLUDE lists directory names to leave out (a developer's escape hatch for
# building while a neighbouring module is mid-change).
set(QW_EXCLUDE "" CACHE STRING "Module directories to leave out of the build")

# Adds every direct subdirectory of the current source directory that has a
# CMakeLists.txt, in the order given first and then alphabetically.
function(qw_add_subdirs)
  set(ordered ${ARGN})
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(NOT child IN_LIST ordered)
      list(APPEND ordered ${child})
    endif()
  endforeach()
  foreach(child IN LISTS ordered)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt AND NOT child IN_LIST QW_EXCLUDE)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
