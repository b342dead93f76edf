// A process-wide cell filled at most once with an interpreter object.
#pragma once

#include <Python.h>

#include <atomic>

namespace tarnquill::python {

/// Holds one strong reference for the rest of the process. The first
/// thread to ask creates the object; a thread that asks while another is
/// creating it waits on the cell's mutex, which lets go of the interpreter
/// lock while it blocks, and then takes the same object.
class OnceCell {
public:
    /// `make` returns a new reference, or null with the error indicator
    /// set; a failed creation leaves the cell empty for the next caller.
    template <class Make>
    [[nodiscard]] PyObject* get_or_create(Make&& make) {
        if (PyObject* ready = value_.load(std::memory_order_acquire)) return ready;
        PyMutex_Lock(&mutex_);
        PyObject* object = value_.load(std::memory_order_acquire);
        if (object == nullptr) {
            object = make();
            if (object != nullptr) value_.store(object, std::memory_order_release);
        }
        PyMutex_Unlock(&mutex_);
        return object;
    }

private:
    std::atomic<PyObject*> value_{nullptr};
    PyMutex mutex_{};
};

}  // namespace tarnquill::python
