/*
 * Builds, on first need, one process-wide tuple of interned str objects for the engine's parameter
 * names and hands out borrowed entries from it. `parameter_name` gives each enumerator's text, and
 * each enumerator's value is its slot in the tuple. A failed build leaves the cell empty, so a
 * later call tries again.
 */
#include "python/parameters.hpp"

#include <array>

#include "python/once_cell.hpp"
#include "python/owned.hpp"

namespace tarnquill::python {

namespace {

// The tuple's length comes from this list's size, and each enumerator's value picks its slot.
constexpr std::array all_parameters{Parameter::Path, Parameter::Data, Parameter::PathHint, Parameter::Intent,
                                    Parameter::Dialect};

// A tuple of the interned names, indexed by the enumerator's value.
OnceCell interned_names;

PyObject* make_interned_names() {
    Owned names = Owned::steal(PyTuple_New(static_cast<Py_ssize_t>(all_parameters.size())));
    if (!names) return nullptr;
    for (Parameter parameter : all_parameters) {
        std::string_view text = parameter_name(parameter);
        PyObject* name = PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
        // Returning drops `names`; slots not yet set are still null, which tuple deallocation
        // allows.
        if (name == nullptr) return nullptr;
        // May swap `name` for an equal string that is already interned, moving the one reference
        // over to it.
        PyUnicode_InternInPlace(&name);
        PyTuple_SET_ITEM(names.get(), static_cast<Py_ssize_t>(parameter), name);  // steals `name`
    }
    return names.release();
}

}  // namespace

std::string_view parameter_name(Parameter parameter) {
    switch (parameter) {
        case Parameter::Path: return "path";
        case Parameter::Data: return "data";
        case Parameter::PathHint: return "path_hint";
        case Parameter::Intent: return "intent";
        case Parameter::Dialect: return "dialect";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

PyObject* interned_parameter_name(Parameter parameter) {
    PyObject* names = interned_names.get_or_create(make_interned_names);
    if (names == nullptr) return nullptr;
    // No null check is needed here, since the tuple is stored in the cell only after every slot is
    // filled.
    return PyTuple_GET_ITEM(names, static_cast<Py_ssize_t>(parameter));  // borrowed
}

}  // namespace tarnquill::python
