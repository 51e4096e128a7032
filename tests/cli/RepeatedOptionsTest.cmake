# An option that takes one value, given twice, is a usage error naming it (exit 2), for every
# command: a silent last-wins would write or read where the user did not look.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(report ${BINARY_DIR}/examples/reports/invoice.bxr)
set(work ${BINARY_DIR}/cli-repeated)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/t.txt "text\n")

# command|option|the rest of the line, separated by commas
set(cases
  "render|-o|${report},-o,${work}/a.pdf,-o,${work}/b.pdf"
  "render|--format|${report},-o,${work}/a.out,--format,pdf,--format,txt"
  "render|--pages|${report},-o,${work}/a.pdf,--pages,1,--pages,2"
  "render|--lang|${report},-o,${work}/a.pdf,--lang,de,--lang,fr"
  "table|-o|csv:${work}/t.txt,-o,${work}/a.pdf,-o,${work}/b.pdf"
  "text|--format|${work}/t.txt,-o,${work}/a.out,--format,pdf,--format,txt"
  "print|--printer|${report},--printer,a,--printer,b"
  "eval|--calc|1,--calc,ctSum,--calc,ctCount"
  "format|--locale|1,0,--locale,de,--locale,fr")
foreach(c ${cases})
  string(REPLACE "," ";" c "${c}")
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 command)
  list(GET parts 1 option)
  list(SUBLIST parts 2 -1 rest)
  run(2 ${command} ${rest})
  expect("${err}" "${option} given more than once")
endforeach()
file(GLOB written ${work}/a.* ${work}/b.*)
if(written)
  message(FATAL_ERROR "a refused command wrote ${written}")
endif()

# A value that looks like an option is still a value, and repeatable options stay repeatable.
run(0 eval "1" --data "A=csv:${work}/t.txt" --data "B=csv:${work}/t.txt")
