#!/usr/bin/env bash
# The score server's rows of the bench table: add_score and leaderboard reads from 1, 60 and 200
# kept-alive connections (req/s, p50, p99), on SQLite (WAL) and on PostgreSQL (a throwaway cluster), each
# holding a million scores (10,000 players x 100 levels) before the loads start.
#
# Usage: tools/bench/scores_bench.sh [--old REF] [--log-seconds N] [SECONDS_PER_LOAD]
#   SECONDS_PER_LOAD  default 5; builds the release preset
#   --old REF         also builds tileloop-scores of that git revision (e.g. main) in its own folder
#                     (build/bench-old, from `git archive`, so the tree is untouched) and measures it row
#                     by row beside this tree's server, on the same database
#   --log-seconds N   adds the SQLite log's size after N s of add_score from 60 connections (default 0: no row)
# Reads are measured with the read cache off (the front alone) and, for this tree, with it on
# (--read-cache 1), against pgbench's rate for the same leaderboard query at 60 connections. This tree's
# server also posts the shipped stages' solves with their shifts (verified_score) and as the same claims
# without them (unverified_score), and compares the two in three alternating pairs at 60 connections.
# The old server gets databases of its own, seeded the same way in its own schema.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
old_ref=
log_seconds=0
seconds=5
while (($#)); do
    case "$1" in
        --old) old_ref=$2; shift ;;
        --log-seconds) log_seconds=$2; shift ;;
        *) seconds=$1 ;;
    esac
    shift
done
jobs=${TILELOOP_BENCH_JOBS:-6}
tools/deps.sh
export CCACHE_BASEDIR=$root
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target tileloop-scores tileloop-scores-load >/dev/null
bin=build/release/tools/scores
new_server=$root/$bin/tileloop-scores
old_server=
if [ -n "$old_ref" ]; then
    old_src=$root/build/bench-old/src
    rm -rf "$old_src"
    mkdir -p "$old_src"
    git archive "$old_ref" | tar -x -C "$old_src"
    (cd "$old_src" && CCACHE_BASEDIR=$old_src cmake --preset release >/dev/null &&
        CCACHE_BASEDIR=$old_src cmake --build --preset release -j "$jobs" --target tileloop-scores >/dev/null)
    old_server=$old_src/build/release/tools/scores/tileloop-scores
fi

work=$(mktemp -d)
pg_dir=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    tools/scores/pg_cluster.sh stop "$pg_dir"
    rm -rf "$work"
}
trap cleanup EXIT

# Starts server binary $1 on --db $2 (more options after) and sets $url. This tree's server runs with its
# post and per-address limits out of the load's way (every connection is one player on one address), but
# still counting.
new_options=(--player-posts-per-minute 1000000 --address-posts-per-minute 10000000 --max-connections-per-address 0)
start_server() {
    local binary=$1 db=$2
    shift 2
    "$binary" --db "$db" --port 0 "$@" >"$work/server.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 300); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
    if ! url=$(grep -o 'http://[0-9.:]*' "$work/server.out"); then
        echo "scores_bench: $binary did not start:" >&2
        cat "$work/server.out" >&2
        exit 1
    fi
}
stop_server() {
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}
row() {  # store server request connections: one load, one table row
    local store=$1 server=$2 mode=$3 connections=$4 line
    line=$("$bin/tileloop-scores-load" --url "$url" --mode "$mode" --connections "$connections" \
        --seconds "$seconds" --levels 100 || true)
    echo "$line" | awk -v store="$store" -v server="$server" '{
        for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
        printf "| %-10s | %-11s | %-11s | %11s | %8s | %7s | %8s | %8s |\n", store, server, $1, v["connections"],
            v["req/s"], v["p50_ms"], v["p99_ms"], v["failures"] }'
}
# The verified add_score rate at 60 connections against the same solves posted unverified: three
# alternating pairs of loads, the median of each, so the disk's drift during a run falls on both.
ratio() {
    local store=$1 pair mode rate verified=() unverified=()
    for pair in 1 2 3; do
        for mode in unverified_score verified_score; do
            rate=$("$bin/tileloop-scores-load" --url "$url" --mode "$mode" --connections 60 --seconds "$seconds" \
                --levels 100 | grep -o 'req/s=[0-9]*' | cut -d= -f2)
            if [ "$mode" = verified_score ]; then verified+=("$rate"); else unverified+=("$rate"); fi
        done
    done
    local v u
    v=$(printf '%s\n' "${verified[@]}" | sort -n | sed -n 2p)
    u=$(printf '%s\n' "${unverified[@]}" | sort -n | sed -n 2p)
    ratios+=("$store: verified add_score at 60 connections ${v}/s (runs ${verified[*]}), $((100 * v / (u > 0 ? u : 1)))% of the same solves unverified ${u}/s (runs ${unverified[*]})")
}
ratios=()
# Every row of one store, the old server's beside the new one's; $1 store label, $2 this tree's --db
# value, $3 the old server's.
loads() {
    local store=$1 db=$2 old_db=$3 mode connections
    for mode in add_score leaderboard; do
        for connections in 1 60 200; do
            if [ -n "$old_server" ]; then
                start_server "$old_server" "$old_db"
                row "$store" old "$mode" "$connections"
                stop_server
            fi
            start_server "$new_server" "$db" --read-cache 0 "${new_options[@]}"
            row "$store" new "$mode" "$connections"
            stop_server
        done
    done
    for connections in 1 60 200; do
        start_server "$new_server" "$db" --read-cache 1 "${new_options[@]}"
        row "$store" "new cached" leaderboard "$connections"
        stop_server
    done
    start_server "$new_server" "$db" --read-cache 0 "${new_options[@]}"
    for mode in unverified_score verified_score; do row "$store" new "$mode" 60; done
    ratio "$store"
    stop_server
}

# This tree's schema: ids kept as hashes (these seeded players post nothing: the loads register their own),
# half the scores verified and a fifth hinted.
seed_sqlite_sql="
INSERT INTO games (game_id, name) VALUES ('g', 'G');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO players (game_id, name, id_hash) SELECT 'g', 'player ' || i, randomblob(32) FROM n;
WITH RECURSIVE l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 100)
  INSERT INTO scores (player, level, score, stars, game_id, achieved_at, verified, hinted)
  SELECT id, j, (id * 7919 + j * 104729) % 100000, (id + j) % 4, 'g', id * 1000 + j, (id + j) % 2, (id % 5 = 0)
  FROM players, l;"
seed_pg_sql="
INSERT INTO games (game_id, name) VALUES ('g', 'G');
INSERT INTO players (game_id, name, id_hash)
  SELECT 'g', 'player ' || i, sha256(convert_to('seed ' || i, 'UTF8')) FROM generate_series(1, 10000) i;
INSERT INTO scores (player, level, score, stars, game_id, achieved_at, verified, hinted)
  SELECT id, j, (id * 7919 + j * 104729) % 100000, (id + j) % 4, 'g', id * 1000 + j, (id + j) % 2 = 0, id % 5 = 0
  FROM players, generate_series(1, 100) j;
ANALYZE games, players, scores;"
# The old server's schema (row-number ids, no replay marks).
old_seed_sqlite_sql="
INSERT INTO games (game_id, name) VALUES ('g', 'G');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
  INSERT INTO players (game_id, name) SELECT 'g', 'player ' || i FROM n;
WITH RECURSIVE l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 100)
  INSERT INTO scores (player, level, score, stars, game_id, achieved_at)
  SELECT id, j, (id * 7919 + j * 104729) % 100000, (id + j) % 4, 'g', id * 1000 + j FROM players, l;"
old_seed_pg_sql="
INSERT INTO games (game_id, name) VALUES ('g', 'G');
INSERT INTO players (game_id, name) SELECT 'g', 'player ' || i FROM generate_series(1, 10000) i;
INSERT INTO scores (player, level, score, stars, game_id, achieved_at)
  SELECT id, j, (id * 7919 + j * 104729) % 100000, (id + j) % 4, 'g', id * 1000 + j
  FROM players, generate_series(1, 100) j;
ANALYZE games, players, scores;"
# The server's leaderboard statement, as pgbench runs it (prepared, one random level per transaction).
cat >"$work/leaderboard.sql" <<'SQL'
\set level random(1, 100)
SELECT p.name, s.score, s.stars, s.verified, s.hinted FROM scores s JOIN players p ON p.id = s.player
  WHERE s.game_id = 'g' AND s.level = :level
  ORDER BY s.verified DESC, s.score DESC, s.hinted, s.achieved_at, s.player LIMIT 10;
SQL

echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo), $(date -u +%F)"
echo "each load ${seconds} s, over 100 levels; 1,000,000 scores stored before the loads${old_ref:+; old = $old_ref}"
echo
printf '| %-10s | %-11s | %-11s | %11s | %8s | %7s | %8s | %8s |\n' store server request connections 'req/s' \
    'p50 ms' 'p99 ms' failures
echo '|------------|-------------|-------------|-------------|----------|---------|----------|----------|'

# SQLite: each server makes its schema, the seed goes in while it is stopped.
start_server "$new_server" "$work/scores.db"
stop_server
sqlite3 "$work/scores.db" "$seed_sqlite_sql"
if [ -n "$old_server" ]; then
    start_server "$old_server" "$work/old.db"
    stop_server
    sqlite3 "$work/old.db" "$old_seed_sqlite_sql"
fi
loads "SQLite" "$work/scores.db" "$work/old.db"

# PostgreSQL: a cluster with its default settings (fsync on, synchronous commit).
uri=$(tools/scores/pg_cluster.sh start "$pg_dir")
psql "$uri/postgres" -q -c "CREATE DATABASE scores_bench"
start_server "$new_server" "$uri/scores_bench"
stop_server
psql "$uri/scores_bench" -q -c "$seed_pg_sql"
if [ -n "$old_server" ]; then
    psql "$uri/postgres" -q -c "CREATE DATABASE scores_bench_old"
    start_server "$old_server" "$uri/scores_bench_old"
    stop_server
    psql "$uri/scores_bench_old" -q -c "$old_seed_pg_sql"
fi
loads "PostgreSQL" "$uri/scores_bench" "$uri/scores_bench_old"
pgbench_rate=$(pgbench -n -M prepared -c 60 -j 8 -T "$seconds" -f "$work/leaderboard.sql" "$uri/scores_bench" 2>/dev/null |
    awk '/^tps/ {printf "%.0f", $3}')
echo
echo "pgbench, the same leaderboard query, 60 connections: $pgbench_rate transactions/s"
printf '%s\n' "${ratios[@]}"

if [ "$log_seconds" -gt 0 ]; then
    start_server "$new_server" "$work/scores.db" "${new_options[@]}"
    "$bin/tileloop-scores-load" --url "$url" --mode add_score --connections 60 --seconds "$log_seconds" \
        --levels 100 >/dev/null || true
    echo "SQLite log after ${log_seconds} s of add_score from 60 connections: $(stat -c %s "$work/scores.db-wal") bytes"
    stop_server
fi
