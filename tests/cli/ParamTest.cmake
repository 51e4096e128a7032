# --param NAME[:TYPE]=VALUE: report parameters that expressions read by name, typed from the
# value's form or as told; CSV sources take a separator, an encoding and a missing header.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

function(expect_lines file)
  file(STRINGS ${file} lines ENCODING UTF-8)
  list(TRANSFORM lines STRIP)
  foreach(wanted ${ARGN})
    list(FIND lines "${wanted}" at)
    if(at EQUAL -1)
      file(READ ${file} all)
      message(FATAL_ERROR "expected a line '${wanted}' in ${file}:\n${all}")
    endif()
  endforeach()
endfunction()

set(work ${BINARY_DIR}/cli-param)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/one.csv "n\n1\n")

# One expression element per parameter kind, one under the other.
set(elements "")
set(top 0)
foreach(expr "'Invoice for ' + Customer" "Rate * 2" "Due + 7" "Code + 'x'" "Count + 1" "IIF(Vip, 'vip', 'plain')")
  string(REPLACE "'" "''" quoted "${expr}")
  string(APPEND elements "    object TBxrExpression\n      Left = 0\n      Top = ${top}\n      Width = 400\n      Height = 18\n"
                         "      DisplayName = '${quoted}'\n      Expression = '${quoted}'\n    end\n")
  math(EXPR top "${top} + 20")
endforeach()
file(WRITE ${work}/params.txt "object R: TBxReport\n  object TBxrBand\n    Height = 130\n    BandType = btReportTitle\n${elements}  end\n  object TBxrBand\n    Height = 10\n    BandType = btDetail\n  end\nend\n")

run(0 render ${work}/params.txt -o ${work}/params.out.txt --data One=csv:${work}/one.csv --locale en_US
    --param Customer=Ann --param Rate=1.5 --param Due=2026-12-24 --param Code:text=007 --param Count=41
    --param Vip:bool=true)
expect_lines(${work}/params.out.txt "Invoice for Ann" "3" "12/31/2026" "007x" "42" "vip")

run(2 render ${work}/params.txt -o ${work}/x.txt --param Rate:float=abc)
run(2 render ${work}/params.txt -o ${work}/x.txt --param =1)
run(2 render ${work}/params.txt -o ${work}/x.txt --param Rate:colour=red)
# Without the parameter the name is unknown: the check says so when data is given.
run(1 check ${work}/params.txt --data One=csv:${work}/one.csv)
run(0 check ${work}/params.txt --data One=csv:${work}/one.csv --param Customer=A --param Rate=1 --param Due=2026-01-01
    --param Code:text=1 --param Count=1 --param Vip:bool=0)

# CSV options: a semicolon, Windows-1252 text and no header row.
file(WRITE ${work}/semi.csv "name;city\nAnn;Oslo\n")
# Written byte by byte, so the file is Windows-1252, not UTF-8.
execute_process(COMMAND printf "Ren\\351|Li\\350ge\n" OUTPUT_FILE ${work}/latin.csv)
file(WRITE ${work}/list.txt [=[object R: TBxReport
  object TBxrBand
    Height = 20
    BandType = btDetail
    object TBxrExpression
      Left = 0
      Top = 0
      Width = 400
      Height = 18
      DisplayName = 'T.Field1 + ' ' + T.Field2'
      Expression = 'T.Field1 + ' ' + T.Field2'
    end
  end
end
]=])
file(READ ${work}/list.txt list)
string(REPLACE "'T.Field1 + ' ' + T.Field2'" "'T.Field1 + '' '' + T.Field2'" list "${list}")
file(WRITE ${work}/list.txt "${list}")
run(0 render ${work}/list.txt -o ${work}/latin.out.txt "--data" "T=csv:${work}/latin.csv?sep=|&encoding=windows-1252&header=no")
expect_lines(${work}/latin.out.txt "René Liège")
run(1 render ${work}/list.txt -o ${work}/x.txt "--data" "T=csv:${work}/latin.csv?sep=|&header=no")
if(NOT err MATCHES "not valid UTF-8")
  message(FATAL_ERROR "Windows-1252 bytes read as UTF-8: ${err}")
endif()
run(1 render ${work}/list.txt -o ${work}/x.txt "--data" "T=csv:${work}/semi.csv?colour=red")
run(1 render ${work}/list.txt -o ${work}/x.txt "--data" "T=csv:${work}/semi.csv?encoding=klingon")
