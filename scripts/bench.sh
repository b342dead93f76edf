#!/usr/bin/env bash
# Runs the benchmarks: installs what they need (the reference parsers from
# requirements-bench.txt into .venv, rapper and GNU time from Debian),
# builds the benchmark programs and the extension module in release mode,
# generates the seeded inputs into build/bench-inputs and prints Markdown
# tables of medians and ratios. Arguments go to bench/run.py; with
# `--write docs/benchmarks.md` the tables also replace that file's
# generated block.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
started=$SECONDS
# rapper and GNU time, installed by the setup with the build's packages.
SETUP_EXTRA_PACKAGES="raptor2-utils time" source "$root/scripts/setup.sh"
cd "$root"

# pip only checks the pinned versions when they are installed already.
"$VENV_PYTHON" -m pip install -q --disable-pip-version-check -r requirements-bench.txt

# The machine is shared: four jobs at most.
cmake -S bench -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j 4 >/dev/null
# The module's own build is a release build (scikit-build-core's default).
CMAKE_BUILD_PARALLEL_LEVEL=4 "$VENV_PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .

"$VENV_PYTHON" bench/run.py "$@"
echo "bench: finished in $((SECONDS - started)) s" >&2
