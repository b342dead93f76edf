#include "python/convert.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "python/messages.hpp"

namespace tarnquill::python {

using json::JsonValue;

namespace {

// Holds one level of the interpreter's own recursion budget, so that a
// value that contains itself ends in RecursionError instead of exhausting
// the stack.
class RecursionGuard {
public:
    explicit RecursionGuard(const char* where) : entered_(Py_EnterRecursiveCall(where) == 0) {}
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
    ~RecursionGuard() {
        if (entered_) Py_LeaveRecursiveCall();
    }
    [[nodiscard]] explicit operator bool() const noexcept { return entered_; }

private:
    bool entered_;
};

// A length that an object reports only sizes the item list; a length far
// beyond what it yields must not turn into one huge allocation.
constexpr Py_ssize_t max_reserved_items = 1 << 16;

std::unexpected<PyErrorSet> unsupported() {
    (void)raise(PyExc_ValueError, messages::unsupported_intent_type);
    return std::unexpected(PyErrorSet{});
}

// The UTF-8 form of a str; none (error indicator cleared) for a str that
// holds a lone surrogate.
std::optional<std::string_view> str_text(PyObject* text) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
    if (utf8 == nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    return std::string_view(utf8, static_cast<std::size_t>(size));
}

// A numpy boolean scalar, recognised by its type's module and name so that
// numpy need not be imported; its truth value comes from the type's
// truth-value slot.
std::optional<bool> numpy_bool_value(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    inquiry truth_slot = type->tp_as_number != nullptr ? type->tp_as_number->nb_bool : nullptr;
    if (truth_slot == nullptr) return std::nullopt;
    Owned module = Owned::steal(PyType_GetModuleName(type));
    if (!module) {
        PyErr_Clear();
        return std::nullopt;
    }
    if (PyUnicode_EqualToUTF8(module.get(), "numpy") != 1) return std::nullopt;
    Owned name = Owned::steal(PyType_GetName(type));
    if (!name) {
        PyErr_Clear();
        return std::nullopt;
    }
    if (PyUnicode_EqualToUTF8(name.get(), "bool_") != 1 && PyUnicode_EqualToUTF8(name.get(), "bool") != 1) {
        return std::nullopt;
    }
    int truth = truth_slot(object);
    if (truth < 0) {
        PyErr_Clear();
        return std::nullopt;
    }
    return truth == 1;
}

std::optional<JsonValue> integer_value(PyObject* object) {
    long long value = PyLong_AsLongLong(object);
    if (value == -1 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    return json::from_integer(value);
}

std::optional<JsonValue> float_value(PyObject* object) {
    if (PyFloat_CheckExact(object)) return json::from_double(PyFloat_AS_DOUBLE(object));
    double value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    return json::from_double(value);
}

PyResult<std::string_view> dict_key_text(PyObject* key) {
    if (!PyUnicode_Check(key)) return std::unexpected(raise_not_instance(key, "str"));
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(key, &size);
    if (utf8 == nullptr) return std::unexpected(PyErrorSet{});  // UnicodeEncodeError
    return std::string_view(utf8, static_cast<std::size_t>(size));
}

[[noreturn, gnu::cold, gnu::noinline]] void fail_walk(std::string_view message,
                                                      std::source_location where = std::source_location::current()) {
    fail_invariant(std::string(message), where);
}

// Kept out of line so that the frame of convert_dict, which is on the stack
// once per nesting level, stays small.
[[gnu::noinline]] void put_entry(JsonValue::object_t& entries, std::string_view key, JsonValue&& value) {
    entries.insert_or_assign(std::string(key), std::move(value));
}

// Walks the dict's own entries; overridden items/__iter__/__getitem__ of a
// subclass play no part. Converting a value may run Python code that
// changes the dict, so the walk checks the dict before every step.
PyResult<JsonValue> convert_dict(PyObject* dict) {
    RecursionGuard guard(messages::recursion_to_json);
    if (!guard) return std::unexpected(PyErrorSet{});
    JsonValue result = JsonValue::object();
    auto& entries = *result.get_ptr<JsonValue::object_t*>();
    const Py_ssize_t start_size = PyDict_GET_SIZE(dict);
    Py_ssize_t taken = 0;
    Py_ssize_t position = 0;
    PyObject* key = nullptr;    // borrowed
    PyObject* value = nullptr;  // borrowed
    while (true) {
        if (PyDict_GET_SIZE(dict) != start_size) fail_walk(messages::dict_changed_size);
        if (taken > start_size) fail_walk(messages::dict_keys_changed);
        if (PyDict_Next(dict, &position, &key, &value) == 0) break;
        ++taken;
        // The value's conversion may remove the entry; keep both alive.
        Owned held_key = Owned::borrow(key);
        Owned held_value = Owned::borrow(value);
        PyResult<std::string_view> key_text = dict_key_text(held_key.get());
        if (!key_text) return std::unexpected(key_text.error());
        PyResult<JsonValue> converted = py_to_json(held_value.get());
        if (!converted) return std::unexpected(converted.error());
        put_entry(entries, *key_text, std::move(*converted));
    }
    return result;
}

// Takes every item first, so that changes made to the sequence while the
// items are converted do not change what is converted.
PyResult<JsonValue> convert_sequence(PyObject* sequence) {
    RecursionGuard guard(messages::recursion_to_json);
    if (!guard) return std::unexpected(PyErrorSet{});
    std::vector<Owned> items;
    if (PyList_CheckExact(sequence) || PyTuple_CheckExact(sequence)) {
        Py_ssize_t size = PySequence_Fast_GET_SIZE(sequence);
        PyObject** source = PySequence_Fast_ITEMS(sequence);  // borrowed
        items.reserve(static_cast<std::size_t>(size));
        for (Py_ssize_t index = 0; index < size; ++index) items.push_back(Owned::borrow(source[index]));
        return collect_json_items(items);
    }
    Py_ssize_t length = PyObject_Size(sequence);
    if (length < 0) {
        PyErr_Clear();
    } else {
        items.reserve(static_cast<std::size_t>(std::min(length, max_reserved_items)));
    }
    Owned iterator = Owned::steal(PyObject_GetIter(sequence));
    if (!iterator) {
        PyErr_Clear();
        return unsupported();
    }
    while (Owned item = Owned::steal(PyIter_Next(iterator.get()))) items.push_back(std::move(item));
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return unsupported();
    }
    return collect_json_items(items);
}

// The tests in their documented order, for objects that are not of an
// exact built-in type.
[[gnu::noinline]] PyResult<JsonValue> convert_in_test_order(PyObject* object) {
    if (object == Py_None) return JsonValue(nullptr);
    const bool is_str = PyUnicode_Check(object);
    if (is_str) {
        if (std::optional<std::string_view> text = str_text(object)) return JsonValue(std::string(*text));
    }
    if (PyBool_Check(object)) return JsonValue(object == Py_True);
    if (std::optional<bool> truth = numpy_bool_value(object)) return JsonValue(*truth);
    if (std::optional<JsonValue> number = integer_value(object)) return std::move(*number);
    if (std::optional<JsonValue> number = float_value(object)) return std::move(*number);
    if (PyDict_Check(object)) return convert_dict(object);
    if (is_str) return unsupported();
    if (PySequence_Check(object)) return convert_sequence(object);
    return unsupported();
}

PyResult<Owned> created(PyObject* object) {
    if (object == nullptr) return std::unexpected(PyErrorSet{});
    return Owned::steal(object);
}

PyResult<Owned> json_array_to_py(const JsonValue::array_t& elements) {
    RecursionGuard guard(messages::recursion_from_json);
    if (!guard) return std::unexpected(PyErrorSet{});
    Owned list = Owned::steal(PyList_New(static_cast<Py_ssize_t>(elements.size())));
    if (!list) return std::unexpected(PyErrorSet{});
    Py_ssize_t index = 0;
    for (const JsonValue& element : elements) {
        PyResult<Owned> item = json_to_py(element);
        if (!item) return std::unexpected(item.error());
        PyList_SET_ITEM(list.get(), index++, item->release());  // steals the item
    }
    return list;
}

PyResult<Owned> json_object_to_py(const JsonValue::object_t& entries) {
    RecursionGuard guard(messages::recursion_from_json);
    if (!guard) return std::unexpected(PyErrorSet{});
    Owned dict = Owned::steal(PyDict_New());
    if (!dict) return std::unexpected(PyErrorSet{});
    for (const auto& [key, value] : entries) {
        Owned key_object = Owned::steal(PyUnicode_FromStringAndSize(key.data(), static_cast<Py_ssize_t>(key.size())));
        if (!key_object) return std::unexpected(PyErrorSet{});
        PyResult<Owned> item = json_to_py(value);
        if (!item) return std::unexpected(item.error());
        if (PyDict_SetItem(dict.get(), key_object.get(), item->get()) < 0) return std::unexpected(PyErrorSet{});
    }
    return dict;
}

}  // namespace

PyResult<JsonValue> py_to_json(PyObject* object) {
    // Exact built-in types first; none of them can pass a test that comes
    // before the one that decides for it, so the order is unchanged.
    PyTypeObject* type = Py_TYPE(object);
    if (type == &PyUnicode_Type) {
        if (std::optional<std::string_view> text = str_text(object)) return JsonValue(std::string(*text));
        return unsupported();
    }
    if (type == &PyBool_Type) return JsonValue(object == Py_True);
    if (type == &PyLong_Type) {
        if (std::optional<JsonValue> number = integer_value(object)) return std::move(*number);
        if (std::optional<JsonValue> number = float_value(object)) return std::move(*number);
        return unsupported();
    }
    if (type == &PyFloat_Type) return json::from_double(PyFloat_AS_DOUBLE(object));
    if (type == &PyDict_Type) return convert_dict(object);
    if (type == &PyList_Type || type == &PyTuple_Type) return convert_sequence(object);
    return convert_in_test_order(object);
}

PyResult<JsonValue> collect_json_items(std::span<const Owned> items) {
    JsonValue result = JsonValue::array();
    auto& elements = *result.get_ptr<JsonValue::array_t*>();
    elements.reserve(items.size());
    for (const Owned& item : items) {
        PyResult<JsonValue> converted = py_to_json(item.get());
        if (!converted) return std::unexpected(converted.error());
        elements.push_back(std::move(*converted));
    }
    return result;
}

PyResult<Owned> json_to_py(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::null: return Owned::borrow(Py_None);
        case JsonValue::value_t::boolean:
            return Owned::borrow(*value.get_ptr<const JsonValue::boolean_t*>() ? Py_True : Py_False);
        case JsonValue::value_t::number_integer:
            return created(PyLong_FromLongLong(*value.get_ptr<const JsonValue::number_integer_t*>()));
        case JsonValue::value_t::number_unsigned: {
            std::uint64_t number = *value.get_ptr<const JsonValue::number_unsigned_t*>();
            // Above the signed 64-bit range the value becomes the nearest double.
            if (number > static_cast<std::uint64_t>(INT64_MAX)) {
                return created(PyFloat_FromDouble(static_cast<double>(number)));
            }
            return created(PyLong_FromUnsignedLongLong(number));
        }
        case JsonValue::value_t::number_float:
            return created(PyFloat_FromDouble(*value.get_ptr<const JsonValue::number_float_t*>()));
        case JsonValue::value_t::string: {
            const std::string& text = *value.get_ptr<const JsonValue::string_t*>();
            return created(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
        }
        case JsonValue::value_t::array: return json_array_to_py(*value.get_ptr<const JsonValue::array_t*>());
        case JsonValue::value_t::object: return json_object_to_py(*value.get_ptr<const JsonValue::object_t*>());
        case JsonValue::value_t::binary:
        case JsonValue::value_t::discarded: break;
    }
    fail_invariant("a JSON value of a kind that has no Python form");
}

}  // namespace tarnquill::python
