"""Ontology documents through the whole road: format detection, the chosen
loader and the ontology's JSON form (or the ValueError text), as a caller of
the Python class sees them.

Each case is (hint, content, expected): expected is either the exact error
text, or a dict whose keys must each equal the ontology JSON's value."""

import re

import pytest

from tarnquill import Engine

UNSUPPORTED = "unsupported format: could not detect ontology format"

OWL = "http://www.w3.org/2002/07/owl#"
RDFS = "http://www.w3.org/2000/01/rdf-schema#"
XSD = "http://www.w3.org/2001/XMLSchema#"
SKOS = "http://www.w3.org/2004/02/skos/core#"

EMPTY_LISTS = {"classes": [], "relationships": [], "properties": [], "constraints": []}


def outcome(hint, content):
    try:
        return Engine.from_bytes(content, hint).ontology_json()
    except ValueError as error:
        return str(error)


def check(hint, content, expected):
    got = outcome(hint, content)
    if isinstance(expected, str):
        assert got == expected
        return
    assert isinstance(got, dict), got
    for key, value in expected.items():
        assert got[key] == value, key


def source(format_word, **fields):
    return {"source": {"format": format_word, **fields}}


# --- format detection and dispatch ------------------------------------------

DETECTION = [
    # Hints that choose a loader by themselves, whatever the content.
    ("a.native.yaml", b"", "yaml error: missing field `classes`"),
    ("a.tarnquill.yaml", b"classes:\n", source("native_yaml")),
    ("a.ont.yaml", b"@prefix ex: <http://e/> .\n", None),
    ("a.turtle", b"", {**EMPTY_LISTS, **source("turtle_owl")}),
    ("a.owl", b"", source("turtle_owl")),
    ("a.ttl", b"", source("turtle_owl")),
    ("ttl", b"", UNSUPPORTED),
    ("a.obo", b"", {**EMPTY_LISTS, **source("obo")}),
    ("a.linkml.yml", b"", "yaml error: missing field `classes`"),
    ("a.linkml.yaml", b"", "yaml error: missing field `classes`"),
    # Row 1 reads "classes:" in the first 512 bytes whatever the hint says.
    ("a.linkml.yaml", b"classes:\n  Person:\n", "yaml error: classes: invalid type: map, expected a sequence at line 2 column 3"),
    (None, b"\n" * 504 + b"classes:\n", {**EMPTY_LISTS, **source("native_yaml")}),
    (None, b"\n" * 508 + b"classes:\n", UNSUPPORTED),
    (None, b"x" * 520 + b"classes:" + b"y" * 72, UNSUPPORTED),
    (None, b"classes:\n" + b"#" * 600 + b"\nlinkml_version: 1\n", source("native_yaml")),
    ("a.linkml.yaml", b"classes:\n" + b"#" * 600 + b"\nlinkml_version: 1\n", source("native_yaml")),
    # Row 2 by its markers, under any hint.
    (None, b"linkml_version: 1.7\nclasses:\n  Person:\n", {"classes": [{"name": "Person"}], **source("linkml")}),
    ("x.obo", b"linkml_version: 1\nclasses:\n", {**EMPTY_LISTS, **source("linkml")}),
    ("x.ttl", b"slots:\n" + b"#" * 600 + b"\nclasses:\n", source("linkml")),
    # Row 3: a prefix test from the first byte, or "[Term]" anywhere.
    (None, b"format-version: 1.2\n", {**EMPTY_LISTS, **source("obo")}),
    (None, b" format-version: 1.2\n", UNSUPPORTED),
    # One leading byte order mark is an encoding signature, read past by
    # detection and by every loader; a second one is content.
    (None, b"\xef\xbb\xbfformat-version: 1.2\n", {**EMPTY_LISTS, **source("obo")}),
    (None, b"\xef\xbb\xbf\xef\xbb\xbfformat-version: 1.2\n", UNSUPPORTED),
    ("g.jsonld", b'\xef\xbb\xbf{"@graph": [{"@id": "http://e/A", "@type": "owl:Class"}]}', {"classes": [{"iri": "<http://e/A>", "name": "A"}], **source("jsonld")}),
    ("x.ttl", b"\xef\xbb\xbfex:A a sh:NodeShape .\n", "parse error: unknown prefix 'ex' on line 1 at position 4"),
    ("x.json", b'{"@graph": [], "note": "[Term]"}', source("obo")),
    # Row 4 only under a ".json" or ".jsonld" hint, and only for an object
    # with "@context" or "@graph" followed by nothing but JSON white space.
    ("g.json", b'{"@graph": []}', {**EMPTY_LISTS, "namespaces": {}, **source("jsonld")}),
    (None, b'{"@graph": []}', UNSUPPORTED),
    ("g.jsonld", b'{"@context": null}\n', "parse error: JSON-LD node missing @id"),
    ("g.jsonld", b'{"@context": null} x', UNSUPPORTED),
    ("g.json", b'[{"@id": "http://e/A", "@type": "Class"}]', UNSUPPORTED),
    ("g.json", b'{"@id": "http://e/A"}', UNSUPPORTED),
    ("G.JSONLD", b'{"@graph": []}', UNSUPPORTED),
    ("g.json", b'{"@graph": []} \t\r\n', source("jsonld")),
    ("g.json", b'{"@graph": [], "x": "\xff"}', UNSUPPORTED),
    # The object and "@graph" are two levels: 125 arrays more make 127.
    ("g.json", b'{"@graph": [' + b"[" * 125 + b"]" * 125 + b"]}", "parse error: JSON-LD node missing @id"),
    ("g.json", b'{"@graph": [' + b"[" * 126 + b"]" * 126 + b"]}", UNSUPPORTED),
    # Without a hint a JSON-LD text mentioning owl:Class reaches Turtle.
    (None, b'{"@id": "http://e/A", "@type": "owl:Class"}', "parse error: unexpected character '{' on line 1 at position 1"),
    # Row 5 takes ".ttl" names, ".shacl.ttl" and ".skos.ttl" included.
    ("shapes.shacl.ttl", b"@prefix sh: <http://www.w3.org/ns/shacl#> .\n<http://e/S> a sh:NodeShape ; sh:targetClass <http://e/A> .\n", {"constraints": [], **source("turtle_owl")}),
    ("v.skos.ttl", b"<http://e/c> a <http://www.w3.org/2004/02/skos/core#Concept> . # skos:Concept\n", {**EMPTY_LISTS, **source("turtle_owl")}),
    ("ONTO.TTL", b"hello", UNSUPPORTED),
    # A loader's failure is final: no other format is tried.
    ("x.ttl", b"ex:A a sh:NodeShape .\n", "parse error: unknown prefix 'ex' on line 1 at position 4"),
    # Rows 6 and 7 only for texts that rows 1-5 refused.
    ("shapes.shacl", b"PREFIX sh: <http://www.w3.org/ns/shacl#>\n<http://e/S> a sh:NodeShape .\n", {"constraints": [], **source("shacl")}),
    ("myshacl.txt", b"<http://e/s> <http://e/p> <http://e/o> .\n", {**EMPTY_LISTS, **source("shacl")}),
    (None, b"<http://e/S> a <http://e/T> . # sh:PropertyShape\n", source("shacl")),
    (None, b"<http://e/c> <http://e/p> <http://e/d> . # skos:broader\n", source("skos")),
    (None, b"", UNSUPPORTED),
    ("notes.txt", b"hello", UNSUPPORTED),
    ("SHAPES.SHACL", b"<http://e/s> <http://e/p> <http://e/o> .\n", UNSUPPORTED),
]


@pytest.mark.parametrize("hint, content, expected", [case for case in DETECTION if case[2] is not None])
def test_detection_picks_the_loader(hint, content, expected):
    check(hint, content, expected)


def test_native_hint_hands_any_content_to_the_yaml_reader():
    # A Turtle text under a native name is YAML to the native loader, and
    # "@" cannot start a YAML token.
    assert outcome("a.ont.yaml", b"@prefix ex: <http://e/> .\n") == (
        "yaml error: found character that cannot start any token, while scanning for the next token"
    )
    assert outcome("a.native.yaml", b"\xff\xfe") == "yaml error: invalid leading UTF-8 octet"


def test_a_comment_mentioning_classes_sends_turtle_to_the_native_loader():
    turtle = b"# classes: none here\n@prefix ex: <http://e/> .\nex:A a ex:B .\n"
    assert outcome("onto.ttl", turtle) == (
        "yaml error: found character that cannot start any token at line 2 column 1, while scanning for the next token"
    )
    assert outcome("onto.ttl", b"\n" * 600 + turtle)["source"] == {"format": "turtle_owl"}


def test_load_takes_the_path_as_hint(tmp_path):
    path = tmp_path / "terms.obo"
    path.write_bytes(b"id: GO:1\n")
    assert Engine.load(str(path)).ontology_json()["source"] == {"format": "obo"}
    named = tmp_path / "terms.txt"
    named.write_bytes(b"id: GO:1\n")
    with pytest.raises(ValueError) as refused:
        Engine.load(str(named))
    assert str(refused.value) == UNSUPPORTED


# --- native YAML ------------------------------------------------------------

NATIVE_HINT = "o.native.yaml"

NATIVE = [
    (b"classes:\n", {**EMPTY_LISTS, "namespaces": {}, **source("native_yaml")}),
    (
        b"classes:\nrelationships:\n"
        b"  - {name: r0, direction: in}\n  - {name: r1, direction: both}\n  - {name: r2, direction: IN}\n"
        b"  - {name: r3, direction: In}\n  - {name: r4, direction: out}\n  - {name: r5, direction: inbound}\n"
        b"  - name: r6\n  - name: r7\n    direction:\n  - {name: r8, direction: BOTH, from_class: A, to_class: B}\n",
        {
            "relationships": [
                {"name": "r0", "direction": "in"},
                {"name": "r1", "direction": "both"},
                *({"name": f"r{i}", "direction": "out"} for i in range(2, 8)),
                {"name": "r8", "direction": "out", "from_class": "A", "to_class": "B"},
            ]
        },
    ),
    (
        b"classes:\n  - name: A\n    super_classes: [B, B, Ghost]\n    description: first\n  - name: A\n"
        b"  - name: 123\n  - name:\n  - name: null\n  - name: 007\n    description: ~\n"
        b"  - name: '~'\n    description: \"\"\n  - name: C\n    description: NULL\n    super_classes:\n",
        {
            "classes": [
                {"name": "A", "super_classes": ["B", "B", "Ghost"], "description": "first"},
                {"name": "A"},
                {"name": "123"},
                {"name": ""},
                {"name": "null"},
                {"name": "007"},
                {"name": "~", "description": ""},
                {"name": "C"},
            ]
        },
    ),
    (
        b"namespaces:\n  ex: http://one/\n  b: http://b/\n  ex: http://two/\nclasses:\n",
        {"namespaces": {"ex": "http://two/", "b": "http://b/"}},
    ),
    (b"namespaces:\n  a: ~\n  b:\n  ~: x\nclasses:\n", {"namespaces": {"a": "~", "b": "", "~": "x"}}),
    (
        b"version: 3\ntitle: {deep: [1, [2, {x: y}]]}\nclasses:\n  - name: A\n    label: [any, thing]\n"
        b"properties:\n  - name: p\n    owner_class: A\n    extra: {k: v}\n    required: True\n    unique: FALSE\n"
        b"  - name: q\n    owner_class: Ghost\n    required: false\n    unique: true\n",
        {
            "classes": [{"name": "A"}],
            "properties": [
                {"name": "p", "owner_class": "A", "datatype": "string", "required": True, "unique": False},
                {"name": "q", "owner_class": "Ghost", "datatype": "string", "required": False, "unique": True},
            ],
        },
    ),
    # Anchors replay their node; a quoted key still names the field; "<<"
    # is an unknown key like any other.
    (
        b"x: &n Person\nclasses:\n  - name: *n\n  - \"name\": Q\n    <<: {name: Z}\n",
        {"classes": [{"name": "Person"}, {"name": "Q"}]},
    ),
    # A key given through an alias matches its field; tags on collections
    # are ignored.
    (b"x: &k name\nclasses: !!seq\n  - *k : A\n  - !local {name: B}\n", {"classes": [{"name": "A"}, {"name": "B"}]}),
    # Document markers; tags decide how a scalar reads.
    (b"---\nclasses:\n...\n", {**EMPTY_LISTS, **source("native_yaml")}),
    (
        b"classes:\n  - name: A\n    description: !!null ~\n  - name: B\n    description: !!str ~\n"
        b"properties:\n  - name: p\n    owner_class: A\n    unique: !!bool |-\n      true\n",
        {
            "classes": [{"name": "A"}, {"name": "B", "description": "~"}],
            "properties": [{"name": "p", "owner_class": "A", "datatype": "string", "required": False, "unique": True}],
        },
    ),
]

NATIVE_DATATYPES = [
    ("Integer", "integer"), ("INT", "integer"), ("DATE_TIME", "datetime"), ("DateTime", "datetime"),
    ("URI", "iri"), ("iri", "iri"), ("Decimal", "float"), ("double", "float"), ("Bool", "boolean"),
    ("date", "date"), ("timestamp", "string"), ("'int '", "string"), ("", "string"), ("~", "string"),
    ("text", "string"), ("\u0130NT", "string"),
]


@pytest.mark.parametrize("content, expected", NATIVE)
def test_native_documents(content, expected):
    check(NATIVE_HINT, content, expected)


def test_native_datatypes():
    lines = [f"  - {{name: p{i}, owner_class: C, datatype: {text}}}" for i, (text, _) in enumerate(NATIVE_DATATYPES)]
    content = ("classes:\nproperties:\n" + "\n".join(lines) + "\n  - {name: absent, owner_class: C}\n").encode()
    got = [entry["datatype"] for entry in outcome(NATIVE_HINT, content)["properties"]]
    assert got == [word for _, word in NATIVE_DATATYPES] + ["string"]


NATIVE_ERRORS = [
    (b"- a\n", "invalid type: sequence, expected struct NativeOntology"),
    (b"hello\n", 'invalid type: string "hello", expected struct NativeOntology'),
    (b"\n- a\n", "invalid type: sequence, expected struct NativeOntology at line 2 column 1"),
    (b"# only a comment\n", "missing field `classes` at line 2 column 1"),
    (b"classes: ~\n", "classes: invalid type: unit value, expected a sequence at line 1 column 10"),
    (b"classes: null\n", "classes: invalid type: unit value, expected a sequence at line 1 column 10"),
    (b"classes:\nnamespaces: ~\n", "namespaces: invalid type: unit value, expected a map at line 2 column 13"),
    (b"classes:\n  - description: x\n", "classes[0]: missing field `name` at line 2 column 5"),
    (b"classes:\nproperties:\n  - name: p\n", "properties[0]: missing field `owner_class` at line 3 column 5"),
    (b"classes:\n  - Person\n", 'classes[0]: invalid type: string "Person", expected struct NativeClass at line 2 column 5'),
    (
        b"classes:\nproperties:\n  - name: p\n    owner_class: A\n    required: yes\n",
        'properties[0].required: invalid type: string "yes", expected a boolean at line 5 column 15',
    ),
    (
        b"classes:\nproperties:\n  - name: p\n    owner_class: A\n    required: \"true\"\n",
        'properties[0].required: invalid type: string "true", expected a boolean at line 5 column 15',
    ),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: 5}\n",
        "properties[0].unique: invalid type: integer `5`, expected a boolean at line 3 column 39",
    ),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: 1.5}\n",
        "properties[0].unique: invalid type: floating point `1.5`, expected a boolean at line 3 column 39",
    ),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: ~}\n",
        "properties[0].unique: invalid type: unit value, expected a boolean at line 3 column 39",
    ),
    (b"classes:\n  - name: A\n    name: B\n", "classes[0]: duplicate field `name` at line 2 column 5"),
    (b"classes:\nclasses:\n", "duplicate field `classes`"),
    (b"classes:\n  - name: [a]\n", "classes[0].name: invalid type: sequence, expected a string at line 2 column 11"),
    (b"classes:\n  - name: A\n    super_classes: ~\n", "classes[0].super_classes: invalid type: unit value, expected a sequence at line 3 column 20"),
    (b"relationships:\n  -\nclasses:\n", "relationships[0]: missing field `name` at line 2 column 4"),
    (b"classes:\n---\n", "deserializing from YAML containing more than one document is not supported"),
    (b"x: *later\nclasses:\n  - name: &later A\n", "unknown anchor at line 1 column 4"),
    (b"classes:\n  - name: A\n    description: !!null x\n", 'classes[0].description: invalid value: string "x", expected null at line 3 column 18'),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: !!bool yes}\n",
        'properties[0].unique: invalid value: string "yes", expected a boolean at line 3 column 39',
    ),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: 0x1F}\n",
        "properties[0].unique: invalid type: integer `31`, expected a boolean at line 3 column 39",
    ),
    (
        b"classes:\nproperties:\n  - {name: p, owner_class: A, unique: 0123}\n",
        'properties[0].unique: invalid type: string "0123", expected a boolean at line 3 column 39',
    ),
    (
        b"classes:\nproperties:\n  - name: p\n    owner_class: A\n    unique: \"a\\\"\\tb\\\\c\\u0001\"\n",
        'properties[0].unique: invalid type: string "a\\"\\tb\\\\c\\u{1}", expected a boolean at line 5 column 13',
    ),
    (
        b"classes:\nproperties:\n  - name: p\n    owner_class: A\n    unique: |\n      true\n",
        'properties[0].unique: invalid type: string "true\\n", expected a boolean at line 5 column 13',
    ),
    # Through an alias the path stays that of the place being read, the
    # position that of the replayed node; a key that is not a scalar has "?".
    (b"x: &c [ {description: d} ]\nclasses: *c\n", "classes[0]: missing field `name` at line 1 column 9"),
    (b"x: &k name\nclasses:\n  - *k : [a]\n", "classes[0].?: invalid type: sequence, expected a string at line 3 column 10"),
    (b"classes:\n  - name: A\n    ? [k]\n    : v\n", "classes[0]: invalid type: sequence, expected field identifier at line 3 column 7"),
    (b"classes:\n  - name: A\n    *u : 1\n", "unknown anchor at line 3 column 5"),
    # libyaml's own failures, with the context's position when it differs.
    (b"classes:\n  - name: A\n  bad: [\n", "did not find expected '-' indicator at line 3 column 3, while parsing a block collection at line 2 column 3"),
    (b"classes: [\n", "did not find expected node content at line 2 column 1, while parsing a flow node"),
    (b"@prefix ex: <http://e/> .\n", "found character that cannot start any token, while scanning for the next token"),
]


@pytest.mark.parametrize("content, message", NATIVE_ERRORS)
def test_native_reading_failures(content, message):
    assert outcome(NATIVE_HINT, content) == "yaml error: " + message


def test_native_bytes_that_are_not_utf8_fail_in_the_yaml_reader():
    assert outcome(NATIVE_HINT, b"classes: \xff\n") == "yaml error: invalid leading UTF-8 octet at position 9"


BOM = b"\xef\xbb\xbf"

# A byte-order mark saved at the start of a file is no content: the same
# document without it gives the same result, through detection or a hint.
MARKED_YAML = [
    (None, b"classes:\n  - name: A\n    super_classes: [B]\nrelationships:\n  - name: R\n"),
    (NATIVE_HINT, b"namespaces:\n  ex: http://e/\nclasses:\n  - description: no name\n"),
    (None, b"linkml_version: 1\nclasses:\n  A:\n    slots: [s]\nslots:\n  s:\n    range: string\n"),
    ("s.linkml.yaml", b"classes:\n  A:\n    is_a: [B]\n"),
]


@pytest.mark.parametrize("hint, content", MARKED_YAML)
def test_yaml_leading_byte_order_mark_is_no_content(hint, content):
    assert outcome(hint, BOM + content) == outcome(hint, content)


def test_yaml_hostile_documents_are_refused():
    # 4,000 aliases of one 4,000-name list would replay 16 million names.
    names = ", ".join(f"C{i}" for i in range(4000)).encode()
    aliased = b"classes:\n  - name: C0\n    super_classes: &all [" + names + b"]\n"
    aliased += b"".join(b"  - name: C%d\n    super_classes: *all\n" % i for i in range(1, 4000))
    assert outcome(NATIVE_HINT, aliased) == "yaml error: repetition limit exceeded"
    # Flow nesting 100,000 deep is cut at its 1,001st level, under an
    # unknown key; under a known one the first wrong node fails first.
    deep = b"[" * 100000 + b"]" * 100000
    assert outcome(NATIVE_HINT, b"ignored: " + deep + b"\nclasses:\n") == (
        "yaml error: recursion limit exceeded at line 1 column 1010"
    )
    assert outcome(NATIVE_HINT, b"classes: " + deep + b"\n") == (
        "yaml error: classes[0]: invalid type: sequence, expected struct NativeClass at line 1 column 11"
    )


# --- LinkML ------------------------------------------------------------------

LINKML_PERSON = b"""\
linkml_version: 1.7
prefixes:
  linkml: https://w3id.org/linkml/
  ex: http://example.org/
classes:
  Person:
    slots:
      - full_name
      - employer
      - nickname
  Company:
slots:
  full_name:
    range: string
    required: true
  employer:
    range: Company
    slot_uri: ex:worksFor
  nickname:
"""

LINKML = [
    (
        LINKML_PERSON,
        {
            "classes": [{"name": "Person", "iri": "Person"}, {"name": "Company", "iri": "Company"}],
            "properties": [
                {"name": "full_name", "owner_class": "Person", "datatype": "string", "required": True, "unique": False}
            ],
            "relationships": [
                {"name": "employer", "iri": "ex:worksFor", "from_class": "Person", "to_class": "Company", "direction": "out"}
            ],
            "constraints": [],
            "namespaces": {"linkml": "https://w3id.org/linkml/", "ex": "http://example.org/"},
            **source("linkml"),
        },
    ),
    (
        LINKML_PERSON.replace(b"  linkml: https://w3id.org/linkml/\n", b""),
        {"classes": [{"name": "Person"}, {"name": "Company"}], "namespaces": {"ex": "http://example.org/"}},
    ),
    (
        b"linkml_version: 1\nid: http://x/s\nname: schema_s\nclasses:\n",
        {**EMPTY_LISTS, **source("linkml", uri="http://x/s", version="schema_s")},
    ),
    # Skipped slots, case-sensitive ranges, self ranges and the required forms.
    (
        b"linkml_version: 1\nclasses:\n  A:\n    is_a: Base\n    description: an A\n"
        b"    slots: [undefined, empty, nullrange, lower, self, r_true, r_false, r_null, self]\n"
        b"slots:\n  empty:\n  nullrange:\n    range: ~\n  lower:\n    range: a\n  self:\n    range: A\n"
        b"  r_true: {range: integer, required: true, multivalued: false}\n"
        b"  r_false: {range: Integer, required: False}\n  r_null: {range: uri, required: ~}\n"
        b"default_range: string\n",
        {
            "classes": [{"name": "A", "super_classes": ["Base"], "description": "an A"}],
            "relationships": [
                {"name": "self", "from_class": "A", "to_class": "A", "direction": "out"},
                {"name": "self", "from_class": "A", "to_class": "A", "direction": "out"},
            ],
            "properties": [
                {"name": "lower", "owner_class": "A", "datatype": "string", "required": False, "unique": False},
                {"name": "r_true", "owner_class": "A", "datatype": "integer", "required": True, "unique": False},
                {"name": "r_false", "owner_class": "A", "datatype": "string", "required": False, "unique": False},
                {"name": "r_null", "owner_class": "A", "datatype": "iri", "required": False, "unique": False},
            ],
        },
    ),
    # A repeated map key keeps its first place and its last value.
    (
        b"linkml_version: 1\nprefixes: {p: one, q: two, p: three}\nclasses:\n  A:\n    slots: [s]\n  B:\n"
        b"  A:\n    description: last\n    slots: [s, t]\nslots:\n  s: {range: B}\n  t: {range: date}\n  s: {range: float}\n",
        {
            "classes": [{"name": "A", "description": "last"}, {"name": "B"}],
            "relationships": [],
            "properties": [
                {"name": "s", "owner_class": "A", "datatype": "float", "required": False, "unique": False},
                {"name": "t", "owner_class": "A", "datatype": "date", "required": False, "unique": False},
            ],
            "namespaces": {"p": "three", "q": "two"},
        },
    ),
    # Map keys, prefix values and slot-list elements are texts, where a
    # tilde is itself; optional fields take it as absent.
    (
        b"linkml_version: 1\nprefixes:\n  a: ~\n  b:\nclasses:\n  ~:\n    is_a: ~\n    slots: [~, '']\n"
        b"  '':\n    is_a: null\n    description: ~\nslots:\n  ~: {range: string}\n  '': {range: ~}\n",
        {
            "classes": [{"name": "~"}, {"name": ""}],
            "properties": [{"name": "~", "owner_class": "~", "datatype": "string", "required": False, "unique": False}],
            "relationships": [],
            "namespaces": {"a": "~", "b": ""},
        },
    ),
    # A slot listed by two classes gives one record per class, in class order.
    (
        b"linkml_version: 1\nclasses:\n  A:\n    slots: [s]\n  B:\n    slots: [s]\nslots:\n  s: {range: A}\n",
        {
            "relationships": [
                {"name": "s", "from_class": "A", "to_class": "A", "direction": "out"},
                {"name": "s", "from_class": "B", "to_class": "A", "direction": "out"},
            ]
        },
    ),
]

LINKML_DATATYPES = [
    ("int", "integer"), ("integer", "integer"), ("Integer", "string"), ("string", "string"), ("iri", "string"),
    ("date_time", "string"), ("datetime", "datetime"), ("date", "date"), ("uri", "iri"), ("curie", "iri"),
    ("ncname", "iri"), ("float", "float"), ("double", "float"), ("decimal", "float"), ("bool", "boolean"),
    ("boolean", "boolean"), ("Boolean", "string"),
]


@pytest.mark.parametrize("content, expected", LINKML)
def test_linkml_documents(content, expected):
    check(None, content, expected)


def test_linkml_datatypes():
    names = [f"s{i}" for i in range(len(LINKML_DATATYPES))]
    slots = "".join(f"  {name}: {{range: {text}}}\n" for name, (text, _) in zip(names, LINKML_DATATYPES))
    content = f"linkml_version: 1\nclasses:\n  C:\n    slots: [{', '.join(names)}]\nslots:\n{slots}".encode()
    got = [entry["datatype"] for entry in outcome(None, content)["properties"]]
    assert got == [word for _, word in LINKML_DATATYPES]


LINKML_ERRORS = [
    (b"linkml_version: 1\nid: x\n", "missing field `classes`"),
    (b"linkml_version: 1\nclasses: ~\n", "classes: invalid type: unit value, expected a map at line 2 column 10"),
    (b"linkml_version: 1\nclasses: [A]\n", "classes: invalid type: sequence, expected a map at line 2 column 10"),
    (b"linkml_version: 1\nclasses:\n  A: text\n", 'classes.A: invalid type: string "text", expected struct LinkMlClass at line 3 column 6'),
    (b"linkml_version: 1\nclasses:\nslots:\n  s: [x]\n", "slots.s: invalid type: sequence, expected struct LinkMlSlot at line 4 column 6"),
    (b"linkml_version: 1\nclasses:\n  A:\n    slots: s\n", 'classes.A.slots: invalid type: string "s", expected a sequence at line 4 column 12'),
    (b"linkml_version: 1\nclasses:\n  A:\n    slots: [{x: 1}]\n", "classes.A.slots[0]: invalid type: map, expected a string at line 4 column 13"),
    (b"linkml_version: 1\nclasses:\nslots:\n  s:\n    required: \"true\"\n", 'slots.s.required: invalid type: string "true", expected a boolean at line 5 column 15'),
    (b"linkml_version: 1\nclasses:\nslots:\n  s:\n    required: yes\n", 'slots.s.required: invalid type: string "yes", expected a boolean at line 5 column 15'),
    (b"linkml_version: 1\nclasses:\nslots:\n  s: {multivalued: many}\n", 'slots.s.multivalued: invalid type: string "many", expected a boolean at line 4 column 20'),
    (b"linkml_version: 1\ndefault_range: [a]\nclasses:\n", "default_range: invalid type: sequence, expected a string at line 2 column 16"),
    (b"linkml_version: 1\nclasses:\n  A:\n    slots: [s]\n    slots: [t]\n", "classes.A: duplicate field `slots` at line 4 column 5"),
    (b"linkml_version: 1\nclasses:\nslots:\n  s:\n    range: a\n    range: b\n", "slots.s: duplicate field `range` at line 5 column 5"),
    (b"linkml_version: 1\nclasses:\n  A:\n    is_a: ~\n    is_a: B\n", "classes.A: duplicate field `is_a` at line 4 column 5"),
    (b"linkml_version: 1\nprefixes:\n  ex: [a]\nclasses:\n", "prefixes.ex: invalid type: sequence, expected a string at line 3 column 7"),
    (b"linkml_version: 1\n? [a]\n: x\nclasses:\n", "invalid type: sequence, expected field identifier at line 2 column 3"),
]


@pytest.mark.parametrize("content, message", LINKML_ERRORS)
def test_linkml_reading_failures(content, message):
    assert outcome(None, content) == "yaml error: " + message


# --- OBO ---------------------------------------------------------------------

LABEL = {"name": "label", "datatype": "string", "required": True, "unique": False}

OBO = [
    (
        b"format-version: 1.2\nid: HEADER:1\n\n[Term]\nid: GO:1\nname: cell\nis_a: GO:0 ! root\n"
        b"relationship: part_of GO:2 ! nucleus\nrelationship: part_of\nrelationship: has_part GO:3!x extra\n",
        {
            "classes": [{"name": "cell", "iri": "GO:1", "super_classes": ["GO:0"]}],
            "properties": [{**LABEL, "owner_class": "cell"}],
            "relationships": [
                {"name": "part_of", "from_class": "cell", "to_class": "GO:2", "direction": "out"},
                {"name": "has_part", "from_class": "cell", "to_class": "GO:3", "direction": "out"},
            ],
            "constraints": [],
            "namespaces": {},
            **source("obo"),
        },
    ),
    # Named by its id; the last id and name count; a term without an id
    # yields nothing; the same id twice gives two classes.
    (
        b"[Term]\nid: GO:5\n[Term]\nid: GO:6\nid: GO:7\nname: a\nname: b ! kept\n[Term]\nname: nameless\nis_a: GO:1\n"
        b"[Term]\nid: GO:5\n",
        {
            "classes": [{"name": "GO:5", "iri": "GO:5"}, {"name": "b ! kept", "iri": "GO:7"}, {"name": "GO:5", "iri": "GO:5"}],
            "properties": [{**LABEL, "owner_class": "GO:5"}, {**LABEL, "owner_class": "b ! kept"}, {**LABEL, "owner_class": "GO:5"}],
        },
    ),
    # Carriage returns, blanks and Unicode white space around lines; a tag
    # needs its space; the header is compared case-sensitively.
    (
        b" \t[Term] \r\nid:GO:1\r\n\xc2\xa0id: GO:2\xe2\x80\x83\r\nis_a:  GO:0  \r\n[term]\r\nid: GO:3\r\n",
        {"classes": [{"name": "GO:2", "iri": "GO:2", "super_classes": ["GO:0"]}]},
    ),
    # Other stanzas end the pending term and fill nothing themselves, nor
    # does the file header.
    (
        b"id: HEADER\n[Term]\nid: GO:1\nname: cell\nis_a: GO:0\n[Typedef]\nid: part_of\nname: part of\nis_a: GO:9\n"
        b"relationship: x GO:8\n",
        {"classes": [{"name": "cell", "iri": "GO:1", "super_classes": ["GO:0"]}], "relationships": []},
    ),
    (b"format-version: 1.2\nid: GO:1\n", {"classes": []}),
    # Qualifier blocks in braces are cut from super classes.
    (
        b"[Term]\nid: ECO:1\nis_a: ECO:0005560 {is_inferred=\"true\"} ! label\nis_a: ECO:2 {q=1}\n",
        {"classes": [{"name": "ECO:1", "iri": "ECO:1", "super_classes": ["ECO:0005560", "ECO:2"]}]},
    ),
    (b"\xff[Term]\n", "parse error: invalid utf-8 sequence of 1 bytes from index 0"),
    (b"[Term]\nname: caf\xc3", "parse error: incomplete utf-8 byte sequence from index 16"),
    (b"[Term]\nname: \xe2\x82x\n", "parse error: invalid utf-8 sequence of 2 bytes from index 13"),
]


@pytest.mark.parametrize("content, expected", OBO)
def test_obo_documents(content, expected):
    check(None, content, expected)


# --- Turtle OWL/RDFS ---------------------------------------------------------

TTL = f"@prefix owl: <{OWL}> .\n@prefix rdfs: <{RDFS}> .\n@prefix xsd: <{XSD}> .\n@prefix ex: <http://e.org/o#> .\n"


def ttl(body):
    return (TTL + body).encode()


def prop(name, owner):
    return {"name": name, "owner_class": owner, "datatype": "string", "required": False, "unique": False}


def rel(name, from_class=None, to_class=None):
    record = {"name": name, "direction": "out"}
    if from_class is not None:
        record["from_class"] = from_class
    if to_class is not None:
        record["to_class"] = to_class
    return record


TURTLE = [
    (
        b"@base <http://e.org/b/> .\n<Person> a <http://www.w3.org/2002/07/owl#Class> .\n"
        b"BASE <http://f.org/>\n<Q> a <http://www.w3.org/2002/07/owl#Class> .\n",
        {"classes": [{"name": "Person", "iri": "<http://e.org/b/Person>"}, {"name": "Q", "iri": "<http://f.org/Q>"}]},
    ),
    (ttl("# nothing but prefixes\n"), {**EMPTY_LISTS, "namespaces": {}, **source("turtle_owl")}),
    (
        ttl(
            "<http://e.org/onto#Person> a owl:Class .\n<http://e.org/onto/Thing> a owl:Class .\n"
            "<http://e.org/x#a/b> a owl:Class .\n<urn:isbn:123> a owl:Class .\n<http://e.org/dir/> a owl:Class .\n"
            "_:b1 a owl:Class .\n"
        ),
        {
            "classes": [
                {"name": "Person", "iri": "<http://e.org/onto#Person>"},
                {"name": "Thing", "iri": "<http://e.org/onto/Thing>"},
                {"name": "a/b", "iri": "<http://e.org/x#a/b>"},
                {"name": "urn:isbn:123", "iri": "<urn:isbn:123>"},
                {"name": "", "iri": "<http://e.org/dir/>"},
                {"name": "_:b1", "iri": "_:b1"},
            ]
        },
    ),
    # One class per local name, with its first IRI and every super class;
    # subClassOf counts before the declaration, not for undeclared subjects.
    (
        ttl(
            "ex:Person rdfs:subClassOf ex:Agent .\nex:Person a owl:Class .\n<http://e.org/p/Person> a owl:Class ;\n"
            "  rdfs:subClassOf ex:Being, ex:Agent .\nex:Person a owl:Class .\nex:Ghost rdfs:subClassOf ex:Person .\n"
        ),
        {"classes": [{"name": "Person", "iri": "<http://e.org/o#Person>", "super_classes": ["Agent", "Being", "Agent"]}]},
    ),
    (
        ttl(
            "ex:name a owl:DatatypeProperty ; rdfs:domain ex:Person, ex:Company .\n"
            "ex:nothing a owl:DatatypeProperty .\n"
            "ex:knows a owl:ObjectProperty ; rdfs:domain ex:Person, ex:Robot ; rdfs:range ex:Person .\n"
            "ex:bare a owl:ObjectProperty .\n"
            "ex:untyped rdfs:domain ex:A ; rdfs:range ex:B .\n"
            "ex:onlydomain rdfs:domain ex:A .\n"
            "ex:title a owl:DatatypeProperty ; rdfs:domain ex:Book ; rdfs:range xsd:string .\n"
            "ex:twice rdfs:range ex:First ; rdfs:range ex:Second .\n"
            'ex:lit rdfs:domain "Thing", "Ding"@de, "5"^^xsd:integer, 7, true, -0.0, 1e3 .\n'
        ),
        {
            "classes": [],
            "relationships": [
                rel("knows", "Person", "Person"),
                rel("bare"),
                rel("untyped", "A", "B"),
                rel("title", None, "string"),
                rel("twice", None, "Second"),
            ],
            "properties": [
                prop("name", "Person"),
                prop("name", "Company"),
                prop("onlydomain", "A"),
                prop("title", "Book"),
                prop("lit", '"Thing"'),
                prop("lit", '"Ding"@de'),
                prop("lit", f'"5"^^<{XSD}integer>'),
                prop("lit", f'"7"^^<{XSD}integer>'),
                prop("lit", f'"true"^^<{XSD}boolean>'),
                prop("lit", f'"-0.0"^^<{XSD}decimal>'),
                prop("lit", f'"1e3"^^<{XSD}double>'),
            ],
            "namespaces": {},
        },
    ),
    (
        ttl('ex:p rdfs:domain "line\\nbreak \\"q\\" back\\\\slash\\t" .\n'),
        {"properties": [prop("p", '"line\\nbreak \\"q\\" back\\\\slash\t"')]},
    ),
    # Quoted triples: a subject is named "_:reified", an object by its form.
    (
        ttl("<< ex:a ex:b ex:c >> a owl:Class .\nex:p rdfs:domain << ex:a ex:b \"v\" >> .\n"),
        {
            "classes": [{"name": "_:reified", "iri": "<< <http://e.org/o#a> <http://e.org/o#b> <http://e.org/o#c> >>"}],
            "properties": [prop("p", '<< <http://e.org/o#a> <http://e.org/o#b> "v" >>')],
        },
    ),
]


@pytest.mark.parametrize("content, expected", TURTLE)
def test_turtle_documents(content, expected):
    check("o.ttl", content, expected)


def test_turtle_blank_super_class_has_a_generated_name():
    content = ttl("ex:A a owl:Class ; rdfs:subClassOf [ a owl:Restriction ] , [ a owl:Restriction ] .\n")
    supers = outcome("o.ttl", content)["classes"][0]["super_classes"]
    assert all(re.fullmatch(r"_:[A-Za-z]{4}[0-9]{8}", name) for name in supers), supers
    assert [name[-8:] for name in supers] == ["00000001", "00000002"]


def quoted(depth):
    return ("<http://e/s> <http://e/p> " + "<< <http://e/a> <http://e/b> " * depth + "<http://e/c>" + " >>" * depth + " .\n").encode()


def nested(depth):
    return ("<http://e/s> <http://e/p> " + "[ <http://e/p> " * depth + "<http://e/o>" + " ]" * depth + " .\n").encode()


TURTLE_ERRORS = [
    (b"<Person> a <http://e/C> .\n", "error while parsing IRI 'Person': No scheme found in an absolute IRI on line 1 at position 9"),
    (b"ex:A a ex:B .\n", "unknown prefix 'ex' on line 1 at position 4"),
    (b"<http://e/s> <http://e/p>", "premature end of file on line 1 at position 26"),
    (b"<http://e/s> <http://e/p> \x01 .\n", "unexpected character '\\u{1}' on line 1 at position 27"),
    (b"<http://e/s> <http://e/p> \t\xff .\n", "unexpected character '\u00ff' on line 1 at position 28"),
    (b"<http://e/s> <http://e/p> \xa0 .\n", "unexpected character '\\u{a0}' on line 1 at position 27"),
    (b"<http://e/s> <http://e/p> \x85 .\n", "unexpected character '\\u{85}' on line 1 at position 27"),
    (b"<http://e/s> <http://e/p> 'x\n' .\n", "unexpected character '\\n' on line 1 at position 29"),
    (ttl("ex:a ex:b ex:c .\n" * 20 + "ex:a ex:b ; ]\n"), "unexpected character ';' on line 25 at position 11"),
    (quoted(129), "The parser encountered more than 128 nested constructions. This number is limited in order to avoid stack overflow OS errors. on line 1 at position "),
    (nested(129), "The parser encountered more than 128 nested constructions. This number is limited in order to avoid stack overflow OS errors. on line 1 at position "),
]


@pytest.mark.parametrize("content, message", TURTLE_ERRORS)
def test_turtle_failures(content, message):
    got = outcome("o.ttl", content)
    if message.endswith("at position "):
        assert got.startswith("parse error: " + message)
    else:
        assert got == "parse error: " + message


def test_turtle_nesting_up_to_the_limit_loads():
    assert outcome("o.ttl", nested(128))["source"] == {"format": "turtle_owl"}
    assert outcome("o.ttl", quoted(128))["source"] == {"format": "turtle_owl"}
    # Collections do not count towards the limit, however deep.
    collections = b"<http://e/s> <http://e/p> " + b"( " * 3000 + b")" * 3000 + b" .\n"
    assert outcome("o.ttl", collections)["source"] == {"format": "turtle_owl"}


# --- JSON-LD -----------------------------------------------------------------

CONTEXT = f'"@context": {{"owl": "{OWL}", "rdfs": "{RDFS}", "ex": "http://e.org/"}}'


def jsonld(graph, context=CONTEXT):
    return ("{" + context + ', "@graph": [' + graph + "]}").encode()


JSONLD = [
    (
        jsonld(
            '{"@id": "ex:Person", "@type": "owl:Class"},'
            '{"@id": "ex:Employee", "@type": ["rdfs:Class", 5], "subClassOf": ["ex:Person", "ex:Agent"], "label": "E"},'
            '{"@id": "ex:Klass", "@type": "ex:Klass"},'
            '{"@id": "ex:worksAt", "@type": ["owl:ObjectProperty", 5], "domain": [{"@id": "ex:Employee"}, "ex:Robot"],'
            ' "range": "http://e.org/Company"},'
            '{"@id": "ex:name", "@type": "owl:DatatypeProperty", "rdfs:domain": [["ex:Person"], "ex:Employee"]}'
        ),
        {
            "classes": [
                {"name": "Person", "iri": "<http://e.org/Person>"},
                {"name": "Employee", "iri": "<http://e.org/Employee>", "super_classes": ["Person"]},
            ],
            "relationships": [rel("worksAt", "Employee", "Company")],
            "properties": [prop("name", "Person"), prop("name", "Employee")],
            "constraints": [],
            "namespaces": {},
            **source("jsonld"),
        },
    ),
    # The top-level object is the only node when "@graph" is not an array;
    # its "@id" is the source uri as written.
    (
        ('{' + CONTEXT + ', "@id": "ex:Onto", "@type": "owl:Class", "@graph": {}}').encode(),
        {"classes": [{"name": "Onto", "iri": "<http://e.org/Onto>"}], **source("jsonld", uri="ex:Onto")},
    ),
    (b'{"@graph": [], "@id": 5}', {**EMPTY_LISTS, **source("jsonld")}),
    # Without a context a prefixed "@id" stays as written; http and https
    # are never expanded; non-string context entries declare nothing.
    (
        jsonld('{"@id": "ex:Person", "@type": "Class"}, {"@id": "https://x.org/T", "@type": "Class"}',
               '"@context": {"http": "urn:bad:", "https": "urn:bad:", "n": 5}'),
        {"classes": [{"name": "ex:Person", "iri": "<ex:Person>"}, {"name": "T", "iri": "<https://x.org/T>"}]},
    ),
    # A redeclared owl prefix changes what the generated statements mean.
    (
        jsonld('{"@id": "ex:A", "@type": "owl:Class"}', '"@context": {"owl": "http://other.org/#", "ex": "http://e.org/"}'),
        {"classes": []},
    ),
    # Expanded keys are matched by their ending only.
    (
        jsonld('{"@id": "ex:p", "ex:orange": "ex:Fruit", "ex:subdomain": ["ex:A"]}'),
        {"relationships": [rel("p", "A", "Fruit")]},
    ),
    # The last of a repeated key counts; the empty key declares the empty prefix.
    (b'{"@graph": 1, "@graph": []}', {**EMPTY_LISTS, **source("jsonld")}),
    (
        b'{"@context": {"": "http://e.org/"}, "@graph": [{"@id": ":A", "@type": "Class"}]}',
        {"classes": [{"name": "A", "iri": "<http://e.org/A>"}]},
    ),
]

JSONLD_ERRORS = [
    (b'{"@context": {"ex": "http://e.org/"}}', "parse error: JSON-LD node missing @id"),
    (jsonld('{"@id": "ex:A"}, {"@type": "owl:Class"}'), "parse error: JSON-LD node missing @id"),
    (jsonld('{"@id": 5}'), "parse error: JSON-LD node missing @id"),
    (jsonld('"ex:A"'), "parse error: JSON-LD node missing @id"),
    (jsonld('{"@id": "ex:A", "rdfs:subClassOf": "ex:B"}', '"@context": {"ex": "http://e.org/"}'), "parse error: unknown prefix: rdfs"),
    (jsonld('{"@id": "ex:A", "ex:p": "x"}', '"@context": {"ex": 5}'), "parse error: unknown prefix: ex"),
    (jsonld('{"@id": "http://e.org/A", "http://e.org/p": "x"}'), "parse error: unknown prefix: http"),
    (jsonld('{"@id": "ex:A", "label": 5}'), "parse error: unsupported JSON-LD value"),
    (jsonld('{"@id": "ex:A", "label": null}'), "parse error: unsupported JSON-LD value"),
    (jsonld('{"@id": "ex:A", "label": true}'), "parse error: unsupported JSON-LD value"),
    (jsonld('{"@id": "ex:A", "label": {"@value": "x"}}'), "parse error: unsupported JSON-LD value"),
    (jsonld('{"@id": "ex:A", "label": []}'), "parse error: unsupported JSON-LD value"),
    (jsonld('{"@id": "ex:A", "domain": ["ex:B", [null]]}'), "parse error: unsupported JSON-LD value"),
    # Keys are visited in byte order: "a:x" fails before "label" is read.
    (jsonld('{"@id": "ex:A", "label": 5, "a:x": "y"}'), "parse error: unknown prefix: a"),
    (jsonld('{"@id": "Person", "@type": "owl:Class"}'),
     "parse error: error while parsing IRI 'Person': No scheme found in an absolute IRI on line 6 at position 9"),
]


@pytest.mark.parametrize("content, expected", JSONLD + JSONLD_ERRORS)
def test_jsonld_documents(content, expected):
    check("v.jsonld", content, expected)


def test_jsonld_vocab_entry_breaks_the_turtle_reading():
    got = outcome("v.jsonld", jsonld('{"@id": "http://e.org/A"}', '"@context": {"@vocab": "http://e.org/"}'))
    assert got == "parse error: unexpected character '@' on line 3 at position 9"


# --- SHACL -------------------------------------------------------------------

SHACL_HINT = "shapes.shacl"
SH = "PREFIX sh: <http://www.w3.org/ns/shacl#>\nPREFIX ex: <http://example.org/ns#>\nPREFIX xsd: <http://www.w3.org/2001/XMLSchema#>\n"

SHACL_SHAPES = SH + """\
ex:PersonShape a sh:NodeShape ;
  sh:targetClass ex:Person ;
  sh:property [
    sh:path ex:name ; sh:datatype xsd:string ;
  ] ;
  sh:property [
    sh:path ex:email ; sh:pattern "^\\\\S+@\\\\S+$" ;
  ] ;
  sh:property [
    sh:path ex:age ;
    sh:datatype xsd:integer ;
  ] .
ex:CompanyShape a sh:NodeShape ;
  sh:targetClass <http://example.org/ns#Company> ;
  sh:property [
    sh:path ex:code ; sh:datatype xsd:string ; sh:pattern "^[A-Z]+$" ;
  ] .
"""


def constraint(kind, target, property_name=None, value=1):
    record = {"kind": kind, "target_class": target, "value": value}
    if property_name is not None:
        record["property"] = property_name
    return record


SHACL = [
    (
        SHACL_SHAPES.encode(),
        {
            "constraints": [
                constraint("min_count", "ex:Person"),
                constraint("datatype", "ex:Person", "name", "xsd:string"),
                constraint("pattern", "ex:Person", "email", "^\\\\S+@\\\\S+$"),
                constraint("min_count", "Company"),
                constraint("datatype", "ex:Person", "code", 'xsd:string ; sh:pattern "^[A-Z]+$'),
                constraint("pattern", "ex:Person", "code", "^[A-Z]+$"),
            ],
            "classes": [],
            "relationships": [],
            "properties": [],
            "namespaces": {},
            **source("shacl"),
        },
    ),
    (
        (SH + "ex:S a sh:NodeShape ;\n  sh:property [ sh:path ex:name ; sh:datatype xsd:string ] .\n").encode(),
        {"constraints": []},
    ),
    # Target class forms, a line naming the keyword twice, and the one-pass
    # clean-up that keeps a semicolon before a final full stop.
    (
        (SH + "ex:A sh:targetClass <http://example.org/other/Thing> .\nex:B sh:targetClass ex:Thing ;\n  a sh:NodeShape .\n"
         "ex:C sh:targetClass <http://example.org/ns#> .\nex:D sh:targetClass ex:One ; sh:targetClass ex:Two .\n"
         "ex:E sh:targetClass ex:Three ; .\n# sh:targetClass ex:Commented\n").encode(),
        {
            "constraints": [
                constraint("min_count", "http://example.org/other/Thing"),
                constraint("min_count", "ex:Thing"),
                constraint("min_count", ""),
                constraint("min_count", "ex:One"),
                constraint("min_count", "ex:Three ;"),
                constraint("min_count", "ex:Commented"),
            ]
        },
    ),
    # The OWL part of the document loads as Turtle does.
    (
        (SH + "PREFIX o: <http://www.w3.org/2002/07/owl#>\nex:Person a o:Class .\nex:PersonShape a sh:NodeShape ; sh:targetClass ex:Person .\n").encode(),
        {"classes": [{"name": "Person", "iri": "<http://example.org/ns#Person>"}], "constraints": [constraint("min_count", "ex:Person")]},
    ),
    ((SH + "foo:S a sh:NodeShape .\n").encode(), "parse error: unknown prefix 'foo' on line 4 at position 5"),
]


@pytest.mark.parametrize("content, expected", SHACL)
def test_shacl_documents(content, expected):
    check(SHACL_HINT, content, expected)


# --- SKOS --------------------------------------------------------------------

SK = "PREFIX skos: <http://www.w3.org/2004/02/skos/core#>\nPREFIX ex: <http://example.org/>\n"
OWL_CLASS = f"<{OWL}Class>"
OWL_OBJECT = f"<{OWL}ObjectProperty>"

CONCEPT = {"name": "Concept", "iri": SKOS + "Concept", "description": "SKOS Concept"}


def skos_rel(word):
    return {"name": word, "iri": SKOS + word, "from_class": "Concept", "to_class": "Concept", "direction": "out"}


SKOS_CASES = [
    (
        (SK + "ex:animal a skos:Concept .\nex:cat skos:broader ex:animal .\n").encode(),
        {
            "classes": [CONCEPT],
            "relationships": [skos_rel("broader"), skos_rel("narrower"), skos_rel("related")],
            "properties": [],
            "constraints": [],
            "namespaces": {},
            **source("skos"),
        },
    ),
    (
        (SK + f"ex:Animal a {OWL_CLASS} .\nex:cat a skos:Concept .\n").encode(),
        {
            "classes": [{"name": "Animal", "iri": "<http://example.org/Animal>"}],
            "relationships": [skos_rel("broader"), skos_rel("narrower"), skos_rel("related")],
        },
    ),
    (
        (SK + f"ex:broader a {OWL_OBJECT} .\nex:Broader a {OWL_OBJECT} .\nex:c a skos:Concept .\n").encode(),
        {"relationships": [rel("broader"), rel("Broader"), skos_rel("narrower"), skos_rel("related")]},
    ),
    ((SK + "ex:c a skos:Concept\n").encode(), "parse error: premature end of file on line 4 at position 1"),
]


@pytest.mark.parametrize("content, expected", SKOS_CASES)
def test_skos_documents(content, expected):
    check(None, content, expected)
