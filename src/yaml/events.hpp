// The first document of a YAML input as a flat list of node events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::yaml {

/// A position in the input, line and column counted from 1.
struct Mark {
    std::size_t line = 1;
    std::size_t column = 1;

    friend bool operator==(const Mark&, const Mark&) = default;
};

enum class EventKind : std::uint8_t { Scalar, SequenceStart, SequenceEnd, MappingStart, MappingEnd, Alias };

enum class ScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

struct Event {
    EventKind kind = EventKind::Scalar;
    ScalarStyle style = ScalarStyle::Plain;
    Mark start;
    /// For an alias: the index of the first event of the node it replays.
    std::size_t alias_target = 0;
    /// For a scalar: its text as YAML gives it (quotes removed, escapes
    /// and folding applied).
    std::string value;
    /// For a scalar: its tag as the parser resolved it ("!!int" arrives as
    /// "tag:yaml.org,2002:int"); empty when the scalar carries none.
    std::string tag;
    /// Whether an alias can replay this event: it carries an anchor or lies
    /// inside a collection that does. Any other scalar is read at most once,
    /// so its text can be moved out.
    bool replayable = false;

    [[nodiscard]] bool is_empty_value() const {
        return kind == EventKind::Scalar && style == ScalarStyle::Plain && value.empty();
    }
};

/// The node events of the input's first document, in document order.
struct EventStream {
    std::vector<Event> events;
    /// Set when the parser failed or met an alias to an anchor not yet
    /// defined: `events` stops there, and the text is reported by whoever
    /// reads past the last event (or after the whole root was read).
    std::optional<std::string> cut_short;
    /// Whether anything follows the first document (checked only when the
    /// first document was collected completely).
    bool more_documents = false;
};

/// Parses `bytes` as UTF-8 YAML and collects the first document. An input
/// with no document at all yields one empty plain scalar at the end of the
/// stream, so that it reads like an empty value.
[[nodiscard]] EventStream collect_first_document(std::string_view bytes);

}  // namespace tarnquill::yaml
