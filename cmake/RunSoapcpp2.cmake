# cmake -P helper of tavu_gsoap_binding: runs soapcpp2 into a fresh directory
# and keeps its chatter (banner, per-file notes, name warnings) in a log file
# of the build tree, so a normal build stays quiet. A failing run prints the
# whole log and fails the build step.
#   -DSOAPCPP2=<exe> -DOUTDIR=<dir> -DOPTIONS=<;-list> -DDEFINITION=<file>
#   -DEXPECTED=<;-list of files the build compiles>
file(REMOVE_RECURSE "${OUTDIR}")
file(MAKE_DIRECTORY "${OUTDIR}")
execute_process(COMMAND "${SOAPCPP2}" ${OPTIONS} -d "${OUTDIR}" "${DEFINITION}"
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
