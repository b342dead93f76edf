"""build, ontology_json and intent_json_schema on a loaded engine."""

import pytest

from support import filters_on_name, is_internal_failure, person_intent

PLAIN_QUERY = "CYPHER 25\nMATCH (p:Person)\nRETURN p"


@pytest.mark.parametrize(
    "dialect, query",
    [
        (None, PLAIN_QUERY),
        ("cypher25", PLAIN_QUERY),
        ("", PLAIN_QUERY),
        ("GQL", PLAIN_QUERY),
        ("Cypher5", PLAIN_QUERY),
        ("cypher5 ", PLAIN_QUERY),
        ("cypher5", "CYPHER 5\nMATCH (p:Person)\nRETURN p"),
        ("gql", "SESSION SET QUERY LANGUAGE GQL\nMATCH (p:Person)\nRETURN p"),
    ],
)
def test_dialect_names(engine, dialect, query):
    assert engine.build(person_intent(), dialect) == {"query": query, "params": {}}
    assert engine.build(intent=person_intent(), dialect=dialect)["query"] == query


def test_result_is_query_then_params(engine):
    result = engine.build(person_intent())
    assert type(result) is dict
    assert list(result) == ["query", "params"]
    assert result["params"] == {} and type(result["params"]) is dict


def test_params_come_in_byte_order_of_their_names(engine):
    values = [f"v{index}" for index in range(11)]
    result = engine.build(person_intent(filter=filters_on_name(*values)))
    assert list(result["params"]) == [
        "param_0", "param_1", "param_10", "param_2", "param_3", "param_4",
        "param_5", "param_6", "param_7", "param_8", "param_9",
    ]
    assert result["params"]["param_10"] == "v10"
    assert "$param_10" in result["query"]


def test_filter_values_never_enter_the_query(engine):
    result = engine.build(person_intent(filter=filters_on_name("Robert'); DROP")), "cypher5")
    assert result["query"] == "CYPHER 5\nMATCH (p:Person)\nWHERE p.name = $param_0\nRETURN p"
    assert result["params"] == {"param_0": "Robert'); DROP"}


def test_array_form_of_the_intent(engine):
    intent = [["Person", "p"], [], [], [["p"]]]
    assert engine.build(intent)["query"] == PLAIN_QUERY
    assert engine.build(tuple(intent))["query"] == PLAIN_QUERY


@pytest.mark.parametrize(
    "intent, message",
    [
        ({}, "missing field `start`"),
        ({"start": {"class": "Person", "alias": "p"}}, "missing field `return`"),
        (person_intent(limit=2.0), "invalid type: floating point `2.0`, expected u32"),
        (person_intent(limit=True), "invalid type: boolean `true`, expected u32"),
        (person_intent(limit=-1), "invalid value: integer `-1`, expected u32"),
        (person_intent(optional=None), "invalid type: null, expected a boolean"),
        (person_intent(optional=1), "invalid type: integer `1`, expected a boolean"),
        (5, "invalid type: integer `5`, expected struct Intent"),
        (None, "invalid type: null, expected struct Intent"),
        ("p", 'invalid type: string "p", expected struct Intent'),
        ([], "invalid length 0, expected struct Intent with 8 elements"),
    ],
)
def test_reading_errors_are_the_readers_message_alone(engine, intent, message):
    with pytest.raises(ValueError) as excinfo:
        engine.build(intent)
    assert str(excinfo.value) == message


@pytest.mark.parametrize(
    "intent, message",
    [
        (
            {"start": {"class": "Nope", "alias": "p"}, "return": [{"alias": "p"}]},
            "validation error: unknown class: Nope",
        ),
        (person_intent(**{"return": []}), "validation error: return clause must not be empty"),
        (
            person_intent(filter=[{"alias": "p", "property": "title", "op": "eq", "value": 1}]),
            "validation error: unknown property 'title' on class 'Person'",
        ),
    ],
)
def test_validation_errors(engine, intent, message):
    for dialect in (None, "cypher5", "gql"):
        with pytest.raises(ValueError) as excinfo:
            engine.build(intent, dialect)
        assert str(excinfo.value) == message


def test_booleans_and_nulls_read_as_the_intent_means_them(engine):
    optional = engine.build(person_intent(optional=True))["query"]
    assert optional == "CYPHER 25\nOPTIONAL MATCH (p:Person)\nRETURN p"
    descending = engine.build(person_intent(order_by={"alias": "p", "property": "name", "descending": True}))
    assert descending["query"].endswith("ORDER BY p.name DESC")
    absent = person_intent(order_by=None, limit=None, skip=None)
    absent["return"] = [{"alias": "p", "property": None, "aggregate": None, "as_name": None}]
    assert engine.build(absent)["query"] == PLAIN_QUERY
    hops = person_intent(
        traverse=[{"relationship": "WORKS_AT", "direction": "out", "to": {"class": "Company", "alias": "c"},
                   "min_hops": None, "max_hops": None}]
    )
    no_hops = person_intent(
        traverse=[{"relationship": "WORKS_AT", "direction": "out", "to": {"class": "Company", "alias": "c"}}]
    )
    assert engine.build(hops) == engine.build(no_hops)


def test_every_call_returns_new_objects(engine):
    intent = person_intent(filter=filters_on_name({"nested": [1, 2]}))
    first, second = engine.build(intent), engine.build(intent)
    assert first == second
    assert first is not second and first["params"] is not second["params"]
    assert first["params"]["param_0"] is not second["params"]["param_0"]
    first["params"]["param_0"]["nested"].append(3)
    assert engine.build(intent) == second
    # The caller's intent is read, never changed.
    assert intent == person_intent(filter=filters_on_name({"nested": [1, 2]}))


def test_ontology_json(engine):
    first = engine.ontology_json()
    assert list(first) == ["classes", "constraints", "namespaces", "properties", "relationships", "source"]
    assert [entry["name"] for entry in first["classes"]] == ["Person", "Employee", "Company"]
    assert first["namespaces"] == {"ex": "http://example.org/"}
    assert first["source"]["format"] == "native_yaml"
    second = engine.ontology_json()
    assert first == second and first is not second
    first["classes"].clear()
    first["namespaces"]["other"] = "x"
    assert engine.ontology_json() == second


def test_ontology_json_keys_are_sorted_at_every_level(engine):
    def check(value):
        if isinstance(value, dict):
            assert list(value) == sorted(value)
            for item in value.values():
                check(item)
        elif isinstance(value, list):
            for item in value:
                check(item)

    check(engine.ontology_json())
    check(engine.intent_json_schema())


def test_intent_json_schema(engine):
    first = engine.intent_json_schema()
    assert type(first) is dict
    second = engine.intent_json_schema()
    assert first == second and first is not second
    first.clear()
    assert engine.intent_json_schema() == second


def test_self_containing_intent_is_refused_without_crash(engine):
    loop = []
    loop.append(loop)
    with pytest.raises(RecursionError):
        engine.build(person_intent(filter=filters_on_name(loop)))
    cycle = {}
    cycle["again"] = cycle
    with pytest.raises(RecursionError):
        engine.build(person_intent(filter=filters_on_name(cycle)))
    intent = person_intent()
    intent["start"]["self"] = intent
    with pytest.raises(RecursionError):
        engine.build(intent)
    assert engine.build(person_intent())["query"] == PLAIN_QUERY


def test_deep_but_finite_value_is_converted(engine):
    value = "leaf"
    for _ in range(200):
        value = [value]
    assert engine.build(person_intent(filter=filters_on_name(value)))["params"]["param_0"] == value


def test_failed_calls_leave_the_engine_usable(engine):
    before = engine.ontology_json()
    for bad in ({}, person_intent(filter=filters_on_name({1}))):
        with pytest.raises(ValueError):
            engine.build(bad)
    assert engine.ontology_json() == before
    assert engine.build(person_intent())["query"] == PLAIN_QUERY
