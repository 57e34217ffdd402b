# A ThreadSanitizer configuration for the tests whose threads share state:
# the lab tests and the programs named with tavu_thread_test. Only our own
# code is instrumented; the generated bindings and the libraries stay as
# they are, which keeps the build small (races inside them go unseen). Unit
# test programs are left out of the default target unless tavu_thread_test
# names them, so the build is the product, the simulator, the lab programs
# and the thread tests. Our code keeps -O2, so this build also compiles the
# product at its own optimisation with the product's warnings.
option(TAVU_TSAN "Build our own code with ThreadSanitizer" OFF)

if(TAVU_TSAN)
    if(TAVU_SANITIZE OR TAVU_FUZZ)
        message(FATAL_ERROR "TAVU_TSAN cannot be combined with TAVU_SANITIZE or TAVU_FUZZ")
    endif()
    target_compile_options(tavu_own_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer
        $<$<CONFIG:RelWithDebInfo>:-g1>)
    add_link_options(-fsanitize=thread)
    # GCC 12 with ThreadSanitizer at -O2 reports copies inside std::string
    # past bounds that cannot happen (the family of its false -Wrestrict
    # alarms); other builds keep the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(tavu_own_flags INTERFACE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
endif()

# Under TAVU_TSAN, runs PROGRAM (a GoogleTest program) with FILTER as one
# test labelled "threads"; otherwise adds nothing.
function(tavu_thread_test program filter)
    if(TAVU_TSAN)
        set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL OFF)
        add_test(NAME tsan_${program} COMMAND ${program} --gtest_filter=${filter})
        set_tests_properties(tsan_${program} PROPERTIES LABELS threads TIMEOUT 600)
    endif()
endfunction()
