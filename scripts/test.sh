#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites under ctest, then
# the Python suite against the installed extension module. Beside them, in
# a tree of their own, the C++ suites built with the sanitizers
# (scripts/sanitize.sh), then a short run of every fuzz target
# (scripts/fuzz.sh); their output is summed up at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
cd "$root"

# The instrumented tree is built and run in the background, in a process
# group of its own so that a failure here can stop all it started.
mkdir -p build/logs
instrumented_log=build/logs/instrumented.log
setsid -w bash -c 'bash scripts/sanitize.sh && bash scripts/fuzz.sh 5' >"$instrumented_log" 2>&1 &
instrumented=$!
trap 'kill -- "-$instrumented" 2>/dev/null || true' EXIT

jobs="$(nproc)"
cmake -S . -B build/cpp -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/cpp -j "$jobs"
ctest --test-dir build/cpp --output-on-failure -j "$jobs"

if [[ -f src/python/CMakeLists.txt ]]; then
  "$VENV_PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .
fi
status=0
if [[ -d tests/python ]]; then
  "$VENV_PYTHON" -m pytest -q tests/python || status=$?
fi
# pytest exits 5 when it collected nothing, which is not a failure here.
if [[ $status -ne 0 && $status -ne 5 ]]; then exit $status; fi

status=0
wait "$instrumented" || status=$?
trap - EXIT
echo "---- sanitizer suites and fuzz targets ($instrumented_log)"
if ((status)); then
  cat "$instrumented_log"
  exit $status
fi
sed -n '/^Test project/,$p' "$instrumented_log" | grep -vE '^\[[0-9]+/[0-9]+\]|^ +Start |Test +#'
