"""The whole road from a Python intent to query text and parameters: reading,
validation, lowering, emission and the three dialects, seen only through
`build`, with exact texts."""

import json

import pytest

import tarnquill
from support import cond, node, step

# Names chosen to meet every rule of the query text: a subclass, a
# relationship without end classes, names that need backticks (a space, a
# backtick, a hyphen, a line break, non-ASCII letters, the clause words
# themselves) and a property owned only by a subclass.
PEOPLE_YAML = """\
classes:
  - name: Person
  - name: Employee
    super_classes: [Person]
  - name: Company
  - name: Place
  - name: "my class"
  - name: "a`b"
  - name: "Stadt"
relationships:
  - name: works_at
    from_class: Person
    to_class: Company
  - name: KNOWS
    from_class: Person
    to_class: Person
  - name: LINKED
  - name: "has part"
  - name: "line\\nbreak"
  - name: "CYPHER 25"
properties:
  - name: name
    owner_class: Person
  - name: age
    owner_class: Person
  - name: first-name
    owner_class: Person
  - name: "FILTER x"
    owner_class: Person
  - name: "größe"
    owner_class: Person
  - name: badge
    owner_class: Employee
  - name: title
    owner_class: Company
""".encode()


@pytest.fixture(scope="module")
def people():
    return tarnquill.Engine.from_bytes(PEOPLE_YAML, "x.tarnquill.yaml")


@pytest.fixture(scope="module")
def no_classes():
    return tarnquill.Engine.from_bytes(b"classes:\n", "x.tarnquill.yaml")


def intent(start=("Person", "p"), returns=({"alias": "p"},), **fields):
    return {"start": node(*start), "return": list(returns), **fields}


def works_at(direction="out", **hops):
    return [step("works_at", direction, "Company", "c", **hops)]


def knows(**hops):
    return [step("KNOWS", "out", "Person", "q", **hops)]


HEAD = {None: "CYPHER 25", "cypher5": "CYPHER 5", "gql": "SESSION SET QUERY LANGUAGE GQL"}
FILTER_WORD = {None: "FILTER", "cypher5": "WHERE", "gql": "FILTER"}


def lines(dialect, *body):
    """The expected text: the dialect's first line, then the body lines, with
    a filter line written here with FILTER in the dialect's keyword (one
    written with WHERE stays so in every dialect)."""
    written = [FILTER_WORD[dialect] + line[len("FILTER"):] if line.startswith("FILTER ") else line for line in body]
    return "\n".join([HEAD[dialect], *written])


# (intent, body lines after the first, params); every row is checked in all
# three dialects.
QUERIES = [
    pytest.param(intent(optional=True), ["OPTIONAL MATCH (p:Person)", "RETURN p"], {}, id="optional"),
    pytest.param(
        intent(traverse=works_at()), ["MATCH (p:Person)-[:works_at]->(c:Company)", "RETURN p"], {}, id="step_out"
    ),
    pytest.param(
        intent(start=("Company", "c"), returns=[{"alias": "c"}],
               traverse=[step("works_at", "in", "Person", "p")]),
        ["MATCH (c:Company)<-[:works_at]-(p:Person)", "RETURN c"], {}, id="step_in",
    ),
    pytest.param(
        intent(traverse=works_at("both")), ["MATCH (p:Person)-[:works_at]-(c:Company)", "RETURN p"], {},
        id="step_both",
    ),
    # "both" passes when either orientation fits the relationship's ends.
    pytest.param(
        intent(start=("Company", "c"), returns=[{"alias": "e"}], traverse=[step("works_at", "both", "Employee", "e")]),
        ["MATCH (c:Company)-[:works_at]-(e:Employee)", "RETURN e"], {}, id="both_reversed_ends",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=1, max_hops=3)), ["MATCH (p:Person)-[:KNOWS*1..3]->(q:Person)", "RETURN p"],
        {}, id="hops_1_3",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=1, max_hops=1)), ["MATCH (p:Person)-[:KNOWS]->(q:Person)", "RETURN p"], {},
        id="hops_1_1",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=3, max_hops=1)), ["MATCH (p:Person)-[:KNOWS*3..1]->(q:Person)", "RETURN p"],
        {}, id="hops_3_1",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=0, max_hops=0)), ["MATCH (p:Person)-[:KNOWS*0..0]->(q:Person)", "RETURN p"],
        {}, id="hops_0_0",
    ),
    # One-sided bounds keep their meaning: an open range on the missing side.
    pytest.param(
        intent(traverse=knows(min_hops=2)), ["MATCH (p:Person)-[:KNOWS*2..]->(q:Person)", "RETURN p"], {},
        id="hops_min_only",
    ),
    pytest.param(
        intent(traverse=knows(max_hops=3)), ["MATCH (p:Person)-[:KNOWS*..3]->(q:Person)", "RETURN p"], {},
        id="hops_max_only",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=1)), ["MATCH (p:Person)-[:KNOWS*1..]->(q:Person)", "RETURN p"], {},
        id="hops_min_1_only",
    ),
    pytest.param(
        intent(traverse=knows(min_hops=0, max_hops=4294967295)),
        ["MATCH (p:Person)-[:KNOWS*0..4294967295]->(q:Person)", "RETURN p"], {}, id="hops_full_range",
    ),
    pytest.param(
        intent(filter=[cond("p", "age", "gte", 30), cond("p", "name", "contains", "An")]),
        ["MATCH (p:Person)", "FILTER p.age >= $param_0 AND p.name CONTAINS $param_1", "RETURN p"],
        {"param_0": 30, "param_1": "An"}, id="two_filters",
    ),
    pytest.param(
        intent(filter=[cond("p", "age", op, index) for index, op in
                       enumerate(["eq", "neq", "lt", "lte", "gt", "gte", "in", "contains"])]),
        ["MATCH (p:Person)",
         "FILTER p.age = $param_0 AND p.age <> $param_1 AND p.age < $param_2 AND p.age <= $param_3"
         " AND p.age > $param_4 AND p.age >= $param_5 AND p.age IN $param_6 AND p.age CONTAINS $param_7",
         "RETURN p"],
        {f"param_{index}": index for index in range(8)}, id="every_operator",
    ),
    pytest.param(
        intent(filter=[cond("p", "age", "in", [1, 2]), cond("p", "name", "eq", None),
                       cond("p", "name", "eq", {"k": [True, 1.5]})]),
        ["MATCH (p:Person)", "FILTER p.age IN $param_0 AND p.name = $param_1 AND p.name = $param_2", "RETURN p"],
        {"param_0": [1, 2], "param_1": None, "param_2": {"k": [True, 1.5]}}, id="filter_values_kept_whole",
    ),
    pytest.param(
        intent(traverse=works_at(),
               returns=[{"alias": "p"}, {"alias": "p", "property": "name"}, {"alias": "c", "aggregate": "count"},
                        {"alias": "p", "property": "name", "aggregate": "collect", "as_name": "names"}]),
        ["MATCH (p:Person)-[:works_at]->(c:Company)", "RETURN p, p.name, count(c), collect(p.name) AS names"], {},
        id="projections",
    ),
    pytest.param(
        intent(traverse=works_at(),
               returns=[{"alias": "c", "property": "title", "aggregate": "count", "as_name": "n"},
                        {"alias": "c", "aggregate": "collect"}, {"alias": "p", "as_name": "who"},
                        {"alias": "p", "property": "age", "as_name": "years"}]),
        ["MATCH (p:Person)-[:works_at]->(c:Company)", "RETURN count(c.title) AS n, collect(c), p AS who, p.age AS years"],
        {}, id="projections_with_names",
    ),
    pytest.param(
        intent(order_by={"alias": "p", "property": "name", "descending": True}),
        ["MATCH (p:Person)", "RETURN p", "ORDER BY p.name DESC"], {}, id="order_desc",
    ),
    pytest.param(
        intent(order_by={"alias": "p"}), ["MATCH (p:Person)", "RETURN p", "ORDER BY p ASC"], {}, id="order_asc",
    ),
    # The ordering is not checked against the pattern.
    pytest.param(
        intent(order_by={"alias": "zz", "property": "nope", "descending": False}),
        ["MATCH (p:Person)", "RETURN p", "ORDER BY zz.nope ASC"], {}, id="order_unbound_alias",
    ),
    pytest.param(
        intent(limit=10, skip=20), ["MATCH (p:Person)", "RETURN p", "SKIP 20", "LIMIT 10"], {}, id="skip_then_limit",
    ),
    pytest.param(intent(limit=10), ["MATCH (p:Person)", "RETURN p", "LIMIT 10"], {}, id="limit_alone"),
    pytest.param(intent(skip=0), ["MATCH (p:Person)", "RETURN p", "SKIP 0"], {}, id="skip_zero"),
    pytest.param(
        intent(limit=4294967295), ["MATCH (p:Person)", "RETURN p", "LIMIT 4294967295"], {}, id="limit_largest",
    ),
    # An optional match writes its conditions after WHERE in every dialect.
    pytest.param(
        intent(optional=True, traverse=works_at(), filter=[cond("c", "title", "eq", "x")],
               returns=[{"alias": "c", "property": "title"}], order_by={"alias": "c", "property": "title"},
               skip=1, limit=2),
        ["OPTIONAL MATCH (p:Person)-[:works_at]->(c:Company)", "WHERE c.title = $param_0", "RETURN c.title",
         "ORDER BY c.title ASC", "SKIP 1", "LIMIT 2"],
        {"param_0": "x"}, id="every_clause",
    ),
    # Subclasses: an Employee passes the origin check of works_at, and owns
    # both its own property and the one inherited from Person.
    pytest.param(
        intent(start=("Employee", "e"), returns=[{"alias": "e", "property": "badge"}, {"alias": "c"}],
               traverse=[step("works_at", "out", "Company", "c")], filter=[cond("e", "name", "eq", "A")]),
        ["MATCH (e:Employee)-[:works_at]->(c:Company)", "FILTER e.name = $param_0", "RETURN e.badge, c"],
        {"param_0": "A"}, id="subclass_start",
    ),
    # The second step starts at the class that the first one reached.
    pytest.param(
        intent(traverse=[step("KNOWS", "out", "Employee", "e"), step("works_at", "out", "Company", "c")],
               returns=[{"alias": "c"}]),
        ["MATCH (p:Person)-[:KNOWS]->(e:Employee)-[:works_at]->(c:Company)", "RETURN c"], {}, id="two_steps",
    ),
    # A relationship without end classes joins any two classes.
    pytest.param(
        intent(start=("Place", "x"), returns=[{"alias": "y"}], traverse=[step("LINKED", "in", "Company", "y")]),
        ["MATCH (x:Place)<-[:LINKED]-(y:Company)", "RETURN y"], {}, id="relationship_without_ends",
    ),
    # A count over a bare alias needs no property check.
    pytest.param(
        intent(returns=[{"alias": "p", "aggregate": "count"}]), ["MATCH (p:Person)", "RETURN count(p)"], {},
        id="count_bare_alias",
    ),
    # Names that are not plain identifiers go between backticks, a backtick
    # inside doubled; plain ones never do.
    pytest.param(
        intent(start=("Person", "my node"), returns=[{"alias": "my node", "property": "first-name", "as_name": "A B"}],
               filter=[cond("my node", "größe", "gt", 1)]),
        ["MATCH (`my node`:Person)", "FILTER `my node`.`größe` > $param_0", "RETURN `my node`.`first-name` AS `A B`"],
        {"param_0": 1}, id="backticked_names",
    ),
    pytest.param(
        intent(start=("a`b", "_x1"), returns=[{"alias": "_x1", "as_name": "o`k"}],
               traverse=[step("has part", "both", "my class", "1st")], order_by={"alias": "1st", "property": "a b"}),
        ["MATCH (_x1:`a``b`)-[:`has part`]-(`1st`:`my class`)", "RETURN _x1 AS `o``k`", "ORDER BY `1st`.`a b` ASC"],
        {}, id="backtick_doubled",
    ),
    pytest.param(
        intent(start=("Stadt", ""), returns=[{"alias": "ü"}], traverse=[step("LINKED", "out", "Place", "ü")]),
        ["MATCH (:Stadt)-[:LINKED]->(`ü`:Place)", "RETURN `ü`"], {}, id="empty_and_non_ascii_alias",
    ),
    # Words that an expression reads as a literal or an operator are
    # backticked, in any letter case; clause words need no backticks.
    pytest.param(
        intent(start=("Person", "Null"), returns=[{"alias": "Null"}, {"alias": "q", "aggregate": "count",
                                                                       "as_name": "distinct"}],
               traverse=[step("KNOWS", "out", "Person", "q")], order_by={"alias": "Null", "property": "name"}),
        ["MATCH (`Null`:Person)-[:KNOWS]->(q:Person)", "RETURN `Null`, count(q) AS `distinct`",
         "ORDER BY `Null`.name ASC"], {}, id="literal_words_as_names",
    ),
    pytest.param(
        intent(start=("Person", "MATCH"), returns=[{"alias": "MATCH", "property": "name", "as_name": "RETURN"}]),
        ["MATCH (MATCH:Person)", "RETURN MATCH.name AS RETURN"], {}, id="clause_words_as_names",
    ),
    # Clause words inside names are names, in every dialect.
    pytest.param(
        intent(filter=[cond("p", "FILTER x", "eq", 1)], returns=[{"alias": "p", "property": "FILTER x"}]),
        ["MATCH (p:Person)", "FILTER p.`FILTER x` = $param_0", "RETURN p.`FILTER x`"], {"param_0": 1},
        id="filter_word_in_a_name",
    ),
    pytest.param(
        intent(start=("Place", "CYPHER 25\nFILTER "), returns=[{"alias": "CYPHER 25\nFILTER "}],
               traverse=[step("CYPHER 25", "out", "Place", "b"), step("line\nbreak", "out", "Place", "c")]),
        ["MATCH (`CYPHER 25\nFILTER `:Place)-[:`CYPHER 25`]->(b:Place)-[:`line\nbreak`]->(c:Place)",
         "RETURN `CYPHER 25\nFILTER `"], {}, id="header_words_in_names",
    ),
    # The array form reads like the object form, element for element.
    pytest.param(
        [["Person", "p"], [["works_at", "out", ["Company", "c"], 2, 5]], [["p", "age", "lt", 9]],
         [["c"], ["p", "name", None, "n"]], ["p", "age", True], 3, 4, False],
        ["MATCH (p:Person)-[:works_at*2..5]->(c:Company)", "FILTER p.age < $param_0", "RETURN c, p.name AS n",
         "ORDER BY p.age DESC", "SKIP 4", "LIMIT 3"],
        {"param_0": 9}, id="array_form_every_field",
    ),
    # Enumeration words may also come as single-key objects with a null value.
    pytest.param(
        intent(traverse=[step("works_at", {"out": None}, "Company", "c")],
               filter=[cond("p", "age", {"lte": None}, 1)], returns=[{"alias": "c", "aggregate": {"count": None}}]),
        ["MATCH (p:Person)-[:works_at]->(c:Company)", "FILTER p.age <= $param_0", "RETURN count(c)"],
        {"param_0": 1}, id="enumerations_as_maps",
    ),
    # Unknown keys are passed over wherever they stand.
    pytest.param(
        {**intent(), "Start": 1, "where": None, "limit ": "x", "return": [{"alias": "p", "Alias": 5}]},
        ["MATCH (p:Person)", "RETURN p"], {}, id="unknown_keys_ignored",
    ),
]


@pytest.mark.parametrize("dialect", [None, "cypher5", "gql"])
@pytest.mark.parametrize("query_intent, body, params", QUERIES)
def test_query_text_and_params(people, query_intent, body, params, dialect):
    result = people.build(query_intent, dialect)
    assert result == {"query": lines(dialect, *body), "params": params}
    # Booleans stay booleans and integers integers on the way back.
    assert [type(value) for value in result["params"].values()] == [type(value) for value in params.values()]


# (intent, validation message); each is checked in all three dialects.
VALIDATION_ERRORS = [
    pytest.param(intent(start=("Nope", "p")), "unknown class: Nope", id="unknown_start_class"),
    pytest.param(intent(start=("person", "p")), "unknown class: person", id="class_case_sensitive"),
    pytest.param(
        intent(traverse=[step("nope", "out", "Nope", "p")]), "duplicate alias: p", id="duplicate_before_unknown_rel"
    ),
    pytest.param(
        intent(traverse=[step("works_at", "out", "Company", "c"), step("LINKED", "out", "Place", "c")]),
        "duplicate alias: c", id="duplicate_of_step_alias",
    ),
    pytest.param(
        intent(traverse=[step("nope", "out", "Nope", "c")]), "unknown relationship: nope",
        id="unknown_rel_before_unknown_class",
    ),
    pytest.param(
        intent(start=("Company", "x"), returns=[{"alias": "x"}], traverse=works_at()),
        "relationship 'works_at' does not originate from class 'Company'", id="origin_out",
    ),
    pytest.param(
        intent(traverse=[step("works_at", "out", "Person", "q")]),
        "relationship 'works_at' does not target class 'Person'", id="target_out",
    ),
    pytest.param(
        intent(traverse=[step("works_at", "out", "Nope", "c")]), "unknown class: Nope", id="unknown_target_class",
    ),
    pytest.param(
        intent(start=("Company", "x"), returns=[{"alias": "x"}], traverse=[step("works_at", "out", "Nope", "c")]),
        "relationship 'works_at' does not originate from class 'Company'", id="origin_before_unknown_target",
    ),
    pytest.param(
        intent(traverse=[step("LINKED", "out", "Nope", "c")]), "unknown class: Nope",
        id="target_must_exist_without_ends",
    ),
    # The second step starts at the first step's target.
    pytest.param(
        intent(traverse=[step("works_at", "out", "Company", "c"), step("KNOWS", "out", "Person", "q")]),
        "relationship 'KNOWS' does not originate from class 'Company'", id="origin_of_second_step",
    ),
    # The ends are checked in the orientation that the pattern has.
    pytest.param(
        intent(traverse=works_at("in")), "relationship 'works_at' does not target class 'Person'", id="in_start_side",
    ),
    pytest.param(
        intent(start=("Company", "c"), returns=[{"alias": "c"}], traverse=[step("works_at", "in", "Company", "d")]),
        "relationship 'works_at' does not originate from class 'Company'", id="in_target_side",
    ),
    pytest.param(
        intent(start=("Place", "x"), returns=[{"alias": "x"}], traverse=[step("works_at", "both", "Company", "c")]),
        "relationship 'works_at' does not originate from class 'Place'", id="both_start_side",
    ),
    pytest.param(
        intent(traverse=[step("works_at", "both", "Person", "q")]),
        "relationship 'works_at' does not target class 'Person'", id="both_target_side",
    ),
    pytest.param(
        intent(filter=[cond("x", "age", "eq", 1)], returns=[]), "filter alias not in pattern: x",
        id="filter_alias_before_empty_return",
    ),
    pytest.param(intent(returns=[]), "return clause must not be empty", id="empty_return"),
    pytest.param(
        intent(filter=[cond("p", "badge", "eq", 1)]), "unknown property 'badge' on class 'Person'",
        id="filter_property_of_subclass_only",
    ),
    pytest.param(
        intent(filter=[cond("p", "age", "eq", 1), cond("p", "Age", "eq", 1)], returns=[{"alias": "q"}]),
        "unknown property 'Age' on class 'Person'", id="second_filter_fails_before_return",
    ),
    pytest.param(
        intent(traverse=works_at(), returns=[{"alias": "c", "property": "name"}]),
        "unknown property 'name' on class 'Company'", id="return_property_on_target_class",
    ),
    pytest.param(
        intent(returns=[{"alias": "p"}, {"alias": "q", "aggregate": "count"}]), "return alias not in pattern: q",
        id="return_alias_unbound",
    ),
    pytest.param(
        intent(returns=[{"alias": "p", "property": "nope", "aggregate": "count"}, {"alias": "q"}]),
        "unknown property 'nope' on class 'Person'", id="aggregate_property_checked",
    ),
]


@pytest.mark.parametrize("dialect", [None, "cypher5", "gql"])
@pytest.mark.parametrize("bad_intent, message", VALIDATION_ERRORS)
def test_validation_errors(people, bad_intent, message, dialect):
    with pytest.raises(ValueError) as excinfo:
        people.build(bad_intent, dialect)
    assert type(excinfo.value) is ValueError
    assert str(excinfo.value) == "validation error: " + message


def test_ontology_without_classes_refuses_every_start(no_classes):
    for start in ("Person", "", "Thing"):
        with pytest.raises(ValueError, match=f"^validation error: unknown class: {start}$"):
            no_classes.build(intent(start=(start, "p")))


# (intent, the reader's message); the message reaches Python alone.
READING_ERRORS = [
    pytest.param({"return": 5}, "invalid type: integer `5`, expected a sequence", id="wrong_value_before_missing"),
    pytest.param({"traverse": 1, "filter": 1}, "invalid type: integer `1`, expected a sequence", id="filter_first"),
    pytest.param({"traverse": 1, "start": 1}, "invalid type: integer `1`, expected struct NodeRef",
                 id="start_before_traverse"),
    pytest.param({"Start": node("Person", "p"), "return": []}, "missing field `start`", id="start_misspelled"),
    pytest.param({"return": []}, "missing field `start`", id="start_named_first"),
    pytest.param([node("Person", "p")], "invalid length 3, expected struct Intent with 8 elements",
                 id="array_one_element"),
    pytest.param([node("Person", "p"), []], "invalid length 3, expected struct Intent with 8 elements",
                 id="array_two_elements"),
    pytest.param([node("Person", "p"), [], [], [], None, None, None, False, 0],
                 "invalid length 9, expected fewer elements in array", id="array_nine_elements"),
    pytest.param([node("Person", "p"), [], [], [], None, None, None, None, 0],
                 "invalid type: null, expected a boolean", id="array_fields_before_surplus"),
    pytest.param({"start": ["Person"], "return": []}, "invalid length 1, expected struct NodeRef with 2 elements",
                 id="noderef_one_text"),
    pytest.param({"start": ["Person", "p", "x"], "return": []}, "invalid length 3, expected fewer elements in array",
                 id="noderef_three_texts"),
    pytest.param({"start": None, "return": []}, "invalid type: null, expected struct NodeRef", id="start_null"),
    pytest.param(intent(traverse=None), "invalid type: null, expected a sequence", id="traverse_null"),
    pytest.param(intent(filter=None), "invalid type: null, expected a sequence", id="filter_null"),
    pytest.param(intent(order_by={"alias": "p", "descending": None}), "invalid type: null, expected a boolean",
                 id="descending_null"),
    pytest.param(intent(order_by=5), "invalid type: integer `5`, expected struct OrderBy", id="order_by_number"),
    pytest.param(intent(order_by={}), "missing field `alias`", id="order_by_without_alias"),
    pytest.param(intent(filter=[{"alias": "p", "property": "age", "op": "eq"}]), "missing field `value`",
                 id="filter_without_value"),
    pytest.param(intent(filter=[["p", "age", "eq"]]), "invalid length 3, expected struct FilterExpr with 4 elements",
                 id="filter_array_short"),
    pytest.param(intent(traverse=[["works_at", "out"]]),
                 "invalid length 2, expected struct TraverseStep with 5 elements", id="step_array_short"),
    pytest.param(intent(traverse=[{"relationship": "works_at", "to": node("Company", "c")}]),
                 "missing field `direction`", id="step_without_direction"),
    pytest.param(intent(returns=[[]]), "invalid length 0, expected struct ReturnItem with 4 elements",
                 id="return_item_empty_array"),
    pytest.param(intent(returns=[["p", None, None, None, 1]]), "invalid length 5, expected fewer elements in array",
                 id="return_item_surplus"),
    pytest.param(intent(order_by=[]), "invalid length 0, expected struct OrderBy with 3 elements",
                 id="order_by_empty_array"),
    pytest.param(intent(limit=4294967296), "invalid value: integer `4294967296`, expected u32", id="limit_too_big"),
    pytest.param(intent(skip=-1), "invalid value: integer `-1`, expected u32", id="skip_negative"),
    pytest.param(intent(limit=5.0), "invalid type: floating point `5.0`, expected u32", id="limit_float"),
    pytest.param(intent(limit=1e16), "invalid type: floating point `1e+16`, expected u32", id="limit_1e16"),
    pytest.param(intent(limit=1e15), "invalid type: floating point `1000000000000000.0`, expected u32",
                 id="limit_1e15"),
    pytest.param(intent(limit=0.00001), "invalid type: floating point `0.00001`, expected u32", id="limit_small"),
    pytest.param(intent(limit=1.5e-7), "invalid type: floating point `1.5e-7`, expected u32", id="limit_tiny"),
    pytest.param(intent(limit=-0.0), "invalid type: floating point `-0.0`, expected u32", id="limit_negative_zero"),
    pytest.param(intent(limit=2**64), "invalid type: floating point `1.8446744073709552e+19`, expected u32",
                 id="limit_beyond_64_bits"),
    pytest.param(intent(limit=-2**63), "invalid value: integer `-9223372036854775808`, expected u32",
                 id="limit_most_negative"),
    pytest.param(intent(limit="5"), 'invalid type: string "5", expected u32', id="limit_text"),
    pytest.param(intent(limit=[]), "invalid type: sequence, expected u32", id="limit_sequence"),
    pytest.param(intent(traverse=knows(min_hops=-3)), "invalid value: integer `-3`, expected u32",
                 id="min_hops_negative"),
    pytest.param(intent(start=("Person", 1.5)), "invalid type: floating point `1.5`, expected a string",
                 id="text_float"),
    pytest.param(intent(start=("Person", [])), "invalid type: sequence, expected a string", id="text_sequence"),
    pytest.param(intent(start=({}, "p")), "invalid type: map, expected a string", id="text_map"),
    pytest.param(intent(start=(None, "p")), "invalid type: null, expected a string", id="text_null"),
    pytest.param(intent(start=("Person", 2**63 - 1)), "invalid type: integer `9223372036854775807`, expected a string",
                 id="text_largest_integer"),
    pytest.param(intent(start=("Person", 2**63)), "invalid type: floating point `9.223372036854776e+18`, expected a string",
                 id="text_integer_beyond_signed"),
    pytest.param(intent(start=("Person", -1e300)), "invalid type: floating point `-1e+300`, expected a string",
                 id="text_huge_negative_float"),
    pytest.param(intent(start=("Person", 9999999999999998.0)),
                 "invalid type: floating point `9999999999999998.0`, expected a string", id="text_float_below_1e16"),
    pytest.param(intent(start=(True, "p")), "invalid type: boolean `true`, expected a string", id="text_bool"),
    pytest.param(intent(optional="a\nb\t\"\\\x00\x1b\u0301é"),
                 'invalid type: string "a\\nb\\t\\"\\\\\\0\\u{1b}\\u{301}é", expected a boolean',
                 id="text_rendering_escapes"),
    pytest.param(intent(traverse=works_at("OUT")), "unknown variant `OUT`, expected one of `out`, `in`, `both`",
                 id="direction_upper_case"),
    pytest.param(intent(traverse=works_at('"x"\n')),
                 'unknown variant `"x"\n`, expected one of `out`, `in`, `both`', id="variant_text_unescaped"),
    pytest.param(intent(returns=[{"alias": "p", "aggregate": "sum"}]),
                 "unknown variant `sum`, expected `count` or `collect`", id="aggregate_unknown"),
    pytest.param(intent(filter=[cond("p", "age", "like", 1)]),
                 "unknown variant `like`, expected one of `eq`, `neq`, `lt`, `lte`, `gt`, `gte`, `in`, `contains`",
                 id="op_unknown"),
    pytest.param(intent(traverse=works_at({"in": 1})), "invalid type: integer `1`, expected unit",
                 id="direction_map_value"),
    pytest.param(intent(traverse=works_at({})), "invalid value: map, expected map with a single key",
                 id="direction_empty_map"),
    pytest.param(intent(traverse=works_at({"in": None, "out": None})),
                 "invalid value: map, expected map with a single key", id="direction_two_keys"),
    pytest.param(intent(traverse=works_at({"up": 1})), "unknown variant `up`, expected one of `out`, `in`, `both`",
                 id="direction_map_word_before_value"),
    pytest.param(intent(traverse=works_at(None)), "invalid type: null, expected string or map", id="direction_null"),
    pytest.param(intent(traverse=works_at(["out"])), "invalid type: sequence, expected string or map",
                 id="direction_sequence"),
    pytest.param(intent(traverse=works_at(0)), "invalid type: integer `0`, expected string or map",
                 id="direction_number"),
    pytest.param(intent(returns=[5, "p"]), "invalid type: integer `5`, expected struct ReturnItem",
                 id="first_failing_item"),
    pytest.param(intent(traverse=[5]), "invalid type: integer `5`, expected struct TraverseStep",
                 id="step_number"),
    pytest.param(intent(filter=["x"]), 'invalid type: string "x", expected struct FilterExpr', id="filter_text"),
    # A failure deep inside a step is found before the intent's later keys.
    pytest.param({**intent(traverse=works_at("up")), "start": 1},
                 "invalid type: integer `1`, expected struct NodeRef", id="start_read_before_traverse"),
    pytest.param({"traverse": works_at("up"), "return": 1},
                 "invalid type: integer `1`, expected a sequence", id="return_read_before_traverse"),
]


@pytest.mark.parametrize("bad_intent, message", READING_ERRORS)
def test_reading_errors(people, bad_intent, message):
    for dialect in (None, "gql"):
        with pytest.raises(ValueError) as excinfo:
            people.build(bad_intent, dialect)
        assert type(excinfo.value) is ValueError
        assert str(excinfo.value) == message


def test_reading_comes_before_validation(people):
    # An unknown class and a bad limit: the reader speaks first.
    with pytest.raises(ValueError, match="^invalid type: boolean `true`, expected u32$"):
        people.build(intent(start=("Nope", "p"), limit=True))
    # Hop bounds in any order, empty texts and an empty return read fine;
    # only validation refuses the empty return.
    with pytest.raises(ValueError, match="^validation error: return clause must not be empty$"):
        people.build(intent(returns=[], traverse=knows(min_hops=9, max_hops=2)))


# Cycles, a class listing itself, a class named twice and a super class with
# no record of its own: the hierarchy behind the origin and property checks.
HIERARCHY_YAML = b"""\
classes:
  - name: A
    super_classes: [B]
  - name: B
    super_classes: [A]
  - name: C
  - name: S
    super_classes: [S]
  - name: Child
  - name: Child
    super_classes: [Base]
  - name: Base
  - name: G
    super_classes: [Ghost]
relationships:
  - name: from_c
    from_class: C
  - name: from_b
    from_class: B
    to_class: A
  - name: from_base
    from_class: Base
  - name: from_s
    from_class: S
    to_class: S
  - name: twice
    from_class: C
  - name: twice
    from_class: A
properties:
  - name: n
    owner_class: Base
  - name: own
    owner_class: Child
  - name: g
    owner_class: Ghost
"""


@pytest.fixture(scope="module")
def hierarchy():
    return tarnquill.Engine.from_bytes(HIERARCHY_YAML, "x.tarnquill.yaml")


HIERARCHY_CASES = [
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "a"}], traverse=[step("from_c", "out", "C", "c")]),
                 "validation error: relationship 'from_c' does not originate from class 'A'", id="cycle_not_under_c"),
    # With only a start end, "in" checks the target against it, and "both"
    # passes when either side fits it.
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "c"}], traverse=[step("from_c", "in", "C", "c")]),
                 "CYPHER 25\nMATCH (a:A)<-[:from_c]-(c:C)\nRETURN c", id="in_with_start_end_only"),
    pytest.param(intent(start=("C", "c"), returns=[{"alias": "c"}], traverse=[step("from_c", "in", "A", "a")]),
                 "validation error: relationship 'from_c' does not originate from class 'A'",
                 id="in_with_start_end_only_refused"),
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "c"}], traverse=[step("from_c", "both", "C", "c")]),
                 "CYPHER 25\nMATCH (a:A)-[:from_c]-(c:C)\nRETURN c", id="both_with_start_end_only"),
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "a"}], traverse=[step("from_c", "both", "B", "b")]),
                 "validation error: relationship 'from_c' does not target class 'B'",
                 id="both_with_start_end_only_refused"),
    # Of two relationships with one name, the first decides.
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "a"}], traverse=[step("twice", "out", "C", "c")]),
                 "validation error: relationship 'twice' does not originate from class 'A'",
                 id="first_relationship_of_a_name"),
    pytest.param(intent(start=("A", "a"), returns=[{"alias": "b"}], traverse=[step("from_b", "out", "B", "b")]),
                 "CYPHER 25\nMATCH (a:A)-[:from_b]->(b:B)\nRETURN b", id="cycle_both_ways"),
    pytest.param(intent(start=("S", "s"), returns=[{"alias": "t"}], traverse=[step("from_s", "out", "S", "t")]),
                 "CYPHER 25\nMATCH (s:S)-[:from_s]->(t:S)\nRETURN t", id="class_listing_itself"),
    # The second record of Child makes it a subclass of Base, but properties
    # follow only the first record.
    pytest.param(intent(start=("Child", "x"), returns=[{"alias": "x", "property": "own"}],
                        traverse=[step("from_base", "out", "C", "y")]),
                 "CYPHER 25\nMATCH (x:Child)-[:from_base]->(y:C)\nRETURN x.own", id="second_record_super_class"),
    pytest.param(intent(start=("Child", "x"), returns=[{"alias": "x", "property": "n"}]),
                 "validation error: unknown property 'n' on class 'Child'", id="first_record_properties"),
    pytest.param(intent(start=("Base", "x"), filter=[cond("x", "own", "eq", 1)], returns=[{"alias": "x"}]),
                 "validation error: unknown property 'own' on class 'Base'", id="never_inherited_upwards"),
    pytest.param(intent(start=("G", "x"), filter=[cond("x", "g", "eq", 1)], returns=[{"alias": "x"}]),
                 "CYPHER 25\nMATCH (x:G)\nFILTER x.g = $param_0\nRETURN x", id="owner_without_record"),
]


@pytest.mark.parametrize("query_intent, outcome", HIERARCHY_CASES)
def test_hierarchy_through_build(hierarchy, query_intent, outcome):
    if outcome.startswith("validation error: "):
        with pytest.raises(ValueError) as excinfo:
            hierarchy.build(query_intent)
        assert str(excinfo.value) == outcome
    else:
        assert hierarchy.build(query_intent)["query"] == outcome


def test_ontology_json_whole_document():
    document = b"""\
namespaces:
  ex: http://example.org/
  ab: http://ab.example/
  ex: http://example.org/again
classes:
  - name: Person
    description: a human
  - name: Person
    super_classes: [Agent]
relationships:
  - name: knows
  - name: owns
    from_class: Person
    to_class: Thing
    direction: both
properties:
  - name: name
    owner_class: Person
  - name: born
    owner_class: Person
    datatype: DateTime
    required: True
    unique: true
"""
    engine = tarnquill.Engine.from_bytes(document, "x.tarnquill.yaml")
    assert engine.ontology_json() == {
        "classes": [{"description": "a human", "name": "Person"}, {"name": "Person", "super_classes": ["Agent"]}],
        "constraints": [],
        "namespaces": {"ab": "http://ab.example/", "ex": "http://example.org/again"},
        "properties": [
            {"datatype": "string", "name": "name", "owner_class": "Person", "required": False, "unique": False},
            {"datatype": "datetime", "name": "born", "owner_class": "Person", "required": True, "unique": True},
        ],
        "relationships": [
            {"direction": "out", "name": "knows"},
            {"direction": "both", "from_class": "Person", "name": "owns", "to_class": "Thing"},
        ],
        "source": {"format": "native_yaml"},
    }
    assert list(engine.ontology_json()["namespaces"]) == ["ab", "ex"]
    empty = tarnquill.Engine.from_bytes(b"classes:\n", "x.tarnquill.yaml").ontology_json()
    assert empty == {"classes": [], "constraints": [], "namespaces": {}, "properties": [], "relationships": [],
                     "source": {"format": "native_yaml"}}


def test_schema_depends_on_the_name_lists_alone(people, hierarchy):
    schema = people.intent_json_schema()
    classes = schema["$defs"]["NodeRef"]["properties"]["class"]["enum"]
    relationships = schema["$defs"]["TraverseStep"]["properties"]["relationship"]["enum"]
    assert classes == ["Person", "Employee", "Company", "Place", "my class", "a`b", "Stadt"]
    assert relationships == ["works_at", "KNOWS", "LINKED", "has part", "line\nbreak", "CYPHER 25"]
    assert hierarchy.intent_json_schema()["$defs"]["NodeRef"]["properties"]["class"]["enum"] == [
        "A", "B", "C", "S", "Child", "Child", "Base", "G"]
    # Same names in the same order, everything else different.
    names_only = "classes:\n" + "".join(f"  - name: {json.dumps(name)}\n" for name in classes)
    names_only += "relationships:\n" + "".join(f"  - name: {json.dumps(name)}\n    direction: in\n"
                                               for name in relationships)
    other = tarnquill.Engine.from_bytes(names_only.encode(), "x.tarnquill.yaml")
    assert other.intent_json_schema() == schema
    # The lists stand once each; the intent fields only refer to them.
    assert schema["properties"]["start"] == {"$ref": "#/$defs/NodeRef"}
    assert schema["properties"]["traverse"]["items"] == {"$ref": "#/$defs/TraverseStep"}
