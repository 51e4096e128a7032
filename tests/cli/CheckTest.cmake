# bxr check lists a report's problems one per line with element and band, exit 1 on errors;
# bxr render runs the same checks first, stops on errors and prints warnings.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/people.csv "id,name,city\n1,Ann,Oslo\n2,Bob,Rome\n")
file(WRITE ${work}/other.csv "a\n1\n")

# One band and element for each problem.
file(WRITE ${work}/problems.txt [=[object R: TBxReport
  object TBxrBand
    Height = 20
    DisplayName = 'Head'
    BandType = btPageHeader
    object TBxrLabel
      Top = 15
      Height = 10
      DisplayName = 'Low'
    end
  end
  object TBxrBand
    Height = 20
    DisplayName = 'Head2'
    BandType = btPageHeader
  end
  object TBxrBand
    Height = 20
    DisplayName = 'Group'
    BandType = btGroupHeader
    LinkedBand = 0
    Expression = 'People.city'
  end
  object TBxrBand
    Height = 20
    DisplayName = 'Detail'
    BandType = btDetail
    object TBxrExpression
      Left = 0
      Top = 0
      Height = 18
      DisplayName = 'People.nmae'
      Expression = 'People.nmae'
    end
    object Bad: TBxrExpression
      Left = 0
      Top = 0
      Height = 18
      DisplayName = '1 +* 2'
      Expression = '1 +* 2'
    end
    object Amount: TBxrExpression
      Left = 0
      Top = 0
      Height = 18
      DisplayName = 'People.nosuch'
    end
    object Code1: TBxBarCode
      Height = 18
      Expression = 'People.nosuch'
      DisplayName = 'People.nosuch'
    end
    object Code2: TBxBarCode
      Height = 18
      BarCodeType = bcEAN13
      Value = '5901234123450'
    end
    object TBxrExpression
      Left = 0
      Top = 0
      Height = 18
      DisplayName = 'People.name'
      Expression = 'People.city'
    end
  end
end
]=])

run(1 check ${work}/problems.txt --data People=csv:${work}/people.csv --data Other=csv:${work}/other.csv)
expect("${out}" "error: band 'Group': LinkedBand 0 does not point to its group footer")
expect("${out}" "error: element 'People.nmae' (band 'Detail'): Field 'People.nmae' not found; fields are")
expect("${out}" "id, name, city")
# Preparing evaluates the display text: that is the text checked, named as render names it.
expect("${out}" "error: element 'Amount' (band 'Detail'): Field 'People.nosuch' not found")
expect("${out}" "error: element 'Bad' (band 'Detail'): '1 +* 2':")
expect("${out}" "warning: element 'Code1' (band 'Detail'): 'People.nosuch' names no field of data set 'People'")
expect("${out}" "warning: element 'Code2' (band 'Detail'): '5901234123450' has a wrong check digit for EAN-13")
expect("${out}" "warning: element 'People.name' (band 'Detail'): its display text 'People.name' differs from its expression 'People.city'")
expect("${out}" "warning: element 'Low' (band 'Head'): lies outside its band")
expect("${out}" "warning: band 'Head2': a second band of kind")
expect("${out}" "warning: data set 'Other' is not used by the report")

# Without data only the syntax is checked: the misspelt field passes, the broken expression not.
run(1 check ${work}/problems.txt)
expect("${out}" "'1 +* 2'")
string(FIND "${out}" "nmae' not found" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "without data, field names cannot be checked:\n${out}")
endif()

# render stops on the errors, before writing anything.
run(1 render ${work}/problems.txt -o ${work}/problems.pdf --data People=csv:${work}/people.csv)
expect("${err}" "LinkedBand 0 does not point")
if(EXISTS ${work}/problems.pdf)
  message(FATAL_ERROR "render wrote a report that has errors")
endif()

# A sound report: no output, exit 0; render prints its warnings and goes on.
file(WRITE ${work}/fine.txt [=[object R: TBxReport
  object TBxrBand
    Height = 20
    BandType = btDetail
    object TBxrExpression
      Left = 0
      Top = 0
      Height = 18
      DisplayName = 'People.name'
      Expression = 'People.name'
    end
  end
end
]=])
run(0 check ${work}/fine.txt --data People=csv:${work}/people.csv)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a sound report has problems:\n${out}")
endif()
run(0 render ${work}/fine.txt -o ${work}/fine.txt.out.txt --data People=csv:${work}/people.csv --data Other=csv:${work}/other.csv)
expect("${err}" "warning: data set 'Other' is not used by the report")
file(READ ${work}/fine.txt.out.txt rendered)
expect("${rendered}" "Bob")

foreach(sample invoice products labels wide sample web-orders orders-by-country customers customer-orders sales-dashboard invoice-master-detail web-order-lines)
  run(0 check ${BINARY_DIR}/examples/reports/${sample}.bxr)
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "the sample ${sample} has problems:\n${out}")
  endif()
endforeach()
run(2 check)
