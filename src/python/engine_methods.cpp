// The five methods of the engine class. Each entry runs its body inside
// the internal-failure trap; a body binds and converts its arguments in a
// fixed order, calls into the loaders or the query core, and turns the
// result into new interpreter objects.
#include "python/engine_methods.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "adapters/detect.hpp"
#include "core/build.hpp"
#include "core/intent.hpp"
#include "core/ontology.hpp"
#include "core/ontology_index.hpp"
#include "core/schema_gen.hpp"
#include "core/validate.hpp"
#include "json/tree.hpp"
#include "python/binder.hpp"
#include "python/convert.hpp"
#include "python/dialect_name.hpp"
#include "python/engine_type.hpp"
#include "python/file_read.hpp"
#include "python/lock_release.hpp"
#include "python/once_cell.hpp"

namespace tarnquill::python {

namespace {

constexpr Parameter load_parameters[] = {Parameter::Path};
constexpr Parameter from_bytes_parameters[] = {Parameter::Data, Parameter::PathHint};
constexpr Parameter build_parameters[] = {Parameter::Intent, Parameter::Dialect};

constexpr Signature load_signature{"PyEngine.load()", load_parameters, 1};
constexpr Signature from_bytes_signature{"PyEngine.from_bytes()", from_bytes_parameters, 1};
constexpr Signature build_signature{"PyEngine.build()", build_parameters, 1};

std::unexpected<PyErrorSet> value_error(std::string_view message) {
    return std::unexpected(raise(PyExc_ValueError, message));
}

EngineObject& as_engine(PyObject* self) { return *reinterpret_cast<EngineObject*>(self); }

// A loaded and indexed ontology, or the message of the ValueError to raise.
// Loading and indexing run without the interpreter lock, so a failure is
// only described there; the exception is raised once the lock is back.
using Loaded = std::expected<std::unique_ptr<const core::IndexedOntology>, std::string>;

// Touches no interpreter object. The index is built on the heap, where it
// stays: the engine created afterwards takes the pointer. The ontology is
// taken over where the loader left it, not moved on the way.
Loaded index_loaded(std::expected<core::Ontology, core::EngineError>&& loaded) {
    if (!loaded) return std::unexpected(loaded.error().message());
    return std::make_unique<const core::IndexedOntology>(std::move(*loaded));
}

PyResult<Owned> engine_from(Loaded loaded) {
    if (!loaded) return value_error(loaded.error());
    return new_engine(std::move(*loaded));
}

// Touches no interpreter object.
Loaded read_and_load(std::string_view path) {
    std::expected<std::string, std::string> content = read_whole_file(path);
    if (!content) return std::unexpected(std::move(content.error()));
    std::expected<core::Ontology, core::EngineError> loaded = adapters::load_ontology(*content, path);
    std::string().swap(*content);  // the bytes are not needed beyond loading
    return index_loaded(std::move(loaded));
}

PyResult<Owned> load_body(PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    std::array<PyObject*, 1> bound{};  // borrowed
    if (PyResult<void> ok = bind_arguments(load_signature, args, nargsf, kwnames, bound); !ok) {
        return std::unexpected(ok.error());
    }
    PyResult<std::string_view> path = text_argument(bound[0], Parameter::Path);
    if (!path) return std::unexpected(path.error());
    // The path's text is the UTF-8 form kept inside the str argument, which
    // cannot change and is held for the whole call (here once more).
    const Owned path_object = Owned::borrow(bound[0]);
    Loaded loaded = without_interpreter_lock([&] { return read_and_load(*path); });
    return engine_from(std::move(loaded));
}

PyResult<Owned> from_bytes_body(PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    std::array<PyObject*, 2> bound{};  // borrowed
    if (PyResult<void> ok = bind_arguments(from_bytes_signature, args, nargsf, kwnames, bound); !ok) {
        return std::unexpected(ok.error());
    }
    PyResult<std::string_view> data = bytes_argument(bound[0], Parameter::Data);
    if (!data) return std::unexpected(data.error());
    std::optional<std::string_view> hint;
    if (bound[1] != nullptr && bound[1] != Py_None) {
        PyResult<std::string_view> text = text_argument(bound[1], Parameter::PathHint);
        if (!text) return std::unexpected(text.error());
        hint = *text;
    }
    // Only bytes (and its subclasses) are accepted, whose content cannot
    // change, so it is parsed in place without a copy; the objects are held
    // once more while the lock is released.
    const Owned data_object = Owned::borrow(bound[0]);
    const Owned hint_object = Owned::borrow(bound[1]);
    Loaded loaded = without_interpreter_lock([&] { return index_loaded(adapters::load_ontology(*data, hint)); });
    return engine_from(std::move(loaded));
}

// The result's two keys, interned once for the rest of the process.
OnceCell result_keys;

PyObject* make_result_keys() {
    Owned keys = Owned::steal(PyTuple_New(2));
    if (!keys) return nullptr;
    for (Py_ssize_t at = 0; const char* text : {"query", "params"}) {
        PyObject* key = PyUnicode_InternFromString(text);
        if (key == nullptr) return nullptr;
        PyTuple_SET_ITEM(keys.get(), at++, key);  // steals `key`
    }
    return keys.release();
}

// {"query": text, "params": {...}}, the parameters in ascending byte order
// of their names.
PyResult<Owned> build_result(core::BuildOutput output) {
    // The parameters hold the caller's filter values: whatever of them is
    // left when the call ends, however it ends, is freed without allocating.
    const json::AtExit drop_params([&output]() noexcept { core::drop_param_values(output.params); });
    PyObject* keys = result_keys.get_or_create(make_result_keys);  // borrowed
    if (keys == nullptr) return std::unexpected(PyErrorSet{});
    Owned result = Owned::steal(PyDict_New());
    if (!result) return std::unexpected(PyErrorSet{});
    Owned query = Owned::steal(
        PyUnicode_FromStringAndSize(output.query.data(), static_cast<Py_ssize_t>(output.query.size())));
    if (!query || PyDict_SetItem(result.get(), PyTuple_GET_ITEM(keys, 0), query.get()) < 0) {
        return std::unexpected(PyErrorSet{});
    }
    PyResult<Owned> params = json_entries_to_py(output.params.values_container());
    if (!params) return std::unexpected(params.error());
    if (PyDict_SetItem(result.get(), PyTuple_GET_ITEM(keys, 1), params->get()) < 0) {
        return std::unexpected(PyErrorSet{});
    }
    return result;
}

PyResult<Owned> build_body(PyObject* self, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    std::array<PyObject*, 2> bound{};  // borrowed
    if (PyResult<void> ok = bind_arguments(build_signature, args, nargsf, kwnames, bound); !ok) {
        return std::unexpected(ok.error());
    }
    PyResult<SharedBorrow> borrow = SharedBorrow::take(as_engine(self));
    if (!borrow) return std::unexpected(borrow.error());
    // The dialect is examined before the intent: a call with both wrong
    // reports the dialect.
    std::optional<std::string_view> dialect_name;
    if (bound[1] != nullptr && bound[1] != Py_None) {
        PyResult<std::string_view> text = text_argument(bound[1], Parameter::Dialect);
        if (!text) return std::unexpected(text.error());
        dialect_name = *text;
    }
    PyResult<json::JsonValue> value = py_to_json(bound[0]);
    if (!value) return std::unexpected(value.error());
    json::Tree converted(std::move(*value));
    std::expected<core::Intent, core::ReadError> intent = core::intent_from_json(std::move(*converted));
    if (!intent) return value_error(intent.error().message);
    std::expected<core::BuildOutput, core::EngineError> output =
        core::build_query(borrow->indexed(), std::move(*intent), dialect_from_name(dialect_name));
    if (!output) return value_error(output.error().message());
    return build_result(std::move(*output));
}

PyResult<Owned> ontology_json_body(PyObject* self) {
    PyResult<SharedBorrow> borrow = SharedBorrow::take(as_engine(self));
    if (!borrow) return std::unexpected(borrow.error());
    const json::Tree form(core::ontology_to_json(borrow->ontology()));
    return json_to_py(*form);
}

PyResult<Owned> intent_json_schema_body(PyObject* self) {
    PyResult<SharedBorrow> borrow = SharedBorrow::take(as_engine(self));
    if (!borrow) return std::unexpected(borrow.error());
    const json::Tree schema(core::generate_intent_schema(borrow->ontology()));
    return json_to_py(*schema);
}

PyObject* load_entry(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    return trap_entry([&] { return load_body(args, nargsf, kwnames); });
}

PyObject* from_bytes_entry(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    return trap_entry([&] { return from_bytes_body(args, nargsf, kwnames); });
}

PyObject* build_entry(PyObject* self, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
    return trap_entry([&] { return build_body(self, args, nargsf, kwnames); });
}

PyObject* ontology_json_entry(PyObject* self, PyObject*) {
    return trap_entry([&] { return ontology_json_body(self); });
}

PyObject* intent_json_schema_entry(PyObject* self, PyObject*) {
    return trap_entry([&] { return intent_json_schema_body(self); });
}

// The method table stores every entry as a PyCFunction; the flags tell
// the interpreter the real signature.
template <class Function>
PyCFunction as_table_entry(Function function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

}  // namespace

PyMethodDef engine_methods[] = {
    {"load", as_table_entry(load_entry), METH_FASTCALL | METH_KEYWORDS | METH_STATIC, "load(path)\n--\n\n"},
    {"from_bytes", as_table_entry(from_bytes_entry), METH_FASTCALL | METH_KEYWORDS | METH_STATIC,
     "from_bytes(data, path_hint=None)\n--\n\n"},
    {"intent_json_schema", as_table_entry(intent_json_schema_entry), METH_NOARGS,
     "intent_json_schema($self)\n--\n\n"},
    {"build", as_table_entry(build_entry), METH_FASTCALL | METH_KEYWORDS, "build($self, intent, dialect=None)\n--\n\n"},
    {"ontology_json", as_table_entry(ontology_json_entry), METH_NOARGS, "ontology_json($self)\n--\n\n"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace tarnquill::python
