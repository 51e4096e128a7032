# Parameters a report declares: --param fills them in their declared types, a name the report
# does not declare and a value not of the type are errors, a missing one takes its default and
# one without a default is an error naming it; queries take them as bound values; bxr check
# finds a default of the wrong type and choices from a data set that is not there.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-declared-params)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(write_report file since_default extra)
  file(WRITE ${file} "object CustomersReport: TBxReport
  object C: TSqlQuery
    DatabaseName = '${db}'
    SQL = 'SELECT name FROM customers WHERE country = :Country AND customer_since >= :Since ORDER BY name'
  end
  object Country: TBxrParameter
    Caption = 'Country of the customers'
${extra}  end
  object Since: TBxrParameter
    ParamType = ptDate
    DefaultValue = '${since_default}'
  end
  object TBxrBand
    Width = 700
    Height = 24
    BandType = btPageHeader
    NewPage = True
    object TBxrExpression
      Width = 600
      Height = 18
      DisplayName = '''Customers in '' + Country + '' since '' + FORMAT(Since, ''@D @DO4 @DD1 @DM1 @DY1 @DR- '')'
    end
  end
  object TBxrBand
    Top = 30
    Width = 700
    Height = 20
    BandType = btDetail
    object TBxrExpression
      Width = 300
      Height = 18
      DisplayName = 'C.name'
    end
  end
end
")
endfunction()
write_report(${work}/r.txt "2000-01-01" "")

run(0 render ${work}/r.txt -o ${work}/austria.txt --param Country=Austria)
file(READ ${work}/austria.txt text)
expect("${text}" "Customers in Austria since 2000-01-01")
expect("${text}" "Alpine Outfitters")
run(0 render ${work}/r.txt -o ${work}/late.txt --param Country=Austria --param Since=2100-01-01)
file(READ ${work}/late.txt text)
if(text MATCHES "Alpine")
  message(FATAL_ERROR "the given date was not bound:\n${text}")
endif()
# A value that would change a statement pasted together is a value like any other.
run(0 render ${work}/r.txt -o ${work}/sneaky.txt "--param" "Country=x' OR '1'='1")
file(READ ${work}/sneaky.txt text)
if(text MATCHES "Alpine")
  message(FATAL_ERROR "the parameter went into the SQL text:\n${text}")
endif()

run(2 render ${work}/r.txt -o ${work}/none.txt)
expect("${err}" "the report parameter 'Country' has no value and no default: give it with --param Country=VALUE")
run(2 render ${work}/r.txt -o ${work}/none.txt --param Country=Austria --param Contry=Austria)
expect("${err}" "--param Contry: the report declares no such parameter (it declares Country, Since)")
run(2 render ${work}/r.txt -o ${work}/none.txt --param Country=Austria --param Since=yesterday)
expect("${err}" "--param Since: 'yesterday' is not a date (yyyy-mm-dd)")
run(2 render ${work}/r.txt -o ${work}/none.txt --param Country=Austria --param Since:int=5)
expect("${err}" "--param Since: the report declares it as date, not int")
if(EXISTS ${work}/none.txt)
  message(FATAL_ERROR "a refused run left its output")
endif()

# Stored in the binary report file as in the text form.
run(0 convert ${work}/r.txt ${work}/r.bxr)
run(0 dump ${work}/r.bxr)
expect("${out}" "object Since: TBxrParameter\n    ParamType = ptDate\n    DefaultValue = '2000-01-01'")
run(0 render ${work}/r.bxr -o ${work}/austria2.txt --param Country=Austria)
file(READ ${work}/austria2.txt text2)
file(READ ${work}/austria.txt text)
if(NOT text STREQUAL text2)
  message(FATAL_ERROR "the binary report renders otherwise")
endif()

# check: a default of the wrong type and choices from nowhere are errors; no default a warning.
write_report(${work}/bad.txt "last week" "    ChoicesDataSet = 'Countries'\n")
run(1 check ${work}/bad.txt)
expect("${out}${err}" "error: parameter 'Since': its default is no date value: 'last week' is not a date (yyyy-mm-dd)")
expect("${out}${err}" "error: parameter 'Country': no data set named 'Countries' gives its choices")
run(0 check ${work}/r.txt)
expect("${out}${err}" "warning: parameter 'Country': it has no default")

# The sample with declared parameters: over its defaults, and for another country and span.
set(sample ${BINARY_DIR}/examples/reports/orders-by-country.bxr)
run(0 render ${sample} -o ${work}/france.txt --locale en_US)
file(READ ${work}/france.txt text)
foreach(line "Orders from France" "2024-01-01 to 2024-12-31" "3 +2024-01-06 +Garonne Bricolage, Toulouse +363\\.53"
             "Orders: +30 +41,680\\.65")
  if(NOT text MATCHES "${line}")
    message(FATAL_ERROR "orders-by-country: no line '${line}' in:\n${text}")
  endif()
endforeach()
run(0 render ${sample} -o ${work}/spain.txt --locale en_US --param Country=Spain --param Until=2024-06-30)
file(READ ${work}/spain.txt text)
if(NOT text MATCHES "Orders from Spain" OR NOT text MATCHES "Orders: +11 +22,541\\.84")
  message(FATAL_ERROR "orders-by-country for Spain:\n${text}")
endif()
