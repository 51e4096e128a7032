# Master and detail from the command line: the invoice built from orders and their lines prints
# what the joined invoice prints, from its text form and its binary file alike; the query
# parameter form prints the same; `bxr check` names a link's field that is not there; rows no
# order claims are a warning, not lost in silence.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(reports ${BINARY_DIR}/examples/reports)
set(work ${BINARY_DIR}/cli-master-detail)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

run(0 render ${reports}/invoice.bxr -o ${work}/joined.txt --locale en_US)
run(0 render ${reports}/invoice-master-detail.bxr -o ${work}/bxr.txt --locale en_US)
# The text form beside the built samples, where its data folder lies.
configure_file(${SOURCE_DIR}/examples/reports/invoice-master-detail.txt ${reports}/md-text.txt COPYONLY)
run(0 render ${reports}/md-text.txt -o ${work}/text.txt --locale en_US)
file(REMOVE ${reports}/md-text.txt)
file(READ ${work}/joined.txt joined)
file(READ ${work}/bxr.txt from_bxr)
file(READ ${work}/text.txt from_text)
if(NOT from_bxr STREQUAL joined OR NOT from_text STREQUAL joined)
  message(FATAL_ERROR "the master-detail invoice differs from the joined one:\n${from_bxr}")
endif()
expect("${from_bxr}" "Total of all orders      246726.85")
expect("${from_bxr}" "Lines: 7")

# The lines by a parameter of their query, run once per order: the same document.
file(READ ${SOURCE_DIR}/examples/reports/invoice-master-detail.txt text)
string(REPLACE "'FROM order_lines l ' +\n      'JOIN products p ON p.id = l.product_id ' +\n      'ORDER BY l.order_id, l.line_no'"
               "'FROM order_lines l ' +\n      'JOIN products p ON p.id = l.product_id ' +\n      'WHERE l.order_id = :Orders.order_id ORDER BY l.line_no'"
               by_query "${text}")
string(REPLACE "    MasterLink = 'order_id = Orders.order_id'\n" "" by_query "${by_query}")
if(by_query STREQUAL text)
  message(FATAL_ERROR "the sample's Lines query is not as this test expects")
endif()
file(WRITE ${reports}/md-by-query.txt "${by_query}")
run(0 check ${reports}/md-by-query.txt)
run(0 render ${reports}/md-by-query.txt -o ${work}/query.txt --locale en_US)
file(READ ${work}/query.txt from_query)
file(REMOVE ${reports}/md-by-query.txt)
if(NOT from_query STREQUAL joined)
  message(FATAL_ERROR "the query parameter form differs from the joined invoice:\n${from_query}")
endif()

# A link to a field the data does not have: check names it, render refuses it.
string(REPLACE "MasterLink = 'order_id = Orders.order_id'" "MasterLink = 'orderid = Orders.order_id'" bad "${text}")
file(WRITE ${reports}/md-bad-link.txt "${bad}")
run(1 check ${reports}/md-bad-link.txt)
expect("${out}${err}" "error: band 'Lines': the link names the field 'orderid', which data set 'Lines' does not have; its fields are order_id, line_no, product")
run(1 render ${reports}/md-bad-link.txt -o ${work}/bad.pdf)
expect("${err}" "the link names the field 'orderid'")
file(REMOVE ${reports}/md-bad-link.txt)
if(EXISTS ${work}/bad.pdf)
  message(FATAL_ERROR "a refused report left a file behind")
endif()

# Orders filtered out leave lines no printed order claims: printed are the others, and a
# warning says how many were left out.
string(REPLACE "'ORDER BY o.id'" "'WHERE o.id > 140 ORDER BY o.id'" some "${text}")
file(WRITE ${reports}/md-some.txt "${some}")
run(0 render ${reports}/md-some.txt -o ${work}/some.txt --locale en_US)
file(REMOVE ${reports}/md-some.txt)
expect("${err}" "rows of data set 'Lines' belong to no printed record of 'Orders' (the first: order_id = 1); they are not printed")
file(READ ${work}/some.txt some_text)
expect("${some_text}" "Order 141")
string(FIND "${some_text}" "Order 140 " at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "order 140 printed though filtered out")
endif()

# A nested JSON array under each order: the web orders with their own lines, one read of the file.
run(0 render ${reports}/web-order-lines.bxr -o ${work}/web.txt --locale en_US)
file(READ ${work}/web.txt web)
# (the rows one after the other, with no other text between them; the blank lines between
# them follow the text grid)
foreach(line "5001 +2 Mar 2024 +Alpine Outfitters, Innsbruck +paid +328\\.00[\r\n]+ +P0003 +Trail tent 2P +1 +249\\.00 +249\\.00[\r\n]+ +P0011 +Sleeping mat +2 +39\\.50 +79\\.00[\r\n]+ +Value of the lines +328\\.00"
             "5003 +11 Mar 2024 +Camino Sports, Sevilla +paid +0\\.00[\r\n]+ +5004 "
             "Orders: +5 +1,334\\.20")
  if(NOT web MATCHES "${line}")
    message(FATAL_ERROR "web-order-lines: no '${line}' in:\n${web}")
  endif()
endforeach()

# The same lines given on the command line; a master path without its path is refused.
set(json ${BINARY_DIR}/examples/data/web-orders.json)
run(0 render ${reports}/web-order-lines.bxr -o ${work}/web-cli.txt --locale en_US
    --data "Lines=json:${json}?master=$.orders[*]&path=lines[*]")
file(READ ${work}/web-cli.txt web_cli)
if(NOT web_cli STREQUAL web)
  message(FATAL_ERROR "--data json:...?master=... printed otherwise:\n${web_cli}")
endif()
run(1 table "json:${json}?master=$.orders[*]" -o ${work}/bad.csv)
expect("${err}" "master=MASTERPATH needs &path=PATH after it")
run(0 table "json:${json}?master=$.orders[*]&path=lines[*]" -o ${work}/nested.csv)
file(READ ${work}/nested.csv nested)
expect("${nested}" "master_row,sku,product,qty,price\n1,P0003,Trail tent 2P,1,249\n")
