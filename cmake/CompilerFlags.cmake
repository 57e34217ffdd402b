# Warnings and hardening apply to our own targets only (tavu_own_code);
# generated and third-party code keeps its own flags.
add_library(tavu_own_flags INTERFACE)
target_compile_options(tavu_own_flags INTERFACE
    -Wall -Wextra -Wshadow -Wformat=2 -Werror
    -fstack-protector-strong
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)

# GCC 12 at -O3 reports overlapping copies inside std::string that cannot
# happen (a known false -Wrestrict alarm of that release); later releases
# keep the warning on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tavu_own_flags INTERFACE -Wno-restrict)
endif()

if(TAVU_SANITIZE)
    # GCC's maybe-uninitialized analysis gives false alarms inside libstdc++
    # (std::regex, std::function) once ASan instruments the code.
    target_compile_options(tavu_own_flags INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TAVU_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TAVU_FUZZ needs clang (CXX=clang++): libFuzzer comes with it")
    endif()
    add_compile_options(-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
endif()

if(TAVU_TEST_TIME_SCALE)
    add_compile_definitions(TAVU_TEST_TIME_SCALE=1)
endif()

# Marks a target as ours: strict warnings, hardening.
function(tavu_own_code target)
    target_link_libraries(${target} PRIVATE tavu_own_flags)
endfunction()
