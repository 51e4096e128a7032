# bxr convert turns a report file into its text form and back; the text is read strictly, each
# fault named with its file, line and column, and a failed conversion writes nothing. render
# and dump take the text form as they take a report file.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-convert)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# A report file to text and back (in its folder) gives the same component tree.
file(COPY ${BINARY_DIR}/examples/reports/invoice.bxr DESTINATION ${work}/original)
run(0 convert ${work}/original/invoice.bxr ${work}/original/invoice.txt)
run(0 convert ${work}/original/invoice.txt ${work}/original/back.bxr)
run(0 dump ${work}/original/invoice.bxr)
set(original "${out}")
run(0 dump ${work}/original/back.bxr)
if(NOT out STREQUAL original)
  message(FATAL_ERROR "invoice.bxr -> text -> bxr changed the report")
endif()

# The text form renders like the report file.
file(READ ${SOURCE_DIR}/examples/reports/invoice.sql sql)
set(lines "Lines=sqlite:${BINARY_DIR}/examples/data/sales.db?sql=${sql}")
run(0 render ${SOURCE_DIR}/examples/reports/invoice.txt -o ${work}/from-text.txt --data ${lines} --locale en_US)
run(0 render ${BINARY_DIR}/examples/reports/invoice.bxr -o ${work}/from-bxr.txt --data ${lines} --locale en_US)
file(READ ${work}/from-text.txt a)
file(READ ${work}/from-bxr.txt b)
if(NOT a STREQUAL b OR NOT a MATCHES "Order 1")
  message(FATAL_ERROR "the text form renders differently from the report file")
endif()

# Broken lines: each replaces one line of a small report; the message names its place.
set(fixture [=[object R: TBxReport
  TwoPass = False
  object TBxrBand
    Height = 40
    BandType = btDetail
    object TBxrLabel
      Caption = 'x'
    end
  end
end
]=])
set(cases
  "4|    Hieght = 40|4:5: TBxrBand.Hieght: no such property"
  "4|    Height = 'tall'|4:5: TBxrBand.Height: invalid value"
  "5|    BandType = btNope|5:5: TBxrBand.BandType: invalid value"
  "6|    object TBxrLable|6:5: unknown class TBxrLable"
  "2|  TwoPass False|2:11: '=' expected"
  "7|      Caption = 'x|7:17: unterminated string"
  "7|      Font.Hight = 3|7:7: TBxrLabel.Font.Hight: no such property"
  "9|  ned|9:3: 'end' expected")
string(REPLACE "\n" ";" fixture_lines "${fixture}")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 line)
  list(GET fields 1 replacement)
  list(GET fields 2 expected)
  set(text "")
  set(n 0)
  foreach(l ${fixture_lines})
    math(EXPR n "${n} + 1")
    if(n EQUAL line)
      string(APPEND text "${replacement}\n")
    else()
      string(APPEND text "${l}\n")
    endif()
  endforeach()
  file(WRITE ${work}/broken.txt "${text}")
  file(REMOVE ${work}/broken.bxr)
  run(1 convert ${work}/broken.txt ${work}/broken.bxr)
  string(FIND "${err}" "broken.txt:${expected}" at)
  if(at EQUAL -1 OR EXISTS ${work}/broken.bxr)
    message(FATAL_ERROR "line ${line} '${replacement}': expected 'broken.txt:${expected}', got: ${err}")
  endif()
  run(1 render ${work}/broken.txt -o ${work}/broken.pdf)
  string(FIND "${err}" "broken.txt:${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "render of line ${line} '${replacement}': ${err}")
  endif()
endforeach()

# A failed conversion leaves the previous output as it was.
file(WRITE ${work}/keep.bxr "old")
run(1 convert ${work}/broken.txt ${work}/keep.bxr)
file(READ ${work}/keep.bxr kept)
if(NOT kept STREQUAL "old")
  message(FATAL_ERROR "a failed conversion replaced the old file")
endif()
run(2 convert ${work}/invoice.txt ${work}/invoice.pdf)

# Written to another folder, the report's relative data and sub-report files are made relative
# to it, so that it renders from there as from where it was; a data set given by --data (and
# not held in the file) stays named.
file(MAKE_DIRECTORY ${work}/moved/deeper)
run(0 render ${BINARY_DIR}/examples/reports/invoice.bxr -o ${work}/in-place.txt --data ${lines} --locale en_US)
file(READ ${work}/in-place.txt in_place)
foreach(form x.bxr x.txt)
  run(0 convert ${BINARY_DIR}/examples/reports/invoice.bxr ${work}/moved/deeper/${form})
  run(0 render ${work}/moved/deeper/${form} -o ${work}/moved/${form}.out.txt --data ${lines} --locale en_US)
  file(READ ${work}/moved/${form}.out.txt moved)
  if(NOT moved STREQUAL in_place OR NOT moved MATCHES "Order 1")
    message(FATAL_ERROR "${form} converted to another folder renders differently:\n${moved}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${work}/outer/parts)
file(WRITE ${work}/outer/outer.txt [=[object R: TBxReport
  object TBxrBand
    Height = 40
    BandType = btDetail
    object TBxrSubReport
      FileName = 'parts/inner.bxr'
    end
  end
end
]=])
run(0 convert ${work}/outer/outer.txt ${work}/moved/outer.txt)
file(READ ${work}/moved/outer.txt moved)
expect("${moved}" "FileName = '../outer/parts/inner.bxr'")
