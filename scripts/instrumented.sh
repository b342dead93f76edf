#!/usr/bin/env bash
# Sourced by fuzz.sh and sanitize.sh: installs clang and configures
# build/instrumented, the tree of fuzz/CMakeLists.txt in which the
# libraries, the C++ suites and the fuzz targets are built with the
# address and undefined-behaviour sanitizers. Afterwards $INSTRUMENTED
# names the tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Clang 16 is the first to compile the project's C++23 against libstdc++ 12.
SETUP_EXTRA_PACKAGES="${SETUP_EXTRA_PACKAGES:-} clang-16 libclang-rt-16-dev" source "$root/scripts/setup.sh"

# Reports name files and lines. Clang 16's own symbolizer comes only with
# the whole of LLVM 16, so addr2line stands in for it when it is missing.
symbolizer="$(command -v llvm-symbolizer-16 || command -v addr2line)"
export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

# Lightly optimised with line tables only, as is usual for fuzzing: cheap
# to build, quick to run (the suites behave as in the plain tree), and
# still able to name the line of a finding.
INSTRUMENTED="$root/build/instrumented"
cmake -S "$root/fuzz" -B "$INSTRUMENTED" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
