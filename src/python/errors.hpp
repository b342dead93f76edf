// Failures of the extension: Python exceptions prepared by native code,
// internal invariant failures, and the trap that keeps C++ exceptions
// from unwinding into the interpreter.
#pragma once

#include <Python.h>

#include <exception>
#include <expected>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "python/owned.hpp"

namespace tarnquill::python {

/// The failure value of every fallible step: the interpreter's error
/// indicator is set and holds the exception to raise.
struct PyErrorSet {};

template <class T>
using PyResult = std::expected<T, PyErrorSet>;

/// An internal invariant that does not hold. Thrown by native code and
/// caught only by the entry trap, which reports it and raises the
/// internal-failure exception.
class InternalFailure : public std::runtime_error {
public:
    explicit InternalFailure(const std::string& message,
                             std::source_location where = std::source_location::current())
        : std::runtime_error(message), where_(where) {}

    [[nodiscard]] const std::source_location& where() const noexcept { return where_; }

private:
    std::source_location where_;
};

[[noreturn]] inline void fail_invariant(const std::string& message,
                                        std::source_location where = std::source_location::current()) {
    throw InternalFailure(message, where);
}

/// Sets the error indicator to `type(message)`.
[[nodiscard]] PyErrorSet raise(PyObject* type, std::string_view message);

/// Sets TypeError "'{type}' object is not an instance of '{expected}'",
/// or "'None' is not an instance of '{expected}'" for None.
[[nodiscard]] PyErrorSet raise_not_instance(PyObject* object, std::string_view expected);

/// Adds `note` to the exception in the error indicator through its
/// add_note method; if that fails, the exception stays as it was.
void add_note_to_current(std::string_view note);

/// Takes the exception out of the error indicator and returns its str(),
/// or a fixed text when that cannot be had.
[[nodiscard]] std::string take_error_description();

/// The internal-failure exception type, created on first need and kept for
/// the rest of the process; null with the error indicator set when it
/// cannot be created.
[[nodiscard]] PyObject* internal_failure_type();

/// Called inside a catch block: std::bad_alloc sets MemoryError, as the
/// interpreter does when its own allocation fails (running out of memory is
/// no internal failure, so nothing is reported); any other exception is
/// reported and raised as the internal-failure exception.
void raise_for_current_exception() noexcept;

/// The C++ runtime keeps each thread's exception state in thread-local
/// storage that it allocates on the thread's first use; should that first
/// use be the throw of std::bad_alloc, the allocation would fail and end
/// the process. Every entry touches the state before its body runs (through
/// a volatile, since the query is declared pure and would be left out).
inline void prepare_exception_state() noexcept {
    [[maybe_unused]] volatile int pending = std::uncaught_exceptions();
}

/// Runs the body of a method entry. A body returns the new object or a
/// prepared Python exception; a C++ exception is raised as
/// raise_for_current_exception says. Either way the entry returns null on
/// failure.
template <class Body>
[[nodiscard]] PyObject* trap_entry(Body&& body) noexcept {
    prepare_exception_state();
    try {
        PyResult<Owned> result = body();
        if (!result) return nullptr;
        return result->release();
    } catch (...) {
        raise_for_current_exception();
        return nullptr;
    }
}

/// The same for a step that returns only success: 0, or -1 on failure.
template <class Body>
[[nodiscard]] int trap_status(Body&& body) noexcept {
    prepare_exception_state();
    try {
        PyResult<void> result = body();
        return result ? 0 : -1;
    } catch (...) {
        raise_for_current_exception();
        return -1;
    }
}

/// The same for a body that cannot report failure (a deallocator): the
/// internal-failure exception goes to the unraisable-exception hook with
/// `culprit` named as its object, and any exception that was set before
/// is kept.
template <class Body>
void trap_unraisable(PyObject* culprit, Body&& body) noexcept {
    prepare_exception_state();
    try {
        body();
    } catch (...) {
        PyObject* pending = PyErr_GetRaisedException();
        raise_for_current_exception();
        PyErr_WriteUnraisable(culprit);
        PyErr_SetRaisedException(pending);
    }
}

}  // namespace tarnquill::python
