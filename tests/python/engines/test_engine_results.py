"""Queries that `build` writes, run on real graph engines over the graph of
engine_graph.py, with rows worked out by hand.

The engines read neither "CYPHER 25", "CYPHER 5" nor the GQL session line,
so each text is sent without its first line. The Cypher 5 text runs on every
engine; only Grafeo's GQL mode reads FILTER, so the Cypher 25 and GQL texts
run there. Where an engine refuses valid query text, or answers it with
other rows than the language defines, the case is a strict expected failure
for that engine, with the engine's own words or what it answers instead.
"""

import json
from dataclasses import dataclass, field

import pytest

from engine_session import EngineRefused
from support import cond, node, ret, step


@dataclass(frozen=True)
class Target:
    worker: str
    mode: str


TARGETS = {
    "falkordb": Target("falkordb", "cypher"),
    "kuzu": Target("kuzu", "cypher"),
    "grafeo_cypher": Target("grafeo", "cypher"),
    "grafeo_gql": Target("grafeo", "gql"),
}

# (target, dialect) pairs that run.
RUNS = [
    ("falkordb", "cypher5"),
    ("kuzu", "cypher5"),
    ("grafeo_cypher", "cypher5"),
    ("grafeo_gql", "cypher25"),
    ("grafeo_gql", "gql"),
]

FIRST_LINES = {"cypher25": "CYPHER 25", "cypher5": "CYPHER 5", "gql": "SESSION SET QUERY LANGUAGE GQL"}


@dataclass(frozen=True)
class Refused:
    """The engine refuses the query with this message."""
    message: str


@dataclass(frozen=True)
class Wrong:
    """The engine runs the query but answers wrongly, as described."""
    description: str


@dataclass
class Case:
    id: str
    intent: dict
    rows: list
    # target -> Refused or Wrong, for every dialect that runs on the target
    fails: dict = field(default_factory=dict)


def people(*filters, returns=(ret("p", "name"),), **fields):
    return {"start": node("Person", "p"), "filter": list(filters), "return": list(returns), **fields}


NAME = ret("p", "name")
WORKS_AT = step("WORKS_AT", "out", "Company", "c")


def knows_from_ann(**hops):
    return people(cond("p", "name", "eq", "Ann"), returns=[ret("q", "name")],
                  traverse=[step("KNOWS", "out", "Person", "q", **hops)])


def staff_by_company(*aggregates, order_by=None):
    return people(returns=[ret("c", "title", as_name="company"), *aggregates], traverse=[WORKS_AT],
                  **({"order_by": order_by} if order_by else {}))


CASES = [
    # Every operator, on ages 31, 42, 27 and none (Dan).
    Case("eq", people(cond("p", "age", "eq", 31)), [["Ann"]]),
    # A missing age compares as null, so Dan is in neither side.
    Case("neq", people(cond("p", "age", "neq", 31)), [["Bob"], ["Cid"]]),
    Case("lt", people(cond("p", "age", "lt", 31)), [["Cid"]]),
    Case("lte", people(cond("p", "age", "lte", 31)), [["Ann"], ["Cid"]]),
    Case("gt", people(cond("p", "age", "gt", 31)), [["Bob"]]),
    Case("gte", people(cond("p", "age", "gte", 31)), [["Ann"], ["Bob"]]),
    Case("in_list", people(cond("p", "name", "in", ["Ann", "Dan", "Zed"])), [["Ann"], ["Dan"]]),
    Case("in_empty_list", people(cond("p", "name", "in", [])), []),
    # Case-sensitive: "Ann" holds no "an".
    Case("contains", people(cond("p", "name", "contains", "an")), [["Dan"]]),
    Case("filters_on_one_node", people(cond("p", "age", "gt", 20), cond("p", "name", "neq", "Ann")),
         [["Bob"], ["Cid"]]),
    Case("filters_on_two_nodes",
         people(cond("p", "age", "gte", 30), cond("p", "age", "lt", 40), cond("c", "title", "eq", "Acme"),
                returns=[NAME, ret("c", "title")], traverse=[WORKS_AT]),
         [["Ann", "Acme"]]),
    # Traversals.
    Case("out", people(returns=[NAME, ret("c", "title")], traverse=[WORKS_AT]),
         [["Ann", "Acme"], ["Bob", "Acme"], ["Cid", "Globex"]]),
    Case("in",
         {"start": node("Company", "c"), "traverse": [step("WORKS_AT", "in", "Person", "p")],
          "filter": [cond("c", "title", "eq", "Acme")], "return": [NAME]},
         [["Ann"], ["Bob"]]),
    Case("both",
         people(cond("p", "name", "eq", "Bob"), returns=[ret("q", "name")],
                traverse=[step("KNOWS", "both", "Person", "q")]),
         [["Ann"], ["Cid"]]),
    Case("two_steps",
         people(returns=[NAME, ret("q", "name"), ret("c", "title")],
                traverse=[step("KNOWS", "out", "Person", "q"), step("WORKS_AT", "out", "Company", "c")]),
         [["Ann", "Bob", "Acme"], ["Bob", "Cid", "Globex"]]),
    # A path uses each relationship once, so no one reaches themselves back
    # along the relationship they came by.
    Case("two_steps_both_ways",
         people(returns=[NAME, ret("r", "name")],
                traverse=[step("KNOWS", "both", "Person", "q"), step("KNOWS", "both", "Person", "r")]),
         [["Ann", "Cid"], ["Bob", "Dan"], ["Cid", "Ann"], ["Dan", "Bob"]],
         fails={target: Wrong("also returns paths that use one relationship twice, such as Ann-Bob-Ann")
                for target in ("falkordb", "kuzu", "grafeo_gql")}),
    # Variable length along Ann -> Bob -> Cid -> Dan.
    Case("hops_1_2", knows_from_ann(min_hops=1, max_hops=2), [["Bob"], ["Cid"]]),
    Case("hops_min_only", knows_from_ann(min_hops=2), [["Cid"], ["Dan"]]),
    Case("hops_max_only", knows_from_ann(max_hops=2), [["Bob"], ["Cid"]]),
    Case("hops_0_2", knows_from_ann(min_hops=0, max_hops=2), [["Ann"], ["Bob"], ["Cid"]]),
    # A range whose minimum exceeds its maximum holds no path.
    Case("hops_minimum_above_maximum", knows_from_ann(min_hops=2, max_hops=1), [],
         fails={"falkordb": Refused("Variable length path, maximum number of hops must be greater or equal to "
                                    "minimum number of hops."),
                "kuzu": Refused("Binder exception: Lower bound of rel  is greater than upperBound."),
                "grafeo_cypher": Wrong("returns Cid, two hops away, as if the range were *2..2"),
                "grafeo_gql": Wrong("returns Cid, two hops away, as if the range were *2..2")}),
    Case("hops_in_2_3",
         people(cond("p", "name", "eq", "Dan"), returns=[ret("q", "name")],
                traverse=[step("KNOWS", "in", "Person", "q", min_hops=2, max_hops=3)]),
         [["Bob"], ["Ann"]]),
    # Optional match: a match, none for a person without employer, none for
    # two conditions that no pair meets. Without a match the row of nulls
    # stays.
    Case("optional_with_match",
         people(cond("p", "name", "eq", "Ann"), returns=[NAME, ret("c", "title")], traverse=[WORKS_AT],
                optional=True),
         [["Ann", "Acme"]]),
    Case("optional_without_match",
         people(cond("p", "name", "eq", "Dan"), returns=[ret("c", "title")], traverse=[WORKS_AT], optional=True),
         [[None]]),
    Case("optional_two_filters_without_match",
         people(cond("p", "name", "eq", "Ann"), cond("c", "title", "eq", "Globex"),
                returns=[NAME, ret("c", "title")], traverse=[WORKS_AT], optional=True),
         [[None, None]]),
    # Aggregates.
    Case("count_nodes", people(returns=[ret("p", aggregate="count")]), [[4]]),
    Case("count_property", people(returns=[ret("p", "age", "count")]), [[3]]),
    Case("count_with_name", staff_by_company(ret("p", aggregate="count", as_name="staff")),
         [["Acme", 2], ["Globex", 1]]),
    Case("collect_property", staff_by_company(ret("p", "name", "collect", "names")),
         [["Acme", ["Ann", "Bob"]], ["Globex", ["Cid"]]]),
    Case("collect_nodes", staff_by_company(ret("p", aggregate="collect", as_name="who")),
         [["Acme", [{"node": "ann"}, {"node": "bob"}]], ["Globex", [{"node": "cid"}]]]),
    Case("return_node", people(cond("p", "name", "eq", "Cid"), returns=[ret("p")]), [[{"node": "cid"}]]),
    # Ordering and paging.
    Case("order_ascending", people(order_by={"alias": "p", "property": "name"}),
         [["Ann"], ["Bob"], ["Cid"], ["Dan"]]),
    # A missing value sorts after every other value ascending, before them
    # descending.
    Case("order_ascending_with_null", people(order_by={"alias": "p", "property": "age"}),
         [["Cid"], ["Ann"], ["Bob"], ["Dan"]]),
    Case("order_descending_with_null", people(order_by={"alias": "p", "property": "age", "descending": True}),
         [["Dan"], ["Bob"], ["Ann"], ["Cid"]],
         fails={"grafeo_gql": Wrong("sorts the missing age last in descending order too")}),
    Case("order_by_node", people(cond("p", "name", "eq", "Cid"), returns=[ret("p")], order_by={"alias": "p"}),
         [[{"node": "cid"}]],
         fails={"kuzu": Refused("Binder exception: Cannot order by p. Order by NODE is not supported.")}),
    Case("order_descending",
         people(cond("p", "age", "gte", 0), returns=[NAME, ret("p", "age")],
                order_by={"alias": "p", "property": "age", "descending": True}),
         [["Bob", 42], ["Ann", 31], ["Cid", 27]]),
    Case("order_by_output_name",
         staff_by_company(ret("p", aggregate="count", as_name="staff"),
                          order_by={"alias": "staff", "descending": True}),
         [["Acme", 2], ["Globex", 1]]),
    # A grouping key may be ordered on after the aggregation.
    Case("order_by_grouping_property",
         staff_by_company(ret("p", aggregate="count", as_name="staff"),
                          order_by={"alias": "c", "property": "title", "descending": True}),
         [["Globex", 1], ["Acme", 2]],
         fails={"kuzu": Refused("Binder exception: Variable c is not in scope.")}),
    Case("skip_and_limit", people(order_by={"alias": "p", "property": "name"}, skip=1, limit=2),
         [["Bob"], ["Cid"]]),
    Case("skip_only", people(order_by={"alias": "p", "property": "name"}, skip=3), [["Dan"]]),
    Case("limit_only", people(order_by={"alias": "p", "property": "name", "descending": True}, limit=1),
         [["Dan"]]),
    # Names in backticks: label, type, property, alias and output names.
    Case("label_and_type_in_backticks",
         people(returns=[NAME, ret("b", "title")], traverse=[step("MEMBER OF", "out", "Book Club", "b")]),
         [["Ann", "Readers"], ["Dan", "Readers"]]),
    Case("property_in_backticks",
         people(cond("p", "nick name", "eq", "Annie"), returns=[NAME, ret("p", "nick name")]),
         [["Ann", "Annie"]]),
    Case("count_property_in_backticks", people(returns=[ret("p", "nick name", "count", "nick names")]), [[1]]),
    Case("alias_in_backticks",
         {"start": node("Person", "the person"), "filter": [cond("the person", "age", "gt", 40)],
          "return": [ret("the person", "name", as_name="full name")],
          "order_by": {"alias": "the person", "property": "name"}},
         [["Bob"]]),
    # Bare, these aliases would read as the literal null and as the
    # quantifier all inside count().
    Case("aliases_read_as_literal_words",
         {"start": node("Person", "null"), "traverse": [step("KNOWS", "out", "Person", "all")],
          "filter": [cond("null", "name", "eq", "Ann")],
          "return": [ret("null"), ret("all", aggregate="count", as_name="not")], "order_by": {"alias": "not"}},
         [[{"node": "ann"}, 1]]),
    Case("output_name_with_backtick",
         people(returns=[ret("p", "name", as_name="n`ame")], order_by={"alias": "p", "property": "name"}, limit=1),
         [["Ann"]],
         fails={"falkordb": Refused("errMsg: Invalid input '`': expected ',', ORDER BY, SKIP, LIMIT, ';', "
                                    "call clause or a clause"),
                "kuzu": Wrong("names the column n``ame, keeping the doubled backtick"),
                "grafeo_cypher": Refused("GRAFEO-Q001: syntax error: [Cypher] Expected end of query")}),
]


def expected_failure(fault):
    if isinstance(fault, Refused):
        return pytest.mark.xfail(strict=True, raises=EngineRefused, reason=fault.message)
    return pytest.mark.xfail(strict=True, raises=AssertionError, reason=fault.description)


def runs():
    for case in CASES:
        for target, dialect in RUNS:
            fault = case.fails.get(target)
            marks = [expected_failure(fault)] if fault else []
            yield pytest.param(case, target, dialect, id=f"{case.id}-{target}-{dialect}", marks=marks)


def refusal(message, fault):
    """The exception for an engine's refusal. A refusal in other words than
    the expected one is a plain failure, not the expected one."""
    if isinstance(fault, Refused) and fault.message not in message:
        return AssertionError(f"refused with {message!r} instead of {fault.message!r}")
    return EngineRefused(message)


def comparable(value):
    """Collected lists come in no set order, so they compare sorted."""
    if isinstance(value, list):
        return sorted((comparable(item) for item in value), key=json.dumps)
    return value


def comparable_rows(rows, ordered):
    rows = [[comparable(value) for value in row] for row in rows]
    return rows if ordered else sorted(rows, key=json.dumps)


@pytest.mark.parametrize("case, target, dialect", list(runs()))
def test_engine_returns_the_rows(builder, workers, case, target, dialect):
    built = builder.build(case.intent, dialect)
    first_line, query = built["query"].split("\n", 1)
    assert first_line == FIRST_LINES[dialect]
    answer = workers[TARGETS[target].worker].run(query, built["params"], TARGETS[target].mode)
    if "error" in answer:
        raise refusal(answer["error"], case.fails.get(target))
    returns = case.intent["return"]
    assert len(answer["columns"]) == len(returns)
    # Unnamed columns are named differently by each engine; named ones are not.
    for column, item in zip(answer["columns"], returns):
        if "as_name" in item:
            assert column == item["as_name"]
    ordered = "order_by" in case.intent
    assert comparable_rows(answer["rows"], ordered) == comparable_rows(case.rows, ordered)
