"""The small graph that every engine holds, and the ontology that describes it.

Four people, two companies and a book club. Ann knows Bob, Bob knows Cid and
Cid knows Dan; Ann and Bob work at Acme, Cid at Globex, Dan nowhere; Ann and
Dan are members of the club. Dan has no age and only Ann has a nick name, so
counts over a property differ from counts over nodes. The club's label, the
membership type and the nick name need backticks in query text.

Every node carries a "key" that the results are reduced to, so that the
nodes of all engines compare alike.
"""

ONTOLOGY_YAML = b"""\
classes:
  - name: Person
  - name: Company
  - name: Book Club
relationships:
  - name: KNOWS
    from_class: Person
    to_class: Person
  - name: WORKS_AT
    from_class: Person
    to_class: Company
  - name: MEMBER OF
    from_class: Person
    to_class: Book Club
properties:
  - name: name
    owner_class: Person
  - name: age
    owner_class: Person
  - name: nick name
    owner_class: Person
  - name: title
    owner_class: Company
  - name: title
    owner_class: Book Club
"""

ONTOLOGY_HINT = "people.tarnquill.yaml"

# label -> the property names and their column types (for engines that need
# tables declared first), "key" first.
NODE_TABLES = {
    "Person": {"key": "STRING", "name": "STRING", "age": "INT64", "nick name": "STRING"},
    "Company": {"key": "STRING", "title": "STRING"},
    "Book Club": {"key": "STRING", "title": "STRING"},
}

# relationship type -> (from label, to label)
REL_TABLES = {
    "KNOWS": ("Person", "Person"),
    "WORKS_AT": ("Person", "Company"),
    "MEMBER OF": ("Person", "Book Club"),
}

# (label, properties); an absent property is left out of the node.
NODES = [
    ("Person", {"key": "ann", "name": "Ann", "age": 31, "nick name": "Annie"}),
    ("Person", {"key": "bob", "name": "Bob", "age": 42}),
    ("Person", {"key": "cid", "name": "Cid", "age": 27}),
    ("Person", {"key": "dan", "name": "Dan"}),
    ("Company", {"key": "acme", "title": "Acme"}),
    ("Company", {"key": "globex", "title": "Globex"}),
    ("Book Club", {"key": "readers", "title": "Readers"}),
]

# (from key, type, to key)
EDGES = [
    ("ann", "KNOWS", "bob"),
    ("bob", "KNOWS", "cid"),
    ("cid", "KNOWS", "dan"),
    ("ann", "WORKS_AT", "acme"),
    ("bob", "WORKS_AT", "acme"),
    ("cid", "WORKS_AT", "globex"),
    ("ann", "MEMBER OF", "readers"),
    ("dan", "MEMBER OF", "readers"),
]


def quoted(name):
    """A name as query text: plain identifiers as they are, others in
    backticks with inner backticks doubled."""
    plain = name and (name[0].isascii() and (name[0].isalpha() or name[0] == "_")) and all(
        c.isascii() and (c.isalnum() or c == "_") for c in name
    )
    return name if plain else "`" + name.replace("`", "``") + "`"


def table_statements():
    """Node and relationship table declarations, for engines with a schema."""
    statements = []
    for label, columns in NODE_TABLES.items():
        body = ", ".join(f"{quoted(column)} {kind}" for column, kind in columns.items())
        statements.append(f"CREATE NODE TABLE {quoted(label)}({body}, PRIMARY KEY(key))")
    for rel_type, (source, target) in REL_TABLES.items():
        statements.append(f"CREATE REL TABLE {quoted(rel_type)}(FROM {quoted(source)} TO {quoted(target)})")
    return statements


def load_statements():
    """(statement, parameters) pairs that create the nodes, then the edges."""
    labels = {props["key"]: label for label, props in NODES}
    statements = []
    for label, props in NODES:
        fields = ", ".join(f"{quoted(name)}: $v{index}" for index, name in enumerate(props))
        values = {f"v{index}": value for index, value in enumerate(props.values())}
        statements.append((f"CREATE (:{quoted(label)} {{{fields}}})", values))
    for source, rel_type, target in EDGES:
        statements.append((
            f"MATCH (a:{quoted(labels[source])} {{key: $a}}), (b:{quoted(labels[target])} {{key: $b}}) "
            f"CREATE (a)-[:{quoted(rel_type)}]->(b)",
            {"a": source, "b": target},
        ))
    return statements
