"""Load the example ontologies and turn a few intents into query text.

Run it with `bash scripts/example.sh`, which installs the module first.
"""

from pathlib import Path

import tarnquill

HERE = Path(__file__).resolve().parent

# Employees of public companies founded after 2000, newest hires first.
EMPLOYEES_OF_YOUNG_PUBLIC_COMPANIES = {
    "start": {"class": "Employee", "alias": "e"},
    "traverse": [{"relationship": "WORKS_AT", "direction": "out", "to": {"class": "Company", "alias": "c"}}],
    "filter": [
        {"alias": "c", "property": "public", "op": "eq", "value": True},
        {"alias": "c", "property": "founded", "op": "gt", "value": 2000},
    ],
    "return": [{"alias": "e", "property": "name"}, {"alias": "c", "property": "name", "as_name": "company"}],
    "order_by": {"alias": "e", "property": "hired_at", "descending": True},
    "limit": 10,
}

# People within three acquaintances of someone in a large city.
FRIENDS_OF_CITY_DWELLERS = {
    "start": {"class": "Person", "alias": "p"},
    "traverse": [
        {"relationship": "KNOWS", "direction": "both", "to": {"class": "Person", "alias": "friend"},
         "min_hops": 1, "max_hops": 3},
        {"relationship": "LIVES_IN", "direction": "out", "to": {"class": "City", "alias": "city"}},
    ],
    "filter": [{"alias": "city", "property": "population", "op": "gte", "value": 1_000_000}],
    "return": [{"alias": "p", "property": "name"}, {"alias": "city", "property": "population"}],
}

# The same kind of request in the array form: fields in declaration order.
HEADCOUNT_PER_COMPANY = [
    ["Employee", "e"],
    [["WORKS_AT", "out", ["Company", "c"]]],
    [["c", "name", "in", ["Acme", "Globex"]]],
    [["c", "name"], ["e", None, "count", "headcount"]],
]

INTENTS = {
    "employees of young public companies": EMPLOYEES_OF_YOUNG_PUBLIC_COMPANIES,
    "friends of city dwellers": FRIENDS_OF_CITY_DWELLERS,
    "headcount per company": HEADCOUNT_PER_COMPANY,
}

DIALECTS = ["cypher25", "cypher5", "gql"]


def describe(engine, label):
    ontology = engine.ontology_json()
    classes = ", ".join(entry["name"] for entry in ontology["classes"])
    print(f"== {label}: {ontology['source'].get('format')} ontology with classes {classes}")


def show(title, result):
    print(f"-- {title}")
    print(result["query"])
    print(f"params: {result['params']}")
    print()


def main():
    native = tarnquill.Engine.load(str(HERE / "company.tarnquill.yaml"))
    linkml = tarnquill.Engine.load(str(HERE / "company.linkml.yaml"))
    describe(native, "company.tarnquill.yaml")
    describe(linkml, "company.linkml.yaml")
    print()

    for title, intent in INTENTS.items():
        for dialect in DIALECTS:
            show(f"{title} ({dialect})", native.build(intent, dialect))

    # The LinkML schema names the same classes and relationships.
    show("employees of young public companies, from the LinkML schema",
         linkml.build(EMPLOYEES_OF_YOUNG_PUBLIC_COMPANIES))

    # Mistakes come back as ValueError with the reason.
    try:
        native.build({"start": {"class": "Robot", "alias": "r"}, "return": [{"alias": "r"}]})
    except ValueError as error:
        print(f"refused: {error}")

    schema = native.intent_json_schema()
    print(f"intent schema: {', '.join(sorted(schema.get('$defs', {})))}")


if __name__ == "__main__":
    main()
