#!/usr/bin/env bash
# Runs the suites built with AddressSanitizer and UndefinedBehaviorSanitizer,
# every report fatal.
#   bash scripts/sanitize.sh
#       the C++ suites under ctest, in the tree they share with the fuzz
#       targets (build/instrumented, see scripts/instrumented.sh)
#   bash scripts/sanitize.sh python [pytest arguments]
#       tests/python against the extension module built with g++ and the
#       same checks (build/sanitize-python)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${SANITIZE_JOBS:-4}"

case "${1:-cpp}" in
  cpp)
    source "$root/scripts/instrumented.sh"
    cmake --build "$INSTRUMENTED" -j "$jobs"
    ctest --test-dir "$INSTRUMENTED" --output-on-failure -j "$jobs"
    ;;
  python)
    source "$root/scripts/setup.sh"
    cd "$root"
    # g++, whose sanitizer runtimes are shared libraries that can be loaded
    # into an interpreter built without them. The library assertions add
    # bounds checks to the standard containers.
    sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
    cmake -S . -B build/sanitize-python -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS="$sanitizers" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DTARNQUILL_TESTS=OFF -DTARNQUILL_PYTHON=ON -DPython_EXECUTABLE="$VENV_PYTHON" >/dev/null
    cmake --build build/sanitize-python -j "$jobs"
    # The module and its stubs side by side, as installed; put first on the
    # path of this interpreter only, so that the interpreters the tests
    # start themselves (for a wheel, say) find what they install.
    site=build/sanitize-python/site
    rm -rf "$site" && mkdir -p "$site"
    ln -s "$root"/build/sanitize-python/src/python/tarnquill.*.so "$root/src/python/tarnquill-stubs" "$site/"
    # The runtimes must be loaded before the interpreter starts. Its own
    # allocator would hide overruns of Python objects from them, and what
    # it leaves unfreed at exit is no leak.
    LD_PRELOAD="$(g++ -print-file-name=libasan.so):$(g++ -print-file-name=libubsan.so)" \
      ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 PYTHONMALLOC=malloc \
      "$VENV_PYTHON" -c 'import sys; sys.path.insert(0, sys.argv[1]); import pytest; sys.exit(pytest.main(sys.argv[2:]))' \
      "$site" -q -p no:cacheprovider tests/python "${@:2}"
    ;;
  *)
    echo "usage: bash scripts/sanitize.sh [cpp | python [pytest arguments]]" >&2
    exit 2
    ;;
esac
