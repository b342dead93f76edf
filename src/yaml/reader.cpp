#include "yaml/reader.hpp"

#include <algorithm>

#include "yaml/messages.hpp"
#include "yaml/scalar.hpp"

namespace tarnquill::yaml {

Reader::Reader(EventSource& source) : source_(source) {}

Status Reader::count_replay(std::uint64_t events) {
    // The limit is measured against the whole document, which is pulled
    // ahead only when the replays so far pass what is known of it.
    replayed_ += events;
    const std::uint64_t needed = (replayed_ + replays_per_event - 1) / replays_per_event;
    if (source_.count_at_least(needed) * replays_per_event < replayed_) {
        return std::unexpected(ReadError{std::string(messages::repetition_limit)});
    }
    return {};
}

std::expected<Node, ReadError> Reader::begin_replay(const Event& alias) {
    // An alias costs every event of the node it replays, counted before the
    // node is read; aliases inside it count again as they are read.
    const Replay replay = source_.replay(alias.target);
    if (auto counted = count_replay(replay.events); !counted) return std::unexpected(std::move(counted.error()));
    const Position resume = cursor_ + 1;
    cursor_ = replay.start;
    const Event* start = source_.at(cursor_);
    if (start == nullptr) return std::unexpected(source_failure());
    return Node{start, resume, true};
}

std::expected<Key, ReadError> Reader::read_other_key(const Path& path, std::string_view expected) {
    auto node = begin_node();
    if (!node) return std::unexpected(std::move(node.error()));
    const Event& event = *node->event;
    if (event.kind != EventKind::Scalar) return std::unexpected(unexpected(event, path, expected));
    ++cursor_;
    finish_node(*node);
    return Key{event.value, !node->replayed};
}

ReadError Reader::unexpected(const Event& node, const Path& path, std::string_view expected, std::string_view name) {
    const Unexpected described = describe_unexpected(node);
    std::string message(described.invalid_value ? messages::invalid_value : messages::invalid_type);
    message += described.found;
    message += messages::expected;
    if (described.invalid_value) {
        message += described.tag_expected;
    } else {
        message += expected;
        message += name;
    }
    return message_failure(path, message, node.start);
}

std::expected<Opened, ReadError> Reader::open(const Node& node, EventKind start, const Path& path,
                                              std::string_view expected, std::string_view name) {
    const Event& event = *node.event;
    if (event.is_empty_value()) {
        ++cursor_;
        finish_node(node);
        return Opened::EmptyValue;
    }
    if (event.kind != start) return std::unexpected(unexpected(event, path, expected, name));
    if (depth_ == nesting_budget) {
        return std::unexpected(positioned_failure(messages::recursion_limit, event.start));
    }
    ++depth_;
    ++cursor_;
    return Opened::Collection;
}

Status Reader::skip_node() {
    std::size_t open = 0;
    do {
        const Event* event = source_.at(cursor_);
        if (event == nullptr) return std::unexpected(source_failure());
        switch (event->kind) {
            case EventKind::SequenceStart:
            case EventKind::MappingStart: ++open; break;
            case EventKind::SequenceEnd:
            case EventKind::MappingEnd: --open; break;
            case EventKind::Scalar:
            case EventKind::Alias: break;
        }
        ++cursor_;
    } while (open != 0);
    return {};
}

std::size_t Reader::list_capacity(std::size_t size, std::size_t entry_size, std::size_t started) const {
    // Doubling a long list copies it whole while the old copy still lives,
    // and leaves the smaller blocks behind. Growing once to the length the
    // rest of the input gives at the pace so far avoids both. Capacity that
    // is never filled costs address space rather than memory; it is kept
    // below four times the rest of the input, and growth never falls below
    // half the size, so that appending stays cheap when the pace misleads.
    const std::size_t read = source_.input_read() - started;
    if (size < long_list || read == 0) return size * 2;
    const std::size_t left = source_.input_left();
    const double paced = static_cast<double>(size) * (1.0 + static_cast<double>(left) / static_cast<double>(read));
    const std::size_t least = size + size / 2;
    const std::size_t most = size + std::max(size / 2, 4 * (left / entry_size));
    return std::clamp(static_cast<std::size_t>(std::min(paced * 1.125, static_cast<double>(most))), least, most);
}

std::expected<std::optional<std::string_view>, ReadError> Reader::optional_text(const Event& scalar,
                                                                               const Path& path) {
    if (is_untagged_null(scalar)) return std::nullopt;
    if (scalar.style == ScalarStyle::Plain && scalar.tag == Tag::Null) {
        if (!is_null_word(scalar.value)) return std::unexpected(unexpected(scalar, path, messages::expected_null));
        return std::nullopt;
    }
    return scalar.value;
}

std::expected<bool, ReadError> Reader::boolean(const Event& scalar, const Path& path) {
    const bool readable = scalar.style == ScalarStyle::Plain ||
                          (scalar.style == ScalarStyle::Literal && scalar.tag == Tag::Bool);
    const auto value = readable ? boolean_word(scalar.value) : std::nullopt;
    if (!value) return std::unexpected(unexpected(scalar, path, messages::expected_boolean));
    return *value;
}

std::expected<std::optional<bool>, ReadError> Reader::optional_boolean(const Event& scalar, const Path& path) {
    if (is_untagged_null(scalar)) return std::nullopt;
    if (scalar.style == ScalarStyle::Plain && scalar.tag == Tag::Null) {
        if (!is_null_word(scalar.value)) return std::unexpected(unexpected(scalar, path, messages::expected_null));
        return std::nullopt;
    }
    auto value = boolean(scalar, path);
    if (!value) return std::unexpected(std::move(value.error()));
    return *value;
}

}  // namespace tarnquill::yaml
