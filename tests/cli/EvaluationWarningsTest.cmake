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

# A Null field in arithmetic blanks its record the same way, with its own warning; the
# records around it print.
file(WRITE ${work}/n.csv "Qty,Note\n4,a\n,b\n5,c\n")
execute_process(COMMAND ${BXR} render ${work}/r.bxr -o ${work}/null.txt --data Orders=csv:${work}/n.csv
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bxr render: exit ${status}\n${err}")
endif()
if(NOT err STREQUAL "warning: element 'Amount' (band 'Detail'): Null value in arithmetic\n")
  message(FATAL_ERROR "expected the Null warning, got:\n${err}")
endif()
file(READ ${work}/null.txt text)
string(REGEX REPLACE "[ \r\n]+" " " words "${text}")
string(STRIP "${words}" words)
if(NOT words STREQUAL "25 20")
  message(FATAL_ERROR "the Null record must print nothing, got '${words}'")
endif()

# No records at all: the detail never prints, and nothing is told about its expression.
execute_process(COMMAND ${BXR} render ${work}/r.bxr -o ${work}/none.txt
  --data "Orders=sqlite:${BINARY_DIR}/examples/data/sales.db?sql=SELECT quantity AS Qty FROM order_lines WHERE 0"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "an empty data set: exit ${status}, expected no warning, got:\n${err}")
endif()

# A parse error stops render as an error of the report, naming the element and band.
file(WRITE ${work}/bad.txt "object R: TBxReport
  object TBxrBand
    Height = 20
    DisplayName = 'Detail'
    BandType = btDetail
    object Amount: TBxrExpression
      Height = 18
      DisplayName = 'Orders.nosuch'
    end
  end
end
")
execute_process(COMMAND ${BXR} render ${work}/bad.txt -o ${work}/bad.pdf --data Orders=csv:${work}/o.csv
  RESULT_VARIABLE status ERROR_VARIABLE err)
string(FIND "${err}" "element 'Amount' (band 'Detail'): Field 'Orders.nosuch' not found" at)
if(status EQUAL 0 OR at EQUAL -1 OR EXISTS ${work}/bad.pdf)
  message(FATAL_ERROR "render must stop naming the place, got exit ${status}:\n${err}")
endif()
