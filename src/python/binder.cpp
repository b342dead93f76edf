/*
 * Matches a fast-call's positional and keyword arguments to a signature's parameters, and reads
 * bound str and bytes arguments as views. bind_arguments first copies the positional arguments in
 * order, then finds each keyword's parameter through find_parameter, then checks the leading
 * required parameters. Every fault raises TypeError with a message built by the helpers here. The
 * caller must pass `bound` with every slot null, since a filled slot counts as already given.
 */
#include "python/binder.hpp"

#include <string>
#include <vector>

#include "python/messages.hpp"

namespace tarnquill::python {

namespace {

// Index of the parameter that `keyword` names, or -1. Interned names make
// the identity test succeed for every keyword written in source code.
PyResult<Py_ssize_t> find_parameter(const Signature& signature, PyObject* keyword) {
    // Identity against the interned names is tried first for every parameter; only then does a
    // second pass compare text, for keywords that are equal but not the same object.
    for (std::size_t index = 0; index < signature.parameters.size(); ++index) {
        PyObject* name = interned_parameter_name(signature.parameters[index]);  // borrowed
        // A null name means getting the interned name failed, and an exception is already set.
        if (name == nullptr) return std::unexpected(PyErrorSet{});
        if (name == keyword) return static_cast<Py_ssize_t>(index);
    }
    for (std::size_t index = 0; index < signature.parameters.size(); ++index) {
        std::string_view text = parameter_name(signature.parameters[index]);
        // Only a result of exactly 1 counts as a match; anything else moves on to the next
        // parameter.
        if (PyUnicode_EqualToUTF8AndSize(keyword, text.data(), static_cast<Py_ssize_t>(text.size())) == 1) {
            return static_cast<Py_ssize_t>(index);
        }
    }
    return -1;
}

PyErrorSet raise_too_many_positional(const Signature& signature, Py_ssize_t given) {
    std::size_t count = signature.parameters.size();
    std::string_view verb = given == 1 ? "was" : "were";
    std::string message(signature.full_name);
    message += " takes ";
    // With optional parameters the range is named: with 1 required of 3 and 4 given, the message
    // reads "takes from 1 to 3 positional arguments but 4 were given".
    if (signature.required != count) {
        message += "from ";
        message += std::to_string(signature.required);
        message += " to ";
    }
    message += std::to_string(count);
    message += " positional arguments but ";
    message += std::to_string(given);
    message += ' ';
    message += verb;
    message += " given";
    return raise(PyExc_TypeError, message);
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'".
std::string quoted_name_list(const std::vector<std::string_view>& names) {
    std::string list;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) {
            // Commas appear only with three or more names, which puts the last one before "and";
            // two names are joined by " and " alone.
            if (names.size() > 2) list += ',';
            list += index + 1 == names.size() ? " and " : " ";
        }
        list += '\'';
        list += names[index];
        list += '\'';
    }
    return list;
}

PyErrorSet raise_missing(const Signature& signature, const std::vector<std::string_view>& names) {
    std::string message(signature.full_name);
    message += " missing ";
    message += std::to_string(names.size());
    message += names.size() == 1 ? " required positional argument: " : " required positional arguments: ";
    message += quoted_name_list(names);
    return raise(PyExc_TypeError, message);
}

// Appends the note to the exception already raised and returns the marker that one is set.
PyErrorSet add_processing_note(Parameter parameter) {
    std::string note(messages::while_processing_before);
    note += parameter_name(parameter);
    note += messages::while_processing_after;
    add_note_to_current(note);
    return {};
}

}  // namespace

PyResult<void> bind_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargsf,
                              PyObject* kwnames, std::span<PyObject*> bound) {
    Py_ssize_t positional = PyVectorcall_NARGS(nargsf);
    // Checked before anything is written, so `bound` is left untouched by this failure.
    if (static_cast<std::size_t>(positional) > signature.parameters.size()) {
        return std::unexpected(raise_too_many_positional(signature, positional));
    }
    for (Py_ssize_t index = 0; index < positional; ++index) bound[static_cast<std::size_t>(index)] = args[index];

    // A null kwnames means the call had no keyword arguments.
    Py_ssize_t keyword_count = kwnames == nullptr ? 0 : PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t index = 0; index < keyword_count; ++index) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, index);  // borrowed
        PyResult<Py_ssize_t> found = find_parameter(signature, keyword);
        if (!found) return std::unexpected(found.error());
        if (*found < 0) {
            PyErr_Format(PyExc_TypeError, "%.*s got an unexpected keyword argument '%U'",
                         static_cast<int>(signature.full_name.size()), signature.full_name.data(), keyword);
            return std::unexpected(PyErrorSet{});
        }
        PyObject*& slot = bound[static_cast<std::size_t>(*found)];
        // A slot already filled, by position or by an earlier keyword, means the argument was
        // given twice.
        if (slot != nullptr) {
            PyErr_Format(PyExc_TypeError, "%.*s got multiple values for argument '%U'",
                         static_cast<int>(signature.full_name.size()), signature.full_name.data(), keyword);
            return std::unexpected(PyErrorSet{});
        }
        // Keyword values follow the positional ones in `args`, in the order of kwnames.
        slot = args[positional + index];
    }

    std::vector<std::string_view> missing;
    // Only the first `required` slots are checked, since required parameters come first; all
    // missing ones are reported in one message.
    for (std::size_t index = 0; index < signature.required; ++index) {
        if (bound[index] == nullptr) missing.push_back(parameter_name(signature.parameters[index]));
    }
    if (!missing.empty()) return std::unexpected(raise_missing(signature, missing));
    return {};
}

PyResult<std::string_view> text_argument(PyObject* value, Parameter parameter) {
    if (!PyUnicode_Check(value)) {
        (void)raise_not_instance(value, "str");
        return std::unexpected(add_processing_note(parameter));
    }
    Py_ssize_t size = 0;
    // Encoding fails for a str holding a lone surrogate; the UTF-8 buffer stays with the str, so
    // the view lasts while the argument lives.
    const char* text = PyUnicode_AsUTF8AndSize(value, &size);
    if (text == nullptr) return std::unexpected(add_processing_note(parameter));
    return std::string_view(text, static_cast<std::size_t>(size));
}

PyResult<std::string_view> bytes_argument(PyObject* value, Parameter parameter) {
    if (!PyBytes_Check(value)) {
        (void)raise_not_instance(value, "bytes");
        return std::unexpected(add_processing_note(parameter));
    }
    // The view points into the bytes object's own buffer, so nothing is copied.
    return std::string_view(PyBytes_AS_STRING(value), static_cast<std::size_t>(PyBytes_GET_SIZE(value)));
}

}  // namespace tarnquill::python
