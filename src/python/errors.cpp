#include "python/errors.hpp"

#include <cstdio>
#include <new>
#include <optional>

#include "python/messages.hpp"
#include "python/once_cell.hpp"

namespace tarnquill::python {

namespace {

OnceCell internal_failure_cell;

// The message of the C++ exception being handled, and where it was thrown
// when it says so.
struct FailureText {
    std::string message;
    std::optional<std::source_location> where;
};

FailureText describe_current_exception() {
    FailureText text;
    try {
        throw;
    } catch (const InternalFailure& failure) {
        text.message = failure.what();
        text.where = failure.where();
    } catch (const std::exception& other) {
        text.message = other.what();
    } catch (...) {
    }
    if (text.message.empty()) text.message = messages::internal_failure_generic;
    return text;
}

void write_report(const FailureText& text) {
    std::string report(messages::internal_failure_report);
    if (text.where) {
        report += " at ";
        report += text.where->file_name();
        report += ':';
        report += std::to_string(text.where->line());
        report += " in ";
        report += text.where->function_name();
    }
    report += ": ";
    report += text.message;
    report += '\n';
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
}

// Makes the exception set now carry `earlier` (taken over) as its context.
void attach_context(PyObject* earlier) {
    if (earlier == nullptr) return;
    PyObject* raised = PyErr_GetRaisedException();
    PyException_SetContext(raised, earlier);  // steals `earlier`
    PyErr_SetRaisedException(raised);
}

void set_internal_failure(const std::string& message) {
    // An exception prepared before the failure stays attached as context.
    PyObject* earlier = PyErr_GetRaisedException();
    PyObject* type = internal_failure_type();
    if (type == nullptr) {
        Py_XDECREF(earlier);
        return;
    }
    Owned text = Owned::steal(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
    if (!text) {
        Py_XDECREF(earlier);
        return;
    }
    PyErr_SetObject(type, text.get());
    attach_context(earlier);
}

}  // namespace

PyErrorSet raise(PyObject* type, std::string_view message) {
    Owned text = Owned::steal(PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
    if (text) PyErr_SetObject(type, text.get());
    return {};
}

PyErrorSet raise_not_instance(PyObject* object, std::string_view expected) {
    if (object == Py_None) {
        std::string message = "'None' is not an instance of '";
        message += expected;
        message += '\'';
        return raise(PyExc_TypeError, message);
    }
    Owned type_name = Owned::steal(PyType_GetQualName(Py_TYPE(object)));
    if (!type_name) return {};
    PyErr_Format(PyExc_TypeError, "'%U' object is not an instance of '%.*s'", type_name.get(),
                 static_cast<int>(expected.size()), expected.data());
    return {};
}

void add_note_to_current(std::string_view note) {
    PyObject* exception = PyErr_GetRaisedException();
    if (exception == nullptr) return;
    Owned text = Owned::steal(PyUnicode_FromStringAndSize(note.data(), static_cast<Py_ssize_t>(note.size())));
    if (text) {
        Owned name = Owned::steal(PyUnicode_FromString("add_note"));
        Owned added = name ? Owned::steal(PyObject_CallMethodOneArg(exception, name.get(), text.get())) : Owned();
        (void)added;
    }
    // A failure to add the note is dropped: the original exception matters.
    PyErr_Clear();
    PyErr_SetRaisedException(exception);
}

std::string take_error_description() {
    Owned exception = Owned::steal(PyErr_GetRaisedException());
    if (!exception) return "no exception set";
    Owned text = Owned::steal(PyObject_Str(exception.get()));
    Py_ssize_t size = 0;
    const char* utf8 = text ? PyUnicode_AsUTF8AndSize(text.get(), &size) : nullptr;
    if (utf8 == nullptr) {
        PyErr_Clear();
        return "exception without a printable description";
    }
    return std::string(utf8, static_cast<std::size_t>(size));
}

PyObject* internal_failure_type() {
    return internal_failure_cell.get_or_create([] {
        return PyErr_NewExceptionWithDoc(messages::internal_failure_name, messages::internal_failure_doc,
                                         PyExc_BaseException, nullptr);
    });
}

// Called inside a catch block: writes the report for the exception being
// handled to stderr and sets the internal-failure exception.
static void raise_internal_failure_from_current() noexcept {
    try {
        FailureText text = describe_current_exception();
        write_report(text);
        set_internal_failure(text.message);
    } catch (...) {
        // Not even the report could be built: memory is exhausted.
        PyErr_NoMemory();
    }
}

void raise_for_current_exception() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // An exception prepared before memory ran out stays attached as context.
        PyObject* earlier = PyErr_GetRaisedException();
        PyErr_NoMemory();
        attach_context(earlier);
    } catch (...) {
        raise_internal_failure_from_current();
    }
}

}  // namespace tarnquill::python
