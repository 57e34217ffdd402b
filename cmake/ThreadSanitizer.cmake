# A ThreadSanitizer configuration for the tests whose threads share state:
# the lab tests and the programs named with tavu_thread_test. Only our own
# code is instrumented; the generated bindings and the libraries stay as
# they are, which keeps the build small (races inside them go unseen).
option(TAVU_TSAN "Build our own code with ThreadSanitizer" OFF)

if(TAVU_TSAN)
    if(TAVU_SANITIZE OR TAVU_FUZZ)
        message(FATAL_ERROR "TAVU_TSAN cannot be combined with TAVU_SANITIZE or TAVU_FUZZ")
    endif()
    target_compile_options(tavu_own_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Under TAVU_TSAN, runs PROGRAM (a GoogleTest program) with FILTER as one
# test labelled "threads"; otherwise adds nothing.
function(tavu_thread_test program filter)
    if(TAVU_TSAN)
        add_test(NAME tsan_${program} COMMAND ${program} --gtest_filter=${filter})
        set_tests_properties(tsan_${program} PROPERTIES LABELS threads TIMEOUT 600)
    endif()
endfunction()
