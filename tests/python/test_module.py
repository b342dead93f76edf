"""The module and the engine class as the interpreter sees them."""

import gc
import importlib
import importlib.util
import inspect
import pickle
import sys
import weakref

import pytest

import tarnquill
from tarnquill import Engine, PyEngine


def test_both_names_are_one_class():
    assert Engine is PyEngine
    assert tarnquill.__all__ == ["PyEngine", "Engine"]
    assert type(tarnquill.__all__) is list
    assert [name for name in dir(tarnquill) if not name.startswith("_")] == ["Engine", "PyEngine"]


def test_class_names_and_representation():
    assert PyEngine.__module__ == "builtins"
    assert PyEngine.__name__ == "PyEngine"
    assert PyEngine.__qualname__ == "PyEngine"
    assert repr(PyEngine) == "<class 'builtins.PyEngine'>"
    assert PyEngine.__bases__ == (object,)


def test_documentation():
    assert tarnquill.__doc__ == ""
    assert PyEngine.__doc__ is None
    for name in ("load", "from_bytes", "build", "ontology_json", "intent_json_schema"):
        assert getattr(PyEngine, name).__doc__ is None, name


@pytest.mark.parametrize(
    "name, signature",
    [
        ("load", "(path)"),
        ("from_bytes", "(data, path_hint=None)"),
        ("build", "($self, intent, dialect=None)"),
        ("ontology_json", "($self)"),
        ("intent_json_schema", "($self)"),
    ],
)
def test_text_signatures(name, signature):
    assert getattr(PyEngine, name).__text_signature__ == signature


def test_build_signature_through_inspect():
    parameters = inspect.signature(PyEngine.build).parameters
    assert list(parameters) == ["self", "intent", "dialect"]
    assert parameters["intent"].default is inspect.Parameter.empty
    assert parameters["dialect"].default is None
    assert parameters["intent"].kind is inspect.Parameter.POSITIONAL_OR_KEYWORD


def test_method_table_order_and_kinds():
    names = [name for name in vars(PyEngine) if not name.startswith("__")]
    assert names == ["load", "from_bytes", "intent_json_schema", "build", "ontology_json"]
    assert isinstance(vars(PyEngine)["load"], staticmethod)
    assert isinstance(vars(PyEngine)["from_bytes"], staticmethod)


@pytest.mark.parametrize("args, kwargs", [((), {}), ((1, 2), {"x": 3})])
def test_class_cannot_be_called(args, kwargs):
    with pytest.raises(TypeError) as excinfo:
        PyEngine(*args, **kwargs)
    assert "builtins.PyEngine" in str(excinfo.value)


def test_class_cannot_be_derived_from():
    with pytest.raises(TypeError):

        class Derived(PyEngine):
            pass


def test_engine_instance_has_base_object_behaviour(engine):
    assert type(engine) is PyEngine
    assert repr(engine).startswith("<builtins.PyEngine object at 0x")
    assert engine == engine and engine != PyEngine.from_bytes(b"classes:\n", "e.tarnquill.yaml")
    assert hash(engine) == object.__hash__(engine)
    with pytest.raises(AttributeError):
        engine.extra = 1
    with pytest.raises(TypeError):
        pickle.dumps(engine)
    # No instance dictionary, no weak references, no part in the cyclic
    # collector.
    assert PyEngine.__dictoffset__ == 0 and PyEngine.__weakrefoffset__ == 0
    with pytest.raises(TypeError):
        weakref.ref(engine)
    assert not gc.is_tracked(engine)


def test_reimport_publishes_the_same_class():
    first = sys.modules.pop("tarnquill")
    try:
        second = importlib.import_module("tarnquill")
        assert second is not first
        assert second.PyEngine is first.PyEngine
        assert second.Engine is first.PyEngine
        assert second.__all__ == ["PyEngine", "Engine"]
    finally:
        sys.modules["tarnquill"] = first


def _fresh_module_object():
    spec = importlib.util.find_spec("tarnquill")
    return spec, importlib.util.module_from_spec(spec)


def test_existing_all_that_is_not_a_list_fails_the_import():
    spec, module = _fresh_module_object()
    module.__all__ = ("already",)
    with pytest.raises(TypeError) as excinfo:
        spec.loader.exec_module(module)
    assert str(excinfo.value) == "'tuple' object is not an instance of 'list'"


def test_existing_all_list_is_extended():
    spec, module = _fresh_module_object()
    module.__all__ = ["already"]
    spec.loader.exec_module(module)
    assert module.__all__ == ["already", "PyEngine", "Engine"]
    assert module.PyEngine is PyEngine
