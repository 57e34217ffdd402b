# Runs the GoogleTest program PROGRAM with FILTER, once each of the filter's
# patterns has been seen to select a test of it. The thread build compiles
# only the files a thread test names, so a pattern whose suite lives in a file
# left out would select nothing, and the test would pass having run none of
# it.
#   cmake -DPROGRAM=<program> -DFILTER=<filter> -P RunThreadTest.cmake
string(REGEX REPLACE "-.*$" "" positive "${FILTER}")
string(REPLACE ":" ";" patterns "${positive}")
foreach(pattern IN LISTS patterns)
    execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=${pattern}"
        OUTPUT_VARIABLE listed RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} could not list its tests (${status})")
    endif()
    # A listed test is a line indented by two spaces, under its suite's line.
    if(NOT listed MATCHES "(^|\n)  [^ ]")
        message(FATAL_ERROR "${pattern} selects no test of ${PROGRAM}")
    endif()
endforeach()
execute_process(COMMAND "${PROGRAM}" "--gtest_filter=${FILTER}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
