# Makes the Russian manual page from the English one and its catalogue, in
# script mode:
#   cmake -DPO4A_TRANSLATE=... -DMASTER=page.1 -DPO=page.po -DOUTPUT=ru/page.1
#         -DGZIP=... -P TranslateManPage.cmake
# po4a writes no page at all when less than all of the catalogue is
# translated (--keep 100) and still exits 0; then the old page is removed, so
# that no stale translation is installed, and the test docs_man_ru_complete
# names the command that brings the catalogue up to date.
foreach(var PO4A_TRANSLATE MASTER PO OUTPUT GZIP)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "TranslateManPage.cmake needs -D${var}=...")
    endif()
endforeach()
file(REMOVE ${OUTPUT} ${OUTPUT}.gz)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(
    COMMAND ${PO4A_TRANSLATE} --format man --master ${MASTER} --po ${PO}
            --localized ${OUTPUT} --keep 100 --master-charset UTF-8
            --localized-charset UTF-8
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "po4a-translate failed on ${PO}:\n${out}${err}")
endif()
if(EXISTS ${OUTPUT})
    execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${OUTPUT}")
    endif()
else()
    message(WARNING "${PO} is not fully translated: no Russian page ${OUTPUT}. "
                    "Run scripts/update-man-po.sh and translate its new entries.")
endif()
