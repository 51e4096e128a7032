# Data a report keeps: a DatabaseName that names a connection of the settings is that
# connection (not a file beside the report), `bxr print` prints a report over its own data as
# render does, and a bad CSV option names the data source.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-data-sources)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/config/BxSoft ${work}/reports)
set(ENV{XDG_CONFIG_HOME} ${work}/config)
file(WRITE ${work}/config/BxSoft/BxReport.conf "[Databases]\nshop\\Driver=QSQLITE\nshop\\Database=${db}\n")

# The invoice sample, its database named by the connection "shop" instead of a path.
file(READ ${SOURCE_DIR}/examples/reports/invoice.txt text)
string(REPLACE "DatabaseName = '../data/sales.db'" "DatabaseName = 'shop'" text "${text}")
file(WRITE ${work}/reports/invoice.txt "${text}")
run(0 render ${work}/reports/invoice.txt -o ${work}/invoice.txt --locale en_US)
file(READ ${work}/invoice.txt out)
if(NOT out MATCHES "Total of all orders +246726\\.85")
  message(FATAL_ERROR "the connection 'shop' was not used:\n${out}")
endif()
run(0 check ${work}/reports/invoice.txt)
# Saved as a report file, the name stays a name.
run(0 convert ${work}/reports/invoice.txt ${work}/reports/invoice.bxr)
run(0 dump ${work}/reports/invoice.bxr)
expect("${out}" "DatabaseName = 'shop'")

# print: every sample that keeps its data prints without --data (to the PDF file printer).
foreach(sample invoice labels products sample wide web-orders orders-by-country customers customer-orders sales-dashboard invoice-master-detail web-order-lines)
  execute_process(COMMAND ${BXR} print ${BINARY_DIR}/examples/reports/${sample}.bxr --printer "PDF file"
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "printed [1-9][0-9]* sheet")
    message(FATAL_ERROR "bxr print ${sample}: exit ${status}\n${out}${err}")
  endif()
endforeach()

# encoding=bogus: the error names the data source.
file(WRITE ${work}/t.csv "a,b\n1,2\n")
run(1 eval "a" --data "T=csv:${work}/t.csv?encoding=bogus")
expect("${err}" "csv:${work}/t.csv?encoding=bogus")
expect("${err}" "bogus")
