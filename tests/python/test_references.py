"""Reference counts and memory across repeated calls: every path out of a
method, success or failure, releases what it took."""

import gc
import sys
import tracemalloc

import pytest

from support import ONTOLOGY_HINT, ONTOLOGY_YAML, filters_on_name, person_intent
from tarnquill import Engine


class Marker:
    pass


class MutatesDict:
    def __init__(self, target):
        self.target = target

    def __index__(self):
        self.target["grown"] = 1
        return 1


def _calls(engine, marker):
    """Calls that touch every path, each holding `marker` somewhere."""
    def grown_dict():
        value = {"a": None}
        value["a"] = MutatesDict(value)
        return value

    calls = [
        lambda: engine.build(person_intent(filter=filters_on_name([marker, "x"], {"k": "v"}))),
        lambda: engine.build(person_intent(filter=filters_on_name(marker)), "gql"),
        lambda: engine.build(person_intent(filter=filters_on_name({marker: 1}))),
        lambda: engine.build(person_intent(filter=filters_on_name([1, marker, {2}]))),
        lambda: engine.build({"start": marker, "return": []}),
        lambda: engine.build(person_intent(), marker),
        lambda: engine.build(person_intent(), dialect="cypher5", extra=marker),
        lambda: engine.build(person_intent(filter=filters_on_name(grown_dict()))),
        lambda: Engine.load(marker),
        lambda: Engine.load("/nonexistent/x.tarnquill.yaml"),
        lambda: Engine.from_bytes(ONTOLOGY_YAML, ONTOLOGY_HINT),
        lambda: Engine.from_bytes(marker),
        lambda: engine.ontology_json(),
        lambda: engine.intent_json_schema(),
    ]
    return calls


def _run(calls, times):
    for _ in range(times):
        for call in calls:
            try:
                call()
            except BaseException:  # every failure kind is part of the loop
                pass


def test_arguments_are_released(engine):
    marker = Marker()
    calls = _calls(engine, marker)
    _run(calls, 3)
    before = sys.getrefcount(marker)
    _run(calls, 50)
    assert sys.getrefcount(marker) == before


def test_memory_stays_flat_over_repeated_calls(engine, capfd):
    calls = _calls(engine, Marker())
    _run(calls, 20)
    gc.collect()
    started_here = not tracemalloc.is_tracing()
    if started_here:
        tracemalloc.start()
    try:
        _run(calls, 20)
        gc.collect()
        first, _ = tracemalloc.get_traced_memory()
        _run(calls, 200)
        gc.collect()
        second, _ = tracemalloc.get_traced_memory()
    finally:
        if started_here:
            tracemalloc.stop()
    capfd.readouterr()  # the internal-failure reports
    # 200 rounds of 14 calls: a leak of even one small object per call
    # would add well over 100 kB.
    assert second - first < 32 * 1024
