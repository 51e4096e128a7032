# Report files that carry their data sets: the shipped samples render without --data, the
# database is found relative to the report wherever the two move, --data replaces a stored data
# set of its name, a report without stored data asks for --data, and the database is not changed.

set(reports ${BINARY_DIR}/examples/reports)
set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-stored-data)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

function(same a b)
  file(READ ${a} ta)
  file(READ ${b} tb)
  if(NOT ta STREQUAL tb)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# ---- every shipped sample renders from its own data --------------------------------------------
foreach(sample invoice labels products sample wide web-orders orders-by-country customers customer-orders sales-dashboard invoice-master-detail web-order-lines)
  run(0 render ${reports}/${sample}.bxr -o ${work}/${sample}.txt --locale en_US)
endforeach()
file(READ ${work}/invoice.txt text)
if(NOT text MATCHES "Order total +3480\\.29" OR NOT text MATCHES "Total of all orders +246726\\.85")
  message(FATAL_ERROR "the stored invoice query gave other totals:\n${text}")
endif()
run(0 render ${reports}/invoice.bxr -o ${work}/invoice-given.txt --locale en_US --data "Lines=sqlite:${db}?sql=${sql}")
same(${work}/invoice.txt ${work}/invoice-given.txt)
# A data set of another name goes beside the stored ones: the invoice still runs over its Lines.
run(0 render ${reports}/invoice.bxr -o ${work}/invoice-extra.txt --locale en_US --data "Extra=sqlite:${db}?table=customers")
same(${work}/invoice.txt ${work}/invoice-extra.txt)
if(NOT err MATCHES "data set 'Extra' is not used by the report")
  message(FATAL_ERROR "the unused data set is not named:\n${err}")
endif()

# ---- the report and its database move together -------------------------------------------------
file(MAKE_DIRECTORY ${work}/moved/reports ${work}/moved/data)
file(COPY ${reports}/invoice.bxr DESTINATION ${work}/moved/reports)
file(COPY ${db} DESTINATION ${work}/moved/data)
file(SHA256 ${work}/moved/data/sales.db before)
execute_process(COMMAND ${BXR} render reports/invoice.bxr -o ${work}/moved.txt --locale en_US
                WORKING_DIRECTORY ${work}/moved RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a moved report did not find its database: ${err}")
endif()
same(${work}/invoice.txt ${work}/moved.txt)
file(SHA256 ${work}/moved/data/sales.db after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "rendering changed the database")
endif()
file(REMOVE ${work}/moved/data/sales.db)
run(1 render ${work}/moved/reports/invoice.bxr -o ${work}/x.txt)
if(NOT err MATCHES "sales\\.db")
  message(FATAL_ERROR "a missing database is not named: ${err}")
endif()

# ---- --data replaces the stored data set of its name -------------------------------------------
run(0 render ${reports}/labels.bxr -o ${work}/labels-csv.txt
    --data "Customers=sqlite:${db}?sql=SELECT * FROM customers WHERE country = 'Austria'")
file(READ ${work}/labels-csv.txt text)
if(text MATCHES "Baltic Marine" OR NOT text MATCHES "Alpine Outfitters")
  message(FATAL_ERROR "--data did not replace the stored Customers:\n${text}")
endif()

# ---- without stored data sets a report asks for --data, as before ------------------------------
file(READ ${SOURCE_DIR}/examples/reports/invoice.txt invoice)
string(REGEX REPLACE "  object Lines: TSqlQuery.*l\\.line_no'\n  end\n" "" bare "${invoice}")
file(WRITE ${work}/bare.txt "${bare}")
run(0 text2bxr ${work}/bare.txt ${work}/bare.bxr)
run(1 render ${work}/bare.bxr -o ${work}/x.pdf)
if(NOT err MATCHES "\"Lines\" is not given")
  message(FATAL_ERROR "the report's named dataset was not asked for: ${err}")
endif()
run(0 render ${work}/bare.bxr -o ${work}/bare-out.txt --locale en_US --data "Lines=sqlite:${db}?sql=${sql}")
same(${work}/invoice.txt ${work}/bare-out.txt)
file(READ ${SOURCE_DIR}/examples/reports/wide.txt wide)
string(REGEX REPLACE "  object Customers: TSqlTable.*TableName = 'customers'\n  end\n" "" bare "${wide}")
file(WRITE ${work}/bare-wide.txt "${bare}")
run(0 text2bxr ${work}/bare-wide.txt ${work}/bare-wide.bxr)
run(1 render ${work}/bare-wide.bxr -o ${work}/x.pdf)
if(NOT err MATCHES "--data")
  message(FATAL_ERROR "a report without data: ${err}")
endif()
