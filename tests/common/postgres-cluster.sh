#!/usr/bin/env bash
# A private PostgreSQL cluster for tests, on a Unix socket in a folder of its own:
#   postgres-cluster.sh start STATE   makes and starts it; STATE (a file) then holds the lines
#                                     PGHOST=<socket folder> and PGPORT=<port>, or SKIP=<why>
#                                     where no server can be run (no binaries) - tests then skip
#   postgres-cluster.sh stop STATE    stops it and removes its folder
# The superuser is "bxr" (trust authentication, no password). initdb refuses to run as root:
# as root the cluster belongs to the unprivileged postgres user (made by Debian's postgresql
# package) and its folder is handed to that user.
set -euo pipefail
action=$1
state=$2
bin=${BXR_PG_BIN:-/usr/lib/postgresql/15/bin}
port=${BXR_PG_PORT:-54329}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $action in
start)
  if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "SKIP=PostgreSQL server binaries not found in $bin (Debian package postgresql)" > "$state"
    exit 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres > /dev/null 2>&1; then
    echo "SKIP=running as root and there is no postgres user to run the server" > "$state"
    exit 0
  fi
  dir=$(mktemp -d /tmp/bxr-pg-XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  as_owner "$bin/initdb" -D "$dir/data" -U bxr --auth=trust -E UTF8 --no-locale > "$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log"; exit 1; }
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=''" start > /dev/null ||
    { cat "$dir/server.log"; exit 1; }
  printf 'PGHOST=%s\nPGPORT=%s\n' "$dir" "$port" > "$state"
  ;;
stop)
  [ -f "$state" ] || exit 0
  dir=$(sed -n 's/^PGHOST=//p' "$state")
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop > /dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
  ;;
*)
  echo "usage: $0 start|stop STATE" >&2
  exit 2
  ;;
esac
