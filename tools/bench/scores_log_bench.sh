#!/usr/bin/env bash
# The bench table's SQLite log row: the size of the write-ahead log while tileloop-scores takes add_score
# from 60 kept-alive connections (with 4 more reading leaderboards, which is what keeps a log from
# starting over) for SECONDS, sampled every second, and after the load.
# Usage: tools/bench/scores_log_bench.sh [SECONDS] [LIMIT_MIB]   (defaults 60 and the server's 64)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
limit=${2:-64}
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target tileloop-scores tileloop-scores-load >/dev/null
bin=build/release/tools/scores

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$bin/tileloop-scores" --db "$work/scores.db" --port 0 --sqlite-log-limit "$limit" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://[0-9.:]*' "$work/server.out")

size() { stat -c %s "$work/scores.db-wal" 2>/dev/null || echo 0; }
"$bin/tileloop-scores-load" --url "$url" --mode add_score --connections 60 --seconds "$seconds" --levels 1000 \
    >"$work/writes.txt" &
writes=$!
"$bin/tileloop-scores-load" --url "$url" --mode leaderboard --connections 4 --seconds "$seconds" --levels 1000 \
    >"$work/reads.txt" &
reads=$!
peak=0
while kill -0 "$writes" 2>/dev/null; do
    now=$(size)
    [ "$now" -gt "$peak" ] && peak=$now
    sleep 1
done
wait "$writes" "$reads"
sleep 1
echo "machine: $(nproc) cores, $(date -u +%F); limit ${limit} MiB, ${seconds} s"
echo "writes: $(cat "$work/writes.txt")"
echo "reads:  $(cat "$work/reads.txt")"
echo "log peak (1 s samples): $((peak / 1048576)) MiB ($peak bytes); after the load: $(size) bytes;" \
    "database: $(stat -c %s "$work/scores.db") bytes"
