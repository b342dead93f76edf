// Letting other threads run Python code while a call does long work that
// touches no interpreter object (reading a file, parsing an ontology).
#pragma once

#include <Python.h>

namespace tarnquill::python {

/// While it lives, the calling thread holds no interpreter lock and must
/// touch no interpreter object, the error indicator included. The lock is
/// taken back when it goes, also when an exception leaves the scope, so the
/// entry's trap always runs with the lock held.
class InterpreterLockReleased {
public:
    InterpreterLockReleased() noexcept : state_(PyEval_SaveThread()) {}
    InterpreterLockReleased(const InterpreterLockReleased&) = delete;
    InterpreterLockReleased& operator=(const InterpreterLockReleased&) = delete;
    ~InterpreterLockReleased() { PyEval_RestoreThread(state_); }

private:
    PyThreadState* state_;
};

/// Runs `work`, which touches no interpreter object, with the lock released,
/// and returns its result once the lock is held again.
template <class Work>
[[nodiscard]] auto without_interpreter_lock(Work&& work) {
    InterpreterLockReleased released;
    return work();
}

}  // namespace tarnquill::python
