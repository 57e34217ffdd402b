# Builds a SOAP binding from a gSOAP interface definition at build time.
#
#   tavu_gsoap_binding(NAME <target> DEFINITION <file.h>
#                      [NAMESPACE <c++ namespace>]
#                      [SOURCES <hand-written sources...>]
#                      [IMPORTS <files the definition #imports...>]
#                      [EXTRA_OPTIONS <soapcpp2 options...>]
#                      [POSTGEN <gsoap_postgen.py options...>])
#
# soapcpp2 runs once into ${CMAKE_CURRENT_BINARY_DIR}/<target>; the generated
# code never enters the source tree. The serializers are the bulk of a binding
# and the same for both sides, so they are compiled once, into the object
# library <target>_types together with the given hand-written sources. The
# static library <target> adds the client stubs for the program, and
# <target>_server the server skeletons for a simulator; both export the
# generated directory as a system include path. The generated code is compiled
# with the flags of gsoapssl++ and tavu_generated_code only: our warning set is
# not applied to code we do not write. With POSTGEN, gsoap_postgen.py adjusts
# the generated files right after soapcpp2 and fails the build when they no
# longer have the shape it expects.

find_program(TAVU_SOAPCPP2 soapcpp2 REQUIRED)
# Debian's Python: the first python3 on PATH may be another build.
find_program(TAVU_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TAVU_GSOAP_POSTGEN "${CMAKE_CURRENT_LIST_DIR}/gsoap_postgen.py")
pkg_check_modules(GSOAPSSLPP REQUIRED IMPORTED_TARGET gsoapssl++)

# Type ids and wire behaviour depend on the generator's exact version, so a
# different one must stop the configure step instead of yielding a binding
# whose ids silently disagree with the catalogue.
set(TAVU_GSOAP_VERSION 2.8.124)
execute_process(COMMAND ${TAVU_SOAPCPP2} -V
    OUTPUT_VARIABLE _tavu_soapcpp2_version ERROR_VARIABLE _tavu_soapcpp2_version
    RESULT_VARIABLE _tavu_soapcpp2_rc)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" _tavu_soapcpp2_version "${_tavu_soapcpp2_version}")
if(NOT _tavu_soapcpp2_version STREQUAL TAVU_GSOAP_VERSION)
    message(FATAL_ERROR "soapcpp2 ${TAVU_GSOAP_VERSION} is required, found "
        "'${_tavu_soapcpp2_version}' at ${TAVU_SOAPCPP2}")
endif()
if(NOT GSOAPSSLPP_VERSION VERSION_EQUAL TAVU_GSOAP_VERSION)
    message(FATAL_ERROR "gsoapssl++ ${TAVU_GSOAP_VERSION} is required, found ${GSOAPSSLPP_VERSION}")
endif()

# -2: SOAP 1.2 envelopes. -L: no soapClientLib/soapServerLib. -x -w: no sample
# messages, WSDL or schemas. -z3: a text member declared with a default (such
# as returnCodeOk = "") keeps that default when the reply omits the element
# (without any -z level the reader resets it to null), a required pointer that
# is null goes out as xsi:nil="true" instead of an empty element, and strict
# reading refuses a missing required element but accepts a nil one. -z4 keeps
# the default too but writes required nulls as empty elements.
set(TAVU_GSOAP_OPTIONS -2 -L -x -w -z3)

set(_tavu_gsoap_runner "${CMAKE_CURRENT_LIST_DIR}/RunSoapcpp2.cmake")

function(tavu_gsoap_binding)
    cmake_parse_arguments(ARG "" "NAME;DEFINITION;NAMESPACE"
        "SOURCES;IMPORTS;EXTRA_OPTIONS;POSTGEN" ${ARGN})
    if(NOT ARG_NAME OR NOT ARG_DEFINITION)
        message(FATAL_ERROR "tavu_gsoap_binding: NAME and DEFINITION are required")
    endif()
    get_filename_component(definition "${ARG_DEFINITION}" ABSOLUTE)
    set(outdir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}")

    # Neither -C nor -S: client stubs and server skeletons come from one run.
    set(options ${TAVU_GSOAP_OPTIONS})
    set(prefix soap)
    if(ARG_NAMESPACE)
        # With -q the generator names its files after the namespace.
        list(APPEND options "-q${ARG_NAMESPACE}")
        set(prefix ${ARG_NAMESPACE})
    endif()
    list(APPEND options ${ARG_EXTRA_OPTIONS})

    set(serializers "${outdir}/${prefix}C.cpp")
    set(client "${outdir}/${prefix}Client.cpp")
    set(server "${outdir}/${prefix}Server.cpp")
    set(generated
        "${outdir}/${prefix}Stub.h" "${outdir}/${prefix}H.h" ${serializers} ${client} ${server})
    set(postgen_command)
    if(ARG_POSTGEN)
        set(postgen_command COMMAND "${TAVU_PYTHON3}" "${TAVU_GSOAP_POSTGEN}" ${ARG_POSTGEN}
            ${generated})
    endif()
    add_custom_command(
        OUTPUT ${generated}
        COMMAND ${CMAKE_COMMAND} -DSOAPCPP2=${TAVU_SOAPCPP2} -DOUTDIR=${outdir}
            "-DOPTIONS=${options}" -DDEFINITION=${definition}
            "-DEXPECTED=${generated}"
            -P "${_tavu_gsoap_runner}"
        ${postgen_command}
        DEPENDS "${definition}" ${ARG_IMPORTS} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            "${_tavu_gsoap_runner}" "${TAVU_GSOAP_POSTGEN}"
        COMMENT "Generating SOAP binding ${ARG_NAME} from ${ARG_DEFINITION}"
        VERBATIM)

    add_library(${ARG_NAME}_types OBJECT ${serializers} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME}_types PUBLIC PkgConfig::GSOAPSSLPP)
    add_library(${ARG_NAME} STATIC ${client})
    add_library(${ARG_NAME}_server STATIC ${server})
    foreach(target ${ARG_NAME}_types ${ARG_NAME} ${ARG_NAME}_server)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        # SYSTEM: the generated headers declare the server operations next to
        # the client stubs, and how they shadow their wrapper types is not ours
        # to fix.
        target_include_directories(${target} SYSTEM PUBLIC "${outdir}")
        tavu_generated_code(${target})
    endforeach()
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_NAME}_types)
    target_link_libraries(${ARG_NAME}_server PUBLIC ${ARG_NAME}_types)
endfunction()
