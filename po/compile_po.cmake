# One translation checked and compiled: msgfmt --check (syntax, the header, the plural formula,
# the format strings) on PO, its catalogue to MO. The catalogue of an earlier run goes first, so a
# failing file leaves nothing the pack could take; msgfmt's own messages name the file and line.
# usage: cmake -D MSGFMT=msgfmt -D PO=de.po -D MO=de.mo -P compile_po.cmake
file(REMOVE ${MO} ${MO}.part)
execute_process(COMMAND ${MSGFMT} --check --output-file=${MO}.part ${PO} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${MO}.part)
  message(FATAL_ERROR "${PO} is not a valid translation (msgfmt's messages above)")
endif()
file(RENAME ${MO}.part ${MO})
