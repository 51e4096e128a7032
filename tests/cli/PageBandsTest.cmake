# Page and column bands over small fixtures (tests/cli/pages): footers show the values their
# page or column ends with, page totals count the first record of each page.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(pages ${SOURCE_DIR}/tests/cli/pages)
set(work ${BINARY_DIR}/cli-page-bands)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# 23 records n = 1..23 with qty = 10 n; a page holds 9 of them.
set(csv "n,qty\n")
foreach(n RANGE 1 23)
  math(EXPR qty "${n} * 10")
  string(APPEND csv "${n},${qty}\n")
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

# ---- column footers: the column's count and the count so far, at the end of each column ----
run(0 render ${pages}/columns.txt -o ${work}/columns.txt --data ${rows})
expect_lines(${work}/columns.txt "col|page"
  "col 8 upto 8 col 8 upto 16" "pageupto 16" "col 7 upto 23" "pageupto 23")

# ---- a one-pass report that prints its page count is nothing to warn of -------------------
run(0 check ${pages}/totals.txt --data ${rows})
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "bxr check found fault with a report that prints its page count:\n${out}${err}")
endif()
