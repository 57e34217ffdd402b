# Warnings and hardening apply to our own targets only (tavu_own_code);
# generated and third-party code keeps its own flags.
add_library(tavu_own_flags INTERFACE)
target_compile_options(tavu_own_flags INTERFACE
    -Wall -Wextra -Wshadow -Wformat=2 $<$<BOOL:${TAVU_WERROR}>:-Werror>
    -fstack-protector-strong
    # _FORTIFY_SOURCE needs optimisation: a target compiled at -O0 (the
    # sanitizer configurations' test programs) says so with TAVU_UNOPTIMISED.
    $<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:TAVU_UNOPTIMISED>>>>:-D_FORTIFY_SOURCE=2>)

# GCC warns when a class in an included file derives from one in an
# anonymous namespace, which in a header is an ODR hazard. In a unity batch
# every source is an included file, and a test fixture in an anonymous
# namespace is exactly what the warning would then refuse.
target_compile_options(tavu_own_flags INTERFACE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)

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
    # This build exists to run the tests under the sanitizers: -O1 is what
    # they are made for, and line tables are all their reports need. Compiling
    # it at -O2 with full debug information took nearly twice as long.
    add_compile_options($<$<CONFIG:RelWithDebInfo>:-O1> $<$<CONFIG:RelWithDebInfo>:-g1>)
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

# Generated SOAP bindings are most of what a build compiles (the serializers of
# one binding are over 150,000 lines) and nobody steps through them. In the
# developer and test configurations (RelWithDebInfo) they are compiled at -O0,
# which is what makes them cheap: the domain manager's serializers take clang
# 14 CPU-s at -O0 and 75 at -O1, GCC 36 and 70. The tests send them short
# messages, and the gSOAP runtime underneath keeps its own optimisation. They
# have no debug information there, except in the fuzz build, so that a report
# inside them still names its line. A Release build keeps its own flags.
#
# The ASan+UBSan build does not instrument them: the gSOAP runtime they call
# is not instrumented either, our own code around them is, and the fuzz
# build runs their deserializers under ASan. Instrumented, they cost more to
# compile than all the rest of that build's library code.
if(TAVU_FUZZ)
    set(_tavu_generated_flags -O0 -g1)
else()
    set(_tavu_generated_flags -O0 -g0)
endif()
function(tavu_generated_code target)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${_tavu_generated_flags}>")
    if(TAVU_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=all)
    endif()
endfunction()
