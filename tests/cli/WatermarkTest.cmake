# The report's watermark through the command line: the invoice sample with 'Copy for ' +
# customer on its first two pages. PDF and SVG pages carry the text, the text export leaves
# it out (it is no content), and bxr check tells a wrong text or page list.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-watermark)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(db ${BINARY_DIR}/examples/data/sales.db)
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)
set(lines "Lines=sqlite:${db}?sql=${sql}")

file(READ ${SOURCE_DIR}/examples/reports/invoice.txt invoice)
function(watermarked file properties)
  string(REPLACE "  TwoPass = True\n" "  TwoPass = True\n${properties}" text "${invoice}")
  file(WRITE ${file} "${text}")
endfunction()

watermarked(${work}/copy.txt "  Watermark.Text = '''Copy for '' + customer'\n  Watermark.Pages = '1-2'\n  Watermark.Angle = 0\n")
run(0 render ${work}/copy.txt -o ${work}/copy.pdf --data ${lines} --locale en_US)
foreach(page 1 2 3)
  execute_process(COMMAND pdftotext -f ${page} -l ${page} ${work}/copy.pdf - OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pdftotext failed on page ${page}")
  endif()
  set(page${page} "${text}")
endforeach()
expect("${page1}" "Copy for Baltic Marine Supply")
expect("${page2}" "Copy for ")
if(page3 MATCHES "Copy for")
  message(FATAL_ERROR "page 3 is not listed but has the watermark:\n${page3}")
endif()

run(0 render ${work}/copy.txt -o ${work}/copy.svg --pages 1 --data ${lines} --locale en_US)
file(GLOB svgs ${work}/copy*.svg)
list(GET svgs 0 svg)
file(READ ${svg} text)
expect("${text}" "Copy for Baltic Marine Supply")

run(0 render ${work}/copy.txt -o ${work}/copy.out.txt --data ${lines} --locale en_US)
file(READ ${work}/copy.out.txt text)
expect("${text}" "Baltic Marine Supply")
if(text MATCHES "Copy for")
  message(FATAL_ERROR "the text export shows the watermark")
endif()

watermarked(${work}/bad.txt "  Watermark.Text = '''Copy for '' + custmer'\n  Watermark.Pages = '3-1'\n")
run(1 check ${work}/bad.txt --data ${lines})
expect("${out}${err}" "watermark text: Field 'custmer' not found")
expect("${out}${err}" "watermark pages: '3-1' is not a page number or a range")
