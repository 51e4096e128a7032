# bxr dump prints the sample report exactly as the text it was built from, and the exit
# status tells usage errors (2) from data errors (1).

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

run(0 dump ${BINARY_DIR}/examples/reports/sample.bxr)
file(READ ${SOURCE_DIR}/examples/reports/sample.txt expected)
if(NOT out STREQUAL expected)
  file(WRITE ${BINARY_DIR}/sample-dump.txt "${out}")
  message(FATAL_ERROR "dump differs from sample.txt; see ${BINARY_DIR}/sample-dump.txt")
endif()

run(0 --help)
if(NOT out MATCHES "dump REPORT.bxr" OR out MATCHES "text2bxr")
  message(FATAL_ERROR "--help must list dump and hide the build helper:\n${out}")
endif()

run(2)
run(2 no-such-command)
run(2 dump)
run(1 dump ${BINARY_DIR}/no-such-file.bxr)
if(NOT err MATCHES "Cannot open file")
  message(FATAL_ERROR "missing file: ${err}")
endif()
# The text form dumps as itself.
run(0 dump ${SOURCE_DIR}/examples/reports/sample.txt)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "dump of the text form differs from it")
endif()

# The build helper reports malformed text with its line.
run(2 text2bxr ${SOURCE_DIR}/examples/reports/sample.txt)
file(WRITE ${BINARY_DIR}/not-a-report.txt "objekt A: T\nend\n")
file(REMOVE ${BINARY_DIR}/not-a-report.bxr)
run(1 text2bxr ${BINARY_DIR}/not-a-report.txt ${BINARY_DIR}/not-a-report.bxr)
if(NOT err MATCHES "not-a-report.txt:1:1: 'object' expected" OR EXISTS ${BINARY_DIR}/not-a-report.bxr)
  message(FATAL_ERROR "text2bxr on bad text: ${err}")
endif()
