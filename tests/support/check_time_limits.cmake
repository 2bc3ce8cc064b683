# Fails when a test of the build has no TIMEOUT: without one, a hung test holds a run for
# ctest's default of 1500 s.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DSCRATCH=<empty folder> -P check_time_limits.cmake
# The listing is taken from SCRATCH, which names BUILD as its only subfolder: ctest writes its log
# where it runs, and this check runs in the middle of a ctest run of BUILD.
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${SCRATCH}/CTestTestfile.cmake" "subdirs(\"${BUILD}\")\n")
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY "${SCRATCH}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ctest --show-only=json-v1 failed")
endif()

string(JSON tests GET "${listing}" tests)
string(JSON count LENGTH "${tests}")
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()
set(unlimited "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON test GET "${tests}" ${index})
  string(JSON name GET "${test}" name)
  string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
  set(limited FALSE)
  if(NOT none)
    string(JSON propertyCount LENGTH "${properties}")
    math(EXPR lastProperty "${propertyCount} - 1")
    foreach(property RANGE ${lastProperty})
      string(JSON propertyName GET "${properties}" ${property} name)
      string(JSON value GET "${properties}" ${property} value)
      # TIMEOUT 0 would mean no limit at all.
      if(propertyName STREQUAL "TIMEOUT" AND value GREATER 0)
        set(limited TRUE)
      endif()
    endforeach()
  endif()
  if(NOT limited)
    list(APPEND unlimited "${name}")
  endif()
endforeach()

if(unlimited)
  list(JOIN unlimited "\n  " shown)
  message(FATAL_ERROR "Tests without a TIMEOUT:\n  ${shown}")
endif()
message(STATUS "${count} tests, each with a TIMEOUT")
