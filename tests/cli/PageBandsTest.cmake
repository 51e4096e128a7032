# Page and column bands over small fixtures (tests/cli/pages): footers show the values their
# page or column ends with, page totals count the first record of each page, "of m" is right
# with one pass, and no page is left blank.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(pages ${SOURCE_DIR}/tests/cli/pages)
set(work ${BINARY_DIR}/cli-page-bands)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# 23 records n = 1..23 with qty = 10 n, in groups g of ten; a page holds 9 of them.
set(csv "n,qty,g\n")
foreach(n RANGE 1 23)
  math(EXPR qty "${n} * 10")
  math(EXPR g "(${n} - 1) / 10 + 1")
  string(APPEND csv "${n},${qty},${g}\n")
endforeach()
file(WRITE ${work}/rows.csv "${csv}")
set(rows "Rows=csv:${work}/rows.csv")

# The lines of the text export that match pattern, each with its runs of spaces made one.
function(lines_matching file pattern var)
  file(STRINGS ${file} found REGEX "${pattern}")
  set(out "")
  foreach(line ${found})
    string(REGEX REPLACE " +" " " line "${line}")
    string(STRIP "${line}" line)
    list(APPEND out "${line}")
  endforeach()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# The pages of the text export, each as its non-empty lines joined by "|".
function(pages_of file var)
  file(READ ${file} text)
  string(ASCII 12 ff)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "${ff}" ";" pages "${text}")
  set(out "")
  foreach(page ${pages})
    string(REGEX REPLACE " +" " " page "${page}")
    string(REGEX REPLACE "\n ?" "\n" page "${page}")
    string(REGEX REPLACE "\n+" "|" page "${page}")
    string(REGEX REPLACE "^\\|+|\\|+$" "" page "${page}")
    list(APPEND out "${page}")
  endforeach()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_pages file)
  pages_of(${file} got)
  if(NOT "${got}" STREQUAL "${ARGN}")
    string(REPLACE ";" "\n  " got "${got}")
    string(REPLACE ";" "\n  " want "${ARGN}")
    message(FATAL_ERROR "${file}: pages are\n  ${got}\nexpected\n  ${want}")
  endif()
endfunction()

function(expect_lines file pattern)
  lines_matching(${file} "${pattern}" got)
  if(NOT "${got}" STREQUAL "${ARGN}")
    file(READ ${file} text)
    message(FATAL_ERROR "${file}: lines matching '${pattern}' are\n  ${got}\nexpected\n  ${ARGN}\n${text}")
  endif()
endfunction()

# ---- page footer: records through the page, the page's sum; the same with two passes -------
foreach(passes "" "--two-pass")
  run(0 render ${pages}/totals.txt -o ${work}/totals${passes}.txt --data ${rows} ${passes})
  expect_lines(${work}/totals${passes}.txt "count"
    "count 9 sum 450 page 1 of 3" "count 18 sum 1260 page 2 of 3" "count 23 sum 1050 page 3 of 3")
  # the first record of each page is in the page sum and shows it
  expect_lines(${work}/totals${passes}.txt "^ *(1|10|19) "
    "1 10 10" "10 100 100" "19 190 190")
endforeach()

# Each bar ends its last page with its own values (the next bar starts them over).
file(READ ${pages}/totals.txt text)
string(REPLACE "TwoPass = False" "TwoPass = False\n  BarNumber = 2" text "${text}")
file(WRITE ${work}/bars.txt "${text}")
run(0 render ${work}/bars.txt -o ${work}/bars.out.txt --data ${rows})
expect_lines(${work}/bars.out.txt "count"
  "count 9 sum 450 page 1 of 3" "count 18 sum 1260 page 2 of 3" "count 23 sum 1050 page 3 of 3")

# ---- column footers: the column's count and the count so far, at the end of each column ----
# A summary asking for a new page gets one, not the next column.
run(0 render ${pages}/columns.txt -o ${work}/columns.txt --data ${rows})
expect_lines(${work}/columns.txt "col|page"
  "col 8 upto 8 col 8 upto 16" "pageupto 16" "col 7 upto 23" "pageupto 23" "col upto 23" "pageupto 23")
expect_lines(${work}/columns.txt "summary" "summary")
pages_of(${work}/columns.txt got)
list(GET got 2 last)
if(NOT last MATCHES "^summary")
  message(FATAL_ERROR "the summary must start the third page: ${got}")
endif()

# ---- no blank pages --------------------------------------------------------------------------
# A group header asking for a new page, or for more room than a page has, finds the first page
# empty and stays on it; the later groups start new pages.
set(by_group "1|1|2|3|4|5|6|7|8|1" "9|10|2" "2|11|12|13|14|15|16|17|18|3" "19|20|4" "3|21|22|23|5")
run(0 render ${pages}/blank.txt -o ${work}/blank.txt --data ${rows})
expect_pages(${work}/blank.txt ${by_group})
file(READ ${pages}/blank.txt text)
string(REPLACE "NewPage = True\n    LessThan = 0" "NewPage = False\n    LessThan = 1000" text "${text}")
file(WRITE ${work}/less-than.txt "${text}")
run(0 render ${work}/less-than.txt -o ${work}/less-than.out.txt --data ${rows})
expect_pages(${work}/less-than.out.txt ${by_group})

# A detail band taller than a page starts on the first page and is cut at its end, one record
# a page, with one warning; the footers stay in their place, what lies below the end is gone.
file(READ ${pages}/totals.txt text)
string(REPLACE "Height = 18\n    BandType = btDetail"
  "Height = 400\n    BandType = btDetail\n    object TBxrLabel\n      Top = 172\n      Height = 18\n      DisplayName = 'below'\n    end"
  text "${text}")
file(WRITE ${work}/tall.txt "${text}")
run(0 render ${work}/tall.txt -o ${work}/tall.out.txt --data ${rows})
if(NOT err STREQUAL "warning: band 'Detail': taller than the room a page has for it; cut off at the page's end\n")
  message(FATAL_ERROR "expected one warning naming the band, got:\n${err}")
endif()
file(READ ${work}/tall.out.txt text)
if(text MATCHES "below")
  message(FATAL_ERROR "an element below the page's end was printed:\n${text}")
endif()
pages_of(${work}/tall.out.txt got)
list(LENGTH got count)
list(GET got 0 first)
list(GET got 22 last)
if(NOT count EQUAL 23 OR NOT first STREQUAL "1 10 10|count 1 sum 10 page 1 of 23"
   OR NOT last STREQUAL "23 230 230|count 23 sum 230 page 23 of 23")
  message(FATAL_ERROR "one record a page expected, got ${count} pages:\n${got}")
endif()

# ---- a one-pass report that prints its page count is nothing to warn of -------------------
run(0 check ${pages}/totals.txt --data ${rows})
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "bxr check found fault with a report that prints its page count:\n${out}${err}")
endif()
