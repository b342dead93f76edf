// Reading a YAML document into records. A record type declares its shape
// once, as a table of fields, through an overload of
//
//     yaml::Shape<R> yaml_shape(std::type_identity<R>);
//
// found by argument-dependent lookup in the record's own namespace. The
// kind of each field follows from its member's type:
//
//     std::string                     text
//     std::optional<std::string>      optional text
//     bool                            boolean
//     std::optional<bool>             optional boolean
//     std::vector<T>                  list of T
//     tsl::ordered_map<std::string,T> map from text to T, in document order
//     a type with a shape             record
//
// A record type of another layer, which can declare no shape of its own,
// is read through a shape given by name: `list_field` for a list of them,
// `read_document(bytes, shape)` for the root. `converted_field` stores what
// a function makes of an optional text.
#pragma once

#include <bitset>
#include <cassert>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "yaml/error.hpp"
#include "yaml/events.hpp"
#include "yaml/messages.hpp"
#include "yaml/path.hpp"
#include "yaml/reader.hpp"

namespace tarnquill::yaml {

enum class Presence { Defaulted, Required };

inline constexpr Presence required = Presence::Required;

/// One field of a record shape. An absent defaulted field keeps the
/// member's value-initialised state (empty text, list or map; none; false).
template <class Record>
struct Field {
    using ReadFn = Status (*)(Reader&, Record&, const Path&);

    std::string_view name;
    Presence presence = Presence::Defaulted;
    ReadFn read = nullptr;
};

template <class Record>
struct Shape {
    /// Printed in type failures as "struct {name}".
    std::string_view name;
    /// In field order, which decides which absent required field is named.
    std::span<const Field<Record>> fields;
};

/// Records have at most this many fields.
inline constexpr std::size_t max_fields = 32;

template <class T>
Status read_value(Reader& reader, T& out, const Path& path);

namespace detail {

template <class T>
struct member_of;

template <class Record, class Value>
struct member_of<Value Record::*> {
    using record = Record;
    using value = Value;
};

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

template <class T>
struct is_text_map : std::false_type {};
template <class T>
struct is_text_map<tsl::ordered_map<std::string, T>> : std::true_type {};

// Reads a sequence, each entry by `read_entry(reader, entry, path)`.
template <class T, class ReadEntry>
Status read_list(Reader& reader, std::vector<T>& out, const Path& path, ReadEntry read_entry) {
    auto node = reader.begin_node();
    if (!node) return std::unexpected(std::move(node.error()));
    const std::size_t started = reader.input_read();
    auto opened = reader.open(*node, EventKind::SequenceStart, path, messages::expected_sequence);
    if (!opened) return std::unexpected(std::move(opened.error()));
    if (*opened == Opened::EmptyValue) return {};
    for (std::size_t index = 0;; ++index) {
        auto ended = reader.close_if_at_end(*node, EventKind::SequenceEnd);
        if (!ended) return std::unexpected(std::move(ended.error()));
        if (*ended) return {};
        // Each entry is read where it stays; a failure drops the whole
        // document, half-read entry included.
        if (out.size() == out.capacity()) out.reserve(reader.list_capacity(out.size(), sizeof(T), started));
        if (auto read = read_entry(reader, out.emplace_back(), path.index(index)); !read) return read;
    }
}

template <class T>
Status read_map(Reader& reader, tsl::ordered_map<std::string, T>& out, const Path& path) {
    auto node = reader.begin_node();
    if (!node) return std::unexpected(std::move(node.error()));
    auto opened = reader.open(*node, EventKind::MappingStart, path, messages::expected_map);
    if (!opened) return std::unexpected(std::move(opened.error()));
    if (*opened == Opened::EmptyValue) return {};
    for (;;) {
        auto ended = reader.close_if_at_end(*node, EventKind::MappingEnd);
        if (!ended) return std::unexpected(std::move(ended.error()));
        if (*ended) return {};
        auto key = reader.read_key(path, messages::expected_string);
        if (!key) return std::unexpected(std::move(key.error()));
        // The key's text lives only until the value is read.
        std::string text(key->text);
        T value{};
        const Path value_path = key->named ? path.key(text) : path.unknown();
        if (auto read = read_value(reader, value, value_path); !read) return read;
        // A repeated key keeps its first position and takes its last value.
        out.insert_or_assign(std::move(text), std::move(value));
    }
}

template <class Record>
std::optional<std::size_t> field_index(const Shape<Record>& shape, std::string_view key) {
    // Most names differ from the key in length or first letter, which
    // spares the full comparison.
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        const std::string_view name = shape.fields[i].name;
        if (name.size() == key.size() && !key.empty() && name.front() == key.front() && name == key) return i;
    }
    return std::nullopt;
}

template <class Record>
Status check_required(const Shape<Record>& shape, const std::bitset<max_fields>& seen, const Path& path, Mark mark) {
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
        if (shape.fields[i].presence != Presence::Required || seen[i]) continue;
        std::string message(messages::missing_field);
        message += shape.fields[i].name;
        message += messages::field_close;
        return std::unexpected(message_failure(path, message, mark));
    }
    return {};
}

template <class Record>
Status read_record(Reader& reader, Record& out, const Shape<Record>& shape, const Path& path) {
    assert(shape.fields.size() <= max_fields);
    auto node = reader.begin_node();
    if (!node) return std::unexpected(std::move(node.error()));
    // Missing and duplicate fields are reported where the record starts.
    const Mark mark = node->event->start;
    auto opened = reader.open(*node, EventKind::MappingStart, path, messages::expected_struct, shape.name);
    if (!opened) return std::unexpected(std::move(opened.error()));
    std::bitset<max_fields> seen;
    if (*opened == Opened::EmptyValue) return check_required(shape, seen, path, mark);
    for (;;) {
        auto ended = reader.close_if_at_end(*node, EventKind::MappingEnd);
        if (!ended) return std::unexpected(std::move(ended.error()));
        if (*ended) return check_required(shape, seen, path, mark);
        auto key = reader.read_key(path, messages::expected_field_identifier);
        if (!key) return std::unexpected(std::move(key.error()));
        const auto index = field_index(shape, key->text);
        if (!index) {
            if (auto skipped = reader.skip_node(); !skipped) return skipped;
            continue;
        }
        if (seen[*index]) {
            std::string message(messages::duplicate_field);
            message += shape.fields[*index].name;
            message += messages::field_close;
            return std::unexpected(message_failure(path, message, mark));
        }
        seen.set(*index);
        // The field's own name is the key's text, and outlives it.
        const Path value_path = key->named ? path.key(shape.fields[*index].name) : path.unknown();
        if (auto read = shape.fields[*index].read(reader, out, value_path); !read) return read;
    }
}

}  // namespace detail

/// A field whose kind follows from the type of `Member`.
template <auto Member>
constexpr Field<typename detail::member_of<decltype(Member)>::record> field(std::string_view name,
                                                                             Presence presence = Presence::Defaulted) {
    using Record = typename detail::member_of<decltype(Member)>::record;
    return Field<Record>{name, presence, [](Reader& reader, Record& record, const Path& path) -> Status {
                             return read_value(reader, record.*Member, path);
                         }};
}

/// A list of records read with the shape that `entry_shape()` returns, for
/// record types that declare no shape of their own (such as another
/// layer's records, filled directly).
template <auto Member, auto entry_shape>
constexpr Field<typename detail::member_of<decltype(Member)>::record> list_field(
    std::string_view name, Presence presence = Presence::Defaulted) {
    using Record = typename detail::member_of<decltype(Member)>::record;
    using Entry = typename detail::member_of<decltype(Member)>::value::value_type;
    return Field<Record>{name, presence, [](Reader& reader, Record& record, const Path& path) -> Status {
                             return detail::read_list(reader, record.*Member, path,
                                                      [](Reader& r, Entry& entry, const Path& entry_path) {
                                                          return detail::read_record(r, entry, entry_shape(), entry_path);
                                                      });
                         }};
}

/// An optional text field stored as `convert(text)`: the converter takes
/// a `std::optional<std::string_view>` (none for an absent or null value).
/// An absent field keeps the member's initial value, which must be what
/// the converter gives for none.
template <auto Member, auto convert>
constexpr Field<typename detail::member_of<decltype(Member)>::record> converted_field(
    std::string_view name, Presence presence = Presence::Defaulted) {
    using Record = typename detail::member_of<decltype(Member)>::record;
    return Field<Record>{name, presence, [](Reader& reader, Record& record, const Path& path) -> Status {
                             std::optional<std::string_view> text;
                             if (auto read = reader.read_optional_text(text, path); !read) return read;
                             record.*Member = convert(text);
                             return {};
                         }};
}

template <class T>
Status read_value(Reader& reader, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, std::string>) {
        return reader.read_text(out, path);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return reader.read_optional_text(out, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        return reader.read_boolean(out, path);
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
        return reader.read_optional_boolean(out, path);
    } else if constexpr (detail::is_vector<T>::value) {
        return detail::read_list(reader, out, path, [](Reader& r, typename T::value_type& entry, const Path& p) {
            return read_value(r, entry, p);
        });
    } else if constexpr (detail::is_text_map<T>::value) {
        return detail::read_map(reader, out, path);
    } else {
        return detail::read_record(reader, out, yaml_shape(std::type_identity<T>{}), path);
    }
}

namespace detail {

// Reads the whole input as one document whose root `read_root` reads.
template <class Record, class ReadRoot>
std::expected<Record, ReadError> read_whole(std::string_view bytes, ReadRoot read_root) {
    EventSource source(bytes);
    Reader reader(source);
    Record record{};
    if (auto read = read_root(reader, record); !read) return std::unexpected(std::move(read.error()));
    // A failure after the root's last event still spoils the document.
    if (auto failure = source.finish()) return std::unexpected(ReadError{std::move(*failure)});
    return record;
}

}  // namespace detail

/// Reads the whole input as one YAML document holding a `Record`.
template <class Record>
[[nodiscard]] std::expected<Record, ReadError> read_document(std::string_view bytes) {
    return detail::read_whole<Record>(bytes, [](Reader& reader, Record& record) {
        return read_value(reader, record, Path{});
    });
}

/// Reads the whole input as one YAML document holding a record of `shape`.
template <class Record>
[[nodiscard]] std::expected<Record, ReadError> read_document(std::string_view bytes, const Shape<Record>& shape) {
    return detail::read_whole<Record>(bytes, [&shape](Reader& reader, Record& record) {
        return detail::read_record(reader, record, shape, Path{});
    });
}

}  // namespace tarnquill::yaml
