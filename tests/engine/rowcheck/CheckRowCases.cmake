# Builds every case target of RowCases.cpp: the agreeing one must build, every other must fail
# with the binder's message for its fault.
# cmake -DBUILD_DIR=<build folder> -P CheckRowCases.cmake
include(${CMAKE_CURRENT_LIST_DIR}/RowCases.cmake)
foreach(entry IN LISTS ROW_CASES)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} name)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${entry}" ${from} -1 expected)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target row_case_${name}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "case ${name} must build:\n${output}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "case ${name} built, but its row disagrees with the member")
  else()
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "case ${name} failed, but not with \"${expected}\":\n${output}")
    endif()
    message(STATUS "case ${name}: refused (${expected})")
  endif()
endforeach()
