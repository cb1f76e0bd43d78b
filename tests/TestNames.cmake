# cmake -DCTEST=<ctest> -DBUILD_DIR=<build dir> -P TestNames.cmake
# Fails when a test's name, as ctest lists it, shows a parameter as a dump of its bytes instead of
# the name its generator gave it.
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*(GetParam|-byte object)[^\n]*" unreadable "${listing}")
list(LENGTH unreadable count)
if(count GREATER 0)
  list(GET unreadable 0 first)
  message(FATAL_ERROR "${count} test names show their parameter as bytes, the first:\n${first}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+:" all "${listing}")
list(LENGTH all total)
message(STATUS "${total} test names read as words")
