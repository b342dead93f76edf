"""Conversion of intent values into JSON values and of results back.

A filter value travels unchanged into the parameter map, so building an
intent with one filter shows what a Python value converts to and what the
JSON value converts back into.
"""

import enum
import math
import re
import threading

import pytest

from support import filters_on_name, is_internal_failure, param_of, person_intent, under_address_sanitizer


class Text(str):
    pass


class Real(float):
    pass


class Colour(enum.IntEnum):
    RED = 3


class Indexable:
    def __index__(self):
        return 7


class Floatable:
    def __float__(self):
        return 2.5


class HugeIndex:
    """An integer beyond 64 bits: the integer test fails, the float test
    asks __index__ again and gets the nearest double."""

    def __index__(self):
        return 2**70


class IndexFails:
    """The integer test's exception is discarded and the float test runs."""

    def __index__(self):
        raise KeyError("no index")

    def __float__(self):
        return 3.0


class SurrogateWithIndex(str):
    """A str with no UTF-8 form falls through to the number tests."""

    def __index__(self):
        return 4


class DictWithIndex(dict):
    """The number tests come before the dict test."""

    def __index__(self):
        return 6


class ListWithFloat(list):
    """The float test comes before the sequence test."""

    def __float__(self):
        return 0.25


class ItemsOverridden(dict):
    def items(self):
        return [("fake", 1)]

    def __iter__(self):
        return iter(["fake"])

    def __getitem__(self, key):
        return "fake"


class MappingLike:
    """Item access by key but not a dict: converts as its iteration."""

    def __init__(self, data):
        self.data = data

    def __getitem__(self, key):
        return self.data[key]

    def __iter__(self):
        return iter(self.data)

    def __len__(self):
        return len(self.data)


class LyingLength:
    """A sequence whose length is far beyond what it yields."""

    def __getitem__(self, index):
        if index < 2:
            return index
        raise IndexError(index)

    def __len__(self):
        return 2**40


class BrokenLength(LyingLength):
    def __len__(self):
        raise RuntimeError("no length")


class BrokenIteration:
    def __getitem__(self, index):
        raise KeyError(index)


def numpy_like_bool(name, truth, module="numpy"):
    kind = type(name, (), {"__module__": module, "__bool__": lambda self: truth})
    return kind()


CONVERSIONS = [
    # (value, converted back, exact type of the result)
    (None, None, type(None)),
    (True, True, bool),
    (False, False, bool),
    (0, 0, int),
    (5, 5, int),
    (-5, -5, int),
    (2**63 - 1, 2**63 - 1, int),
    (-(2**63), -(2**63), int),
    (2**63, 9.223372036854776e18, float),
    (2**64 - 1, 1.8446744073709552e19, float),
    (-(2**63) - 1, -9.223372036854776e18, float),
    (2.0, 2.0, float),
    (-0.5, -0.5, float),
    (float("nan"), None, type(None)),
    (float("inf"), None, type(None)),
    (float("-inf"), None, type(None)),
    ("text", "text", str),
    ("", "", str),
    ("caf\u00e9 \U0001f600", "caf\u00e9 \U0001f600", str),
    (Text("sub"), "sub", str),
    (Real(1.5), 1.5, float),
    (Colour.RED, 3, int),
    (Indexable(), 7, int),
    (Floatable(), 2.5, float),
    (HugeIndex(), 2.0**70, float),
    (IndexFails(), 3.0, float),
    (SurrogateWithIndex("\ud800"), 4, int),
    (DictWithIndex(a=1), 6, int),
    (ListWithFloat([1]), 0.25, float),
    (numpy_like_bool("bool_", True), True, bool),
    (numpy_like_bool("bool", False), False, bool),
    ((1, "a"), [1, "a"], list),
    (b"ab", [97, 98], list),
    (bytearray(b"\x00\xff"), [0, 255], list),
    (range(3), [0, 1, 2], list),
    ([1, [2, [3, None]]], [1, [2, [3, None]]], list),
    ({"a": [1, {"b": None}]}, {"a": [1, {"b": None}]}, dict),
    (ItemsOverridden(real=2), {"real": 2}, dict),
    (MappingLike({"k1": 1, "k2": 2}), ["k1", "k2"], list),
    (LyingLength(), [0, 1], list),
    (BrokenLength(), [0, 1], list),
]


@pytest.mark.parametrize("value, expected, kind", CONVERSIONS)
def test_value_round_trip(engine, value, expected, kind):
    converted = param_of(engine, value)
    assert type(converted) is kind
    assert converted == expected or (converted is None and expected is None)


def test_bool_is_not_an_int(engine):
    params = engine.build(person_intent(filter=filters_on_name(True, 1, 1.0)))["params"]
    assert [type(value) for value in params.values()] == [bool, int, float]


@pytest.mark.parametrize(
    "value",
    [
        10**400,
        -(10**400),
        {1, 2},
        frozenset([1]),
        (item for item in [1]),
        iter([1]),
        object(),
        1j,
        "\ud800",
        Text("\udc80"),
        [1, "\udfff"],
        BrokenIteration(),
        numpy_like_bool("bool_", True, module="elsewhere"),
        numpy_like_bool("int_", True),
    ],
    ids=lambda value: type(value).__name__,
)
def test_unsupported_values(engine, value):
    with pytest.raises(ValueError) as excinfo:
        param_of(engine, value)
    assert str(excinfo.value) == "unsupported Python type for intent"
    assert not hasattr(excinfo.value, "__notes__")


class Holder:
    class Key:
        pass


@pytest.mark.parametrize(
    "key, kind, message",
    [
        (1, TypeError, "'int' object is not an instance of 'str'"),
        (None, TypeError, "'None' is not an instance of 'str'"),
        (b"k", TypeError, "'bytes' object is not an instance of 'str'"),
        (("a",), TypeError, "'tuple' object is not an instance of 'str'"),
        (Holder.Key(), TypeError, "'Holder.Key' object is not an instance of 'str'"),
        ("\ud800", UnicodeEncodeError, None),
    ],
)
def test_dict_keys_must_be_text(engine, key, kind, message):
    for intent in (person_intent(filter=filters_on_name({key: 1})), {key: 1, "start": None}):
        with pytest.raises(kind) as excinfo:
            engine.build(intent)
        if message is not None:
            assert str(excinfo.value) == message
        assert not hasattr(excinfo.value, "__notes__")


def test_first_failing_item_decides(engine):
    with pytest.raises(TypeError):
        param_of(engine, [{1: 1}, {2}])
    with pytest.raises(ValueError):
        param_of(engine, [{2}, {1: 1}])


class SameText(str):
    """Two of these with one text are different dict keys."""

    def __eq__(self, other):
        return self is other

    def __hash__(self):
        return id(self)


def test_keys_with_one_text_keep_the_later_value(engine):
    value = {SameText("k"): 1, SameText("k"): 2}
    assert len(value) == 2
    assert param_of(engine, value) == {"k": 2}


def test_result_dicts_have_sorted_keys(engine):
    converted = param_of(engine, {"b": 1, "a": 2, "B": 3, "\u00e9": 4, "aa": 5})
    assert list(converted) == ["B", "a", "aa", "b", "\u00e9"]


class AppendsToList:
    def __init__(self, target):
        self.target = target

    def __index__(self):
        self.target.append(99)
        return 1


def test_sequence_items_are_taken_before_conversion(engine):
    items = []
    items.extend([AppendsToList(items), 2])
    assert param_of(engine, items) == [1, 2]
    assert len(items) == 3


class MutatesDict:
    """Changes the dict that holds it when it is converted."""

    def __init__(self, change):
        self.change = change
        self.target = None

    def __index__(self):
        self.change(self.target)
        return 1


def _grow(target):
    target["grown"] = 1


def _swap_keys(target):
    # Same size, but the key already walked ("a", the mutator's own) is
    # replaced by a new one, so the walk yields more entries than it had.
    del target["a"]
    target["z"] = 1


@pytest.mark.parametrize(
    "change, message",
    [
        (_grow, "dictionary changed size during iteration"),
        (_swap_keys, "dictionary keys changed during iteration"),
    ],
)
def test_dict_changed_during_conversion_is_an_internal_failure(engine, capfd, change, message):
    mutator = MutatesDict(change)
    value = {"a": mutator, "b": 2}
    mutator.target = value
    intent = person_intent(filter=filters_on_name(value))
    caught = None
    try:
        try:
            engine.build(intent)
        except Exception:  # must not catch it
            pytest.fail("an ordinary handler caught the internal failure")
    except BaseException as failure:
        caught = failure
    assert is_internal_failure(caught)
    assert caught.args == (message,)
    assert message in capfd.readouterr().err
    # The interpreter and the engine keep working.
    assert engine.build(person_intent())["params"] == {}
    assert param_of(engine, {"a": 1}) == {"a": 1}


def test_internal_failure_report_names_the_source_file_within_the_repository(engine, capfd):
    mutator = MutatesDict(_grow)
    value = {"a": mutator}
    mutator.target = value
    try:
        engine.build(person_intent(filter=filters_on_name(value)))
    except BaseException as failure:
        assert is_internal_failure(failure)
    else:
        pytest.fail("the changed dict was converted")
    report = capfd.readouterr().err
    assert re.search(
        r"^tarnquill: internal failure at src/python/\w+\.[ch]pp:\d+ in .+: dictionary changed size during iteration$",
        report, re.MULTILINE,
    ), report


# The conversions keep their own stack of open containers, so even a thread
# with a small stack converts values as deep as the interpreter's recursion
# limit allows. AddressSanitizer makes every frame several times larger
# (the interpreter's included), so its builds get a larger, still small,
# stack.
SMALL_STACK = (1024 if under_address_sanitizer() else 256) * 1024


def _on_small_stack(call):
    """What `call` returns or raises, run on a thread with a small stack.
    Values are made and dropped on the calling thread: freeing a deeply
    nested list recurses in the interpreter itself."""
    outcome = {}

    def run():
        try:
            outcome["result"] = call()
        except BaseException as failure:  # handed to the caller as it is
            outcome["failure"] = failure

    previous = threading.stack_size(SMALL_STACK)
    try:
        thread = threading.Thread(target=run)
        thread.start()
    finally:
        threading.stack_size(previous)
    thread.join()
    return outcome


def _nested(depth, leaf="leaf"):
    value = leaf
    for _ in range(depth):
        value = [value]
    return value


def _self_containing_list():
    loop = []
    loop.append(loop)
    return loop


def _self_containing_dict():
    cycle = {}
    cycle["again"] = cycle
    return cycle


def _self_containing_intent():
    intent = person_intent()
    intent["start"]["self"] = intent
    return intent


@pytest.mark.parametrize(
    "make_intent",
    [
        lambda: person_intent(filter=filters_on_name(_self_containing_list())),
        lambda: person_intent(filter=filters_on_name(_self_containing_dict())),
        _self_containing_intent,
        lambda: person_intent(filter=filters_on_name(_nested(100_000))),
        lambda: person_intent(filter=filters_on_name({"k": _nested(100_000)})),
    ],
    ids=["list", "dict", "intent", "deep_list", "deep_in_dict"],
)
def test_too_deep_intent_is_recursion_error_on_a_small_stack(engine, make_intent):
    intent = make_intent()
    outcome = _on_small_stack(lambda: engine.build(intent))
    failure = outcome.get("failure")
    assert type(failure) is RecursionError
    assert str(failure) == "maximum recursion depth exceeded while converting an intent"
    assert engine.build(person_intent())["params"] == {}


def test_deep_filter_value_comes_back_on_a_small_stack(engine):
    value = _nested(5000, {"bottom": (1, "two")})
    outcome = _on_small_stack(lambda: engine.build(person_intent(filter=filters_on_name(value))))
    assert "failure" not in outcome
    returned = outcome.pop("result")["params"]["param_0"]
    depth = 0
    while type(returned) is list:
        assert len(returned) == 1
        returned = returned[0]
        depth += 1
    assert depth == 5000
    assert returned == {"bottom": [1, "two"]}
