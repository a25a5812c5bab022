#!/usr/bin/env bash
# postgres.sh start DIR PORT | stop DIR: a throw-away PostgreSQL cluster on
# loopback for the tests (trust authentication, user postgres).
set -euo pipefail
accion=$1; dir=$2; puerto=${3:-25432}
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
como() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$accion" in
  start)
    if [ -f "$dir/datos/postmaster.pid" ]; then como "$bin/pg_ctl" -D "$dir/datos" -m immediate stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"; mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    como "$bin/initdb" -D "$dir/datos" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    como "$bin/pg_ctl" -D "$dir/datos" -l "$dir/servidor.log" -w -t 60 \
      -o "-p $puerto -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 -c max_wal_size=128MB -c min_wal_size=32MB" start >/dev/null
    ;;
  stop)
    [ -d "$dir/datos" ] && como "$bin/pg_ctl" -D "$dir/datos" -m fast stop >/dev/null 2>&1 || true
    ;;
esac
