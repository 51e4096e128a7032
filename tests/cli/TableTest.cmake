# bxr table and bxr text: the sample order lines grouped by customer with their sums, a CSV
# with Cyrillic and accented text, bars of a wide table, and the exit status of bad input.

set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-table)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

function(pdf_text file var)
  execute_process(COMMAND pdftotext -layout ${file} - OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pdftotext ${file} failed (${status})")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(expect_in text)
  foreach(pattern ${ARGN})
    if(NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "the output lacks '${pattern}':\n${text}")
    endif()
  endforeach()
endfunction()

# ---- the order lines, grouped by customer, a sum per customer ----------------------------
set(sql "SELECT c.name AS customer, o.id AS order_no, l.quantity, l.quantity * l.unit_price AS amount FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id WHERE c.id IN (1, 2) ORDER BY c.name, o.id, l.line_no")
run(0 table "sqlite:${db}?sql=${sql}" -o ${work}/lines.pdf --title "Order lines 100%" --group customer --sum amount
    --recno --autofit --locale en_US)
pdf_text(${work}/lines.pdf text)
expect_in("${text}" "Order lines 100%" "customer +order_no +quantity +amount" "Total: +[0-9.]+" "page #1/bar #1\n")
# Each customer's total is the sum of its own lines, as SQLite computes it.
execute_process(COMMAND sqlite3 ${db} "SELECT round(SUM(l.quantity * l.unit_price), 2) FROM order_lines l JOIN orders o ON o.id = l.order_id WHERE o.customer_id IN (1, 2) GROUP BY o.customer_id ORDER BY (SELECT name FROM customers WHERE id = o.customer_id)"
                OUTPUT_VARIABLE sums)
string(STRIP "${sums}" sums)
string(REPLACE "\n" ";" sums "${sums}")
list(LENGTH sums groups)
if(NOT groups EQUAL 2)
  message(FATAL_ERROR "expected two customer sums, got '${sums}'")
endif()
foreach(sum ${sums})
  expect_in("${text}" "Total: +${sum}\n")
endforeach()

# ---- a CSV with Cyrillic and accented text, to text and PDF ------------------------------
file(WRITE ${work}/people.csv "name,city,amount\nЁлкина Анна,Москва,12.5\nFrançois Müller,Zürich,7\nŁukasz Żółw,Kraków,0\n")
run(0 table csv:${work}/people.csv -o ${work}/people.pdf --sum amount --locale en_US)
pdf_text(${work}/people.pdf text)
expect_in("${text}" "Ёлкина Анна +Москва" "François Müller +Zürich" "Łukasz Żółw +Kraków" "Total: +19.5")
run(0 table csv:${work}/people.csv -o ${work}/people.txt --lang de --footer "%A%CSeite %PN von %PC")
file(READ ${work}/people.txt text)
expect_in("${text}" "Ёлкина Анна" "Seite 1 von 1")

# ---- a total row only where a column asks for one, one total to a column ------------------
run(0 table csv:${work}/people.csv -o ${work}/people.csv.csv --locale en_US)
file(READ ${work}/people.csv.csv text)
if(text MATCHES "Total")
  message(FATAL_ERROR "a total row without a total asked for:\n${text}")
endif()
run(0 table csv:${work}/people.csv -o ${work}/totals.csv --count name --max amount --locale en_US)
file(READ ${work}/totals.csv text)
expect_in("${text}" "\nTotal: 3,,12[.]5")
run(2 table csv:${work}/people.csv -o ${work}/x.pdf --sum amount --avg amount)
run(1 table csv:${work}/people.csv -o ${work}/x.pdf --max city)

# ---- page counts in the footer are final ones --------------------------------------------
set(many "n,word\n")
foreach(i RANGE 1 150)
  string(APPEND many "${i},row${i}\n")
endforeach()
file(WRITE ${work}/many.csv "${many}")
run(0 table csv:${work}/many.csv -o ${work}/many.pdf --footer "%A%CPage %PN of %PC")
pdf_text(${work}/many.pdf text)
expect_in("${text}" "Page 1 of 3" "Page 3 of 3" "row150")

# ---- bxr text: "&" as it is, UTF-8, and DOS bytes with --oem ---------------------------
file(WRITE ${work}/notes.txt "Smith & Sons\nЦена: 12 €\n")
run(0 text ${work}/notes.txt -o ${work}/notes.pdf)
pdf_text(${work}/notes.pdf text)
expect_in("${text}" "Smith & Sons" "Цена: 12 €")
# "Привет" and a box-drawing corner in CP866
string(ASCII 143 224 168 162 165 226 32 218 196 191 text866)
file(WRITE ${work}/dos.txt "${text866}\n")
run(0 text ${work}/dos.txt -o ${work}/dos.txt.pdf --oem --lang ru)
pdf_text(${work}/dos.txt.pdf text)
expect_in("${text}" "Привет ┌─┐")
run(2 text ${work}/notes.txt)
run(1 text ${work}/nosuch.txt -o ${work}/x.pdf)

# ---- errors: usage (2), data (1) ---------------------------------------------------------
run(2 table csv:${work}/people.csv)
run(2 table csv:${work}/people.csv -o ${work}/x.pdf --paper Napkin)
run(2 table csv:${work}/people.csv -o ${work}/x.pdf --group city)
run(2 table csv:${work}/people.csv -o ${work}/x.pdf --count)
run(1 table csv:${work}/missing.csv -o ${work}/x.pdf)
run(1 table csv:${work}/people.csv -o ${work}/x.pdf --sum nosuchfield)
if(EXISTS ${work}/x.pdf)
  message(FATAL_ERROR "a failed run left ${work}/x.pdf behind")
endif()

# ---- both commands are listed ------------------------------------------------------------
execute_process(COMMAND ${BXR} --help OUTPUT_VARIABLE help)
expect_in("${help}" "table SOURCE -o OUT" "text FILE -o OUT")

# ---- an output that is the input is refused, and the input is kept -----------------------------
file(WRITE ${work}/own.csv "a,b\n1,2\n")
file(WRITE ${work}/own.txt "a note\n")
file(WRITE ${work}/own-report.txt "object R: TBxReport\nend\n")
foreach(args "table;csv:${work}/own.csv?sep=,;-o;${work}/own.csv"
             "text;${work}/own.txt;-o;${work}/own.txt"
             "render;${work}/own-report.txt;-o;${work}/own-report.txt"
             "render;${work}/own-report.txt;--data;L=csv:${work}/own.csv;-o;${work}/own.csv")
  run(2 ${args})
  expect("${err}" "the output would write over it")
endforeach()
file(READ ${work}/own.csv kept_csv)
file(READ ${work}/own.txt kept_txt)
file(READ ${work}/own-report.txt kept_report)
if(NOT kept_csv STREQUAL "a,b\n1,2\n" OR NOT kept_txt STREQUAL "a note\n" OR NOT kept_report MATCHES "^object R")
  message(FATAL_ERROR "an input was written over")
endif()
