#!/usr/bin/env bash
# Sourced by scripts/test.sh: starts a private PostgreSQL cluster for the tests that run on
# PostgreSQL (the *_pg tests), listening only on a socket in a folder of its own, and stops it
# and removes it when the calling script ends. Exports PGHOST, PGPORT and PGUSER for the tests.
# Without the server programs it says so and the *_pg tests are reported as skipped.
#
# initdb refuses to run as root: then the cluster runs as the "postgres" user (made by the
# server package), in a folder that user can reach.

# Usage: start_private_postgres BUILD_FOLDER
start_private_postgres() {
    local build=$1 bindir
    bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
        echo "PostgreSQL server not installed: the tests on PostgreSQL are skipped"
        return 0
    fi

    local as_owner=()
    if [ "$(id -u)" -eq 0 ]; then
        as_owner=(runuser -u postgres --)
    fi

    # The socket path must stay short (about 100 characters) and reachable by the cluster's user.
    PG_PRIVATE_DIR=$(mktemp -d "$build/pg-cluster.XXXXXX")
    if [ ${#PG_PRIVATE_DIR} -gt 80 ] || { [ ${#as_owner[@]} -gt 0 ] && ! chown postgres "$PG_PRIVATE_DIR"; } ||
        ! "${as_owner[@]}" test -w "$PG_PRIVATE_DIR"; then
        rmdir "$PG_PRIVATE_DIR"
        PG_PRIVATE_DIR=$(mktemp -d /tmp/ostrakon-pg.XXXXXX)
        [ ${#as_owner[@]} -gt 0 ] && chown postgres "$PG_PRIVATE_DIR"
    fi
    chmod 700 "$PG_PRIVATE_DIR"
    trap stop_private_postgres EXIT

    # Nothing here needs to survive a crash: no fsync, and the tests make many small databases.
    if ! "${as_owner[@]}" "$bindir/initdb" -D "$PG_PRIVATE_DIR/data" -U postgres -A trust -E UTF8 \
        --locale=C.UTF-8 --no-sync >"$PG_PRIVATE_DIR/initdb.log" 2>&1 ||
        ! "${as_owner[@]}" "$bindir/pg_ctl" -D "$PG_PRIVATE_DIR/data" -l "$PG_PRIVATE_DIR/server.log" -w \
            -o "-c listen_addresses='' -k $PG_PRIVATE_DIR -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
            start >/dev/null; then
        echo "The private PostgreSQL server did not start: the tests on PostgreSQL are skipped"
        cat "$PG_PRIVATE_DIR"/*.log 2>/dev/null | tail -n 20
        return 0
    fi
    PG_PRIVATE_BIN=$bindir
    export PGHOST=$PG_PRIVATE_DIR PGPORT=5432 PGUSER=postgres
    unset PGDATABASE PGSERVICE PGPASSWORD
    echo "Private PostgreSQL server for the tests in $PG_PRIVATE_DIR"
}

stop_private_postgres() {
    [ -n "${PG_PRIVATE_DIR:-}" ] || return 0
    if [ -n "${PG_PRIVATE_BIN:-}" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            runuser -u postgres -- "$PG_PRIVATE_BIN/pg_ctl" -D "$PG_PRIVATE_DIR/data" -m immediate stop >/dev/null 2>&1
        else
            "$PG_PRIVATE_BIN/pg_ctl" -D "$PG_PRIVATE_DIR/data" -m immediate stop >/dev/null 2>&1
        fi
    fi
    rm -rf "$PG_PRIVATE_DIR"
    PG_PRIVATE_DIR=
}
