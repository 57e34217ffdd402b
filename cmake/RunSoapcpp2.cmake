# cmake -P helper of tavu_gsoap_binding: runs soapcpp2 into a fresh directory
# and keeps its chatter (banner, per-file notes, name warnings) in a log file
# of the build tree, so a normal build stays quiet. A failing run prints the
# whole log and fails the build step.
#   -DSOAPCPP2=<exe> -DOUTDIR=<dir> -DOPTIONS=<;-list> -DDEFINITION=<file>
#   -DEXPECTED=<;-list of files the build compiles>
#
# soapcpp2 writes the paths it is given into the generated code (the
# definition and its imports in comments, the output directory in a debug
# message). It runs from the definition's directory with relative paths, so
# two checkouts with the same layout generate the same text and a compiler
# cache can share their objects.
file(REMOVE_RECURSE "${OUTDIR}")
file(MAKE_DIRECTORY "${OUTDIR}")
get_filename_component(definition_dir "${DEFINITION}" DIRECTORY)
get_filename_component(definition_name "${DEFINITION}" NAME)
file(RELATIVE_PATH relative_outdir "${definition_dir}" "${OUTDIR}")
if(relative_outdir STREQUAL "")
    set(relative_outdir .)
endif()
execute_process(COMMAND "${SOAPCPP2}" ${OPTIONS} -d "${relative_outdir}" "${definition_name}"
    WORKING_DIRECTORY "${definition_dir}"
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
file(WRITE "${OUTDIR}/soapcpp2.log" "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "Compilation successful")
    message(FATAL_ERROR "soapcpp2 failed on ${DEFINITION} (exit ${rc}):\n${out}")
endif()
# soapcpp2 leaves out files it has nothing for (no operations: no stubs);
# say so here rather than let the compiler report a missing source.
foreach(file IN LISTS EXPECTED)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "soapcpp2 did not write ${file} for ${DEFINITION}; "
            "does the definition declare any operation?\n${out}")
    endif()
endforeach()
