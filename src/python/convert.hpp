// Conversion between interpreter objects and JSON values, directly between
// the two object models (no JSON text on the way).
#pragma once

#include <Python.h>

#include <span>
#include <string>
#include <utility>

#include "json/value.hpp"
#include "python/errors.hpp"
#include "python/owned.hpp"

namespace tarnquill::python {

/// Converts an intent object (borrowed) into a new JSON value. The tests
/// are tried in a fixed order: None, str, bool (numpy's included), integer
/// within 64 bits, float, dict, sequence; anything else is ValueError
/// "unsupported Python type for intent". A dict that changes while it is
/// walked is an internal failure.
[[nodiscard]] PyResult<json::JsonValue> py_to_json(PyObject* object);

/// Converts the items already taken from a sequence, in order, into a
/// JSON array; the first item that fails ends the conversion.
[[nodiscard]] PyResult<json::JsonValue> collect_json_items(std::span<const Owned> items);

/// Converts a JSON value into new interpreter objects; object keys come out
/// in ascending byte order.
[[nodiscard]] PyResult<Owned> json_to_py(const json::JsonValue& value);

/// Converts the entries of an object, given as name and value pairs in any
/// order (the names distinct), into a new dict exactly as json_to_py
/// converts the object they would make: keys in ascending byte order, one
/// level of recursion taken by the dict.
[[nodiscard]] PyResult<Owned> json_entries_to_py(std::span<const std::pair<std::string, json::JsonValue>> entries);

}  // namespace tarnquill::python
