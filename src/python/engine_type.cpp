#include "python/engine_type.hpp"

#include <limits>
#include <new>
#include <utility>

#include "python/engine_methods.hpp"
#include "python/messages.hpp"
#include "python/once_cell.hpp"

namespace tarnquill::python {

namespace {

// The all-ones count marks an exclusive borrow.
constexpr std::uint64_t exclusively_borrowed = std::numeric_limits<std::uint64_t>::max();

OnceCell engine_class_cell;

void engine_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // The dying object itself must not reach the hook; its class is alive
    // until the reference below is released.
    trap_unraisable(reinterpret_cast<PyObject*>(type), [self] {
        auto* engine = reinterpret_cast<EngineObject*>(self);
        std::destroy_at(&engine->indexed);
        std::destroy_at(&engine->borrow_count);
    });
    type->tp_free(self);
    // Instances of a class made by PyType_FromSpec hold a
    // reference to it.
    Py_DECREF(type);
}

PyType_Slot engine_slots[] = {
    {Py_tp_base, &PyBaseObject_Type},
    {Py_tp_dealloc, reinterpret_cast<void*>(engine_dealloc)},
    {Py_tp_methods, engine_methods},
    {0, nullptr},
};

PyType_Spec engine_type_spec = {
    .name = "builtins.PyEngine",
    .basicsize = static_cast<int>(sizeof(EngineObject)),
    .itemsize = 0,
    .flags = Py_TPFLAGS_DISALLOW_INSTANTIATION,
    .slots = engine_slots,
};

PyObject* create_engine_class() {
    PyObject* created = PyType_FromSpec(&engine_type_spec);
    if (created != nullptr) return created;
    PyObject* cause = PyErr_GetRaisedException();
    PyErr_SetString(PyExc_RuntimeError, messages::class_init_failed);
    PyObject* raised = PyErr_GetRaisedException();
    PyException_SetCause(raised, cause);  // steals `cause`
    PyErr_SetRaisedException(raised);
    return nullptr;
}

}  // namespace

PyObject* engine_class() { return engine_class_cell.get_or_create(create_engine_class); }

PyResult<Owned> new_engine(std::unique_ptr<const core::IndexedOntology> indexed) {
    auto* type = reinterpret_cast<PyTypeObject*>(engine_class());
    if (type == nullptr) return std::unexpected(PyErrorSet{});
    Owned no_arguments = Owned::steal(PyTuple_New(0));
    if (!no_arguments) return std::unexpected(PyErrorSet{});
    // The base object's allocator; the class itself has no constructor.
    PyObject* object = PyBaseObject_Type.tp_new(type, no_arguments.get(), nullptr);
    if (object == nullptr) return std::unexpected(PyErrorSet{});
    // Neither construction can fail: the instance takes the pointer over.
    auto* engine = reinterpret_cast<EngineObject*>(object);
    std::construct_at(&engine->indexed, std::move(indexed));
    std::construct_at(&engine->borrow_count, 0);
    return Owned::steal(object);
}

PyResult<SharedBorrow> SharedBorrow::take(EngineObject& engine) {
    std::uint64_t count = engine.borrow_count.load(std::memory_order_relaxed);
    do {
        if (count == exclusively_borrowed) {
            PyErr_SetString(PyExc_RuntimeError, messages::already_mutably_borrowed);
            return std::unexpected(PyErrorSet{});
        }
    } while (!engine.borrow_count.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
                                                         std::memory_order_relaxed));
    return SharedBorrow(engine);
}

SharedBorrow::~SharedBorrow() {
    if (engine_ != nullptr) engine_->borrow_count.fetch_sub(1, std::memory_order_release);
}

}  // namespace tarnquill::python
