# Charts through the command line: the order lines of the sample database as a bar chart of the
# amount per country and a pie of the quantity per product category in the summary, a text below
# them. The XLSX gets native charts over their values on a sheet of their own and keeps the text
# below the charts; the PDF and the SVG draw them as vectors; bxr check names a bad series.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-chart)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(db ${BINARY_DIR}/examples/data/sales.db)
set(sql "SELECT c.country, p.category, l.quantity, round(l.quantity * l.unit_price, 2) AS amount FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id JOIN products p ON p.id = l.product_id ORDER BY c.country")
set(lines "Lines=sqlite:${db}?sql=${sql}")

function(chart_report file amount)
  file(WRITE ${file} "object ChartReport: TBxReport
  DataSet = Lines
  object TBxrBand
    Height = 320
    DisplayName = 'Summary'
    BandType = btReportSummary
    object TBxrChart
      Left = 0
      Top = 0
      Width = 400
      Height = 260
      DisplayName = 'ByCountry'
      Title = 'Amount by country'
      ValueFormat = '@N @NT, @ND0'
      Series = <
        item
          Title = 'Amount'
          Value = '${amount}'
          Category = 'Lines.country'
        end>
    end
    object TBxrChart
      Left = 420
      Top = 0
      Width = 260
      Height = 260
      DisplayName = 'ByCategory'
      Kind = ckPie
      DataLabels = True
      Series = <
        item
          Title = 'Quantity'
          Value = 'Lines.quantity'
          Category = 'Lines.category'
        end>
    end
    object TBxrLabel
      Left = 0
      Top = 280
      Width = 300
      Height = 20
      DisplayName = 'Below the charts'
    end
  end
end
")
endfunction()
chart_report(${work}/chart.txt "Lines.amount")

run(0 check ${work}/chart.txt --data ${lines})
run(0 render ${work}/chart.txt -o ${work}/chart.xlsx --data ${lines} --locale en_US)
file(ARCHIVE_EXTRACT INPUT ${work}/chart.xlsx DESTINATION ${work}/xlsx)
file(READ ${work}/xlsx/xl/workbook.xml book)
expect("${book}" "name=\"Chart data\"")
file(READ ${work}/xlsx/xl/charts/chart1.xml bars)
expect("${bars}" "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>")
expect("${bars}" "<a:t>Amount by country</a:t>")
# eleven countries in rows 3 to 13 beside their amounts, the series named by its title cell
expect("${bars}" "<c:f>'Chart data'!$A$3:$A$13</c:f>")
expect("${bars}" "<c:f>'Chart data'!$B$3:$B$13</c:f>")
expect("${bars}" "<c:f>'Chart data'!$B$2</c:f>")
expect("${bars}" "<a:srgbClr val=\"1B3A6B\"/>")
expect("${bars}" "<c:numFmt formatCode=\"#,##0\"")
file(READ ${work}/xlsx/xl/charts/chart2.xml pie)
expect("${pie}" "<c:pieChart>")
expect("${pie}" "<c:showVal val=\"1\"/>")
# the pie's values stand beside the bars' after a blank column
expect("${pie}" "<c:f>'Chart data'!$E$3:$E$")
file(GLOB sheets ${work}/xlsx/xl/worksheets/sheet*.xml)
list(LENGTH sheets count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "${count} sheets: ${sheets}")
endif()
file(READ ${work}/xlsx/xl/worksheets/sheet2.xml data)
expect("${data}" "<t>Austria</t>")
expect("${data}" "<v>11658.05</v>")
# The text below the charts is a cell below them; the charts' own texts are none.
file(READ ${work}/xlsx/xl/worksheets/sheet1.xml sheet)
expect("${sheet}" "Below the charts")
if(sheet MATCHES "Amount by country" OR sheet MATCHES "Austria")
  message(FATAL_ERROR "a chart's drawn text became a cell:\n${sheet}")
endif()
string(REGEX MATCH "<row r=\"([0-9]+)\"[^>]*><c r=\"A[0-9]+\"[^>]*t=\"inlineStr\"><is><t>Below the charts" below "${sheet}")
# 260 pixels take 14 rows of 20 pixels with one to spare: the text moves down from row 1 to 15
if(NOT CMAKE_MATCH_1 EQUAL 15)
  message(FATAL_ERROR "the text below the charts is in row '${CMAKE_MATCH_1}', not 15:\n${sheet}")
endif()
# Both charts in the first row, the pie 420 pixels (4000500 EMU) to the right of the bars.
file(READ ${work}/xlsx/xl/drawings/drawing1.xml drawing)
string(REGEX MATCHALL "<xdr:from><xdr:col>[0-9]+</xdr:col><xdr:colOff>[0-9]+</xdr:colOff><xdr:row>0</xdr:row>" tops "${drawing}")
list(LENGTH tops count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "${count} charts start in the first row:\n${drawing}")
endif()

# In a report in Russian the sheets have Russian names, and the charts' ranges follow them.
file(READ ${work}/chart.txt text)
string(REPLACE "  DataSet = Lines\n" "  DataSet = Lines\n  Language.AutoDetect = False\n  Language.LanguageID = lnRussian\n" text "${text}")
# and a fixed top for the bars' axis, which the spreadsheet's chart keeps
string(REPLACE "      ValueFormat = '@N @NT, @ND0'\n" "      ValueFormat = '@N @NT, @ND0'\n      AxisMax = '60000'\n" text "${text}")
file(WRITE ${work}/chart-ru.txt "${text}")
run(0 render ${work}/chart-ru.txt -o ${work}/chart-ru.xlsx --data ${lines} --locale en_US)
file(ARCHIVE_EXTRACT INPUT ${work}/chart-ru.xlsx DESTINATION ${work}/xlsx-ru)
file(READ ${work}/xlsx-ru/xl/workbook.xml book)
expect("${book}" "name=\"Лист1\"")
expect("${book}" "name=\"Данные диаграмм\"")
file(READ ${work}/xlsx-ru/xl/charts/chart1.xml bars)
expect("${bars}" "<c:f>'Данные диаграмм'!$B$3:$B$13</c:f>")
expect("${bars}" "<c:max val=\"60000\"/>")

# PDF: the chart's texts as text, its shapes as paths.
run(0 render ${work}/chart.txt -o ${work}/chart.pdf --data ${lines} --locale en_US)
execute_process(COMMAND pdftotext ${work}/chart.pdf - OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pdftotext failed")
endif()
expect("${text}" "Amount by country")
expect("${text}" "Power tools")   # the pie's legend (the countries are turned)
expect("${text}" "40,000")
run(0 render ${work}/chart.txt -o ${work}/chart.svg --data ${lines} --locale en_US)
file(GLOB svgs ${work}/chart*.svg)
list(GET svgs 0 svg)
file(READ ${svg} text)
expect("${text}" "Amount by country")
expect("${text}" "United Kingdom")
string(REGEX MATCHALL "<path" paths "${text}")
list(LENGTH paths count)
if(count LESS 11)
  message(FATAL_ERROR "${count} paths in the SVG, fewer than the eleven bars")
endif()

# bxr check names the series whose value names no field.
chart_report(${work}/bad.txt "Lines.amout")
run(1 check ${work}/bad.txt --data ${lines})
expect("${out}${err}" "element 'ByCountry' (band 'Summary'): series 'Amount' value: ")
expect("${out}${err}" "amout")

# A chart per order line of the first 200, each of 100 series: their values take 102 columns a
# chart, more than a sheet's 16384 for them all, so the blocks go on below the first row of them.
set(items "")
foreach(i RANGE 1 100)
  string(APPEND items "        item\n          Title = 'S${i}'\n          Value = 'Lines.quantity * ${i}'\n          Category = 'Lines.country'\n        end\n")
endforeach()
file(WRITE ${work}/many.txt "object ManyCharts: TBxReport
  DataSet = Lines
  object TBxrBand
    Height = 10
    DisplayName = 'Header'
    LinkedBand = 2
    BandType = btGroupHeader
    Expression = 'Lines.line'
  end
  object TBxrBand
    Height = 10
    DisplayName = 'Detail'
    BandType = btDetail
  end
  object TBxrBand
    Height = 60
    DisplayName = 'Footer'
    LinkedBand = 0
    BandType = btGroupFooter
    Expression = 'Lines.line'
    object TBxrChart
      Width = 200
      Height = 50
      Legend = lgNone
      Series = <
${items}        >
    end
  end
end
")
set(many "Lines=sqlite:${db}?sql=SELECT l.order_id * 100 + l.line_no AS line, c.country, l.quantity FROM order_lines l JOIN orders o ON o.id = l.order_id JOIN customers c ON c.id = o.customer_id ORDER BY l.order_id, l.line_no LIMIT 200")
run(0 check ${work}/many.txt --data ${many})
run(0 render ${work}/many.txt -o ${work}/many.xlsx --data ${many})
file(ARCHIVE_EXTRACT INPUT ${work}/many.xlsx DESTINATION ${work}/many)
file(GLOB charts ${work}/many/xl/charts/chart*.xml)
list(LENGTH charts count)
if(NOT count EQUAL 200)
  message(FATAL_ERROR "${count} charts in the workbook, not 200")
endif()
file(READ ${work}/many/xl/charts/chart1.xml first)
expect("${first}" "<c:f>'Chart data'!$A$3</c:f>")
# 16384 columns hold 160 blocks of 102 and a blank one; the next ones start at row 5 (a title,
# the names, one value, a blank row), their value in row 7
file(READ ${work}/many/xl/charts/chart161.xml next)
expect("${next}" "<c:f>'Chart data'!$A$7</c:f>")
