# bxr design: usage errors exit 2; without a display it says so (exit 1); under the screenshot
# driver it opens the invoice with its data and writes the window's picture.

function(run expected_status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVS} ${BXR} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "bxr ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(ENVS "")
run(2 design --bogus)
run(2 design a.bxr b.bxr)
run(2 design --data Lines)
run(2 design --lang xx)
run(1 design)
if(NOT err MATCHES "needs a display")
  message(FATAL_ERROR "headless design: ${err}")
endif()

set(shot ${BINARY_DIR}/design-test.png)
file(REMOVE ${shot})
set(ENVS "BXR_SCREENSHOT=${shot}")
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)
string(STRIP "${sql}" sql)
run(0 design ${BINARY_DIR}/examples/reports/invoice.bxr --data "Lines=sqlite:${BINARY_DIR}/examples/data/sales.db?sql=${sql}" --lang de)
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no picture of the designer at ${shot}")
endif()
run(1 design ${BINARY_DIR}/no-such-report.txt)
file(WRITE ${BINARY_DIR}/design-bad.bxr "not a report")
run(1 design ${BINARY_DIR}/design-bad.bxr)

# The text form opens through the report's loader: its mistakes with their place, and its data
# found beside it from any working folder (the designer said '../data/sales.db' not found and
# waited in a message box).
file(WRITE ${BINARY_DIR}/design-typo.txt "object R: TBxReport\n  Hieght = 3\nend\n")
run(1 design ${BINARY_DIR}/design-typo.txt)
if(NOT err MATCHES "design-typo.txt:2:3: TBxReport.Hieght: no such property")
  message(FATAL_ERROR "the text form's mistake without its place: ${err}")
endif()
file(REMOVE_RECURSE ${BINARY_DIR}/design-form)
file(MAKE_DIRECTORY ${BINARY_DIR}/design-form/reports)
execute_process(COMMAND ${BXR} convert ${BINARY_DIR}/examples/reports/invoice.bxr
                ${BINARY_DIR}/design-form/reports/invoice.txt RESULT_VARIABLE status)
file(COPY ${BINARY_DIR}/examples/data DESTINATION ${BINARY_DIR}/design-form)
file(REMOVE ${shot})
execute_process(COMMAND ${CMAKE_COMMAND} -E env BXR_SCREENSHOT=${shot} ${BXR} design design-form/reports/invoice.txt
                WORKING_DIRECTORY ${BINARY_DIR} RESULT_VARIABLE status ERROR_VARIABLE err
                TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "bxr design of the text form from another folder: ${status}\n${err}")
endif()
