// Reading the intent records out of a JSON value. Every record is declared
// once as a table of its fields (JSON key, required or defaulted, reader),
// in declaration order, and one generic reader handles both forms:
//  - object: entries visited in the map's ascending key order, unknown keys
//    passed over, each known value read at once; afterwards the fields not
//    given are settled in declaration order (first required one fails);
//  - array: element i is field i; a short array settles the rest in order
//    until a required field, and surplus elements fail once all are read.
// The first failure anywhere ends the reading.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/intent.hpp"
#include "core/intent_messages.hpp"
#include "json/tree.hpp"
#include "text/format.hpp"
#include "text/found.hpp"

namespace tarnquill::core {
namespace {

namespace msg = intent_messages;
using Object = JsonValue::object_t;
using Array = JsonValue::array_t;
using Status = std::expected<void, ReadError>;

// Every failure in the reader goes through here, so a ReadError carries nothing but its message
// text.
std::unexpected<ReadError> fail(std::string message) { return std::unexpected(ReadError{std::move(message)}); }

// The message is filled with describe(found) and then the expected text. For example, a number
// where a string belongs reads "invalid type: " followed by the number's rendering and ", expected
// a string".
std::unexpected<ReadError> wrong_type(const JsonValue& found, std::string_view expected) {
    return fail(text::fill(msg::invalid_type, {msg::describe(found), expected}));
}

// ---- Field readers, one per field type ----------------------------------

Status read_text(JsonValue& value, std::string& out) {
    if (!value.is_string()) return wrong_type(value, msg::a_string);
    // The string is moved out rather than copied; the input tree is owned by the reader, because
    // from_json takes it by rvalue.
    out = std::move(value.get_ref<std::string&>());
    return {};
}

Status read_boolean(JsonValue& value, bool& out) {
    if (!value.is_boolean()) return wrong_type(value, msg::a_boolean);
    out = value.get<bool>();
    return {};
}

Status read_u32(JsonValue& value, std::uint32_t& out) {
    // The largest u32 is 4294967295. Values above it are refused as invalid values, not as wrong
    // types.
    constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    // Integers arrive unsigned or signed depending on who built the value,
    // so both representations are range-checked.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // 4294967295 is accepted; 4294967296 fails with "invalid value: …, expected u32".
        if (number > largest) return fail(text::fill(msg::invalid_value, {msg::describe(value), msg::u32}));
        out = static_cast<std::uint32_t>(number);
        return {};
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // The negative test comes first, and || stops there, so the cast to unsigned only ever
        // sees non-negative numbers. For example, -1 fails here.
        if (number < 0 || static_cast<std::uint64_t>(number) > largest) {
            return fail(text::fill(msg::invalid_value, {msg::describe(value), msg::u32}));
        }
        out = static_cast<std::uint32_t>(number);
        return {};
    }
    // Anything else fails as a wrong type, including a float such as 3.0, which is a number_float
    // kind rather than an integer.
    return wrong_type(value, msg::u32);
}

// These traits let read_field choose its optional and list branches at compile time.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
Status read_field(JsonValue& value, T& out);

// A list of records: each element read as the record, in order.
template <typename Element>
Status read_list(JsonValue& value, std::vector<Element>& out) {
    // The elements are read in order and appended to `out`. The first element that fails ends the
    // list, and its error is passed on unchanged.
    if (!value.is_array()) return wrong_type(value, msg::a_sequence);
    auto& elements = value.get_ref<Array&>();
    out.reserve(elements.size());
    for (JsonValue& element : elements) {
        // Each element is moved into the record reader, so the input array is left holding
        // moved-from values.
        auto read = from_json<Element>(std::move(element));
        if (!read) return std::unexpected(std::move(read.error()));
        out.push_back(std::move(*read));
    }
    return {};
}

template <typename T>
Status read_field(JsonValue& value, T& out) {
    // A JsonValue field takes whatever value is given, of any kind and including null, with no
    // checks.
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = std::move(value);
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return read_text(value, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return read_boolean(value, out);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return read_u32(value, out);
    } else if constexpr (IsOptional<T>::value) {
        // Null means absent only here, in an optional field.
        if (value.is_null()) {
            out.reset();
            return {};
        }
        // A non-null value is read into a freshly engaged optional by the reader of its inner
        // type. For example, an optional string given 5 fails as "expected a string".
        return read_field(value, out.emplace());
    } else if constexpr (IsVector<T>::value) {
        return read_list(value, out);
    } else {
        // Any other type is a nested record or an enumeration, read through from_json. That call
        // validates the nested value in full before the result is moved into `out`.
        auto read = from_json<T>(std::move(value));
        if (!read) return std::unexpected(std::move(read.error()));
        out = std::move(*read);
        return {};
    }
}

// ---- Record shapes ------------------------------------------------------

enum class Presence { Required, Defaulted };

// One entry of a record's shape. `name` is the JSON key, and `read` stores a value into the
// matching member of the record.
template <typename Record>
struct Field {
    std::string_view name;
    Presence presence;
    Status (*read)(JsonValue& value, Record& record);
};

// This trait recovers the record type from a pointer-to-member type, so field<&NodeRef::alias>
// knows that its table belongs to NodeRef.
template <typename Member>
struct MemberTraits;
template <typename Record, typename Type>
struct MemberTraits<Type Record::*> {
    using Owner = Record;
};

// A field whose value is read into `Member` by the reader of its type.
template <auto Member>
constexpr auto field(std::string_view name, Presence presence) {
    using Record = typename MemberTraits<decltype(Member)>::Owner;
    // The lambda captures nothing, because the member is a template argument, so it converts to
    // the plain function pointer in Field. All fields of one record therefore share one type and
    // fit in a single std::array.
    return Field<Record>{name, presence,
                         [](JsonValue& value, Record& record) { return read_field(value, record.*Member); }};
}

constexpr Presence required = Presence::Required;
constexpr Presence defaulted = Presence::Defaulted;

// Defaulted fields keep the value the record is constructed with.
template <typename Record>
struct Shape;

template <>
struct Shape<Intent> {
    static constexpr std::string_view name = "Intent";
    // In the array form, positions follow this order. Element 3 is "return", which is required, so
    // a three-element array fails with "invalid length 3, expected struct Intent with 8 elements".
    static constexpr std::array fields{
        field<&Intent::start>("start", required),
        field<&Intent::traverse>("traverse", defaulted),
        field<&Intent::filter>("filter", defaulted),
        field<&Intent::returns>("return", required),
        field<&Intent::order_by>("order_by", defaulted),
        field<&Intent::limit>("limit", defaulted),
        field<&Intent::skip>("skip", defaulted),
        field<&Intent::optional>("optional", defaulted),
    };
};

template <>
struct Shape<NodeRef> {
    static constexpr std::string_view name = "NodeRef";
    // The JSON key "class" fills class_name. Both fields are required, so {"alias":"a"} fails with
    // "missing field `class`".
    static constexpr std::array fields{
        field<&NodeRef::class_name>("class", required),
        field<&NodeRef::alias>("alias", required),
    };
};

template <>
struct Shape<TraverseStep> {
    static constexpr std::string_view name = "TraverseStep";
    // The hop bounds are defaulted and keep whatever TraverseStep is constructed with. The
    // direction goes through the enumeration reader, as a word or as a single-key map.
    static constexpr std::array fields{
        field<&TraverseStep::relationship>("relationship", required),
        field<&TraverseStep::direction>("direction", required),
        field<&TraverseStep::to>("to", required),
        field<&TraverseStep::min_hops>("min_hops", defaulted),
        field<&TraverseStep::max_hops>("max_hops", defaulted),
    };
};

template <>
struct Shape<FilterExpr> {
    static constexpr std::string_view name = "FilterExpr";
    // All four fields are required. `value` is a raw JsonValue and takes any kind, null included.
    static constexpr std::array fields{
        field<&FilterExpr::alias>("alias", required),
        field<&FilterExpr::property>("property", required),
        field<&FilterExpr::op>("op", required),
        field<&FilterExpr::value>("value", required),
    };
};

template <>
struct Shape<ReturnItem> {
    static constexpr std::string_view name = "ReturnItem";
    // Only the alias is required. `aggregate` is read as an AggregateFn word or map when present.
    static constexpr std::array fields{
        field<&ReturnItem::alias>("alias", required),
        field<&ReturnItem::property>("property", defaulted),
        field<&ReturnItem::aggregate>("aggregate", defaulted),
        field<&ReturnItem::as_name>("as_name", defaulted),
    };
};

template <>
struct Shape<OrderBy> {
    static constexpr std::string_view name = "OrderBy";
    static constexpr std::array fields{
        field<&OrderBy::alias>("alias", required),
        field<&OrderBy::property>("property", defaulted),
        field<&OrderBy::descending>("descending", defaulted),
    };
};

// ---- Enumeration words --------------------------------------------------

template <typename Enum>
struct Words;

template <>
struct Words<Direction> {
    // from_word accepts exactly the words that to_text gives for these values, in this order.
    // `expected` is only the text shown when a word matches none of them.
    static constexpr std::array values{Direction::Out, Direction::In, Direction::Both};
    static constexpr std::string_view expected = msg::direction_words;
};

template <>
struct Words<FilterOp> {
    static constexpr std::array values{FilterOp::Eq, FilterOp::Neq, FilterOp::Lt,  FilterOp::Lte,
                                       FilterOp::Gt, FilterOp::Gte, FilterOp::In, FilterOp::Contains};
    static constexpr std::string_view expected = msg::filter_op_words;
};

template <>
struct Words<AggregateFn> {
    static constexpr std::array values{AggregateFn::Count, AggregateFn::Collect};
    static constexpr std::string_view expected = msg::aggregate_fn_words;
};

template <typename Enum>
std::expected<Enum, ReadError> from_word(std::string_view word) {
    // This is a linear, case-sensitive comparison, so "Out" matches no Direction.
    for (Enum value : Words<Enum>::values) {
        if (to_text(value) == word) return value;
    }
    // For example, "up" as a Direction gives "unknown variant `up`, expected one of `out`, `in`,
    // `both`".
    return fail(text::fill(msg::unknown_variant, {word, Words<Enum>::expected}));
}

// A filter value moved into a record is freed without allocating should
// reading fail afterwards (memory may be exhausted); a record handed on was
// moved from and holds none.
template <typename Record>
void drop_json_values(Record& record) noexcept {
    if constexpr (std::is_same_v<Record, FilterExpr>) json::dismantle(record.value);
    if constexpr (std::is_same_v<Record, Intent>) drop_filter_values(record);
}

}  // namespace

// ---- The readers --------------------------------------------------------

template <IntentRecord Record>
std::expected<Record, ReadError> from_json_object(Object&& object) {
    constexpr auto& fields = Shape<Record>::fields;
    Record record;
    // The guard is declared after `record`, so it runs before the record is destroyed, on the
    // success path as well as on every failure.
    const json::AtExit drop_values([&record]() noexcept { drop_json_values(record); });
    std::array<bool, fields.size()> given{};
    // Each key is matched by a linear search over the shape's fields. A map cannot repeat a key,
    // so each field is read at most once here.
    for (auto& [key, value] : object) {
        std::size_t at = 0;
        while (at < fields.size() && fields[at].name != key) ++at;
        // Keys the shape does not name are skipped without an error.
        if (at == fields.size()) continue;
        // Values are read as the keys are visited, so the error reported is the first in key
        // order. For example, {"start": 5, "return": 5} fails on "return", because "return" sorts
        // first.
        if (auto read = fields[at].read(value, record); !read) return std::unexpected(std::move(read.error()));
        given[at] = true;
    }
    // Missing fields are checked only after every given key has been read. A wrong type in a
    // present key is therefore reported before any missing required field.
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (!given[at] && fields[at].presence == Presence::Required) {
            return fail(text::fill(msg::missing_field, {fields[at].name}));
        }
    }
    return record;
}

template <IntentRecord Record>
std::expected<Record, ReadError> from_json_array(Array&& array) {
    constexpr auto& fields = Shape<Record>::fields;
    Record record;
    const json::AtExit drop_values([&record]() noexcept { drop_json_values(record); });
    // Element i fills field i. Past the end of the array, defaulted fields keep their constructed
    // value.
    for (std::size_t at = 0; at < fields.size(); ++at) {
        if (at < array.size()) {
            if (auto read = fields[at].read(array[at], record); !read) {
                return std::unexpected(std::move(read.error()));
            }
            continue;
        }
        // For example, NodeRef ["A"] reaches at = 1, where "alias" is required, and fails with
        // "invalid length 1, expected struct NodeRef with 2 elements".
        if (fields[at].presence == Presence::Required) {
            const std::string expected = text::fill(
                msg::record_with_elements, {Shape<Record>::name, std::to_string(fields.size())});
            return fail(text::fill(msg::invalid_length, {std::to_string(at), expected}));
        }
    }
    // Surplus elements are detected only after every field has been read without error. For
    // example, NodeRef ["A","a","x"] fails with "invalid length 3, expected fewer elements in
    // array".
    if (array.size() > fields.size()) {
        return fail(text::fill(msg::invalid_length, {std::to_string(array.size()), msg::fewer_elements}));
    }
    return record;
}

template <IntentEnum Enum>
std::expected<Enum, ReadError> from_json_map(Object&& map) {
    // The entry count is checked before the key is looked at.
    if (map.size() != 1) return fail(text::fill(msg::invalid_value, {text::found_map, msg::single_key_map}));
    const auto& [word, value] = *map.begin();
    // The key is checked before its value, so {"up": 1} reports an unknown variant rather than a
    // wrong type.
    auto read = from_word<Enum>(word);
    if (!read) return read;
    // The lone value must be null. {"out": null} reads as Out, while {"out": 1} fails with
    // "expected unit".
    if (!value.is_null()) return wrong_type(value, msg::unit);
    return read;
}

template <typename T>
    requires IntentRecord<T> || IntentEnum<T>
std::expected<T, ReadError> from_json(JsonValue&& value) {
    // An enumeration is given either as a bare word, such as "out", or as a one-entry map, such as
    // {"out": null}.
    if constexpr (IntentEnum<T>) {
        if (value.is_string()) return from_word<T>(value.get_ref<const std::string&>());
        if (value.is_object()) return from_json_map<T>(std::move(value.get_ref<Object&>()));
        return wrong_type(value, msg::string_or_map);
    } else {
        if (value.is_object()) return from_json_object<T>(std::move(value.get_ref<Object&>()));
        if (value.is_array()) return from_json_array<T>(std::move(value.get_ref<Array&>()));
        // For example, a string given for a NodeRef fails with "expected struct NodeRef".
        return wrong_type(value, text::fill(msg::record, {Shape<T>::name}));
    }
}

// This is the entry point for a whole intent. It takes the tree by rvalue because the readers move
// strings and values out of it.
std::expected<Intent, ReadError> intent_from_json(JsonValue&& value) { return from_json<Intent>(std::move(value)); }

// The readers exist for exactly these types.
template std::expected<Intent, ReadError> from_json<Intent>(JsonValue&&);
template std::expected<NodeRef, ReadError> from_json<NodeRef>(JsonValue&&);
template std::expected<TraverseStep, ReadError> from_json<TraverseStep>(JsonValue&&);
template std::expected<FilterExpr, ReadError> from_json<FilterExpr>(JsonValue&&);
template std::expected<ReturnItem, ReadError> from_json<ReturnItem>(JsonValue&&);
template std::expected<OrderBy, ReadError> from_json<OrderBy>(JsonValue&&);
template std::expected<Direction, ReadError> from_json<Direction>(JsonValue&&);
template std::expected<FilterOp, ReadError> from_json<FilterOp>(JsonValue&&);
template std::expected<AggregateFn, ReadError> from_json<AggregateFn>(JsonValue&&);

// The object, array and map readers are also instantiated explicitly, for the same six records and
// three enumerations.
template std::expected<Intent, ReadError> from_json_object<Intent>(Object&&);
template std::expected<NodeRef, ReadError> from_json_object<NodeRef>(Object&&);
template std::expected<TraverseStep, ReadError> from_json_object<TraverseStep>(Object&&);
template std::expected<FilterExpr, ReadError> from_json_object<FilterExpr>(Object&&);
template std::expected<ReturnItem, ReadError> from_json_object<ReturnItem>(Object&&);
template std::expected<OrderBy, ReadError> from_json_object<OrderBy>(Object&&);

template std::expected<Intent, ReadError> from_json_array<Intent>(Array&&);
template std::expected<NodeRef, ReadError> from_json_array<NodeRef>(Array&&);
template std::expected<TraverseStep, ReadError> from_json_array<TraverseStep>(Array&&);
template std::expected<FilterExpr, ReadError> from_json_array<FilterExpr>(Array&&);
template std::expected<ReturnItem, ReadError> from_json_array<ReturnItem>(Array&&);
template std::expected<OrderBy, ReadError> from_json_array<OrderBy>(Array&&);

template std::expected<Direction, ReadError> from_json_map<Direction>(Object&&);
template std::expected<FilterOp, ReadError> from_json_map<FilterOp>(Object&&);
template std::expected<AggregateFn, ReadError> from_json_map<AggregateFn>(Object&&);

}  // namespace tarnquill::core
