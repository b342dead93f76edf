"""Times the extension module on the chain ontologies: `Engine.load`;
`build` of Person -[WORKS_AT]-> Company with two filters, starting at
Person and at the chain's last class; `ontology_json` and
`intent_json_schema`; and, for the same intent, the two Python writers of
fstring_floor.py (the f-string floor and the writer for any intent).
Prints one JSON document of median seconds per call.

    python build_cases.py MANIFEST ROUNDS

Before anything is timed, both writers' output is compared with `build`'s
for both start classes in every dialect; a difference stops the run. Each
case is timed in batches of calls long enough to read the clock well, one
batch per case in turn, ROUNDS times over, with the collector paused
during a batch as timeit pauses it."""

import gc
import json
import statistics
import sys
import time

import tarnquill

from fstring_floor import floor_query, write_query

DIALECTS = ("cypher25", "cypher5", "gql")
EXPORT_SIZES = (1_000, 10_000, 100_000)  # where ontology_json and intent_json_schema are timed
LEAST_BATCH_SECONDS = 0.02


def works_at_intent(start_class):
    return {
        "start": {"class": start_class, "alias": "p"},
        "traverse": [{"relationship": "WORKS_AT", "direction": "out", "to": {"class": "Company", "alias": "c"}}],
        "filter": [
            {"alias": "p", "property": "age", "op": "gte", "value": 30},
            {"alias": "c", "property": "name", "op": "eq", "value": "Acme"},
        ],
        "return": [{"alias": "p"}, {"alias": "c", "property": "name", "as_name": "company"}],
        "limit": 25,
    }


WRITERS = {"floor": floor_query, "writer": write_query}


def check_writers(engine, intent):
    for dialect in DIALECTS:
        built = engine.build(intent, dialect)
        for name, writer in WRITERS.items():
            written = writer(intent, dialect)
            if written["query"] != built["query"] or written["params"] != built["params"]:
                sys.exit(f"{name} differs from build in {dialect}:\n{built}\n{written}")


def batch_seconds(call, count):
    gc_was_enabled = gc.isenabled()
    gc.disable()
    try:
        started = time.perf_counter()
        for _ in range(count):
            call()
        return (time.perf_counter() - started) / count
    finally:
        if gc_was_enabled:
            gc.enable()


def calls_per_batch(call):
    count = 1
    while True:
        seconds = batch_seconds(call, count) * count
        if seconds >= LEAST_BATCH_SECONDS:
            return count
        count *= 10 if seconds < LEAST_BATCH_SECONDS / 20 else 2


def cases(chains):
    """(key, call) for every case, in the order they are timed. The
    writers follow the smallest ontology's builds, so that the batches
    compared most closely run next to each other."""
    floor_intent = works_at_intent("Person")
    for number, (size, chain) in enumerate(chains.items()):
        path = chain["path"]
        engine = tarnquill.Engine.load(path)
        person = works_at_intent("Person")
        at_end = works_at_intent(chain["last_class"])
        check_writers(engine, person)
        check_writers(engine, at_end)
        yield f"load/{size}", lambda path=path: tarnquill.Engine.load(path)
        yield f"build/{size}", lambda engine=engine, intent=person: engine.build(intent)
        yield f"build_at_end/{size}", lambda engine=engine, intent=at_end: engine.build(intent)
        if size in EXPORT_SIZES:
            yield f"ontology_json/{size}", engine.ontology_json
            yield f"intent_json_schema/{size}", engine.intent_json_schema
        if number == 0:
            for name, writer in WRITERS.items():
                yield name, lambda writer=writer: writer(floor_intent)


def main(argv):
    if len(argv) != 3:
        sys.exit(f"usage: {argv[0]} MANIFEST ROUNDS")
    with open(argv[1], encoding="utf-8") as handle:
        chains = {int(size): chain for size, chain in json.load(handle)["chains"].items()}
    rounds = int(argv[2])
    timed = list(cases(dict(sorted(chains.items()))))
    counts = {key: calls_per_batch(call) for key, call in timed}
    samples = {key: [] for key, _ in timed}
    for _ in range(rounds):
        for key, call in timed:
            samples[key].append(batch_seconds(call, counts[key]))
    print(json.dumps({
        "median_seconds": {key: statistics.median(values) for key, values in samples.items()},
        "calls_per_batch": counts,
    }))


if __name__ == "__main__":
    main(sys.argv)
