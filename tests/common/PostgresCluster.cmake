# bxr_postgres_fixture(NAME): a private PostgreSQL cluster (tests/common/postgres-cluster.sh)
# as the CTest fixture NAME, started before the first test that requires it and stopped after
# the last. Such a test names it and reads the state file, e.g.
#
#     bxr_postgres_fixture(pg_cli)
#     set_tests_properties(my_test PROPERTIES FIXTURES_REQUIRED pg_cli
#                          ENVIRONMENT "BXR_PG_STATE=${BXR_PG_STATE_pg_cli}")
#
# The state file holds PGHOST (the socket folder) and PGPORT, or SKIP=<why> where no server can
# run here; superuser "bxr", no password. One fixture per name; each gets its own port.
set(BXR_PG_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/postgres-cluster.sh)
set_property(GLOBAL PROPERTY BXR_PG_NEXT_PORT 54329)
function(bxr_postgres_fixture name)
  get_property(port GLOBAL PROPERTY BXR_PG_NEXT_PORT)
  math(EXPR next "${port} + 1")
  set_property(GLOBAL PROPERTY BXR_PG_NEXT_PORT ${next})
  set(state ${CMAKE_CURRENT_BINARY_DIR}/${name}.pgstate)
  add_test(NAME ${name}_start COMMAND bash ${BXR_PG_SCRIPT} start ${state})
  add_test(NAME ${name}_stop COMMAND bash ${BXR_PG_SCRIPT} stop ${state})
  set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${name} ENVIRONMENT "BXR_PG_PORT=${port}" TIMEOUT 120)
  set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${name})
  set(BXR_PG_STATE_${name} ${state} PARENT_SCOPE)
endfunction()
