// The engine class: its instance layout, its one class object per process,
// instance creation and the shared borrow of an instance.
#pragma once

#include <Python.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/ontology.hpp"
#include "core/ontology_index.hpp"
#include "python/errors.hpp"
#include "python/owned.hpp"

namespace tarnquill::python {

/// A PyEngine instance. It is handed its ontology already indexed (the
/// index is built before the instance, while the interpreter lock is
/// released); the pair stays where it was built, on the heap, and neither
/// changes afterwards. `borrow_count` counts the shared borrows of running
/// methods.
struct EngineObject {
    PyObject_HEAD
    std::unique_ptr<const core::IndexedOntology> indexed;
    std::atomic<std::uint64_t> borrow_count;
};

/// The engine class, created from its PyType_Spec on first need
/// and kept for the rest of the process (borrowed). Null with
/// RuntimeError set, caused by the interpreter's error, when it cannot be
/// created.
[[nodiscard]] PyObject* engine_class();

/// A new engine that owns `indexed`, which is not null; the ontology is
/// dropped when the interpreter cannot create the instance.
[[nodiscard]] PyResult<Owned> new_engine(std::unique_ptr<const core::IndexedOntology> indexed);

/// A shared borrow of an engine for the length of a method body.
class SharedBorrow {
public:
    /// Fails with RuntimeError only while an exclusive borrow is held,
    /// which no operation of the class takes.
    [[nodiscard]] static PyResult<SharedBorrow> take(EngineObject& engine);

    SharedBorrow(const SharedBorrow&) = delete;
    SharedBorrow& operator=(const SharedBorrow&) = delete;
    SharedBorrow(SharedBorrow&& other) noexcept : engine_(std::exchange(other.engine_, nullptr)) {}
    SharedBorrow& operator=(SharedBorrow&&) = delete;
    ~SharedBorrow();

    [[nodiscard]] const core::Ontology& ontology() const noexcept { return engine_->indexed->ontology; }
    [[nodiscard]] const core::IndexedOntology& indexed() const noexcept { return *engine_->indexed; }

private:
    explicit SharedBorrow(EngineObject& engine) noexcept : engine_(&engine) {}

    EngineObject* engine_;
};

}  // namespace tarnquill::python
