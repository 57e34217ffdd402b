# A ThreadSanitizer configuration for the tests whose threads share state:
# the lab tests and the programs named with tavu_thread_test. Only our own
# code is instrumented; the generated bindings and the libraries stay as
# they are, which keeps the build small (races inside them go unseen). Unit
# test programs are left out of the default target unless tavu_thread_test
# names them, and so are the lab programs that no thread lab runs
# (tavu_lab_program), so the build is the product, the simulator (unless
# TAVU_SIM_PROGRAM names one built elsewhere), the thread labs' programs and
# the thread tests. Our code keeps -O2, so this build also compiles the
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
# test labelled "threads", which fails if a pattern of FILTER selects no test
# (RunThreadTest.cmake); otherwise adds nothing. SOURCES, when given, are
# the only files of the program compiled in that configuration: those that
# hold the tests FILTER names and the helpers they use (the program's other
# tests never run there, and compiling them under this sanitizer cost more
# than running the thread tests).
#   tavu_thread_test(<program> <filter> [SOURCES <file>...])
function(tavu_thread_test program filter)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    if(TAVU_TSAN)
        if(ARG_SOURCES)
            set_property(TARGET ${program} PROPERTY SOURCES ${ARG_SOURCES})
        endif()
        set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL OFF)
        add_test(NAME tsan_${program} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
            -DFILTER=${filter} -P ${PROJECT_SOURCE_DIR}/cmake/RunThreadTest.cmake)
        set_tests_properties(tsan_${program} PROPERTIES LABELS threads TIMEOUT 600)
    endif()
endfunction()

# The labs that ThreadSanitizer runs, beside the thread tests. Each starts the
# program's threads in its own way: the update's module threads all at once,
# under every ending signal and a hang-up of the terminal, with the sessions
# renewed under them, with the image FTP server's threads serving a fetch that
# is cut; the stop and the status poll of the engine; the pair's way back to
# automatic roles, taken by the monitor as the module threads end; the
# activation groups; the Fibre Channel threads and the FTP server; uploads
# side by side; the run's records shared with its status poll. The other labs
# repeat these threads on other paths (most of them whole updates, each a few
# CPU-minutes under this sanitizer) and run under AddressSanitizer only: all
# of them here cost some 90 CPU-minutes, more than the rest of a CI run; these
# cost about 8.
set(TAVU_THREAD_LABS
    sim_lab_available
    update_e2e_parallel_lab
    update_fault_hang-up-and-signals-in-activation_lab
    update_fault_session-expires-in-activation_lab
    update_fault_ftp-cut-in-fc-fetch_lab
    update_EngineStop_lab
    update_pair_roles_staging-ftp-off-fails_lab
    update_pair_roles_pair-module-away-at-auto_lab
    update_EnginePoll_lab
    update_EnetActivationLab_lab
    update_FcUpdateLab_lab
    update_FcStandaloneLab_lab
    fcchannel_ftp_lab
    moduleaccess_lab_ParallelUploadLab
    enclosure_UpdateRun_FromItsStartToItsSummary_lab)

# Sets <result> to whether lab test <name> belongs in this configuration:
# every lab does, except under TAVU_TSAN, where only TAVU_THREAD_LABS do.
# The programs the command names ($<TARGET_FILE:...>) are then built; one it
# reaches another way (a path it makes from a build directory, say) is not,
# so a thread lab names each of its programs so.
function(tavu_lab_wanted name result)
    set(wanted ON)
    if(TAVU_TSAN AND NOT name IN_LIST TAVU_THREAD_LABS)
        set(wanted OFF)
    elseif(TAVU_TSAN)
        string(REGEX MATCHALL "\\$<TARGET_FILE:[^>]+>" programs "${ARGN}")
        foreach(program ${programs})
            string(REGEX REPLACE "^\\$<TARGET_FILE:(.+)>$" "\\1" program "${program}")
            set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL OFF)
        endforeach()
    endif()
    set(${result} ${wanted} PARENT_SCOPE)
endfunction()

# A program that only lab tests run (or benchmarks and end-to-end tests,
# which the ThreadSanitizer phase never runs): that configuration builds it
# only for a thread lab (tavu_lab_wanted). Call it before the program's labs
# are added.
function(tavu_lab_program program)
    if(TAVU_TSAN)
        set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
endfunction()
