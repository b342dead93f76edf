// The parameter names of the engine's methods, as text and as interned
// interpreter strings that keyword names are compared with.
#pragma once

#include <Python.h>

#include <string_view>

namespace tarnquill::python {

enum class Parameter { Path, Data, PathHint, Intent, Dialect };

[[nodiscard]] std::string_view parameter_name(Parameter parameter);

/// The interned str of the name (borrowed; kept for the rest of the
/// process), or null with the error indicator set.
[[nodiscard]] PyObject* interned_parameter_name(Parameter parameter);

}  // namespace tarnquill::python
