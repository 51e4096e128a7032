# JSON and XML data from the command line: the JSON-fed sample renders from its stored data set,
# --data takes json: and xml: sources with a path, and a malformed file or a path that names
# nothing fails with its place and loses nothing.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(reports ${BINARY_DIR}/examples/reports)
set(work ${BINARY_DIR}/cli-tree-data)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

run(0 render ${reports}/web-orders.bxr -o ${work}/web-orders.txt --locale en_US)
file(READ ${work}/web-orders.txt text)
foreach(line "5001 +2 Mar 2024 +Alpine Outfitters, Innsbruck +paid +328\\.00"
             "5003 +11 Mar 2024 +Camino Sports, Sevilla +paid +0\\.00"
             "5005 +27 Mar 2024 +Lakeside Rentals, Como +open +432\\.00"
             "Orders: +5 +1,334\\.20")
  if(NOT text MATCHES "${line}")
    message(FATAL_ERROR "web-orders: no line '${line}' in:\n${text}")
  endif()
endforeach()

# The lines of every order, one row each, from JSON and from the same data as XML.
set(json ${BINARY_DIR}/examples/data/web-orders.json)
run(0 table "json:${json}?path=$.orders[*].lines[*]" -o ${work}/lines.csv --sum qty)
file(READ ${work}/lines.csv csv)
expect("${csv}" "sku,product,qty,price\nP0003,Trail tent 2P,1,249\nP0011,Sleeping mat,2,39.5\n")
expect("${csv}" "Total: ,,19,")
file(WRITE ${work}/lines.xml "<?xml version='1.0'?>\n<orders>\n <order number='5001'>\n"
  "  <line sku='P0003'><qty>1</qty><price>249</price></line>\n"
  "  <line sku='P0011'><qty>2</qty><price>39.5</price></line>\n </order>\n</orders>\n")
run(0 eval "Lines.qty * Lines.price" --data "Lines=xml:${work}/lines.xml?path=//line")
expect("${out}" "249")

# Stored in a report's text form, a TXmlDataSet with its path; check opens it.
file(READ ${SOURCE_DIR}/examples/reports/web-orders.txt report)
string(REPLACE "object Orders: TJsonDataSet\n    FileName = '../data/web-orders.json'\n    Path = '$.orders[*]'"
               "object Orders: TXmlDataSet\n    FileName = 'lines.xml'\n    Path = '/orders/ordr'" report "${report}")
file(WRITE ${work}/xml-report.txt "${report}")
run(1 check ${work}/xml-report.txt)
expect("${out}${err}" "no element is named 'ordr' there (path '/orders/ordr')")

# Mistakes in the file are named by file, line and column; the output is not written.
file(WRITE ${work}/broken.json "{\"orders\": [\n  {\"number\": 1,},\n]}\n")
run(1 render ${reports}/web-orders.bxr -o ${work}/broken.pdf --data "Orders=json:${work}/broken.json?path=$.orders[*]")
expect("${err}" "${work}/broken.json:2:16: object is missing after a comma")
if(EXISTS ${work}/broken.pdf)
  message(FATAL_ERROR "a failed run left ${work}/broken.pdf")
endif()
run(1 table "json:${json}?path=$.orders[x]" -o ${work}/x.csv)
expect("${err}" "bad path '$.orders[x]' at column 10: '*' or an item number expected")
run(1 table "xml:${work}?path=//a" -o ${work}/x.csv)
expect("${err}" "it is a folder")
