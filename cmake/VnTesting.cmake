# vn_add_test(NAME SOURCES... LIBS...): one GoogleTest program. Its main function gives it a
# HOME, runtime and temporary folder of its own, however it is started; CTest runs it through a
# wrapper that also removes what a crashed program left.
function(vn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vn_test_main GTest::gtest GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/isolated.sh $<TARGET_FILE:${name}>)
  # A test that hangs fails after five minutes instead of holding up the whole run.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
