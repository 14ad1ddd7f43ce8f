#!/usr/bin/env bash
# Resident memory of a running process summed per mapping (from /proc/<pid>/smaps), largest first, in MB.
# Usage: tools/bench/smaps.sh PID [TOP]   (TOP rows, 40 by default; the total and VmHWM close the list)
set -euo pipefail
pid=$1
top=${2:-40}
awk '
/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
/^Rss:/ { rss[name] += $2; total += $2 }
END {
    for (n in rss) printf "%8.2f  %s\n", rss[n] / 1024, n
    printf "%8.2f  TOTAL\n", total / 1024 > "/dev/stderr"
}' "/proc/$pid/smaps" 2>"/tmp/smaps_total.$$" | sort -rn | head -n "$top"
cat "/tmp/smaps_total.$$"; rm -f "/tmp/smaps_total.$$"
awk '/VmHWM|VmRSS/ {printf "%8.2f  %s\n", $2 / 1024, $1}' "/proc/$pid/status"
