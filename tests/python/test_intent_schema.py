"""The intent JSON Schema: what it admits, what it rejects, and its own validity."""

import json
from pathlib import Path

import pytest

from jsonschema import Draft202012Validator

tarnquill = pytest.importorskip("tarnquill")

# The same names, in the same order, as the ontology of the C++ fixture, so
# that the whole document can be compared with it.
PEOPLE_YAML = b"""\
classes:
  - name: Person
    description: a human
  - name: Company
relationships:
  - name: WORKS_AT
    from_class: Person
    to_class: Company
  - name: KNOWS
properties:
  - name: name
    owner_class: Person
    required: true
"""

FIXTURE = Path(__file__).resolve().parents[1] / "cpp" / "core" / "fixtures" / "schema" / "intent_schema_people.json"


@pytest.fixture(scope="module")
def schema():
    engine = tarnquill.Engine.from_bytes(PEOPLE_YAML, path_hint="x.tarnquill.yaml")
    return engine.intent_json_schema()


@pytest.fixture(scope="module")
def validator(schema):
    return Draft202012Validator(schema)


def test_schema_passes_the_meta_schema_check(schema):
    Draft202012Validator.check_schema(schema)


def test_whole_document_as_python_values(schema):
    assert schema == json.loads(FIXTURE.read_text(encoding="utf-8"))
    # Equality alone would let 0.0 pass for 0 and 1 for True.
    minimum = schema["properties"]["limit"]["minimum"]
    assert type(minimum) is int and minimum == 0
    assert schema["$defs"]["FilterExpr"]["properties"]["value"] is True
    assert schema["properties"]["optional"]["default"] is False


START = {"class": "Person", "alias": "p"}
RETURN_P = [{"alias": "p"}]

ACCEPTED = [
    pytest.param({"start": START, "return": RETURN_P}, id="minimal"),
    pytest.param({"start": START, "return": []}, id="empty_return_list"),
    pytest.param({"start": {"class": "Company", "alias": ""}, "return": [{"alias": ""}]}, id="empty_alias"),
    pytest.param(
        {
            "start": START,
            "traverse": [
                {"relationship": "WORKS_AT", "direction": "out", "to": {"class": "Company", "alias": "c"}},
                {
                    "relationship": "KNOWS",
                    "direction": "both",
                    "to": {"class": "Person", "alias": "q"},
                    "min_hops": 0,
                    "max_hops": 4294967295,
                },
                {
                    "relationship": "KNOWS",
                    "direction": "in",
                    "to": {"class": "Person", "alias": "r"},
                    "min_hops": None,
                    "max_hops": None,
                },
            ],
            "filter": [
                {"alias": "p", "property": "name", "op": "eq", "value": "Ada"},
                {"alias": "p", "property": "age", "op": "gte", "value": 30},
                {"alias": "p", "property": "tags", "op": "in", "value": ["a", 1, None]},
                {"alias": "c", "property": "meta", "op": "contains", "value": {"k": [1.5]}},
                {"alias": "c", "property": "gone", "op": "neq", "value": None},
            ],
            "return": [
                {"alias": "p", "property": "name", "as_name": "who"},
                {"alias": "c", "aggregate": "count"},
                {"alias": "q", "property": None, "aggregate": None, "as_name": None},
                {"alias": "r", "aggregate": "collect"},
            ],
            "order_by": {"alias": "p", "property": "name", "descending": True},
            "limit": 10,
            "skip": 0,
            "optional": True,
        },
        id="every_field",
    ),
    pytest.param(
        {"start": START, "return": RETURN_P, "order_by": None, "limit": None, "skip": None},
        id="optional_fields_null",
    ),
    pytest.param({"start": START, "return": RETURN_P, "order_by": {"alias": "p"}}, id="order_by_alias_only"),
    pytest.param({"start": START, "return": RETURN_P, "traverse": [], "filter": []}, id="empty_lists"),
    # The reader passes over keys it does not know; so does the schema.
    pytest.param({"start": START, "return": RETURN_P, "Start": 1, "where": "x"}, id="unknown_keys"),
]


@pytest.mark.parametrize("intent", ACCEPTED)
def test_object_form_intents_validate(validator, intent):
    validator.validate(intent)


def traverse_to(to_class, relationship="WORKS_AT", direction="out"):
    return {
        "start": START,
        "traverse": [{"relationship": relationship, "direction": direction, "to": {"class": to_class, "alias": "x"}}],
        "return": RETURN_P,
    }


# Each intent with the place of the value that the schema refuses.
REJECTED = [
    pytest.param({"start": {"class": "Robot", "alias": "p"}, "return": RETURN_P}, ("start", "class"),
                 id="unknown_start_class"),
    pytest.param({"start": {"class": "person", "alias": "p"}, "return": RETURN_P}, ("start", "class"),
                 id="class_differs_in_case"),
    pytest.param(traverse_to("Robot"), ("traverse", 0, "to", "class"), id="unknown_target_class"),
    pytest.param(traverse_to("Company", relationship="OWNS"), ("traverse", 0, "relationship"),
                 id="unknown_relationship"),
    pytest.param(traverse_to("Company", relationship="works_at"), ("traverse", 0, "relationship"),
                 id="relationship_differs_in_case"),
    pytest.param(traverse_to("Company", direction="OUT"), ("traverse", 0, "direction"), id="unknown_direction_word"),
    pytest.param(traverse_to("Company", direction={"out": None}), ("traverse", 0, "direction"),
                 id="direction_as_single_key_object"),
    pytest.param({"return": RETURN_P}, (), id="missing_start"),
    pytest.param({"start": START}, (), id="missing_return"),
    pytest.param({"start": START, "return": RETURN_P, "limit": -1}, ("limit",), id="negative_limit"),
    pytest.param({"start": START, "return": RETURN_P, "optional": None}, ("optional",), id="optional_null"),
    pytest.param({"start": START, "return": RETURN_P, "traverse": None}, ("traverse",), id="traverse_null"),
    pytest.param({"start": START, "return": [{"alias": "p", "aggregate": "sum"}]}, ("return", 0, "aggregate"),
                 id="unknown_aggregate"),
    pytest.param(
        {"start": START, "return": RETURN_P, "filter": [{"alias": "p", "property": "n", "op": "like", "value": 1}]},
        ("filter", 0, "op"),
        id="unknown_filter_op",
    ),
    pytest.param(
        {"start": START, "return": RETURN_P, "filter": [{"alias": "p", "property": "n", "op": "eq"}]},
        ("filter", 0),
        id="filter_without_value",
    ),
    pytest.param([["Person", "p"], [], [], [["p"]]], (), id="array_form"),
]


@pytest.mark.parametrize("intent, place", REJECTED)
def test_intents_outside_the_ontology_or_the_object_form_fail(validator, intent, place):
    places = {tuple(error.absolute_path) for error in validator.iter_errors(intent)}
    assert places == {place}


def test_ontology_without_classes_admits_no_start_class():
    engine = tarnquill.Engine.from_bytes(b"classes:\n", path_hint="x.tarnquill.yaml")
    schema = engine.intent_json_schema()
    Draft202012Validator.check_schema(schema)
    assert schema["$defs"]["NodeRef"]["properties"]["class"]["enum"] == []
    assert schema["$defs"]["TraverseStep"]["properties"]["relationship"]["enum"] == []
    assert not Draft202012Validator(schema).is_valid({"start": START, "return": RETURN_P})
