#!/usr/bin/env bash
# Runs the example: installs what the machine lacks, builds and installs the
# extension module into the project's virtual environment, then runs
# examples/quickstart.py.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
cd "$root"

"$VENV_PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .
"$VENV_PYTHON" examples/quickstart.py
