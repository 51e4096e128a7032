# bxr render: the invoice sample over the sample database, exported as text, PDF and PNG;
# page selection, passes, locale and the exit status of usage (2) and data (1) errors.

set(reports ${BINARY_DIR}/examples/reports)
set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-render)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)
set(lines "Lines=sqlite:${db}?sql=${sql}")
set(customers "Customers=sqlite:${db}?table=customers")

function(run expected_status)
  execute_process(COMMAND ${BXR} render ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "bxr render ${ARGN}: exit ${status}, expected ${expected_status}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match file)
  file(READ ${file} text)
  foreach(pattern ${ARGN})
    if(NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "${file} lacks '${pattern}':\n${text}")
    endif()
  endforeach()
endfunction()

function(pdf_pages file var)
  execute_process(COMMAND pdfinfo ${file} OUTPUT_VARIABLE info RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT info MATCHES "Pages: +([0-9]+)")
    message(FATAL_ERROR "pdfinfo ${file} failed (${status}):\n${info}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# ---- text: groups, their totals, the summary and "Page n of m" from the second pass --------
run(0 ${reports}/invoice.bxr -o ${work}/invoice.txt --data ${lines} --locale en_US)
expect_match(${work}/invoice.txt
  "Invoices"
  "Order 1 +Baltic Marine Supply +Klaipeda +1/3/2024"
  "Wall Plugs 8mm \\(100\\) +6 +4\\.20 +5 +23\\.94"
  "Lines: 7 +Order total +3480\\.29"
  "Cedar & Pine Ltd"
  "Total of all orders +246726\\.85"
  "Page +1 +of +([0-9]+)")
file(READ ${work}/invoice.txt text)
string(REGEX MATCH "Page +1 +of +([0-9]+)" _ "${text}")
set(page_count ${CMAKE_MATCH_1})
if(page_count LESS 2 OR NOT text MATCHES "Page +${page_count} +of +${page_count}[^0-9]")
  message(FATAL_ERROR "the last page must say 'Page ${page_count} of ${page_count}'")
endif()

# ---- the locale chooses the decimal separator ------------------------------------------------
run(0 ${reports}/invoice.bxr -o ${work}/invoice-de.txt --data ${lines} --locale de_DE)
expect_match(${work}/invoice-de.txt "Order total +3480,29" "Total of all orders +246726,85")

# ---- PDF: every page, or the chosen ones -----------------------------------------------------
find_program(PDFINFO pdfinfo)
if(PDFINFO)
  run(0 ${reports}/invoice.bxr -o ${work}/invoice.pdf --data ${lines})
  pdf_pages(${work}/invoice.pdf pages)
  if(NOT pages EQUAL page_count)
    message(FATAL_ERROR "invoice.pdf has ${pages} pages, the text says ${page_count}")
  endif()
  run(0 ${reports}/invoice.bxr -o ${work}/some.pdf --data ${lines} --pages 2-4,9)
  pdf_pages(${work}/some.pdf pages)
  if(NOT pages EQUAL 4)
    message(FATAL_ERROR "--pages 2-4,9 gave ${pages} pages")
  endif()
else()
  message(STATUS "pdfinfo not found: PDF page counts not checked")
endif()

# ---- --pages on text: only the chosen page, pages beyond the end left out ------------------
run(0 ${reports}/invoice.bxr -o ${work}/page2.txt --data ${lines} --pages 2,999)
expect_match(${work}/page2.txt "Page +2 +of +${page_count}")
file(READ ${work}/page2.txt text)
if(text MATCHES "Page +1 +of" OR text MATCHES "Page +3 +of")
  message(FATAL_ERROR "--pages 2 exported other pages:\n${text}")
endif()
run(1 ${reports}/invoice.bxr -o ${work}/none.txt --data ${lines} --pages 999)
if(NOT err MATCHES "none of")
  message(FATAL_ERROR "a page list outside the document: ${err}")
endif()

# ---- one file per page: always for PNG, with --separate for the others -----------------------
run(0 ${reports}/invoice.bxr -o ${work}/inv.png --data ${lines} --pages 1,3)
foreach(f inv0_0.png inv2_0.png)
  if(NOT EXISTS ${work}/${f})
    message(FATAL_ERROR "${f} was not written")
  endif()
endforeach()
if(EXISTS ${work}/inv1_0.png OR EXISTS ${work}/inv.png)
  message(FATAL_ERROR "PNG pages other than the chosen ones were written")
endif()
run(0 ${reports}/invoice.bxr -o ${work}/sep.txt --format txt --separate --data ${lines} --pages 1-2)
expect_match(${work}/sep1_0.txt "Page +2 +of")

# ---- the first --data is the main dataset of a report that names none; bars are pages -------
run(0 ${reports}/wide.bxr -o ${work}/wide.svg --data ${customers})
foreach(f wide0_0.svg wide0_1.svg)
  if(NOT EXISTS ${work}/${f})
    message(FATAL_ERROR "the two-bar report did not write ${f}")
  endif()
endforeach()
expect_match(${work}/wide0_1.svg "svg")

# ---- columns, pictures from a blob field and barcodes of a field ------------------------------
file(READ ${SOURCE_DIR}/examples/reports/products.sql products_sql)
set(products "Products=sqlite:${db}?sql=${products_sql}")
run(0 ${reports}/products.bxr -o ${work}/products.txt --data ${products})
expect_match(${work}/products.txt "FASTENERS +HAND TOOLS" "Hex Bolts M8 \\(50\\) +Adjustable Wrench 10in" "P0011 +P0003")
find_program(ZBARIMG zbarimg)
if(ZBARIMG)
  run(0 ${reports}/products.bxr -o ${work}/products.png --data ${products} --pages 1)
  execute_process(COMMAND ${ZBARIMG} -q ${work}/products0_0.png OUTPUT_VARIABLE codes ERROR_QUIET)
  foreach(code P0011 P0003 P0019 P0006)
    if(NOT codes MATCHES "CODE-39:${code}")
      message(FATAL_ERROR "barcode ${code} not found on the product page:\n${codes}")
    endif()
  endforeach()
else()
  message(STATUS "zbarimg not found: barcodes not read back")
endif()

# ---- a report that prints its page count knows it with TwoPass off, --two-pass or not -------
file(READ ${SOURCE_DIR}/examples/reports/invoice.txt invoice)
string(REPLACE "TwoPass = True" "TwoPass = False" one_pass "${invoice}")
file(WRITE ${work}/one-pass.txt "${one_pass}")
execute_process(COMMAND ${BXR} text2bxr ${work}/one-pass.txt ${work}/one-pass.bxr RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "text2bxr failed")
endif()
run(0 ${work}/one-pass.bxr -o ${work}/one.txt --data ${lines} --pages 1)
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the second pass it runs by itself is not worth a message:\n${err}")
endif()
expect_match(${work}/one.txt "Page +1 +of +${page_count}[^0-9]")
run(0 ${work}/one-pass.bxr -o ${work}/two.txt --data ${lines} --pages 1 --two-pass)
expect_match(${work}/two.txt "Page +1 +of +${page_count}[^0-9]")

# ---- the progress line is written when asked for, in the language --lang chooses --------------
set(ENV{BXR_PROGRESS} 1)
run(0 ${reports}/labels.bxr -o ${work}/labels.txt --data ${customers})
if(NOT err MATCHES "Address labels: Preparing")
  message(FATAL_ERROR "no progress line on stderr: ${err}")
endif()
run(0 ${reports}/labels.bxr -o ${work}/labels.txt --data ${customers} --lang de)
if(NOT err MATCHES "Address labels: Vorbereitung")
  message(FATAL_ERROR "--lang de did not reach the report: ${err}")
endif()
unset(ENV{BXR_PROGRESS})

# ---- usage errors: exit 2 --------------------------------------------------------------------
set(r ${reports}/invoice.bxr)
foreach(args
    "-o;${work}/x.pdf"
    "${r}"
    "${r};-o"
    "${r};-o;${work}/x.doc"
    "${r};-o;${work}/x.pdf;--format;doc"
    "${r};-o;${work}/x.pdf;--data;Lines"
    "${r};-o;${work}/x.pdf;--lang;xx"
    "${r};-o;${work}/x.pdf;--locale;xx"
    "${r};-o;${work}/x.pdf;--pages;abc"
    "${r};-o;${work}/x.pdf;--bogus"
    "${r};${r};-o;${work}/x.pdf")
  run(2 ${args})
endforeach()

# ---- report and data errors: exit 1 with a message -------------------------------------------
run(1 ${reports}/invoice.bxr -o ${work}/x.pdf --data "Lines=sqlite:${work}/no-such.db?table=order_lines")
if(NOT err MATCHES "no-such\\.db")
  message(FATAL_ERROR "missing database: ${err}")
endif()
run(1 ${reports}/labels.bxr -o ${work}/x.pdf --data "Customers=csv:${work}/no-such.csv")
if(NOT err MATCHES "no-such\\.csv")
  message(FATAL_ERROR "missing CSV file: ${err}")
endif()
run(1 ${reports}/labels.bxr -o ${work}/x.pdf --data "Customers=sqlite:${db}?table=orders")
if(NOT err MATCHES "Customers\\.name")
  message(FATAL_ERROR "a field the data lacks: ${err}")
endif()
run(1 ${work}/no-such.bxr -o ${work}/x.pdf --data ${customers})
if(NOT err MATCHES "Cannot open file")
  message(FATAL_ERROR "missing report: ${err}")
endif()
run(1 ${SOURCE_DIR}/examples/reports/invoice.sql -o ${work}/x.pdf --data ${lines})
run(1 ${reports}/invoice.bxr -o ${work}/no-such-dir/x.pdf --data ${lines})

# ---- a sheet per page, named in the document's language ----------------------------------------
foreach(case "en;Page" "de;Seite" "ru;Страница")
  list(GET case 0 lang)
  list(GET case 1 word)
  run(0 ${reports}/invoice.bxr -o ${work}/sheets-${lang}.xlsx --sheet-per-page --pages 1-2 --lang ${lang})
  file(REMOVE_RECURSE ${work}/sheets-${lang})
  file(ARCHIVE_EXTRACT INPUT ${work}/sheets-${lang}.xlsx DESTINATION ${work}/sheets-${lang} PATTERNS xl/workbook.xml)
  file(READ ${work}/sheets-${lang}/xl/workbook.xml book)
  if(NOT book MATCHES "name=\"${word} 1\"" OR NOT book MATCHES "name=\"${word} 2\"")
    message(FATAL_ERROR "--lang ${lang}: the sheets are not named '${word} 1', '${word} 2':\n${book}")
  endif()
endforeach()
