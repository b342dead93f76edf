#!/usr/bin/env bash
# Builds everything and runs every test: the C++ suites under ctest, then
# the Python suite against the installed extension module.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
cd "$root"

jobs="$(nproc)"
cmake -S . -B build/cpp -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/cpp -j "$jobs"
ctest --test-dir build/cpp --output-on-failure -j "$jobs"

if [[ -f src/python/CMakeLists.txt ]]; then
  "$VENV_PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .
fi
[[ -d tests/python ]] || exit 0
status=0
"$VENV_PYTHON" -m pytest -q tests/python || status=$?
# pytest exits 5 when it collected nothing, which is not a failure here.
if [[ $status -ne 0 && $status -ne 5 ]]; then exit $status; fi
