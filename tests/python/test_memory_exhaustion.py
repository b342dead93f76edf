"""Memory running out inside a method: the call raises MemoryError, the
process lives on, and the engine and the interpreter keep working.

Each run is a child process whose address space is capped a few MB above
what it uses just before the call, so that the call runs out part way.
Several caps per method make it run out at different points (reading,
parsing, building JSON, creating the interpreter's objects); each run must
end normally, and at least one must have run out."""

import subprocess
import sys

import pytest

from support import native_ontology, under_address_sanitizer

# The sanitizer's runtime reserves a vast address space and ends the process
# when its own allocator runs out, so an address-space cap tests nothing
# there.
pytestmark = pytest.mark.skipif(under_address_sanitizer(), reason="address-space caps need the plain allocator")

CHILD = r"""
import resource
import sys

import tarnquill

method, path, margin = sys.argv[1], sys.argv[2], float(sys.argv[3])
HINT = "big.tarnquill.yaml"
SMALL = b"classes:\n  - name: P\nproperties:\n  - name: n\n    owner_class: P\n"


def prepare():
    if method == "load":
        return lambda: tarnquill.Engine.load(path)
    with open(path, "rb") as source:
        data = source.read()
    if method == "from_bytes":
        return lambda: tarnquill.Engine.from_bytes(data, HINT)
    if method == "build":
        engine = tarnquill.Engine.from_bytes(SMALL, "small.tarnquill.yaml")
        value = [[number, str(number)] for number in range(300_000)]
        intent = {"start": {"class": "P", "alias": "p"}, "return": [{"alias": "p"}],
                  "filter": [{"alias": "p", "property": "n", "op": "in", "value": value}]}
        return lambda: engine.build(intent)
    return getattr(tarnquill.Engine.from_bytes(data, HINT), method)


def address_space():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no VmSize")


# Memory freed while preparing stays in the allocator's heap, where the call
# could use it under any cap: fill it with ballast until the heap has to
# grow, so that the cap decides.
def absorb_free_heap():
    ballast = []
    start = address_space()
    while address_space() < start + 2**20:
        ballast.extend(bytes(600) for _ in range(1000))
    return ballast


call = prepare()
ballast = absorb_free_heap()
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
resource.setrlimit(resource.RLIMIT_AS, (address_space() + int(margin * 2**20), hard))
try:
    result = call()
    outcome = "completed"
except MemoryError:
    outcome = "MemoryError"
result = None
resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
if method != "load" and method != "from_bytes":
    call()
print(outcome)
"""

# Margins in MB above the address space in use just before the call.
CASES = [
    ("load", (4, 32, 96, 160)),
    ("from_bytes", (4, 32, 96, 160)),
    ("ontology_json", (4, 32, 96, 160)),
    ("intent_json_schema", (1, 4, 12, 32)),
    ("build", (4, 32, 64, 128)),
]


@pytest.fixture(scope="module")
def big_ontology(tmp_path_factory):
    path = tmp_path_factory.mktemp("exhaustion") / "big.tarnquill.yaml"
    path.write_bytes(native_ontology(10_000_000))
    return path


@pytest.mark.parametrize("method, margins", CASES, ids=[method for method, _ in CASES])
def test_running_out_of_memory_raises_memory_error(big_ontology, method, margins):
    outcomes = []
    for margin in margins:
        run = subprocess.run([sys.executable, "-c", CHILD, method, str(big_ontology), str(margin)],
                             capture_output=True, text=True, timeout=300)
        assert run.returncode == 0, f"cap +{margin} MB: exit {run.returncode}\n{run.stderr[-3000:]}"
        assert "internal failure" not in run.stderr
        outcomes.append(run.stdout.strip())
    assert set(outcomes) <= {"MemoryError", "completed"}, outcomes
    assert "MemoryError" in outcomes, outcomes
