"""The type stubs installed beside the module: a type checker finds them,
they catch a user's mistakes, and they agree with the module itself."""

import ast
import inspect
import re
import subprocess
import sys
from pathlib import Path

import pytest

import tarnquill
from support import ONTOLOGY_HINT, ONTOLOGY_YAML, person_intent

ROOT = Path(__file__).resolve().parents[2]
FIXTURES = ROOT / "tests" / "fixtures" / "stubs"
EXAMPLE_ONTOLOGY = ROOT / "examples" / "company.tarnquill.yaml"
# Where a type checker looks for them: a stub-only package beside the module.
STUB_PACKAGE = Path(tarnquill.__file__).parent / "tarnquill-stubs"


def run_mypy(tmp_path, *scripts):
    """mypy --strict over the scripts, as a user runs it: the stubs are found
    through the interpreter's site-packages, with no configuration."""
    completed = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--config-file=", f"--cache-dir={tmp_path / 'cache'}",
         *map(str, scripts)],
        capture_output=True, text=True, cwd=tmp_path,
    )
    return completed


ERROR_LINE = re.compile(r"^(?P<file>[^:]+):(?P<line>\d+): error: .*\[(?P<code>[a-z-]+)\]$")


def reported_errors(output, script):
    """{line: {codes}} of the errors that mypy reported for one script."""
    errors = {}
    for text in output.splitlines():
        match = ERROR_LINE.match(text)
        if match and Path(match["file"]).name == script.name:
            errors.setdefault(int(match["line"]), set()).add(match["code"])
    return errors


def planted_errors(script):
    """{line: {codes}} from the `# expect: code ...` comments of a script."""
    expected = {}
    for number, text in enumerate(script.read_text().splitlines(), start=1):
        if "# expect:" in text:
            expected[number] = set(text.split("# expect:")[1].split())
    return expected


def test_the_stub_package_is_installed_beside_the_module():
    assert sorted(path.name for path in STUB_PACKAGE.iterdir() if path.is_file()) == ["__init__.pyi", "py.typed"]


def test_mypy_accepts_correct_use_and_reports_each_planted_mistake(tmp_path):
    correct = FIXTURES / "correct_use.py"
    mistakes = FIXTURES / "planted_mistakes.py"
    completed = run_mypy(tmp_path, correct, mistakes)
    assert "import-not-found" not in completed.stdout
    assert reported_errors(completed.stdout, correct) == {}, completed.stdout
    expected = planted_errors(mistakes)
    assert expected
    assert reported_errors(completed.stdout, mistakes) == expected, completed.stdout


def test_the_correctly_typed_script_also_runs():
    completed = subprocess.run(
        [sys.executable, str(FIXTURES / "correct_use.py"), str(EXAMPLE_ONTOLOGY)], capture_output=True, text=True,
    )
    assert completed.returncode == 0, completed.stderr
    assert completed.stdout.startswith("CYPHER 25 ['Acme', 'Globex']\nCYPHER 5 ")


# --- Reading the stub itself -------------------------------------------------


def stub_tree():
    return ast.parse((STUB_PACKAGE / "__init__.pyi").read_text())


def stub_class(name):
    for node in stub_tree().body:
        if isinstance(node, ast.ClassDef) and node.name == name:
            return node
    raise AssertionError(f"the stub has no class {name}")


def is_not_required(annotation):
    return (
        isinstance(annotation, ast.Subscript)
        and isinstance(annotation.value, ast.Name)
        and annotation.value.id == "NotRequired"
    )


def typed_dicts():
    """{name: (all keys, required keys)} of every TypedDict in the stub, in
    the class form and in the functional form."""
    found = {}
    for node in stub_tree().body:
        if isinstance(node, ast.ClassDef) and any(getattr(base, "id", "") == "TypedDict" for base in node.bases):
            total = all(not (k.arg == "total" and k.value.value is False) for k in node.keywords)
            fields = {item.target.id: item.annotation for item in node.body if isinstance(item, ast.AnnAssign)}
        elif (
            isinstance(node, ast.Assign)
            and isinstance(node.value, ast.Call)
            and getattr(node.value.func, "id", "") == "TypedDict"
        ):
            total = True
            entries = node.value.args[1]
            fields = {key.value: value for key, value in zip(entries.keys, entries.values)}
        else:
            continue
        name = node.name if isinstance(node, ast.ClassDef) else node.targets[0].id
        required = {key for key, annotation in fields.items() if total and not is_not_required(annotation)}
        found[name] = (set(fields), required)
    return found


def literal_aliases():
    """{name: [words]} of every `Name: TypeAlias = Literal[...]` in the stub."""
    found = {}
    for node in stub_tree().body:
        if isinstance(node, ast.AnnAssign) and isinstance(node.value, ast.Subscript):
            if getattr(node.value.value, "id", "") == "Literal":
                words = node.value.slice.elts if isinstance(node.value.slice, ast.Tuple) else [node.value.slice]
                found[node.target.id] = [word.value for word in words]
    return found


def stub_signature(function):
    """The inspect.Signature that a stub's `def` declares."""
    arguments = function.args
    parameters = []
    positional = [(arg, inspect.Parameter.POSITIONAL_ONLY) for arg in arguments.posonlyargs]
    positional += [(arg, inspect.Parameter.POSITIONAL_OR_KEYWORD) for arg in arguments.args]
    defaults = [inspect.Parameter.empty] * (len(positional) - len(arguments.defaults))
    defaults += [ast.literal_eval(default) for default in arguments.defaults]
    for (arg, kind), default in zip(positional, defaults):
        parameters.append(inspect.Parameter(arg.arg, kind, default=default))
    if arguments.vararg:
        parameters.append(inspect.Parameter(arguments.vararg.arg, inspect.Parameter.VAR_POSITIONAL))
    for arg, default in zip(arguments.kwonlyargs, arguments.kw_defaults):
        value = inspect.Parameter.empty if default is None else ast.literal_eval(default)
        parameters.append(inspect.Parameter(arg.arg, inspect.Parameter.KEYWORD_ONLY, default=value))
    if arguments.kwarg:
        parameters.append(inspect.Parameter(arguments.kwarg.arg, inspect.Parameter.VAR_KEYWORD))
    return inspect.Signature(parameters)


# --- Agreement with the module -----------------------------------------------


def test_every_method_has_the_signature_the_module_reports():
    methods = {node.name: node for node in stub_class("PyEngine").body if isinstance(node, ast.FunctionDef)}
    runtime = [name for name in vars(tarnquill.PyEngine) if not name.startswith("__")]
    assert sorted(methods) == sorted(runtime)
    for name, function in methods.items():
        assert stub_signature(function) == inspect.signature(getattr(tarnquill.PyEngine, name)), name
        is_static = any(getattr(decorator, "id", "") == "staticmethod" for decorator in function.decorator_list)
        assert is_static == isinstance(vars(tarnquill.PyEngine)[name], staticmethod), name


def test_module_names_agree():
    tree = stub_tree()
    assigned = {
        node.targets[0].id: node.value for node in tree.body if isinstance(node, ast.Assign) and node.targets
    }
    assert ast.literal_eval(assigned["__all__"]) == tarnquill.__all__
    assert assigned["Engine"].id == "PyEngine" and tarnquill.Engine is tarnquill.PyEngine


def test_mypy_stubtest_finds_nothing_but_the_type_only_names(tmp_path):
    # The records and aliases exist only for the type checker; everything
    # else (the class, its methods, their parameters and defaults) must
    # match what the module has at run time.
    type_only = set(typed_dicts()) | set(literal_aliases()) | {"JsonValue", "IntentValue", "IntentArray"}
    allowlist = tmp_path / "type-only.txt"
    allowlist.write_text("".join(f"tarnquill.{name}\n" for name in sorted(type_only)))
    completed = subprocess.run(
        [sys.executable, "-m", "mypy.stubtest", "tarnquill", "--allowlist", str(allowlist), "--mypy-config-file=",],
        capture_output=True, text=True, cwd=tmp_path,
    )
    assert completed.returncode == 0, completed.stdout + completed.stderr


INTENT_RECORDS = ["NodeRef", "TraverseStep", "FilterExpr", "ReturnItem", "OrderBy"]


def test_intent_records_have_the_fields_of_the_intent_schema(engine):
    schema = engine.intent_json_schema()
    records = typed_dicts()
    described = {"Intent": schema} | {name: schema["$defs"][name] for name in INTENT_RECORDS}
    for name, definition in described.items():
        keys, required = records[name]
        assert keys == set(definition["properties"]), name
        assert required == set(definition["required"]), name


@pytest.mark.parametrize("alias", ["Direction", "FilterOp", "AggregateFn"])
def test_enumerations_have_the_words_of_the_intent_schema(engine, alias):
    assert literal_aliases()[alias] == engine.intent_json_schema()["$defs"][alias]["enum"]


def test_each_dialect_name_chooses_its_own_dialect(engine):
    names = literal_aliases()["Dialect"]
    queries = {engine.build(person_intent(), name)["query"] for name in names}
    assert len(queries) == len(names) == 3
    assert engine.build(person_intent(), None)["query"] in queries


SHACL_SHAPES = b"""\
PREFIX sh: <http://www.w3.org/ns/shacl#>
PREFIX ex: <http://example.org/>
ex:PersonShape a sh:NodeShape ;
  sh:targetClass ex:Person ;
  sh:property [ sh:path ex:email ; sh:pattern "^.+@.+$" ; sh:minCount 1 ] .
"""

OWL_TURTLE = b"""\
@prefix owl: <http://www.w3.org/2002/07/owl#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix ex: <http://example.org/> .
ex:Person a owl:Class .
ex:Employee a owl:Class ; rdfs:subClassOf ex:Person .
ex:worksFor a owl:ObjectProperty ; rdfs:domain ex:Employee ; rdfs:range ex:Person .
"""

LINKML_SCHEMA = b"linkml_version: 1\nid: http://example.org/s\nname: s\nclasses:\n  A:\n    description: an A\n"

ONTOLOGY_RECORDS = {
    "classes": "OntologyClassJson",
    "constraints": "ConstraintJson",
    "properties": "PropertyJson",
    "relationships": "RelationshipJson",
}


def test_ontology_json_fits_its_records():
    records = typed_dicts()
    words = literal_aliases()
    documents = [(ONTOLOGY_YAML, ONTOLOGY_HINT), (SHACL_SHAPES, None), (OWL_TURTLE, None), (LINKML_SCHEMA, None)]
    keys_seen = {name: set() for name in ONTOLOGY_RECORDS.values()} | {"SourceJson": set()}
    for content, hint in documents:
        ontology = tarnquill.Engine.from_bytes(content, hint).ontology_json()
        assert set(ontology) == records["OntologyJson"][0]
        entries = [(records_name, entry) for key, records_name in ONTOLOGY_RECORDS.items() for entry in ontology[key]]
        for name, entry in entries + [("SourceJson", ontology["source"])]:
            keys, required = records[name]
            assert required <= set(entry) <= keys, (name, entry)
            keys_seen[name] |= set(entry)
        assert ontology["source"]["format"] in words["SourceFormat"]
        assert {entry["datatype"] for entry in ontology["properties"]} <= set(words["Datatype"])
        assert {entry["kind"] for entry in ontology["constraints"]} <= set(words["ConstraintKind"])
    # Every optional key of the records showed up at least once, apart
    # from the IRIs of relationships and properties, which no loader here
    # fills.
    for name, seen in keys_seen.items():
        assert records[name][0] - seen <= {"iri"}, name
