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
