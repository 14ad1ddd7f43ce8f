#!/usr/bin/env bash
# The score server's rows of the bench table: add_score and leaderboard reads from 1 and 60 kept-alive
# connections (req/s, p50, p99), on SQLite (WAL) and on PostgreSQL (a throwaway cluster), each holding a
# million scores (10,000 players x 100 levels) before the loads start.
# Usage: tools/bench/scores_bench.sh [SECONDS_PER_LOAD]   (default 5; builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-5}
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tileloop-scores tileloop-scores-load >/dev/null
bin=build/release/tools/scores

work=$(mktemp -d)
pg_dir=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    tools/scores/pg_cluster.sh stop "$pg_dir"
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the server on $1 (a --db value) and sets $url. The post limits are set out of the load's way
# (every connection is one player on one address) but still counted.
start_server() {
    "$bin/tileloop-scores" --db "$1" --port 0 --player-posts-per-minute 1000000 \
        --address-posts-per-minute 10000000 >"$work/server.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
    url=$(grep -o 'http://[0-9.:]*' "$work/server.out")
}
stop_server() {
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}
# Prints one table row per load: store, request, connections, req/s, p50, p99.
loads() {
    local store=$1 mode connections line
    for mode in add_score unverified_score verified_score leaderboard; do
        for connections in 1 60; do
            line=$("$bin/tileloop-scores-load" --url "$url" --mode "$mode" --connections "$connections" \
                --seconds "$seconds" --levels 100)
            echo "$line" | awk -v store="$store" '{
                for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
                printf "| %-10s | %-16s | %11s | %8s | %7s | %7s | %8s |\n", store, $1, v["connections"], v["req/s"],
                    v["p50_ms"], v["p99_ms"], v["failures"] }'
        done
    done
    ratio "$store"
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

echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo), $(date -u +%F)"
echo "each load ${seconds} s, over 100 levels; 1,000,000 scores stored before the loads"
echo
printf '| %-10s | %-16s | %11s | %8s | %7s | %7s | %8s |\n' store request connections 'req/s' 'p50 ms' 'p99 ms' failures
echo '|------------|------------------|-------------|----------|---------|---------|----------|'

# SQLite: the server makes the schema, the seed goes in while it is stopped.
start_server "$work/scores.db"
stop_server
sqlite3 "$work/scores.db" "$seed_sqlite_sql"
start_server "$work/scores.db"
loads "SQLite"
stop_server

# PostgreSQL: a cluster with its default settings (fsync on, synchronous commit).
uri=$(tools/scores/pg_cluster.sh start "$pg_dir")
psql "$uri/postgres" -q -c "CREATE DATABASE scores_bench"
start_server "$uri/scores_bench"
psql "$uri/scores_bench" -q -c "$seed_pg_sql"
loads "PostgreSQL"
stop_server

echo
printf '%s\n' "${ratios[@]}"
