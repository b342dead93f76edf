"""Other threads run while an engine loads: reading and parsing an ontology,
and indexing it, happen without the interpreter lock."""

import threading
import time

import pytest

from support import native_ontology
from tarnquill import Engine

HINT = "big.tarnquill.yaml"


@pytest.fixture(scope="module")
def big_ontology(tmp_path_factory):
    path = tmp_path_factory.mktemp("threads") / HINT
    path.write_bytes(native_ontology(30_000_000))
    return path


class Counter:
    """A thread that counts as fast as it can until stopped, noting its
    longest pause between two counts."""

    def __init__(self):
        self.count = 0
        self.longest_pause = 0.0
        self._stop = False
        self._thread = threading.Thread(target=self._run)

    def _run(self):
        last = time.perf_counter()
        while not self._stop:
            now = time.perf_counter()
            self.longest_pause = max(self.longest_pause, now - last)
            last = now
            self.count += 1

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc_info):
        self._stop = True
        self._thread.join()

    def counted_during(self, call):
        """The counts made while `call` ran, and how long it ran."""
        before, started = self.count, time.perf_counter()
        call()
        return self.count - before, time.perf_counter() - started

    def longest_pause_during(self, call):
        """The counter's longest pause while `call` ran, how long it ran, and
        what it returned (kept, so that dropping it is not timed)."""
        self.longest_pause, started = 0.0, time.perf_counter()
        result = call()
        return self.longest_pause, time.perf_counter() - started, result


LOADS = pytest.mark.parametrize(
    "load",
    [
        lambda path, data: Engine.load(str(path)),
        lambda path, data: Engine.from_bytes(data, HINT),
    ],
    ids=["load", "from_bytes"],
)


@LOADS
def test_another_thread_runs_while_an_ontology_loads(big_ontology, load):
    data = big_ontology.read_bytes()
    with Counter() as counter:
        alone, slept = counter.counted_during(lambda: time.sleep(0.2))
        during, took = counter.counted_during(lambda: load(big_ontology, data))
    rate = alone / slept
    # Holding the lock, the call would leave the counter a few switch
    # intervals at most (5 ms each); released, it counts all along.
    assert took > 0.1
    assert during > 0.05 * rate * took, (during, rate, took)


@LOADS
def test_the_lock_is_held_only_for_moments_while_an_ontology_loads(big_ontology, load):
    # Building the index takes a few percent of the call in one stretch;
    # with the lock held it would pause the counter for all of it. Released,
    # the longest pause is a switch interval or two. A run disturbed by the
    # machine is tried again.
    data = big_ontology.read_bytes()
    shares = []
    with Counter() as counter:
        for _ in range(5):
            paused, took, engine = counter.longest_pause_during(lambda: load(big_ontology, data))
            shares.append(paused / took)
            del engine
            if shares[-1] < 0.015:
                break
    assert min(shares) < 0.015, shares
