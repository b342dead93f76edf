#include "python/convert.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/tree.hpp"
#include "python/messages.hpp"

namespace tarnquill::python {

using json::JsonValue;

// Both conversions keep the containers they are inside on a stack of their
// own, so the call stack stays flat however deep a value is. Each open
// container still holds one level of the interpreter's recursion budget,
// so a value that contains itself, or one nested too deeply, ends in
// RecursionError at the same depth as a recursive walk would.

namespace {

// One level of the interpreter's recursion budget, left when the holder
// goes, on every path.
class RecursionLevel {
public:
    explicit RecursionLevel(const char* where) : entered_(Py_EnterRecursiveCall(where) == 0) {}
    RecursionLevel(RecursionLevel&& other) noexcept : entered_(std::exchange(other.entered_, false)) {}
    RecursionLevel(const RecursionLevel&) = delete;
    RecursionLevel& operator=(const RecursionLevel&) = delete;
    RecursionLevel& operator=(RecursionLevel&&) = delete;
    ~RecursionLevel() {
        if (entered_) Py_LeaveRecursiveCall();
    }
    [[nodiscard]] explicit operator bool() const noexcept { return entered_; }

private:
    bool entered_;
};

// What looking at one object of a result gave: its value at once, or a
// frame opened for its entries or items.
enum class Opened { Value, Frame };

// A length that an object reports only sizes the item list; a length far
// beyond what it yields must not turn into one huge allocation.
constexpr Py_ssize_t max_reserved_items = 1 << 16;

std::unexpected<PyErrorSet> unsupported() {
    (void)raise(PyExc_ValueError, messages::unsupported_intent_type);
    return std::unexpected(PyErrorSet{});
}

// The UTF-8 form of a str whose text is all ASCII, which is its own
// UTF-8 form, or none.
std::optional<std::string_view> ascii_text(PyObject* text) {
    if (!PyUnicode_IS_COMPACT_ASCII(text)) return std::nullopt;
    return std::string_view(static_cast<const char*>(PyUnicode_DATA(text)),
                            static_cast<std::size_t>(PyUnicode_GET_LENGTH(text)));
}

// The UTF-8 form of a str; none (error indicator cleared) for a str that
// holds a lone surrogate.
std::optional<std::string_view> str_text(PyObject* text) {
    if (std::optional<std::string_view> ascii = ascii_text(text)) return ascii;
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
    if (std::optional<std::string_view> ascii = ascii_text(key)) return *ascii;
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(key, &size);
    if (utf8 == nullptr) return std::unexpected(PyErrorSet{});  // UnicodeEncodeError
    return std::string_view(utf8, static_cast<std::size_t>(size));
}

[[noreturn, gnu::cold, gnu::noinline]] void fail_walk(std::string_view message,
                                                      std::source_location where = std::source_location::current()) {
    fail_invariant(std::string(message), where);
}

// A dict or a sequence of the intent being converted. Its value is built in
// place in the walk's tree, so that whatever a failure leaves is freed with
// the tree; the frame only points at it.
struct IntentFrame {
    RecursionLevel level;
    JsonValue* result;  // the object or the array being filled
    // A dict's walk; `dict` is null for a sequence. The dict is borrowed:
    // the frame below holds it, or the caller does.
    PyObject* dict = nullptr;
    Py_ssize_t start_size = 0;
    Py_ssize_t taken = 0;
    Py_ssize_t position = 0;
    Owned key;    // the entry whose value is being converted, kept alive
    Owned value;  // while Python code may remove it from the dict
    // A sequence's items: [first_item, end_item) of the walk's item list.
    std::size_t first_item = 0;
    std::size_t next_item = 0;
    std::size_t end_item = 0;
};

// The next object to convert and the place in the tree its value goes.
struct NextValue {
    PyObject* object = nullptr;  // borrowed: held by the frame; null at the end
    JsonValue* slot = nullptr;
};

class IntentWalk {
public:
    IntentWalk() = default;
    IntentWalk(const IntentWalk&) = delete;
    IntentWalk& operator=(const IntentWalk&) = delete;
    ~IntentWalk();

    [[nodiscard]] PyResult<JsonValue> convert(PyObject* object);

private:
    PyResult<void> open(PyObject* object, JsonValue& value);
    PyResult<void> open_in_test_order(PyObject* object, JsonValue& value);
    PyResult<void> open_dict(PyObject* dict, JsonValue& value);
    PyResult<void> open_sequence(PyObject* sequence, JsonValue& value);
    PyResult<void> take_iterated_items(PyObject* sequence);
    PyResult<NextValue> next_entry(IntentFrame& frame);
    NextValue next_item(IntentFrame& frame);
    void close_top();
    void make_room_for_items(std::size_t count);
    void drop_items_from(std::size_t first) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end()); }

    // The whole value; every open container stands in it.
    json::Tree tree_;
    std::vector<IntentFrame> frames_;
    // The items of every open sequence, outermost first: a sequence's items
    // are all taken before any of them is converted, so that changes made
    // to it meanwhile do not change what is converted.
    std::vector<Owned> items_;
};

// A failure drops the open containers innermost first, as unwinding a
// recursive walk would: held items, entries and recursion levels, and then
// the value built so far.
IntentWalk::~IntentWalk() {
    while (!frames_.empty()) {
        IntentFrame& top = frames_.back();
        top.value = Owned();
        top.key = Owned();
        if (top.dict == nullptr) drop_items_from(top.first_item);
        frames_.pop_back();
    }
}

// Room for the nesting and the items of a usual intent, so that the stacks
// rarely grow while it is converted.
constexpr std::size_t usual_intent_depth = 8;
constexpr std::size_t usual_intent_items = 32;

PyResult<JsonValue> IntentWalk::convert(PyObject* object) {
    frames_.reserve(usual_intent_depth);
    items_.reserve(usual_intent_items);
    if (PyResult<void> opened = open(object, *tree_); !opened) return std::unexpected(opened.error());
    while (!frames_.empty()) {
        IntentFrame& top = frames_.back();
        NextValue next;
        if (top.dict != nullptr) {
            PyResult<NextValue> entry = next_entry(top);
            if (!entry) return std::unexpected(entry.error());
            next = *entry;
        } else {
            next = next_item(top);
        }
        if (next.object == nullptr) {
            close_top();
            continue;
        }
        if (PyResult<void> opened = open(next.object, *next.slot); !opened) return std::unexpected(opened.error());
    }
    return tree_.take();
}

// Converts a scalar into `value`, or opens a frame that fills it.
PyResult<void> IntentWalk::open(PyObject* object, JsonValue& value) {
    // Exact built-in types first; none of them can pass a test that comes
    // before the one that decides for it, so the order is unchanged.
    PyTypeObject* type = Py_TYPE(object);
    if (type == &PyUnicode_Type) {
        std::optional<std::string_view> text = str_text(object);
        if (!text) return unsupported();
        value = JsonValue(*text);
        return {};
    }
    if (type == &PyDict_Type) return open_dict(object, value);
    if (type == &PyList_Type || type == &PyTuple_Type) return open_sequence(object, value);
    if (type == &PyBool_Type) {
        value = JsonValue(object == Py_True);
        return {};
    }
    if (object == Py_None) return {};  // the slot is null already
    if (type == &PyLong_Type) {
        std::optional<JsonValue> number = integer_value(object);
        if (!number) number = float_value(object);
        if (!number) return unsupported();
        value = std::move(*number);
        return {};
    }
    if (type == &PyFloat_Type) {
        value = json::from_double(PyFloat_AS_DOUBLE(object));
        return {};
    }
    return open_in_test_order(object, value);
}

// The tests in their documented order, for objects that are not of an
// exact built-in type.
[[gnu::noinline]] PyResult<void> IntentWalk::open_in_test_order(PyObject* object, JsonValue& value) {
    const bool is_str = PyUnicode_Check(object);
    if (is_str) {
        if (std::optional<std::string_view> text = str_text(object)) {
            value = JsonValue(*text);
            return {};
        }
    }
    if (PyBool_Check(object)) {
        value = JsonValue(object == Py_True);
        return {};
    }
    if (std::optional<bool> truth = numpy_bool_value(object)) {
        value = JsonValue(*truth);
        return {};
    }
    std::optional<JsonValue> number = integer_value(object);
    if (!number) number = float_value(object);
    if (number) {
        value = std::move(*number);
        return {};
    }
    if (PyDict_Check(object)) return open_dict(object, value);
    if (is_str) return unsupported();
    if (PySequence_Check(object)) return open_sequence(object, value);
    return unsupported();
}

// Walks the dict's own entries; overridden items/__iter__/__getitem__ of a
// subclass play no part.
PyResult<void> IntentWalk::open_dict(PyObject* dict, JsonValue& value) {
    RecursionLevel level(messages::recursion_to_json);
    if (!level) return std::unexpected(PyErrorSet{});
    value = JsonValue(JsonValue::value_t::object);
    frames_.push_back(IntentFrame{.level = std::move(level),
                                  .result = &value,
                                  .dict = dict,
                                  .start_size = PyDict_GET_SIZE(dict)});
    return {};
}

PyResult<void> IntentWalk::open_sequence(PyObject* sequence, JsonValue& value) {
    RecursionLevel level(messages::recursion_to_json);
    if (!level) return std::unexpected(PyErrorSet{});
    const std::size_t first = items_.size();
    if (PyList_CheckExact(sequence) || PyTuple_CheckExact(sequence)) {
        const Py_ssize_t size = PySequence_Fast_GET_SIZE(sequence);
        PyObject** source = PySequence_Fast_ITEMS(sequence);  // borrowed
        make_room_for_items(static_cast<std::size_t>(size));
        for (Py_ssize_t index = 0; index < size; ++index) items_.push_back(Owned::borrow(source[index]));
    } else if (PyResult<void> taken = take_iterated_items(sequence); !taken) {
        drop_items_from(first);
        return std::unexpected(taken.error());
    }
    // Room for every item up front: the elements never move, so a frame
    // below may fill one in place.
    value = JsonValue(JsonValue::value_t::array);
    value.get_ptr<JsonValue::array_t*>()->reserve(items_.size() - first);
    frames_.push_back(IntentFrame{.level = std::move(level),
                                  .result = &value,
                                  .first_item = first,
                                  .next_item = first,
                                  .end_item = items_.size()});
    return {};
}

// Every item the object's own iterator yields; an object that cannot be
// iterated, or whose iteration fails, is unsupported.
PyResult<void> IntentWalk::take_iterated_items(PyObject* sequence) {
    Py_ssize_t length = PyObject_Size(sequence);
    if (length < 0) {
        PyErr_Clear();
    } else {
        make_room_for_items(static_cast<std::size_t>(std::min(length, max_reserved_items)));
    }
    Owned iterator = Owned::steal(PyObject_GetIter(sequence));
    if (!iterator) {
        PyErr_Clear();
        return unsupported();
    }
    while (Owned item = Owned::steal(PyIter_Next(iterator.get()))) items_.push_back(std::move(item));
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return unsupported();
    }
    return {};
}

// The dict's next value and the entry of the result it goes into; none
// when the walk is over. Converting a value may run Python code that
// changes the dict, so the dict is checked before every step.
PyResult<NextValue> IntentWalk::next_entry(IntentFrame& frame) {
    // The entry before is converted: its key and value are let go before
    // the dict is looked at again.
    frame.key = Owned();
    frame.value = Owned();
    if (PyDict_GET_SIZE(frame.dict) != frame.start_size) fail_walk(messages::dict_changed_size);
    if (frame.taken > frame.start_size) fail_walk(messages::dict_keys_changed);
    PyObject* key = nullptr;    // borrowed
    PyObject* value = nullptr;  // borrowed
    if (PyDict_Next(frame.dict, &frame.position, &key, &value) == 0) return NextValue{};
    ++frame.taken;
    frame.key = Owned::borrow(key);
    frame.value = Owned::borrow(value);
    PyResult<std::string_view> key_text = dict_key_text(key);
    if (!key_text) return std::unexpected(key_text.error());
    auto& entries = *frame.result->get_ptr<JsonValue::object_t*>();
    auto [entry, added] = entries.try_emplace(std::string(*key_text));
    // A later key with the same text replaces the earlier value.
    if (!added) json::dismantle(entry->second);
    return NextValue{value, &entry->second};
}

NextValue IntentWalk::next_item(IntentFrame& frame) {
    if (frame.next_item == frame.end_item) return NextValue{};
    PyObject* item = items_[frame.next_item++].get();
    // Within the room made when the sequence was opened.
    return NextValue{item, &frame.result->get_ptr<JsonValue::array_t*>()->emplace_back()};
}

void IntentWalk::close_top() {
    if (frames_.back().dict == nullptr) drop_items_from(frames_.back().first_item);
    frames_.pop_back();
}

// Room for `count` more items, growing by at least half so that many small
// sequences do not each reallocate the list.
void IntentWalk::make_room_for_items(std::size_t count) {
    const std::size_t needed = items_.size() + count;
    if (needed <= items_.capacity()) return;
    items_.reserve(std::max(needed, items_.capacity() + items_.capacity() / 2));
}

PyResult<Owned> created(PyObject* object) {
    if (object == nullptr) return std::unexpected(PyErrorSet{});
    return Owned::steal(object);
}

PyResult<Owned> scalar_to_py(const JsonValue& value) {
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
        case JsonValue::value_t::array:
        case JsonValue::value_t::object:
        case JsonValue::value_t::binary:
        case JsonValue::value_t::discarded: break;
    }
    fail_invariant("a JSON value of a kind that has no Python form");
}

// A list or a dict of the result being filled from an array or an object.
struct ResultFrame {
    RecursionLevel level;
    Owned container;
    const JsonValue::array_t* elements = nullptr;  // null for an object
    std::size_t next_index = 0;
    JsonValue::object_t::const_iterator next_entry{};
    JsonValue::object_t::const_iterator end_entry{};
    Owned key;  // the key of the entry whose value is being converted
};

class ResultWalk {
public:
    [[nodiscard]] PyResult<Owned> convert(const JsonValue& value);

private:
    PyResult<Opened> open(const JsonValue& value, Owned& object);
    PyResult<const JsonValue*> next_in(ResultFrame& frame);
    PyResult<void> put(ResultFrame& frame, Owned&& object);

    std::vector<ResultFrame> frames_;
};

// A scalar needs no frame, so room for frames is made with the first
// container.
PyResult<Owned> ResultWalk::convert(const JsonValue& value) {
    Owned object;
    PyResult<Opened> opened = open(value, object);
    if (!opened) return std::unexpected(opened.error());
    while (!frames_.empty()) {
        if (*opened == Opened::Value) {
            if (PyResult<void> put_in = put(frames_.back(), std::move(object)); !put_in) return std::unexpected(put_in.error());
        }
        PyResult<const JsonValue*> next = next_in(frames_.back());
        if (!next) return std::unexpected(next.error());
        if (*next == nullptr) {
            object = std::move(frames_.back().container);
            frames_.pop_back();
            opened = Opened::Value;
            continue;
        }
        opened = open(**next, object);
        if (!opened) return std::unexpected(opened.error());
    }
    return object;
}

PyResult<Opened> ResultWalk::open(const JsonValue& value, Owned& object) {
    if (value.is_structured() && frames_.capacity() == 0) frames_.reserve(usual_intent_depth);
    if (const auto* elements = value.get_ptr<const JsonValue::array_t*>()) {
        RecursionLevel level(messages::recursion_from_json);
        if (!level) return std::unexpected(PyErrorSet{});
        Owned list = Owned::steal(PyList_New(static_cast<Py_ssize_t>(elements->size())));
        if (!list) return std::unexpected(PyErrorSet{});
        frames_.push_back(ResultFrame{.level = std::move(level), .container = std::move(list), .elements = elements});
        return Opened::Frame;
    }
    if (const auto* entries = value.get_ptr<const JsonValue::object_t*>()) {
        RecursionLevel level(messages::recursion_from_json);
        if (!level) return std::unexpected(PyErrorSet{});
        Owned dict = Owned::steal(PyDict_New());
        if (!dict) return std::unexpected(PyErrorSet{});
        frames_.push_back(ResultFrame{.level = std::move(level),
                                      .container = std::move(dict),
                                      .next_entry = entries->begin(),
                                      .end_entry = entries->end()});
        return Opened::Frame;
    }
    PyResult<Owned> scalar = scalar_to_py(value);
    if (!scalar) return std::unexpected(scalar.error());
    object = std::move(*scalar);
    return Opened::Value;
}

// The next element or entry value to convert, null when the container is
// full. An object's entries come in ascending byte order of their keys; the
// key's str is made before its value is converted.
PyResult<const JsonValue*> ResultWalk::next_in(ResultFrame& frame) {
    if (frame.elements != nullptr) {
        if (frame.next_index == frame.elements->size()) return nullptr;
        return &(*frame.elements)[frame.next_index];
    }
    if (frame.next_entry == frame.end_entry) return nullptr;
    const auto& [key, value] = *frame.next_entry;
    frame.key = Owned::steal(PyUnicode_FromStringAndSize(key.data(), static_cast<Py_ssize_t>(key.size())));
    if (!frame.key) return std::unexpected(PyErrorSet{});
    return &value;
}

PyResult<void> ResultWalk::put(ResultFrame& frame, Owned&& object) {
    if (frame.elements != nullptr) {
        // steals the item
        PyList_SET_ITEM(frame.container.get(), static_cast<Py_ssize_t>(frame.next_index++), object.release());
        return {};
    }
    Owned value = std::move(object);
    Owned key = std::move(frame.key);
    ++frame.next_entry;
    if (PyDict_SetItem(frame.container.get(), key.get(), value.get()) < 0) return std::unexpected(PyErrorSet{});
    return {};
}

}  // namespace

PyResult<JsonValue> py_to_json(PyObject* object) {
    IntentWalk walk;
    return walk.convert(object);
}

PyResult<JsonValue> collect_json_items(std::span<const Owned> items) {
    json::Tree result(JsonValue::array());
    auto& elements = *result->get_ptr<JsonValue::array_t*>();
    elements.reserve(items.size());
    for (const Owned& item : items) {
        PyResult<JsonValue> converted = py_to_json(item.get());
        if (!converted) return std::unexpected(converted.error());
        json::Tree element(std::move(*converted));
        elements.push_back(std::move(*element));
    }
    return result.take();
}

PyResult<Owned> json_to_py(const JsonValue& value) {
    ResultWalk walk;
    return walk.convert(value);
}

PyResult<Owned> json_entries_to_py(std::span<const std::pair<std::string, JsonValue>> entries) {
    using Entry = std::pair<std::string, JsonValue>;
    // Usually in order already (a build's parameters are, up to ten).
    std::vector<const Entry*> sorted;
    const bool in_order =
        std::ranges::is_sorted(entries, [](const Entry& a, const Entry& b) { return a.first < b.first; });
    if (!in_order) {
        sorted.reserve(entries.size());
        for (const Entry& entry : entries) sorted.push_back(&entry);
        std::ranges::sort(sorted, [](const Entry* a, const Entry* b) { return a->first < b->first; });
    }
    RecursionLevel level(messages::recursion_from_json);
    if (!level) return std::unexpected(PyErrorSet{});
    Owned dict = Owned::steal(PyDict_New());
    if (!dict) return std::unexpected(PyErrorSet{});
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const Entry& entry = in_order ? entries[at] : *sorted[at];
        const Owned key =
            Owned::steal(PyUnicode_FromStringAndSize(entry.first.data(), static_cast<Py_ssize_t>(entry.first.size())));
        if (!key) return std::unexpected(PyErrorSet{});
        PyResult<Owned> value = json_to_py(entry.second);
        if (!value) return std::unexpected(value.error());
        if (PyDict_SetItem(dict.get(), key.get(), value->get()) < 0) return std::unexpected(PyErrorSet{});
    }
    return dict;
}

}  // namespace tarnquill::python
