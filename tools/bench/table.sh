#!/usr/bin/env bash
# One bench table: Tileloop beside Sixteen (sgt-puzzles, 6x6) in one Xvfb run, then Tileloop's own figures.
# Usage: tools/bench/table.sh   (installs xvfb, xdotool and sgt-puzzles as root, builds the release preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
TILELOOP_EXTRA_PACKAGES="xvfb xdotool x11-utils sgt-puzzles" tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tileloop frame_bench drag_bench daily_bench tileloop-stages >/dev/null

work=$(mktemp -d)
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
hz=$(getconf CLK_TCK)

tileloop=(build/release/tileloop --renderer auto --data-dir "$work/data")
sixteen=(/usr/games/sgt-sixteen 6x6)

now_ms() { date +%s%3N; }
# Milliseconds from spawn until the process has a mapped (viewable) window.
spawn_to_map() {
    local start pid
    start=$(now_ms)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
    echo $(($(now_ms) - start))
    kill "$pid"; wait "$pid" 2>/dev/null || true
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Prints "cpu_seconds_per_10s peak_rss_mb" for a program left idle: 6 s to settle, then 30 s measured
# (CPU time is counted in clock ticks: a longer look reads a small figure more finely).
idle_and_peak() {
    local pid t0 t1 hwm
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 6
    t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
    sleep 30
    t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v t=$((t1 - t0)) -v hz="$hz" -v kb="$hwm" 'BEGIN {printf "%.3f %.1f\n", t / hz / 3, kb / 1024}'
}

map_t=$(for _ in 1 2 3 4 5; do spawn_to_map "${tileloop[@]}"; done | median)
map_s=$(for _ in 1 2 3 4 5; do spawn_to_map "${sixteen[@]}"; done | median)
read -r idle_t peak_t < <(idle_and_peak "${tileloop[@]}")
read -r idle_s peak_s < <(idle_and_peak "${sixteen[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf (b > 0 ? "%.2f" : "-"), a / b}'; }

echo "machine: $(nproc) cores, $(awk '/model name/ {sub(/.*: /, ""); print; exit}' /proc/cpuinfo), $(date -u +%F)"
echo
printf '| %-46s | %10s | %10s | %8s |\n' figure Tileloop Sixteen ratio
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..10})"
printf '| %-46s | %10s | %10s | %8s |\n' "CPU seconds used per 10 s idling (30 s look)" "$idle_t" "$idle_s" "$(ratio "$idle_t" "$idle_s")"
printf '| %-46s | %10s | %10s | %8s |\n' "spawn to mapped window, ms (median of 5)" "$map_t" "$map_s" "$(ratio "$map_t" "$map_s")"
printf '| %-46s | %10s | %10s | %8s |\n' "peak resident memory, MB (36 s run)" "$peak_t" "$peak_s" "$(ratio "$peak_t" "$peak_s")"

# Tileloop alone, from the benchmarks: median and 95th percentile over repetitions.
bench_stats() {  # binary filter -> "median p95 counter" for the first counter named $3 (or -)
    "$1" --benchmark_filter="$2" --benchmark_repetitions=20 --benchmark_report_aggregates_only=false \
        --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
d = json.load(sys.stdin)
runs = [b for b in d["benchmarks"] if b.get("run_type") == "iteration"]
t = sorted(b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]] for b in runs)
c = [b.get(sys.argv[1]) for b in runs if sys.argv[1] in b]
print("%.3f %.3f %s" % (t[len(t) // 2], t[min(len(t) - 1, int(len(t) * 0.95))], ("%.3f" % (sum(c) / len(c))) if c else "-"))
' "$3"
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
read -r drag_med drag_p95 drag_allocs < <(bench_stats build/release/bench/frame_bench BM_DragFrame allocs_per_frame)
read -r logic_med logic_p95 _ < <(bench_stats build/release/bench/drag_bench BM_DragFrameFollow none)
read -r save_med _ _ < <(bench_stats build/release/bench/drag_bench BM_SaveData none)
read -r new_med new_p95 _ < <(bench_stats build/release/bench/drag_bench BM_StartNewGame none)
daily_year=$(taskset -c 0 build/release/bench/daily_bench --benchmark_filter=BM_DailyStageYear --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys; b = json.load(sys.stdin)["benchmarks"][0]; print("median %.1f ms, worst %.2f s" % (b["median_s"] * 1e3, b["worst_s"]))')
states=$(build/release/tools/stages/tileloop-stages solve --assets assets --max-depth 7 --jobs 2 | tail -n 1 |
    sed -n 's/.*(\([0-9.]*M states\/s\)).*/\1/p')
echo
printf '| %-62s | %22s |\n' "Tileloop alone" value
printf '|%s|%s|\n' "$(printf -- '-%.0s' {1..64})" "$(printf -- '-%.0s' {1..24})"
printf '| %-62s | %22s |\n' "drag frame, update and software drawing at 1080x1920, ms" "median $drag_med, p95 $drag_p95"
printf '| %-62s | %22s |\n' "drag frame, logic alone, ms" "median $logic_med, p95 $logic_p95"
printf '| %-62s | %22s |\n' "heap allocations per steady drag frame" "$drag_allocs"
printf '| %-62s | %22s |\n' "StartNewGame (stage file, board, play screen laid out), ms" "median $new_med, p95 $new_p95"
printf '| %-62s | %22s |\n' "SaveData (record, MD5, Base64, atomic write), ms" "$save_med"
printf '| %-62s | %22s |\n' "solver, 100 stages to depth 7 on 2 threads" "$states"
printf '| %-62s | %22s |\n' "daily stage generated and proven, 365 days on one core" "$daily_year"
