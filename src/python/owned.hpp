// An owner of one strong reference to an interpreter object.
#pragma once

#include <Python.h>

#include <utility>

namespace tarnquill::python {

/// Holds one strong reference and releases it on every path out of the
/// scope that holds it. Empty (null) when a call that creates an object
/// failed; the interpreter's error indicator is then set.
class Owned {
public:
    Owned() noexcept = default;

    /// Takes over a new reference, such as the result of a creating call.
    [[nodiscard]] static Owned steal(PyObject* object) noexcept { return Owned(object); }

    /// Adds a reference to a borrowed object.
    [[nodiscard]] static Owned borrow(PyObject* object) noexcept { return Owned(Py_XNewRef(object)); }

    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        Owned(std::move(other)).swap(*this);
        return *this;
    }
    ~Owned() { Py_XDECREF(object_); }

    [[nodiscard]] PyObject* get() const noexcept { return object_; }
    [[nodiscard]] explicit operator bool() const noexcept { return object_ != nullptr; }

    /// Hands the reference to the caller, who now owns it.
    [[nodiscard]] PyObject* release() noexcept { return std::exchange(object_, nullptr); }

    void swap(Owned& other) noexcept { std::swap(object_, other.object_); }

private:
    explicit Owned(PyObject* object) noexcept : object_(object) {}

    PyObject* object_ = nullptr;
};

}  // namespace tarnquill::python
