# bxr render: a record whose expression fails prints nothing, and the failure is told on
# stderr once per element and message.
set(work ${BINARY_DIR}/cli-warnings)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/r.txt "object R: TBxReport
  TwoPass = True
  object TBxrBand
    Height = 20
    DisplayName = 'Detail'
    BandType = btDetail
    object Amount: TBxrExpression
      Left = 10
      Top = 0
      Width = 100
      Height = 18
      DisplayName = '100 / Orders.Qty'
    end
  end
end
")
file(WRITE ${work}/o.csv "Qty\n4\n0\n0\n5\n")
execute_process(COMMAND ${BXR} text2bxr ${work}/r.txt ${work}/r.bxr RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "text2bxr failed: ${status}")
endif()
execute_process(COMMAND ${BXR} render ${work}/r.bxr -o ${work}/out.txt --data Orders=csv:${work}/o.csv
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bxr render: exit ${status}\n${err}")
endif()
if(NOT err STREQUAL "warning: element 'Amount' (band 'Detail'): Division by zero\n")
  message(FATAL_ERROR "expected one warning, got:\n${err}")
endif()
file(READ ${work}/out.txt text)
string(REGEX REPLACE "[ \r\n]+" " " words "${text}")
string(STRIP "${words}" words)
if(NOT words STREQUAL "25 20")
  message(FATAL_ERROR "the failing records must print nothing, got '${words}'")
endif()
