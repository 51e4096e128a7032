# Bookmarks and links in the exports: the invoice sample with a bookmark on its order header,
# one on each line's product, a URL on the customer and a link from each product to its order.
# The PDF (qpdf --json) has the outline nested by group level and the link annotations, the
# HTML anchors, a contents list and links, the XLSX hyperlinks; bxr check tells a bookmark that
# does not parse.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-pdf-navigation)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(db ${BINARY_DIR}/examples/data/sales.db)
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)
set(lines "Lines=sqlite:${db}?sql=${sql}")

# Adds the lines after the first line that is Anchor (the group header and the detail band
# come before the footer, which repeats some of their texts).
function(add_after var anchor lines)
  string(FIND "${${var}}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${anchor}' in the sample")
  endif()
  string(LENGTH "${anchor}" n)
  math(EXPR at "${at} + ${n}")
  string(SUBSTRING "${${var}}" 0 ${at} head)
  string(SUBSTRING "${${var}}" ${at} -1 tail)
  set(${var} "${head}${lines}${tail}" PARENT_SCOPE)
endfunction()
file(READ ${SOURCE_DIR}/examples/reports/invoice.txt text)
add_after(text "    Expression = 'Lines.order_id'\n" "    Bookmark = 'Lines.order_title'\n")
add_after(text "      DisplayName = 'Lines.customer'\n"
  "      Hyperlink = '''https://example.com/orders?id='' + STR(Lines.order_id)'\n")
add_after(text "      DisplayName = 'Lines.product'\n"
  "      Bookmark = 'Lines.product'\n      Hyperlink = '''#Order '' + STR(Lines.order_id)'\n")
file(WRITE ${work}/nav.txt "${text}")

run(0 check ${work}/nav.txt --data ${lines})
run(0 render ${work}/nav.txt -o ${work}/nav.pdf --pages 1-2 --data ${lines} --locale en_US)
execute_process(COMMAND qpdf --json ${work}/nav.pdf OUTPUT_VARIABLE json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qpdf --json failed (${status})")
endif()

# The outline: an entry per order, its lines' products inside it, in page order.
string(JSON outlines GET "${json}" outlines)
string(JSON first GET "${outlines}" 0)
string(JSON title GET "${first}" title)
string(JSON kids LENGTH "${first}" kids)
string(JSON kid GET "${first}" kids 0 title)
if(NOT title STREQUAL "Order 1" OR NOT kids EQUAL 7 OR NOT kid STREQUAL "Wall Plugs 8mm (100)")
  message(FATAL_ERROR "outline starts with '${title}' of ${kids} entries, the first '${kid}':\n${outlines}")
endif()
string(JSON count LENGTH "${outlines}")
math(EXPR at "${count} - 1")
string(JSON last_page GET "${outlines}" ${at} destpageposfrom1)
if(count LESS 8 OR NOT last_page EQUAL 2)
  message(FATAL_ERROR "${count} orders in the outline, the last on page ${last_page}")
endif()

# The links: a URI per order header on the customer, a destination per order line.
string(REGEX MATCHALL "\"/URI\": \"u:https://example.com/orders\\?id=[0-9]+\"" uris "${json}")
list(LENGTH uris uri_count)
string(REGEX MATCHALL "\"/Subtype\": \"/Link\"" links "${json}")
list(LENGTH links link_count)
if(NOT uri_count EQUAL count OR link_count LESS_EQUAL uri_count)
  message(FATAL_ERROR "${uri_count} URI links and ${link_count} links for ${count} orders")
endif()
expect("${uris}" "orders?id=1\"")
string(FIND "${json}" "\"/Annots\"" annots)
if(annots EQUAL -1)
  message(FATAL_ERROR "no page has /Annots")
endif()

string(REPLACE "Bookmark = 'Lines.product'" "Bookmark = 'Lines.product +'" bad "${text}")
file(WRITE ${work}/bad.txt "${bad}")
run(1 check ${work}/bad.txt --data ${lines})
expect("${out}${err}" "bookmark: 'Lines.product +'")

# HTML: an anchor per bookmark, a contents list nested the same way, the links over their
# elements (a product's to its order's anchor).
run(0 render ${work}/nav.txt -o ${work}/nav.html --pages 1-2 --data ${lines} --locale en_US)
file(READ ${work}/nav.html html)
set(order1 "bm-4f726465722031")   # "Order 1" in UTF-8, in hex
expect("${html}" "<nav class=\"toc\">\n<ul>\n<li><a href=\"#${order1}\">Order 1</a><ul>\n<li><a href=\"#bm-")
expect("${html}" "<a class=\"b\" id=\"${order1}\"")
expect("${html}" "<a class=\"l\" href=\"https://example.com/orders?id=1\"")
expect("${html}" "<a class=\"l\" href=\"#${order1}\"")

# XLSX: the customer's cell is a hyperlink to its URL.
run(0 render ${work}/nav.txt -o ${work}/nav.xlsx --pages 1-2 --data ${lines} --locale en_US)
file(ARCHIVE_EXTRACT INPUT ${work}/nav.xlsx DESTINATION ${work}/xlsx)
file(READ ${work}/xlsx/xl/worksheets/sheet1.xml sheet)
file(GLOB rels ${work}/xlsx/xl/worksheets/_rels/*.rels)
list(GET rels 0 rel)
file(READ ${rel} targets)
expect("${sheet}" "<hyperlink ref=\"")
expect("${targets}" "Target=\"https://example.com/orders?id=1\" TargetMode=\"External\"")
