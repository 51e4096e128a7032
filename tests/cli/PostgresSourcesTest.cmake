# SQL through a PostgreSQL connection of the settings (db:NAME, and a report's DatabaseName):
# exactly one statement that reads, in a read-only session. The private server is the pg_cli
# fixture (tests/common/PostgresCluster.cmake); the test skips where it could not start.
include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

file(STRINGS $ENV{BXR_PG_STATE} state)
foreach(line ${state})
  if(line MATCHES "^SKIP=(.*)")
    message("SKIPPED: ${CMAKE_MATCH_1}")
    return()
  elseif(line MATCHES "^PGHOST=(.*)")
    set(pghost ${CMAKE_MATCH_1})
  elseif(line MATCHES "^PGPORT=(.*)")
    set(pgport ${CMAKE_MATCH_1})
  endif()
endforeach()

function(psql sql)
  execute_process(COMMAND psql -X -q -t -A -h ${pghost} -p ${pgport} -U bxr -d postgres -c "${sql}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "psql ${sql}: ${err}")
  endif()
  string(STRIP "${out}" out)
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(work ${BINARY_DIR}/cli-postgres)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/config/BxSoft)
set(ENV{XDG_CONFIG_HOME} ${work}/config)
file(WRITE ${work}/config/BxSoft/BxReport.conf
  "[Databases]\nshop\\Driver=QPSQL\nshop\\Host=${pghost}\nshop\\Port=${pgport}\nshop\\Database=postgres\nshop\\User=bxr\n")
psql("DROP TABLE IF EXISTS t; CREATE TABLE t (id int PRIMARY KEY, name text); INSERT INTO t VALUES (1, 'Ann'), (2, 'Bob'), (3, 'Cy')")

run(0 eval "T.name" --data "T=db:shop?sql=SELECT name FROM t ORDER BY id")
expect("${out}" "Ann\nBob\nCy")
foreach(sql
    "SELECT 1 AS n; COMMIT; DELETE FROM t RETURNING *"
    "SELECT 1 AS n; COMMIT; DROP TABLE t"
    "SELECT 'x\\' AS n; END; DELETE FROM t RETURNING *; --'"
    "DELETE FROM t RETURNING id"
    "WITH d AS (DELETE FROM t RETURNING id) SELECT * FROM d")
  # Straight to the tool: the semicolons must stay inside the one argument.
  execute_process(COMMAND ${BXR} eval 1 --data "T=db:shop?sql=${sql}" RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err MATCHES "db:shop")
    message(FATAL_ERROR "db:shop?sql=${sql}: exit ${status}\n${err}")
  endif()
endforeach()

# The same through a report that keeps the query: check finds it, render refuses it.
file(WRITE ${work}/report.txt "object R: TBxReport
  DataSet = Q
  object Q: TSqlQuery
    DatabaseName = 'shop'
    SQL = 'SELECT name FROM t; COMMIT; DELETE FROM t RETURNING name'
  end
  object TBxrBand
    Height = 20
    BandType = btDetail
    object TBxrExpression
      Top = 0
      Height = 18
      Width = 100
      DisplayName = 'Q.name'
    end
  end
end
")
run(1 check ${work}/report.txt)
expect("${out}" "only one statement may be given")
run(1 render ${work}/report.txt -o ${work}/out.txt)
psql("SELECT count(*) FROM t")
if(NOT out STREQUAL "3")
  message(FATAL_ERROR "the table lost rows: ${out} left")
endif()

# A result of several cursor batches (10,000 rows each), rendered as its rows arrive: every row
# once, in order.
file(WRITE ${work}/rows.txt "object R: TBxReport
  DataSet = N
  object TBxrBand
    Height = 20
    BandType = btDetail
    object TBxrExpression
      Top = 0
      Height = 18
      Width = 100
      DisplayName = 'N.n'
    end
  end
end
")
run(0 render ${work}/rows.txt --data "N=db:shop?sql=SELECT n FROM generate_series(1, 25003) AS n ORDER BY n"
    -o ${work}/rows-out.txt)
file(STRINGS ${work}/rows-out.txt numbers REGEX "^ *[0-9]+ *$")
list(LENGTH numbers count)
list(GET numbers 0 first)
list(GET numbers -1 last)
string(STRIP "${first}" first)
string(STRIP "${last}" last)
if(NOT count EQUAL 25003 OR NOT first STREQUAL "1" OR NOT last STREQUAL "25003")
  message(FATAL_ERROR "the streamed rows came out as ${count} numbers, ${first} to ${last}")
endif()
