// The cursor over a document's events as the source gives them: alias
// replay, skipping, the nesting budget and the replay limit, and the
// readers of the scalar field kinds. The generic collection and record
// readers in mapper.hpp are built on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "yaml/error.hpp"
#include "yaml/events.hpp"
#include "yaml/messages.hpp"
#include "yaml/path.hpp"

namespace tarnquill::yaml {

using Status = std::expected<void, ReadError>;

/// The first event of a node being read. When the node was reached through
/// an alias, reading resumes after the alias once the node is finished.
/// The event and its value are only valid until the reader moves on.
struct Node {
    const Event* event = nullptr;
    Position resume = 0;
    bool replayed = false;
};

/// A mapping key: its text (valid until the reader moves on) and whether it
/// can name the value's path.
struct Key {
    std::string_view text;
    bool named = true;  // false for an alias key
};

/// How a list, map or record value was written.
enum class Opened { EmptyValue, Collection };

class Reader {
public:
    /// Mappings and sequences read as records, lists or maps that may be
    /// open at once.
    static constexpr std::size_t nesting_budget = 128;
    /// Lists shorter than this grow by doubling.
    static constexpr std::size_t long_list = 1024;
    /// Events that aliases may replay, per event of the document.
    static constexpr std::uint64_t replays_per_event = 100;

    explicit Reader(EventSource& source);

    /// Starts the node at the cursor, following an alias to the node it
    /// replays. The returned event is not consumed.
    [[nodiscard]] std::expected<Node, ReadError> begin_node() {
        const Event* event = source_.at(cursor_);
        if (event == nullptr) return std::unexpected(source_failure());
        if (event->kind != EventKind::Alias) return Node{event, 0, false};
        return begin_replay(*event);
    }
    /// Moves past a node's last event: back behind the alias if replayed.
    void finish_node(const Node& node) {
        if (node.replayed) cursor_ = node.resume;
    }

    /// Opens a collection value of kind `start` (a mapping or a sequence),
    /// taking one level of the nesting budget; an empty value opens as
    /// nothing. Anything else fails with "expected {expected}{name}".
    [[nodiscard]] std::expected<Opened, ReadError> open(const Node& node, EventKind start, const Path& path,
                                                        std::string_view expected, std::string_view name = {});
    /// Whether the open collection ends here; if so, consumes the end,
    /// gives back its nesting level and finishes the node.
    [[nodiscard]] std::expected<bool, ReadError> close_if_at_end(const Node& node, EventKind end) {
        const Event* event = source_.at(cursor_);
        if (event == nullptr) return std::unexpected(source_failure());
        if (event->kind != end) return false;
        ++cursor_;
        --depth_;
        finish_node(node);
        return true;
    }

    /// Reads a mapping key as text; a mapping or sequence key fails with
    /// an invalid type at `path` (the mapping's own path). The text must be
    /// used or copied before the value is read.
    [[nodiscard]] std::expected<Key, ReadError> read_key(const Path& path, std::string_view expected) {
        // Nearly every key is a scalar written in place.
        const Event* event = source_.at(cursor_);
        if (event == nullptr || event->kind != EventKind::Scalar) return read_other_key(path, expected);
        ++cursor_;
        return Key{event->value, true};
    }

    /// Skips the node at the cursor with everything it holds; aliases in it
    /// are not replayed and its nesting costs nothing.
    [[nodiscard]] Status skip_node();

    /// The capacity a list of `size` entries of `entry_size` bytes each,
    /// begun when the parser had read `started` characters, should grow to
    /// when full.
    [[nodiscard]] std::size_t list_capacity(std::size_t size, std::size_t entry_size, std::size_t started) const;
    /// How far the parser has read into the input.
    [[nodiscard]] std::size_t input_read() const { return source_.input_read(); }

    [[nodiscard]] Status read_text(std::string& out, const Path& path) {
        return read_scalar(path, messages::expected_string, [&out](const Event& scalar) -> Status {
            out.assign(scalar.value);
            return {};
        });
    }
    [[nodiscard]] Status read_optional_text(std::optional<std::string>& out, const Path& path) {
        return read_scalar(path, messages::expected_string, [&out, &path](const Event& scalar) -> Status {
            const auto text = optional_text(scalar, path);
            if (!text) return std::unexpected(std::move(text.error()));
            if (*text) {
                out.emplace(**text);
            } else {
                out.reset();
            }
            return {};
        });
    }
    /// The same, leaving the text where it is: valid until the reader
    /// moves on.
    [[nodiscard]] Status read_optional_text(std::optional<std::string_view>& out, const Path& path) {
        return read_scalar(path, messages::expected_string, [&out, &path](const Event& scalar) -> Status {
            auto text = optional_text(scalar, path);
            if (!text) return std::unexpected(std::move(text.error()));
            out = *text;
            return {};
        });
    }
    [[nodiscard]] Status read_boolean(bool& out, const Path& path) {
        return read_scalar(path, messages::expected_boolean, [&out, &path](const Event& scalar) -> Status {
            const auto value = boolean(scalar, path);
            if (!value) return std::unexpected(std::move(value.error()));
            out = *value;
            return {};
        });
    }
    [[nodiscard]] Status read_optional_boolean(std::optional<bool>& out, const Path& path) {
        return read_scalar(path, messages::expected_boolean, [&out, &path](const Event& scalar) -> Status {
            auto value = optional_boolean(scalar, path);
            if (!value) return std::unexpected(std::move(value.error()));
            out = *value;
            return {};
        });
    }

    /// The type failure of a node that its field cannot take.
    [[nodiscard]] static ReadError unexpected(const Event& node, const Path& path, std::string_view expected,
                                              std::string_view name = {});

private:
    // Reads the scalar node at the cursor with `take`, following an alias
    // to it; any other node fails with an invalid type whose expected part
    // is `expected`.
    template <class Take>
    [[nodiscard]] Status read_scalar(const Path& path, std::string_view expected, Take take) {
        // Nearly every value is a scalar written in place.
        const Event* event = source_.at(cursor_);
        if (event == nullptr || event->kind != EventKind::Scalar) {
            auto node = begin_node();
            if (!node) return std::unexpected(std::move(node.error()));
            event = node->event;
            if (event->kind != EventKind::Scalar) return std::unexpected(unexpected(*event, path, expected));
            if (auto taken = take(*event); !taken) return taken;
            ++cursor_;
            finish_node(*node);
            return {};
        }
        if (auto taken = take(*event); !taken) return taken;
        ++cursor_;
        return {};
    }

    // The field kinds' readings of a scalar.
    [[nodiscard]] static std::expected<std::optional<std::string_view>, ReadError> optional_text(const Event& scalar,
                                                                                                 const Path& path);
    [[nodiscard]] static std::expected<bool, ReadError> boolean(const Event& scalar, const Path& path);
    [[nodiscard]] static std::expected<std::optional<bool>, ReadError> optional_boolean(const Event& scalar,
                                                                                        const Path& path);

    [[nodiscard]] ReadError source_failure() const { return ReadError{source_.failure()}; }
    // Follows the alias at the cursor to the node it replays.
    [[nodiscard]] std::expected<Node, ReadError> begin_replay(const Event& alias);
    [[nodiscard]] std::expected<Key, ReadError> read_other_key(const Path& path, std::string_view expected);
    [[nodiscard]] Status count_replay(std::uint64_t events);

    EventSource& source_;
    Position cursor_ = 0;
    std::size_t depth_ = 0;
    std::uint64_t replayed_ = 0;
};

}  // namespace tarnquill::yaml
