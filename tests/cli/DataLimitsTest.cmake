# Reports one did not write: --only-data drops every data set the report keeps (only --data is
# read), --data-root DIR refuses a file the report names outside DIR (data, pictures, also
# through a link), for render, print, preview and check.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(work ${BINARY_DIR}/cli-data-limits)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/root ${work}/outside)
file(WRITE ${work}/root/people.csv "id,name\n1,Ann\n2,Bob\n")
file(WRITE ${work}/outside/secret.csv "id,name\n1,Secret\n")
file(WRITE ${work}/given.csv "id,name\n1,Given\n")

function(write_report file data_file)
  file(WRITE ${file} "object R: TBxReport
  DataSet = People
  object People: TCsvDataSet
    FileName = '${data_file}'
  end
  object TBxrBand
    Height = 20
    DisplayName = 'Detail'
    BandType = btDetail
    object Name: TBxrExpression
      Top = 0
      Height = 18
      Width = 200
      DisplayName = 'People.name'
      Expression = 'People.name'
    end
  end
end
")
endfunction()

write_report(${work}/root/inside.txt people.csv)
write_report(${work}/root/climbs.txt ../outside/secret.csv)
write_report(${work}/root/absolute.txt ${work}/outside/secret.csv)
file(CREATE_LINK ${work}/outside/secret.csv ${work}/root/link.csv SYMBOLIC)
write_report(${work}/root/linked.txt link.csv)

run(0 render ${work}/root/inside.txt -o ${work}/inside.txt --data-root ${work}/root)
foreach(name climbs absolute linked)
  run(1 render ${work}/root/${name}.txt -o ${work}/${name}.out.txt --data-root ${work}/root)
  expect("${err}" "lies outside the data root")
  run(1 check ${work}/root/${name}.txt --data-root ${work}/root)
  expect("${err}" "lies outside the data root")
  execute_process(COMMAND ${BXR} print ${work}/root/${name}.txt --printer "PDF file" --data-root ${work}/root
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "lies outside the data root")
    message(FATAL_ERROR "print of ${name} outside the root: exit ${status}\n${err}")
  endif()
  if(EXISTS ${work}/${name}.out.txt)
    message(FATAL_ERROR "a refused report was rendered")
  endif()
endforeach()
run(2 render ${work}/root/inside.txt -o ${work}/x.txt --data-root ${work}/nowhere)
expect("${err}" "is not a folder")
run(2 preview ${work}/root/inside.txt --data-root ${work}/nowhere)

# --only-data: the stored (secret) data is never read; the given data takes its name.
run(0 render ${work}/root/absolute.txt -o ${work}/given.txt --only-data --data People=csv:${work}/given.csv)
file(READ ${work}/given.txt text)
if(NOT text MATCHES "Given" OR text MATCHES "Secret")
  message(FATAL_ERROR "--only-data read the report's own data:\n${text}")
endif()
# With the data root too: the dropped data set's file does not count.
run(0 render ${work}/root/absolute.txt -o ${work}/given2.txt --only-data --data-root ${work}/root
    --data People=csv:${work}/given.csv)
run(1 render ${work}/root/absolute.txt -o ${work}/none.txt --only-data)
expect("${err}" "\"People\" is not given")
run(0 check ${work}/root/absolute.txt --only-data --data People=csv:${work}/given.csv --data-root ${work}/root)
