# vn_add_test(NAME SOURCES... LIBS...): one GoogleTest program, run by CTest through a wrapper
# that gives every run its own HOME and runtime folder, so test programs can run in parallel.
function(vn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/isolated.sh $<TARGET_FILE:${name}>)
  # A test that hangs fails after five minutes instead of holding up the whole run.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
