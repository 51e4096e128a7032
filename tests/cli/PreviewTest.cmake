# bxr preview opens a window, so without a display it stops at once with a clear message
# (exit 1) instead of showing nothing anyone could close; usage errors give 2.

function(run expected_status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${BXR} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "bxr ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(report ${BINARY_DIR}/examples/reports/sample.bxr)
run(1 preview ${report} --data Orders=csv:${BINARY_DIR}/none.csv)
if(NOT err MATCHES "the preview window needs a display")
  message(FATAL_ERROR "no display: ${err}")
endif()
run(2 preview)
run(2 preview ${report} --lang xx)
run(2 preview ${report} --data nodata)
run(2 preview ${report} --frobnicate)

# Without QT_QPA_PLATFORM either: the tool picks the headless platform and still says why.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        ${BXR} preview ${report}
                RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1 OR NOT err MATCHES "needs a display")
  message(FATAL_ERROR "no platform set: exit ${status}\n${err}")
endif()
