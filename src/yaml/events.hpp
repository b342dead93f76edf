// The node events of a YAML input's first document, pulled from the parser
// as the reader asks for them. Only events that an alias may replay (and
// events pulled ahead of the reader) are kept; every other event lives
// until the next one is pulled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

/// A scalar's tag as far as reading tells tags apart: none, one of the
/// core tags that class a scalar, a local tag (one beginning with "!"), or
/// any other.
enum class Tag : std::uint8_t { None, Null, Bool, Int, Float, Local, Other };

/// The number of an event in document order, counted from 0.
using Position = std::uint64_t;

/// One event as the reader sees it. `value` views memory held by the
/// source: it stays valid until the source pulls its next event.
struct Event {
    EventKind kind = EventKind::Scalar;
    ScalarStyle style = ScalarStyle::Plain;
    Tag tag = Tag::None;
    Mark start;
    /// For a scalar: its text as YAML gives it (quotes removed, escapes
    /// and folding applied).
    std::string_view value;
    /// For an alias: the kept event that starts the node it replays.
    std::size_t target = 0;

    [[nodiscard]] bool is_empty_value() const {
        return kind == EventKind::Scalar && style == ScalarStyle::Plain && value.empty();
    }
};

/// The node an alias replays: where it starts and how many events it
/// spans, its end included.
struct Replay {
    Position start = 0;
    std::uint64_t events = 0;
};

/// Failure texts of the source, ready to be reported.
using SourceFailure = std::string;

class EventSource {
public:
    /// Parses `bytes` as UTF-8 YAML. A leading byte-order mark is an
    /// encoding signature, not content: it is left out, and positions count
    /// from the byte after it. The bytes must outlive the source.
    explicit EventSource(std::string_view bytes);
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    ~EventSource();

    /// The event at `position`, which is either the next one to pull, the
    /// last one pulled, or a kept one; the event is valid until the next
    /// call. Reading at the end of a document cut short gives none, and
    /// `failure()` tells what cut it: the parser's own failure, an alias to
    /// an anchor not yet defined, or flow nesting past its limit. An input
    /// with no document at all reads as one empty plain scalar at the end
    /// of the stream.
    [[nodiscard]] const Event* at(Position position) {
        // The reader looks at most events twice in a row: once to see what
        // comes, once to read it.
        if (position + 1 == pulled_ && !live_kept_) return &live_view_;
        return at_other(position);
    }
    /// Why `at` gave no event.
    [[nodiscard]] const SourceFailure& failure() const { return failure_; }

    /// Flow collections that may be open inside one another; the next one
    /// cuts the document short, at its start.
    static constexpr std::size_t flow_nesting_limit = 1000;

    /// The node whose first event is kept event `target`. A node still open
    /// is pulled ahead to its end (or to where the document was cut short)
    /// so that its size is known.
    [[nodiscard]] Replay replay(std::size_t target);

    /// Pulls ahead until at least `events` events are known or the document
    /// ends; returns how many are known. Without pulling ahead past the
    /// reader this is the number of events the whole document has.
    std::uint64_t count_at_least(std::uint64_t events);

    /// How far the parser has read into the input (counted in characters,
    /// so never more than the bytes read), and the bytes after that.
    [[nodiscard]] std::size_t input_read() const;
    [[nodiscard]] std::size_t input_left() const;

    /// After the root node: reports a failure that cut the document short,
    /// else whether another document follows.
    [[nodiscard]] std::optional<SourceFailure> finish();

private:
    enum class Home : std::uint8_t { Input, Copied };

    /// An event kept for a later replay or for the reader ahead of it.
    struct Kept {
        Position position = 0;
        Mark start;
        /// Scalar: where its value starts. Alias: the kept event that starts
        /// its node. Collection start: the kept event that ends it, once
        /// pulled.
        std::uint64_t link = 0;
        std::uint64_t length = 0;  // scalar: the value's length in bytes
        EventKind kind = EventKind::Scalar;
        ScalarStyle style = ScalarStyle::Plain;
        Tag tag = Tag::None;
        Home home = Home::Input;
    };

    /// An anchored collection whose end has not been pulled yet.
    struct OpenAnchor {
        std::size_t depth = 0;
        std::size_t kept = 0;
    };

    // Pulls the next node event; false when the document ended or was cut
    // short. `keep_all` keeps it even if no alias can replay it.
    bool pull(bool keep_all);
    // What the parser's last event, when it is not a scalar, gave: nothing
    // to read (a stream or document start), a node event (one that opens a
    // collection, or another), or the end of reading. `anchor` is set to the
    // event's anchor text, if any.
    enum class Pulled : std::uint8_t { Nothing, Event, Opening, Stop };
    Pulled pull_other(Event& view, const unsigned char*& anchor);
    [[nodiscard]] const Event* at_other(Position position);
    void cut(SourceFailure failure);
    void release_live();
    [[nodiscard]] const Event* view_of(const Kept& kept);
    [[nodiscard]] const Event* fail(std::string_view text);
    void keep_live();
    [[nodiscard]] std::optional<std::size_t> find_kept(Position position);
    [[nodiscard]] std::size_t byte_offset(std::size_t char_index);

    struct Parser;  // libyaml's parser and the last event it gave

    std::string_view input_;
    std::unique_ptr<Parser> parser_;
    /// The last event pulled as the reader sees it; once it is kept, its
    /// kept record stands for it instead.
    Event live_view_;
    bool live_kept_ = false;
    bool synthetic_empty_ = false;  // the stream held no document

    Position pulled_ = 0;
    bool ended_ = false;       // the first document's end was pulled
    std::optional<SourceFailure> cut_;
    SourceFailure failure_;
    Event kept_view_;  // the kept event `at` gave last

    std::vector<Kept> kept_;
    std::size_t hint_ = 0;     // the kept event found last
    std::string copied_;       // values that are not bytes of the input
    std::unordered_map<std::string, std::size_t> anchors_;
    std::vector<OpenAnchor> open_anchors_;
    std::size_t depth_ = 0;       // open collections
    std::size_t flow_depth_ = 0;  // open flow collections

    // Converts libyaml's character counts into byte offsets, walking the
    // input from the last offset found.
    std::size_t walked_chars_ = 0;
    std::size_t walked_bytes_ = 0;
};

}  // namespace tarnquill::yaml
