// The tarnquill extension module: its definition for multi-phase
// initialisation and the execution step that publishes the engine class.
#include <Python.h>

#include <string>
#include <string_view>

#include "python/engine_type.hpp"
#include "python/errors.hpp"
#include "python/messages.hpp"
#include "python/owned.hpp"

namespace tarnquill::python {

namespace {

// The module's `__all__`, created empty when the module has none.
PyResult<Owned> module_all_list(PyObject* module) {
    PyObject* found = nullptr;
    int status = PyObject_GetOptionalAttrString(module, "__all__", &found);
    if (status < 0) return std::unexpected(PyErrorSet{});
    Owned all = Owned::steal(found);
    if (status == 0) {
        all = Owned::steal(PyList_New(0));
        if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return std::unexpected(PyErrorSet{});
        return all;
    }
    if (!PyList_Check(all.get())) return std::unexpected(raise_not_instance(all.get(), "list"));
    return all;
}

// Lists `name` in `__all__` and sets the module attribute.
PyResult<void> add_to_module(PyObject* module, const char* name, PyObject* value) {
    PyResult<Owned> all = module_all_list(module);
    if (!all) return std::unexpected(all.error());
    Owned text = Owned::steal(PyUnicode_FromString(name));
    if (!text) return std::unexpected(PyErrorSet{});
    if (PyList_Append(all->get(), text.get()) < 0) {
        fail_invariant(std::string(messages::append_all_failed) + ": " + take_error_description());
    }
    if (PyObject_SetAttrString(module, name, value) < 0) return std::unexpected(PyErrorSet{});
    return {};
}

PyResult<void> add_engine_class(PyObject* module) {
    PyObject* engine = engine_class();  // borrowed; lives for the process
    if (engine == nullptr) return std::unexpected(PyErrorSet{});
    return add_to_module(module, "PyEngine", engine);
}

PyResult<void> init_module(PyObject* module) {
    if (PyResult<void> added = add_engine_class(module); !added) return added;
    Owned published = Owned::steal(PyObject_GetAttrString(module, "PyEngine"));
    if (!published) return std::unexpected(PyErrorSet{});
    return add_to_module(module, "Engine", published.get());
}

int module_exec(PyObject* module) {
    return trap_status([module]() -> PyResult<void> {
        if (!PyModule_Check(module)) return std::unexpected(raise_not_instance(module, "module"));
        return init_module(module);
    });
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
    {0, nullptr},
};

PyModuleDef module_def = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "tarnquill",
    .m_doc = "",
    .m_size = 0,
    .m_methods = nullptr,
    .m_slots = module_slots,
    .m_traverse = nullptr,
    .m_clear = nullptr,
    .m_free = nullptr,
};

}  // namespace

}  // namespace tarnquill::python

// The module's only exported symbol; the execution step does the work.
PyMODINIT_FUNC PyInit_tarnquill(void) { return PyModuleDef_Init(&tarnquill::python::module_def); }
