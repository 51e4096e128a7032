# Chinese, Japanese and Korean text renders to PDF with the CJK font that setup installs, and its
# text reads back; text that no installed font has draws boxes and render warns once per font
# and script.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

find_program(PDFTOTEXT pdftotext)
if(NOT PDFTOTEXT)
  message(FATAL_ERROR "pdftotext (poppler-utils) is needed")
endif()
set(work ${BINARY_DIR}/cli-glyphs)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/one.csv "n\n1\n")

function(label_report file)
  set(elements "")
  set(top 0)
  foreach(text ${ARGN})
    string(APPEND elements "    object TBxrLabel\n      Left = 0\n      Top = ${top}\n      Width = 500\n      Height = 24\n"
                           "      DisplayName = '${text}'\n    end\n")
    math(EXPR top "${top} + 30")
  endforeach()
  file(WRITE ${file} "object R: TBxReport\n  object TBxrBand\n    Height = 130\n    BandType = btReportTitle\n${elements}  end\nend\n")
endfunction()

label_report(${work}/cjk.txt "中文报表" "日本語のレポート" "한국어 보고서")
run(0 render ${work}/cjk.txt -o ${work}/cjk.pdf --data One=csv:${work}/one.csv)
string(FIND "${err}" "no installed font" warned)
if(NOT warned EQUAL -1)
  message(FATAL_ERROR "CJK text should have a font:\n${err}")
endif()
execute_process(COMMAND ${PDFTOTEXT} ${work}/cjk.pdf - OUTPUT_VARIABLE text)
foreach(wanted "中文报表" "日本語のレポート" "한국어 보고서")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${wanted}' does not read back from the PDF:\n${text}")
  endif()
endforeach()

# Egyptian hieroglyphs are in none of the fonts we install: one warning for the script, not one
# per letter or per element.
label_report(${work}/none.txt "𓀀𓀁𓀂" "𓀃 and more 𓀄")
run(0 render ${work}/none.txt -o ${work}/none.pdf --data One=csv:${work}/one.csv)
string(REGEX MATCHALL "no installed font can draw" warnings "${err}")
list(LENGTH warnings count)
if(NOT count EQUAL 1 OR NOT err MATCHES "U\\+13000" OR NOT err MATCHES "font 'Arial'")
  message(FATAL_ERROR "expected one warning for U+13000 in Arial, got:\n${err}")
endif()
