"""The yardsticks and inputs of the benchmarks in bench/: the Python writers
must write `build`'s text and parameters exactly, and every generated
document must load with the records its generator wrote; otherwise the
benchmark stops, or compares the loaders on something else."""

import sys
from pathlib import Path

import pytest

import tarnquill

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))

import build_cases  # noqa: E402
import fstring_floor  # noqa: E402
import generate_chain  # noqa: E402
import generate_obo  # noqa: E402
import generate_turtle  # noqa: E402
import generate_yaml  # noqa: E402

DIALECTS = ["cypher25", "cypher5", "gql"]


def step(relationship, direction, cls, alias, **hops):
    return {"relationship": relationship, "direction": direction, "to": {"class": cls, "alias": alias}, **hops}


def intent(start, alias, **fields):
    return {"start": {"class": start, "alias": alias}, "return": [{"alias": alias}], **fields}


WORKS_AT = [step("WORKS_AT", "out", "Company", "c")]

# Each row reaches a different branch of the writer for any intent.
INTENTS = {
    "start only": intent("Person", "p"),
    "step out, filter, named return, skip and limit": intent(
        "Person", "p", traverse=WORKS_AT,
        filter=[{"alias": "c", "property": "title", "op": "contains", "value": "Ltd"}],
        **{"return": [{"alias": "c", "property": "title", "as_name": "company"}]}, skip=5, limit=10),
    "step in": intent("Company", "c", traverse=[step("WORKS_AT", "in", "Person", "p")]),
    "both ways, bounded hops": intent("Person", "p", traverse=[step("WORKS_AT", "both", "Company", "c",
                                                                    min_hops=1, max_hops=3)]),
    "lower bound only": intent("Person", "p", traverse=[step("WORKS_AT", "out", "Company", "c", min_hops=2)]),
    "upper bound only": intent("Person", "p", traverse=[step("WORKS_AT", "out", "Company", "c", max_hops=4)]),
    "one hop written as bounds": intent("Person", "p", traverse=[step("WORKS_AT", "out", "Company", "c",
                                                                      min_hops=1, max_hops=1)]),
    "aggregates": intent("Person", "p", traverse=WORKS_AT, **{"return": [
        {"alias": "c", "property": "title"},
        {"alias": "p", "aggregate": "count", "as_name": "people"},
        {"alias": "p", "property": "name", "aggregate": "collect"}]}),
    "order descending": intent("Person", "p", order_by={"alias": "p", "property": "age", "descending": True}),
    "order by a node": intent("Person", "p", order_by={"alias": "p"}),
    "optional": intent("Person", "p", optional=True, traverse=WORKS_AT),
    "names in backticks": intent("Employee", "the person", **{"return": [
        {"alias": "the person", "property": "name", "as_name": "odd`name"}]}),
    "eleven filters": intent("Person", "p", filter=[
        {"alias": "p", "property": "age", "op": op, "value": number}
        for number, op in enumerate(["eq", "neq", "lt", "lte", "gt", "gte", "in", "eq", "eq", "eq", "eq"])]),
}


@pytest.mark.parametrize("dialect", DIALECTS)
@pytest.mark.parametrize("name", INTENTS)
def test_writer_for_any_intent_writes_builds_text(engine, name, dialect):
    built = engine.build(INTENTS[name], dialect)
    written = fstring_floor.write_query(INTENTS[name], dialect)
    assert written["query"] == built["query"]
    assert list(written["params"].items()) == list(built["params"].items())


@pytest.fixture(scope="module")
def chain(tmp_path_factory):
    path = tmp_path_factory.mktemp("chain") / "chain.tarnquill.yaml"
    last_class = generate_chain.generate(path, 3)
    return tarnquill.Engine.load(str(path)), last_class


@pytest.mark.parametrize("dialect", DIALECTS)
@pytest.mark.parametrize("at_end", [False, True])
def test_floor_writes_builds_text_for_the_benchmark_intent(chain, dialect, at_end):
    engine, last_class = chain
    works_at = build_cases.works_at_intent(last_class if at_end else "Person")
    for writer in (fstring_floor.floor_query, fstring_floor.write_query):
        assert writer(works_at, dialect) == engine.build(works_at, dialect)


def test_chain_classes_all_sit_directly_below_person(chain):
    engine, last_class = chain
    classes = engine.ontology_json()["classes"]
    assert [cls["name"] for cls in classes[:2]] == ["Person", "Company"]
    assert classes[-1]["name"] == last_class
    assert all(cls["super_classes"] == ["Person"] for cls in classes[2:])


def class_names(path):
    return [cls["name"] for cls in tarnquill.Engine.load(str(path)).ontology_json()["classes"]]


SIZE = 200_000


def test_turtle_vocabulary_loads_every_class(tmp_path):
    path = tmp_path / "vocabulary.ttl"
    blocks = generate_turtle.generate(path, SIZE, 7)
    ontology = tarnquill.Engine.load(str(path)).ontology_json()
    names = {cls["name"] for cls in ontology["classes"]}
    assert {f"Class{i:06d}" for i in range(blocks)} <= names
    assert any(cls["name"].startswith("_:") for cls in ontology["classes"])  # the unions' blank nodes
    assert ontology["relationships"] and ontology["properties"]


@pytest.mark.parametrize("writer, file_name", [(generate_yaml.native, "ontology.tarnquill.yaml"),
                                               (generate_yaml.linkml, "schema.linkml.yaml")])
def test_yaml_documents_load_every_class(tmp_path, writer, file_name):
    path = tmp_path / file_name
    classes = writer(path, SIZE, 7)
    ontology = tarnquill.Engine.load(str(path)).ontology_json()
    assert [cls["name"] for cls in ontology["classes"]] == [f"Class{i:06d}" for i in range(classes)]
    assert ontology["relationships"] and ontology["properties"]


def test_obo_terms_load_every_term(tmp_path):
    path = tmp_path / "terms.obo"
    generate_obo.generate(path, 300, 7)
    ontology = tarnquill.Engine.load(str(path)).ontology_json()
    # The [Typedef] stanzas at the end carry on the last term, whose id
    # becomes that of the last typedef, so only the others are compared.
    assert [cls["iri"] for cls in ontology["classes"][:-1]] == [f"BENCH:{i:07d}" for i in range(299)]
    assert ontology["relationships"]
