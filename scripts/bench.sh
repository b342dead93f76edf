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
source "$root/scripts/setup.sh"
cd "$root"
started=$SECONDS

missing=()
command -v rapper >/dev/null || missing+=(raptor2-utils)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  echo "bench: installing ${missing[*]}" >&2
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

requirements="$root/requirements-bench.txt"
stamp="$root/.venv/.requirements-bench.sha256"
wanted="$(sha256sum "$requirements" | cut -d' ' -f1)"
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$wanted" ]]; then
  "$VENV_PYTHON" -m pip install -q --disable-pip-version-check -r "$requirements"
  echo "$wanted" >"$stamp"
fi

# The machine is shared: four jobs at most.
cmake -S bench -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j 4 >/dev/null
# The module's own build is a release build (scikit-build-core's default).
CMAKE_BUILD_PARALLEL_LEVEL=4 "$VENV_PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .

"$VENV_PYTHON" bench/run.py "$@"
echo "bench: finished in $((SECONDS - started)) s" >&2
