#!/usr/bin/env bash
# Builds the web build into build/web/ (page, js, wasm, data): its libraries once (tools/web/deps.sh), then
# the game through the web preset.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$(tools/web/deps.sh | tail -n 1)
cmake --preset web -DTILELOOP_WEB_DEPS="$prefix" >/dev/null
cmake --build --preset web -j "${TILELOOP_JOBS:-$(nproc)}"
