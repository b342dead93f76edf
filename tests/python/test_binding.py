"""Argument binding and argument conversion of the engine's methods."""

import errno
import os
import pathlib

import pytest

from support import ONTOLOGY_HINT, ONTOLOGY_YAML, person_intent
from tarnquill import Engine


class Holder:
    class NestedType:
        pass


class TextSubclass(str):
    pass


class BytesSubclass(bytes):
    pass


def _bind_failures(engine):
    """(call, message) for each binding fault, in the order they are checked."""
    intent = person_intent()
    return [
        (lambda: Engine.load(), "PyEngine.load() missing 1 required positional argument: 'path'"),
        (lambda: engine.build(), "PyEngine.build() missing 1 required positional argument: 'intent'"),
        (lambda: Engine.from_bytes(), "PyEngine.from_bytes() missing 1 required positional argument: 'data'"),
        (
            lambda: Engine.from_bytes(path_hint="x"),
            "PyEngine.from_bytes() missing 1 required positional argument: 'data'",
        ),
        (lambda: engine.build(dialect="gql"), "PyEngine.build() missing 1 required positional argument: 'intent'"),
        (lambda: Engine.load("a", "b"), "PyEngine.load() takes 1 positional arguments but 2 were given"),
        (
            lambda: Engine.from_bytes(b"", None, None),
            "PyEngine.from_bytes() takes from 1 to 2 positional arguments but 3 were given",
        ),
        (
            lambda: engine.build(intent, None, None, None),
            "PyEngine.build() takes from 1 to 2 positional arguments but 4 were given",
        ),
        (lambda: Engine.load("a", path="b"), "PyEngine.load() got multiple values for argument 'path'"),
        (
            lambda: engine.build(intent, "gql", dialect="gql"),
            "PyEngine.build() got multiple values for argument 'dialect'",
        ),
        (lambda: Engine.load(file="x"), "PyEngine.load() got an unexpected keyword argument 'file'"),
        (
            lambda: Engine.from_bytes(b"", hint="x"),
            "PyEngine.from_bytes() got an unexpected keyword argument 'hint'",
        ),
        # Precedence: surplus positionals before keywords, keywords in call
        # order, missing parameters last.
        (lambda: Engine.load("a", "b", file="x"), "PyEngine.load() takes 1 positional arguments but 2 were given"),
        (lambda: Engine.load("a", file="x", path="b"), "PyEngine.load() got an unexpected keyword argument 'file'"),
        (lambda: Engine.load("a", path="b", file="x"), "PyEngine.load() got multiple values for argument 'path'"),
        (lambda: Engine.load(file="x", path=None), "PyEngine.load() got an unexpected keyword argument 'file'"),
        (lambda: engine.build(Intent=intent), "PyEngine.build() got an unexpected keyword argument 'Intent'"),
        (lambda: Engine.load(**{"pa" + "th": None, "x\u00e9": 1}), "PyEngine.load() got an unexpected keyword argument 'x\u00e9'"),
    ]


def test_binding_faults(engine):
    for call, message in _bind_failures(engine):
        with pytest.raises(TypeError) as excinfo:
            call()
        assert str(excinfo.value) == message
        assert not hasattr(excinfo.value, "__notes__"), message


def test_keywords_built_at_run_time_match_parameters(engine):
    # Names that are not the interned strings still bind by value.
    data_name = "".join(["da", "ta"])
    hint_name = "".join(["path", "_", "hint"])
    created = Engine.from_bytes(**{data_name: ONTOLOGY_YAML, hint_name: ONTOLOGY_HINT})
    assert created.ontology_json() == engine.ontology_json()


def _conversion_failures(engine):
    """(call, exception type, message, parameter) for each argument that
    cannot be converted."""
    return [
        (lambda: Engine.load(None), TypeError, "'None' is not an instance of 'str'", "path"),
        (lambda: Engine.load(5), TypeError, "'int' object is not an instance of 'str'", "path"),
        (lambda: Engine.load(b"x.yaml"), TypeError, "'bytes' object is not an instance of 'str'", "path"),
        (
            lambda: Engine.load(pathlib.Path("x.tarnquill.yaml")),
            TypeError,
            f"'{type(pathlib.Path()).__qualname__}' object is not an instance of 'str'",
            "path",
        ),
        (
            lambda: Engine.load(Holder.NestedType()),
            TypeError,
            "'Holder.NestedType' object is not an instance of 'str'",
            "path",
        ),
        (lambda: Engine.from_bytes(bytearray(b"x")), TypeError, "'bytearray' object is not an instance of 'bytes'", "data"),
        (lambda: Engine.from_bytes(memoryview(b"x")), TypeError, "'memoryview' object is not an instance of 'bytes'", "data"),
        (lambda: Engine.from_bytes("classes:"), TypeError, "'str' object is not an instance of 'bytes'", "data"),
        (lambda: Engine.from_bytes(None), TypeError, "'None' is not an instance of 'bytes'", "data"),
        (lambda: Engine.from_bytes(b"", 5), TypeError, "'int' object is not an instance of 'str'", "path_hint"),
        (
            lambda: Engine.from_bytes(data=b"", path_hint=pathlib.PurePosixPath("a")),
            TypeError,
            "'PurePosixPath' object is not an instance of 'str'",
            "path_hint",
        ),
        (lambda: engine.build(person_intent(), 5), TypeError, "'int' object is not an instance of 'str'", "dialect"),
        (
            lambda: engine.build(person_intent(), dialect=b"gql"),
            TypeError,
            "'bytes' object is not an instance of 'str'",
            "dialect",
        ),
        # The dialect is examined before the intent.
        (lambda: engine.build(object(), 5), TypeError, "'int' object is not an instance of 'str'", "dialect"),
        (lambda: engine.build(None, 1.5), TypeError, "'float' object is not an instance of 'str'", "dialect"),
    ]


def test_conversion_faults_carry_the_parameter_note(engine):
    for call, kind, message, parameter in _conversion_failures(engine):
        with pytest.raises(kind) as excinfo:
            call()
        assert type(excinfo.value) is kind
        assert str(excinfo.value) == message
        assert excinfo.value.__notes__ == [f"while processing '{parameter}'"]


@pytest.mark.parametrize(
    "call, parameter",
    [
        (lambda engine: Engine.load("\udc80.tarnquill.yaml"), "path"),
        (lambda engine: Engine.from_bytes(b"", "\ud800"), "path_hint"),
        (lambda engine: engine.build(object(), "\udfff"), "dialect"),
    ],
)
def test_lone_surrogate_in_text_argument(engine, call, parameter):
    with pytest.raises(UnicodeEncodeError) as excinfo:
        call(engine)
    assert excinfo.value.__notes__ == [f"while processing '{parameter}'"]


def test_subclasses_of_str_and_bytes_are_accepted(engine, tmp_path):
    path = tmp_path / "sub.tarnquill.yaml"
    path.write_bytes(ONTOLOGY_YAML)
    expected = engine.ontology_json()
    assert Engine.load(TextSubclass(str(path))).ontology_json() == expected
    assert Engine.from_bytes(BytesSubclass(ONTOLOGY_YAML), TextSubclass(ONTOLOGY_HINT)).ontology_json() == expected
    result = engine.build(person_intent(), TextSubclass("gql"))
    assert result["query"].startswith("SESSION SET QUERY LANGUAGE GQL")


def test_load_reads_the_file_with_its_path_as_hint(engine, tmp_path):
    path = tmp_path / "company.tarnquill.yaml"
    path.write_bytes(ONTOLOGY_YAML)
    assert Engine.load(str(path)).ontology_json() == engine.ontology_json()
    assert Engine.load(path=str(path)).ontology_json() == engine.ontology_json()


def test_path_hint_none_is_no_hint():
    document = b"classes:\n  - name: A\n"
    assert Engine.from_bytes(document, None).ontology_json() == Engine.from_bytes(document).ontology_json()
    with pytest.raises(ValueError) as without:
        Engine.from_bytes(b"")
    with pytest.raises(ValueError) as with_none:
        Engine.from_bytes(b"", path_hint=None)
    assert str(without.value) == str(with_none.value)


def _os_error(code):
    return f"{os.strerror(code)} (os error {code})"


def test_load_failures_carry_the_system_message(tmp_path):
    cases = [
        (str(tmp_path / "missing.tarnquill.yaml"), _os_error(errno.ENOENT)),
        (str(tmp_path), _os_error(errno.EISDIR)),
        (str(tmp_path / "missing" / "deeper.yaml"), _os_error(errno.ENOENT)),
        ("", _os_error(errno.ENOENT)),
        ("a\0b", "path contains an interior NUL byte"),
    ]
    for path, message in cases:
        with pytest.raises(ValueError) as excinfo:
            Engine.load(path)
        assert str(excinfo.value) == message, path
        assert not hasattr(excinfo.value, "__notes__")


def test_load_failure_of_the_loader_is_its_message(tmp_path):
    path = tmp_path / "empty.tarnquill.yaml"
    path.write_bytes(b"")
    with pytest.raises(ValueError) as excinfo:
        Engine.load(str(path))
    assert str(excinfo.value) == "yaml error: missing field `classes`"


def test_from_bytes_failures_are_engine_messages():
    with pytest.raises(ValueError) as excinfo:
        Engine.from_bytes(b"", "x.unknown")
    assert str(excinfo.value) == "unsupported format: could not detect ontology format"
    with pytest.raises(ValueError) as excinfo:
        Engine.from_bytes(b"", ONTOLOGY_HINT)
    assert str(excinfo.value) == "yaml error: missing field `classes`"


@pytest.mark.parametrize("name", ["ontology_json", "intent_json_schema"])
def test_methods_without_parameters_refuse_arguments(engine, name):
    method = getattr(engine, name)
    with pytest.raises(TypeError):
        method(1)
    with pytest.raises(TypeError):
        getattr(Engine, name)(object())
