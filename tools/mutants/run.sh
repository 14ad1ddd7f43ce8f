#!/usr/bin/env bash
# Planted-fault run: plants each entry of the lists (tools/mutants/*.txt, or the files named) one at a
# time in the source tree, rebuilds what its tests run in the release preset, runs them, and records
# whether they caught the fault; the file is put back byte for byte after each entry, also on Ctrl-C.
#
#   tools/mutants/run.sh [--list] [--only NAME-REGEX] [FILE...]
#
# Entry format (blocks separated by a blank line; lines starting with '#' are comments):
#   name: <short-id>
#   file: <path from the repo root>
#   find: <text that occurs exactly once in that file, on one line>
#   replace: <the text that takes its place (may be empty)>
#   tests: <a ctest -R regex of the release preset that must fail with this fault planted>
# One space after the colon is part of the syntax; everything after it, leading spaces included, is the text.
#
# Per entry one line: caught, survived, or stale (the find text does not occur exactly once, no test
# matches the regex, or the planted tree does not build: the entry needs mending). Then one line
# "N caught, M survived, K stale" per list and one for the total. Exit status: 0 when nothing survived
# and nothing is stale, 1 otherwise, 2 on a usage error or when the unplanted tests already fail.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
root=$PWD
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
jobs="${TILELOOP_MUTANT_JOBS:-6}"
timeout="${TILELOOP_MUTANT_TIMEOUT:-120}"
build_dir="$root/build/release"
log_dir="$build_dir/mutants"

list_only=0
only=""
files=()
while (($#)); do
    case "$1" in
        --list) list_only=1 ;;
        --only) only="$2"; shift ;;
        -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
        -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
        *) files+=("$1") ;;
    esac
    shift
done
((${#files[@]})) || files=(tools/mutants/*.txt)

# Entries as NUL-separated fields: list, name, file, find, replace, tests.
parse() {
    python3 - "$@" <<'PY'
import re, sys
out = sys.stdout.buffer
for path in sys.argv[1:]:
    area = re.sub(r"\.txt$", "", path.rsplit("/", 1)[-1])
    text = open(path, encoding="utf-8").read()
    for number, block in enumerate(re.split(r"\n[ \t]*\n", text), 1):
        fields = {}
        for line in block.split("\n"):
            if not line.strip() or line.startswith("#"):
                continue
            key, sep, value = line.partition(":")
            if not sep or key not in ("name", "file", "find", "replace", "tests"):
                sys.exit(f"{path}: block {number}: not an entry line: {line!r}")
            fields[key] = value[1:] if value.startswith(" ") else value
        if not fields:
            continue
        missing = [k for k in ("name", "file", "find", "replace", "tests") if k not in fields]
        if missing or not fields["find"]:
            sys.exit(f"{path}: block {number}: missing {', '.join(missing) or 'find text'}")
        for v in (area, fields["name"], fields["file"], fields["find"], fields["replace"], fields["tests"]):
            out.write(v.encode() + b"\0")
PY
}

parsed="$(mktemp)"
if ! parse "${files[@]}" >"$parsed"; then rm -f "$parsed"; exit 2; fi
entries=()
while IFS= read -r -d '' field; do entries+=("$field"); done <"$parsed"
rm -f "$parsed"

if ((list_only)); then
    for ((i = 0; i < ${#entries[@]}; i += 6)); do printf '%s %s  %s  -R %s\n' "${entries[i]}" "${entries[i+1]}" "${entries[i+2]}" "${entries[i+5]}"; done
    exit 0
fi

# The file being planted and its saved copy: put back on any exit.
planted=""
was=""
saved="$(mktemp)"
restore() {
    # A plain copy gives the file a new time stamp, so the next build compiles the unplanted text again.
    if [[ -n "$planted" ]]; then cat "$saved" > "$planted"; planted=""; fi
}
pg_dir=""
stop_pg() { if [[ -n "$pg_dir" ]]; then tools/scores/pg_cluster.sh stop "$pg_dir" >/dev/null 2>&1; pg_dir=""; fi; }
trap 'restore; rm -f "$saved"; stop_pg' EXIT
trap 'was="$planted"; restore; echo "run.sh: interrupted${was:+, $was restored}" >&2; exit 130' INT TERM

# Replaces the one occurrence of FIND in FILE; prints the count of occurrences (the file changes only at 1).
plant() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
path, find, replace = sys.argv[1:]
data = open(path, "rb").read()
needle = find.encode()
count = data.count(needle)
if count == 1:
    open(path, "wb").write(data.replace(needle, replace.encode(), 1))
print(count)
PY
}

# Targets that build what the matching tests run: executables of the build tree named by their commands.
targets_for() {
    ctest --preset release -N -R "$1" --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, sys
build = sys.argv[1]
names = set()
for test in json.load(sys.stdin).get("tests", []):
    for arg in test.get("command", []):
        path = arg.split("=", 1)[-1]
        if path.startswith(build + "/") and os.path.isfile(path) and os.access(path, os.X_OK):
            names.add(os.path.basename(path))
print(" ".join(sorted(names)))' "$build_dir"
}
test_count() {
    ctest --preset release -N -R "$1" 2>/dev/null | sed -n 's/^Total Tests: //p'
}

# The score stores' tests run against PostgreSQL too: a throwaway cluster, as ./test starts one, unless
# one is given.
if [[ -z "${TILELOOP_TEST_POSTGRES:-}" ]]; then
    pg_dir="$(mktemp -d)"
    if TILELOOP_TEST_POSTGRES="$(tools/scores/pg_cluster.sh start "$pg_dir")"; then
        export TILELOOP_TEST_POSTGRES
    else
        echo "run.sh: no PostgreSQL cluster; the PostgreSQL store's tests are skipped" >&2
        pg_dir=""
    fi
fi

mkdir -p "$log_dir"
cmake --preset release >/dev/null || exit 2
echo "Building the release preset and running every entry's tests unplanted..."
cmake --build --preset release -j "$jobs" >"$log_dir/build.log" 2>&1 || { echo "run.sh: the release build fails (see $log_dir/build.log)" >&2; exit 2; }
all=""
for ((i = 0; i < ${#entries[@]}; i += 6)); do all+="${all:+|}(${entries[i+5]})"; done
if [[ -n "$all" ]] && ! ctest --preset release -j "$jobs" --timeout "$timeout" -R "$all" >"$log_dir/baseline.log" 2>&1; then
    echo "run.sh: the tests fail without any fault planted (see $log_dir/baseline.log)" >&2
    exit 2
fi

declare -A caught survived stale
areas=()
for ((i = 0; i < ${#entries[@]}; i += 6)); do
    area="${entries[i]}" name="${entries[i+1]}" file="${entries[i+2]}" find="${entries[i+3]}" replace="${entries[i+4]}" tests="${entries[i+5]}"
    [[ -n "$only" && ! "$name" =~ $only ]] && continue
    [[ -v "caught[$area]" ]] || { areas+=("$area"); caught[$area]=0; survived[$area]=0; stale[$area]=0; }
    log="$log_dir/$area-$name.log"
    verdict=""
    if [[ ! -f "$file" ]]; then
        verdict="stale (no file $file)"
    elif [[ "$(test_count "$tests")" == "0" || -z "$(test_count "$tests")" ]]; then
        verdict="stale (no test matches $tests)"
    else
        cp "$file" "$saved"
        planted="$file"
        count="$(plant "$file" "$find" "$replace")"
        if [[ "$count" != "1" ]]; then
            planted=""
            verdict="stale (the find text occurs $count times)"
        else
            read -r -a targets <<<"$(targets_for "$tests")"
            target_args=()
            for target in "${targets[@]}"; do target_args+=(--target "$target"); done
            if ! cmake --build --preset release -j "$jobs" "${target_args[@]}" >"$log" 2>&1; then
                verdict="stale (does not build, see $log)"
            elif ctest --preset release -j "$jobs" --timeout "$timeout" -R "$tests" >>"$log" 2>&1; then
                verdict="survived"
            else
                failed="$(sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 of \2 tests failed/p' "$log")"
                verdict="caught (${failed:-tests failed})"
            fi
        fi
        restore
    fi
    case "$verdict" in
        caught*) caught[$area]=$((caught[$area] + 1)) ;;
        survived*) survived[$area]=$((survived[$area] + 1)) ;;
        *) stale[$area]=$((stale[$area] + 1)) ;;
    esac
    printf '%-10s %-36s %s\n' "$area" "$name" "$verdict"
done

# Put the build back to the unplanted tree, so the next build or test run starts from it.
cmake --build --preset release -j "$jobs" >"$log_dir/build.log" 2>&1 || echo "run.sh: the closing rebuild failed (see $log_dir/build.log)" >&2

total_c=0 total_s=0 total_k=0
for area in "${areas[@]}"; do
    printf '%s: %d caught, %d survived, %d stale\n' "$area" "${caught[$area]}" "${survived[$area]}" "${stale[$area]}"
    total_c=$((total_c + caught[$area])) total_s=$((total_s + survived[$area])) total_k=$((total_k + stale[$area]))
done
printf 'total: %d caught, %d survived, %d stale\n' "$total_c" "$total_s" "$total_k"
((total_s == 0 && total_k == 0))
