"""Every text that `build` writes for a battery of intents (every clause,
operator and hop form, optional matches, aggregates, and names of every
form, keywords among them) is accepted by the graph vendor's own parser and
semantic checks, in Cypher 25, Cypher 5 and GQL (read as Cypher 25, the
session line aside). All texts go to one checker process."""

import json

import pytest

import tarnquill
from query_lint import check_queries, node_program
from support import cond, node, ret, step

OPERATORS = ["eq", "neq", "lt", "lte", "gt", "gte", "in", "contains"]

# Names that need backticks, and two that do not.
AWKWARD_NAMES = [
    "Thing", "_x1", "my name", "a`b", "``", "1st", "first-name", "a.b", "(x):[y]{z}", "Société", "line\nbreak",
    "back\\slash", "it's \"q\"", "$param_0",
]
# The words of the query's own clauses, which stand bare, and the words
# that an expression reads as a literal or operator, which do not.
KEYWORDS = [
    "MATCH", "match", "OPTIONAL", "FILTER", "WHERE", "RETURN", "ORDER", "BY", "DESC", "SKIP", "LIMIT", "AS", "AND",
    "IN", "CONTAINS", "CYPHER", "SESSION", "count", "collect",
    "null", "NULL", "true", "False", "NaN", "Inf", "infinity", "not", "ALL", "distinct",
]
NAMES = AWKWARD_NAMES + KEYWORDS


def ontology_yaml():
    """Person and Company with KNOWS and WORKS_AT, and for every name above
    a class, a relationship without end classes and a property, all so
    named."""
    def entry(name, **fields):
        return f"  - name: {json.dumps(name)}\n" + "".join(f"    {key}: {value}\n" for key, value in fields.items())

    text = "classes:\n" + "".join(entry(name) for name in ["Person", "Company", *NAMES])
    text += "relationships:\n" + entry("KNOWS", from_class="Person", to_class="Person")
    text += entry("WORKS_AT", from_class="Person", to_class="Company") + "".join(entry(name) for name in NAMES)
    owned = [("name", "Person"), ("age", "Person"), ("title", "Company"), *((name, name) for name in NAMES)]
    text += "properties:\n" + "".join(entry(name, owner_class=json.dumps(owner)) for name, owner in owned)
    return text.encode()


def people(*filters, returns=(ret("p"),), **fields):
    return {"start": node("Person", "p"), "filter": list(filters), "return": list(returns), **fields}


def knows(**hops):
    return [step("KNOWS", "out", "Person", "q", **hops)]


WORKS_AT = [step("WORKS_AT", "out", "Company", "c")]

HOPS = {
    "none": {}, "1_3": {"min_hops": 1, "max_hops": 3}, "1_1": {"min_hops": 1, "max_hops": 1},
    "2_2": {"min_hops": 2, "max_hops": 2}, "0_0": {"min_hops": 0, "max_hops": 0},
    "3_1": {"min_hops": 3, "max_hops": 1}, "min_2": {"min_hops": 2}, "min_1": {"min_hops": 1},
    "max_3": {"max_hops": 3}, "max_1": {"max_hops": 1}, "full": {"min_hops": 0, "max_hops": 4294967295},
}

CLAUSES = {
    "minimal": people(),
    "optional": people(optional=True),
    "optional_with_filters": people(cond("c", "title", "eq", "x"), cond("p", "age", "gt", 1),
                                    returns=[ret("p", "name"), ret("c", "title")], traverse=WORKS_AT,
                                    optional=True),
    "every_operator": people(*(cond("p", "age", op, index) for index, op in enumerate(OPERATORS))),
    "in_and_contains": people(cond("p", "name", "in", []), cond("p", "name", "contains", "a")),
    **{f"hops_{name}": people(traverse=knows(**hops), returns=[ret("q")]) for name, hops in HOPS.items()},
    **{f"direction_{direction}": people(traverse=[step("KNOWS", direction, "Person", "q", min_hops=1, max_hops=2)])
       for direction in ("out", "in", "both")},
    "two_steps": people(traverse=[step("KNOWS", "both", "Person", "q"), step("WORKS_AT", "out", "Company", "c")],
                        returns=[ret("p", "name"), ret("c", "title")]),
    "three_steps_with_ranges": people(
        traverse=[step("KNOWS", "out", "Person", "q", min_hops=2), step("KNOWS", "in", "Person", "r", max_hops=2),
                  step("WORKS_AT", "out", "Company", "c")],
        returns=[ret("r")]),
    "anonymous_start": {"start": node("Person", ""), "traverse": WORKS_AT, "return": [ret("c")]},
    "aggregates": people(traverse=WORKS_AT,
                         returns=[ret("c", "title"), ret("p", aggregate="count"), ret("p", "age", "count"),
                                  ret("p", aggregate="collect"), ret("p", "name", "collect")]),
    "aggregates_with_names": people(traverse=WORKS_AT,
                                    returns=[ret("c", "title", as_name="company"),
                                             ret("p", aggregate="count", as_name="staff"),
                                             ret("p", "name", "collect", "names")],
                                    order_by={"alias": "staff", "descending": True}),
    "order_by_grouping_key": people(traverse=WORKS_AT, returns=[ret("c"), ret("p", aggregate="count", as_name="n")],
                                    order_by={"alias": "c", "property": "title"}),
    "order_by_alias": people(order_by={"alias": "p"}),
    "order_by_property_descending": people(order_by={"alias": "p", "property": "age", "descending": True}),
    "projections_with_names": people(returns=[ret("p", as_name="person"), ret("p", "name", as_name="name")]),
    "skip": people(skip=0),
    "limit": people(limit=4294967295),
    "skip_and_limit": people(order_by={"alias": "p", "property": "name"}, skip=20, limit=10),
    "every_clause": people(cond("p", "age", "gte", 30), cond("c", "title", "contains", "a"),
                           traverse=[step("KNOWS", "both", "Person", "q", min_hops=1, max_hops=3),
                                     step("WORKS_AT", "out", "Company", "c")],
                           returns=[ret("c", "title", as_name="company"), ret("q", aggregate="count", as_name="n")],
                           order_by={"alias": "n", "descending": True}, skip=1, limit=5, optional=True),
}


def named_intents(name):
    """The name as alias, label, type, property and output name, in the
    pattern, the conditions, the projections and the ordering."""
    return {
        "pattern": {
            "start": node(name, name), "traverse": [step(name, "both", name, "other", min_hops=0, max_hops=2)],
            "filter": [cond(name, name, "eq", 1), cond("other", name, "in", [1])],
            "return": [ret(name), ret("other", name, as_name="value")],
            "order_by": {"alias": name, "property": name, "descending": True}, "skip": 1, "limit": 2,
        },
        "aggregates": {
            "start": node(name, name),
            "return": [ret(name, name, as_name=name), ret(name, aggregate="count", as_name="n"),
                       ret(name, name, "collect", "c")],
            "order_by": {"alias": name},
        },
    }


INTENTS = dict(CLAUSES)
for index, name in enumerate(NAMES):
    for form, value in named_intents(name).items():
        INTENTS[f"name_{index}_{form}"] = value

DIALECTS = {"cypher25": "CYPHER 25", "cypher5": "CYPHER 5", "gql": "CYPHER 25"}


def name_id(key):
    """A readable test id: the name in place of its index."""
    if not key.startswith("name_"):
        return key
    _, index, form = key.split("_", 2)
    return f"name[{NAMES[int(index)]!r}]_{form}"


# Texts the checker must refuse, so that a checker that passes everything
# cannot pass this test: FILTER under Cypher 5, a backtick left alone, and
# a bare alias that reads as the literal true.
REFUSED = [
    "CYPHER 5\nMATCH (p:Person)\nFILTER p.age = $param_0\nRETURN p",
    "CYPHER 25\nMATCH (p:a`b)\nRETURN p",
    "CYPHER 25\nMATCH (true:Person)\nRETURN true.name",
]


@pytest.fixture(scope="module")
def checked():
    """(intent key, dialect) -> (text, result), and the results of REFUSED."""
    if node_program() is None:
        pytest.skip("node is not installed, and the vendor's query checker runs on node")
    engine = tarnquill.Engine.from_bytes(ontology_yaml(), "battery.tarnquill.yaml")
    keys = [(key, dialect) for key in INTENTS for dialect in DIALECTS]
    texts = [engine.build(INTENTS[key], dialect)["query"] for key, dialect in keys]
    results = check_queries(texts + REFUSED)
    return dict(zip(keys, zip(texts, results))), results[len(texts):]


@pytest.mark.parametrize("dialect", list(DIALECTS))
@pytest.mark.parametrize("key", list(INTENTS), ids=name_id)
def test_vendor_checker_accepts_the_text(checked, key, dialect):
    text, result = checked[0][(key, dialect)]
    assert result["ok"], f"{text}\n" + "\n".join(result["errors"])
    assert result["warnings"] == []
    # The checker read the first line as the dialect's language.
    assert result["cypherVersion"] == DIALECTS[dialect]
    assert result.get("gqlSessionLine", False) == (dialect == "gql")


def test_vendor_checker_refuses_broken_text(checked):
    for text, result in zip(REFUSED, checked[1]):
        assert not result["ok"], text
