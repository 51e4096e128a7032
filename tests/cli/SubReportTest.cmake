# Sub-reports from the command line: the sample customer list renders each customer's orders
# and their total from the inner report beside it, whatever the working folder; bxr check
# names a missing report file, a parameter the inner report does not declare and a report
# that prints itself, with the element, and render refuses them before printing.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(reports ${BINARY_DIR}/examples/reports)
set(work ${BINARY_DIR}/cli-subreport)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND ${BXR} render ${reports}/customers.bxr -o ${work}/customers.txt --locale en_US
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bxr render customers.bxr: exit ${status}\n${out}${err}")
endif()
file(READ ${work}/customers.txt text)
# Alpine Outfitters (9 orders, 10,646.32) comes first, Ebro Ferreteria has 16 orders.
string(REGEX MATCH "Alpine Outfitters[^\n]*\n(.*)Baltic Marine Supply" alpine "${text}")
expect("${alpine}" "Orders:    9")
expect("${alpine}" "10,646.32")
string(REGEX MATCH "Ebro Ferreteria.*Fjord Tools AS" ebro "${text}")
expect("${ebro}" "Orders:    16")
expect("${ebro}" "30,228.23")
# An order's amount is the sum of its rounded lines, as on the invoice: order 52 reads 552.86
# there (the unrounded sum, 552.855..., printed 552.85 here).
string(REGEX MATCH "\n +52 [^\n]*" order52 "${text}")
expect("${order52}" "552.86")
# One page header a page, the outer one; "Page n of m" of the outer pages.
string(REGEX MATCHALL "Customers and their orders" headers "${text}")
list(LENGTH headers pages)
if(NOT text MATCHES "Page +${pages} +of +${pages}")
  message(FATAL_ERROR "expected 'Page ${pages} of ${pages}' in:\n${text}")
endif()
if(pages LESS 3)
  message(FATAL_ERROR "expected the 150 orders on several pages, got ${pages}:\n${text}")
endif()

# ---- what check and render refuse --------------------------------------------------------------
file(READ ${SOURCE_DIR}/examples/reports/customers.txt outer)
string(REPLACE "'../data/sales.db'" "'${BINARY_DIR}/examples/data/sales.db'" outer "${outer}")
file(COPY ${reports}/customer-orders.bxr DESTINATION ${work})

function(refused name from to message)
  string(REPLACE "${from}" "${to}" broken "${outer}")
  file(WRITE ${work}/${name}.txt "${broken}")
  run(1 check ${work}/${name}.txt)
  expect("${out}" "error: element 'Orders' (band 'Detail'): ${message}")
  run(1 render ${work}/${name}.txt -o ${work}/${name}.pdf)
  expect("${err}" "${message}")
  if(EXISTS ${work}/${name}.pdf)
    message(FATAL_ERROR "${name}: a refused report left a PDF")
  endif()
endfunction()

refused(missing "FileName = 'customer-orders'" "FileName = 'no-such-report.bxr'"
        "the report file '${work}/no-such-report.bxr' does not exist")
refused(param "'Customer=Customers.id'" "'Client=Customers.id'"
        "its report declares no parameter 'Client' (it declares Customer)")
refused(itself "FileName = 'customer-orders'" "FileName = 'itself.txt'"
        "the report prints itself again (itself.txt -> itself.txt)")
refused(field "'Customer=Customers.id'" "'Customer=Customers.no_such_field'"
        "parameter 'Customer': Field 'Customers.no_such_field' not found")

# A chain of reports deeper than sub-reports nest: check refuses it as render does.
foreach(i RANGE 0 33)
  math(EXPR next "${i} + 1")
  string(REPLACE "FileName = 'customer-orders'" "FileName = 'deep${next}.txt'" level "${outer}")
  string(REPLACE "'Customer=Customers.id'" "" level "${level}")
  file(WRITE ${work}/deep${i}.txt "${level}")
endforeach()
file(WRITE ${work}/deep34.txt "${outer}")
run(1 check ${work}/deep0.txt)
expect("${out}" "error: element 'Orders' (band 'Detail'): sub-report 'Orders' (band 'Detail'): sub-reports are nested more than 32 deep (deep0.txt -> deep1.txt")
run(1 render ${work}/deep0.txt -o ${work}/deep.pdf)
expect("${err}" "sub-reports are nested more than 32 deep")

# A fault inside the inner report is told of on the element that prints it.
file(READ ${SOURCE_DIR}/examples/reports/customer-orders.txt inner)
string(REPLACE "'Orders.ship_via'" "'Orders.ship_via +'" inner "${inner}")
file(WRITE ${work}/typo-orders.txt "${inner}")
refused(typo "FileName = 'customer-orders'" "FileName = 'typo-orders.txt'"
        "in its report typo-orders.txt: element 'Orders.ship_via +' (band 'Detail'): 'Orders.ship_via +':")

# The sample as it is checks clean (but for its database now named by an absolute path).
file(WRITE ${work}/fine.txt "${outer}")
run(0 check ${work}/fine.txt)
if(out MATCHES "error:|sub-report")
  message(FATAL_ERROR "the copied sample has problems:\n${out}")
endif()
