// Binding of a fast-call's arguments to a method's parameters, and the
// conversion of bound arguments to text and bytes.
#pragma once

#include <Python.h>

#include <cstddef>
#include <span>
#include <string_view>

#include "python/errors.hpp"
#include "python/parameters.hpp"

namespace tarnquill::python {

/// A method as the binder sees it: its full name for messages, such as
/// "PyEngine.build()", and its parameters, the required ones first. Every
/// parameter may be given by position or by keyword.
struct Signature {
    std::string_view full_name;
    std::span<const Parameter> parameters;
    std::size_t required;
};

/// Matches the call's arguments to the parameters, writing one borrowed
/// object or null (not given) per parameter into `bound`, which has one
/// slot per parameter. Raises TypeError at the first fault: surplus
/// positional arguments, then each keyword in call order (repeated or
/// unknown), then the missing required parameters.
[[nodiscard]] PyResult<void> bind_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargsf,
                                            PyObject* kwnames, std::span<PyObject*> bound);

/// The UTF-8 text of a str argument, valid while the argument lives. A
/// failure carries the note "while processing '{parameter}'".
[[nodiscard]] PyResult<std::string_view> text_argument(PyObject* value, Parameter parameter);

/// The content of a bytes argument, read in place; the same note on
/// failure.
[[nodiscard]] PyResult<std::string_view> bytes_argument(PyObject* value, Parameter parameter);

}  // namespace tarnquill::python
