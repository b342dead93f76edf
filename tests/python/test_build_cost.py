"""The cost of build does not grow with the size of the ontology.

A build looks up only what the intent names, so an ontology of a hundred
thousand classes must build an intent in the same order of time as one of
ten. The large ontology puts the intent's classes after all the others and
hangs every extra class below Person, so a look-up that scanned the class
list, or walked all the descendants of Person, would show.
"""

import statistics
import time

import tarnquill

INTENT = {
    "start": {"class": "Employee", "alias": "e"},
    "traverse": [{"relationship": "WORKS_AT", "direction": "out",
                  "to": {"class": "Company", "alias": "c"}}],
    "filter": [{"alias": "e", "property": "age", "op": "gt", "value": 30},
               {"alias": "c", "property": "name", "op": "eq", "value": "Acme"}],
    "return": [{"alias": "e", "property": "name"}, {"alias": "c", "property": "name"}],
}

QUERY = ("CYPHER 25\nMATCH (e:Employee)-[:WORKS_AT]->(c:Company)\n"
         "FILTER e.age > $param_0 AND c.name = $param_1\nRETURN e.name, c.name")


def ontology_with(extra_classes):
    """A native YAML ontology: a chain of extra classes below Person, then
    the classes the intent uses."""
    lines = ["classes:"]
    for index in range(extra_classes):
        above = "Person" if index == 0 else f"X{index - 1}"
        lines += [f"  - name: X{index}", f"    super_classes: [{above}]"]
    lines += [
        "  - name: Person",
        "  - name: Employee",
        "    super_classes: [Person]",
        "  - name: Company",
        "relationships:",
        "  - name: WORKS_AT",
        "    from_class: Person",
        "    to_class: Company",
        "properties:",
        "  - name: name",
        "    owner_class: Person",
        "  - name: age",
        "    owner_class: Person",
        "  - name: name",
        "    owner_class: Company",
    ]
    return tarnquill.Engine.from_bytes(("\n".join(lines) + "\n").encode(), "cost.tarnquill.yaml")


def build_time(engine, calls):
    """Seconds per build, over `calls` builds in a row."""
    started = time.perf_counter()
    for _ in range(calls):
        engine.build(INTENT)
    return (time.perf_counter() - started) / calls


def median_build_time(engine, calls=200, rounds=15):
    return statistics.median(build_time(engine, calls) for _ in range(rounds))


def test_build_time_does_not_grow_with_the_ontology():
    small = ontology_with(10 - 3)
    large = ontology_with(100_000 - 3)
    expected = {"query": QUERY, "params": {"param_0": 30, "param_1": "Acme"}}
    assert small.build(INTENT) == expected
    assert large.build(INTENT) == expected

    # A build that scans the large ontology costs thousands of times more:
    # a few calls show it without a long measurement.
    small_time = median_build_time(small)
    few_large = min(build_time(large, 5) for _ in range(3))
    assert few_large < 50 * small_time, f"large {few_large * 1e6:.1f} us, small {small_time * 1e6:.1f} us"

    # Measured in alternation, so that a busy moment of the machine falls on
    # both.
    small_times, large_times = [], []
    for _ in range(3):
        small_times.append(median_build_time(small))
        large_times.append(median_build_time(large))
    ratio = min(large_times) / min(small_times)
    assert ratio < 5, f"large {min(large_times) * 1e6:.1f} us, small {min(small_times) * 1e6:.1f} us"
