#!/usr/bin/env bash
# Runs the game on a private Xvfb for 16 s and prints its resident memory per mapping (smaps.sh).
# Usage: tools/bench/measure_rss.sh [BINARY]   (build/release/tileloop by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
binary=${1:-build/release/tileloop}
work=$(mktemp -d)
display=:${TILELOOP_RSS_DISPLAY:-96}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
finish() {
    kill "${game_pid:-0}" 2>/dev/null && wait "$game_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$binary" --renderer auto --data-dir "$work/data" >"$work/log" 2>&1 &
game_pid=$!
sleep 16
tools/bench/smaps.sh "$game_pid" "${TOP:-40}"
