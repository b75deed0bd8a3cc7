#!/usr/bin/env bash
# A throwaway PostgreSQL server for the catalogue's tests.
#   pg_test_server.sh start ENVFILE   initdb into a new temporary folder, start the server on a
#                                     free port of 127.0.0.1 and a socket in that folder, and
#                                     write its connection (ORVANE_TEST_PG=...) to ENVFILE
#   pg_test_server.sh stop ENVFILE    stop the server of ENVFILE and remove its folder
# PostgreSQL refuses to run as root: as root the server runs as the unprivileged user "postgres"
# (the package's own), else as the calling user. The test role logs in over TCP with a password
# (scram-sha-256), as a catalogue server's users do.
set -euo pipefail
mode="${1:-}"
envfile="${2:-}"
if [[ -z "$mode" || -z "$envfile" ]]; then
    echo "usage: pg_test_server.sh start|stop ENVFILE" >&2
    exit 2
fi

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
    echo "PostgreSQL server programs not found (install the package postgresql)" >&2
    exit 1
fi

as_server_user() {
    if [[ "$(id -u)" == 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_server() {
    local folder="$1"
    if [[ -d "$folder/data" ]]; then
        as_server_user "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf -- "$folder"
}

case "$mode" in
start)
    # A server left behind by an earlier run that did not end cleanly goes first.
    if [[ -f "$envfile" ]]; then
        old="$(sed -n 's/^ORVANE_TEST_PG_FOLDER=//p' "$envfile")"
        [[ -n "$old" && "$old" == /tmp/orvane-pg.* ]] && stop_server "$old"
        rm -f -- "$envfile"
    fi
    folder="$(mktemp -d /tmp/orvane-pg.XXXXXX)"
    trap 'stop_server "$folder"' ERR
    [[ "$(id -u)" == 0 ]] && chown postgres: "$folder"
    password="orvane-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
    printf '%s\n' "$password" >"$folder/pwfile"
    [[ "$(id -u)" == 0 ]] && chown postgres: "$folder/pwfile"
    chmod 600 "$folder/pwfile"
    as_server_user "$bindir/initdb" -D "$folder/data" -U orvane --pwfile="$folder/pwfile" \
        -A scram-sha-256 --auth-local=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1
    rm -f "$folder/pwfile"
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c max_connections=60" \
        start >/dev/null
    # The file holds the test role's password: only its owner reads it.
    (umask 077 && : >"$envfile")
    {
        echo "ORVANE_TEST_PG=host=127.0.0.1 port=$port user=orvane password=$password dbname=postgres"
        echo "ORVANE_TEST_PG_FOLDER=$folder"
    } >"$envfile"
    echo "PostgreSQL test server on 127.0.0.1:$port ($folder)"
    ;;
stop)
    if [[ -f "$envfile" ]]; then
        folder="$(sed -n 's/^ORVANE_TEST_PG_FOLDER=//p' "$envfile")"
        [[ -n "$folder" && "$folder" == /tmp/orvane-pg.* ]] && stop_server "$folder"
        rm -f -- "$envfile"
    fi
    ;;
*)
    echo "usage: pg_test_server.sh start|stop ENVFILE" >&2
    exit 2
    ;;
esac
