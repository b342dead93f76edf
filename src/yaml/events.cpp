#include "yaml/events.hpp"

#include <algorithm>
#include <cstring>

#include <yaml.h>

#include "text/byte_order_mark.hpp"
#include "yaml/error.hpp"
#include "yaml/messages.hpp"
#include "yaml/scalar.hpp"

namespace tarnquill::yaml {

struct EventSource::Parser {
    yaml_parser_t parser{};
    bool ready = false;
    yaml_event_t event{};
    bool filled = false;

    explicit Parser(std::string_view bytes) {
        ready = yaml_parser_initialize(&parser) != 0;
        if (!ready) return;
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // The input is UTF-8 by contract; no other encoding is guessed.
        yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() {
        release();
        if (ready) yaml_parser_delete(&parser);
    }

    void release() {
        if (filled) yaml_event_delete(&event);
        filled = false;
    }
    // Pulls the next event; false when the parser failed.
    [[nodiscard]] bool next() {
        release();
        filled = yaml_parser_parse(&parser, &event) != 0;
        return filled;
    }
};

namespace {

Mark to_mark(const yaml_mark_t& mark) { return Mark{mark.line + 1, mark.column + 1}; }

ScalarStyle to_style(yaml_scalar_style_t style) {
    // By libyaml's numbering: any, plain, single-quoted, double-quoted,
    // literal, folded.
    static constexpr ScalarStyle styles[] = {ScalarStyle::Plain,        ScalarStyle::Plain,
                                             ScalarStyle::SingleQuoted, ScalarStyle::DoubleQuoted,
                                             ScalarStyle::Literal,      ScalarStyle::Folded};
    const auto index = static_cast<std::size_t>(style);
    return index < std::size(styles) ? styles[index] : ScalarStyle::Plain;
}

std::string_view text_of(const yaml_char_t* text) {
    return text == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(text));
}

std::string_view value_of(const yaml_event_t& event) {
    return {reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length};
}

// The bytes a scalar's value would take if it were written as it stands,
// counted from the start of its node: quotes come before the text.
std::size_t value_lead(ScalarStyle style) {
    return style == ScalarStyle::SingleQuoted || style == ScalarStyle::DoubleQuoted ? 1 : 0;
}

// Bytes a UTF-8 sequence takes, by its first byte (valid input only: the
// parser has checked every byte before it hands out an event).
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

}  // namespace

// libyaml's own failure: its problem text and where it happened, then its
// context text. Reader failures carry a byte offset but no mark, hence the
// fallback to the offset. This is the only place that reads the marks of a
// failure.
static std::string libyaml_error_text(const yaml_parser_t& parser) {
    std::string text(parser.problem == nullptr ? messages::parser_out_of_memory : parser.problem);
    const Mark problem = to_mark(parser.problem_mark);
    const std::size_t offset =
        parser.error == YAML_READER_ERROR ? parser.problem_offset : parser.problem_mark.index;
    if (problem != Mark{}) {
        append_position(text, problem);
    } else if (offset != 0) {
        text += messages::at_position;
        text += std::to_string(offset);
    }
    if (parser.context != nullptr) {
        text += messages::context_separator;
        text += parser.context;
        const Mark context = to_mark(parser.context_mark);
        if (context != problem) append_position(text, context);
    }
    return text;
}

EventSource::EventSource(std::string_view bytes)
    : input_(text::skip_byte_order_mark(bytes)), parser_(std::make_unique<Parser>(input_)) {
    if (!parser_->ready) cut(std::string(messages::parser_out_of_memory));
}

EventSource::~EventSource() = default;

void EventSource::cut(SourceFailure failure) {
    cut_ = std::move(failure);
    release_live();
}

void EventSource::release_live() { parser_->release(); }

std::size_t EventSource::byte_offset(std::size_t char_index) {
    // Values are looked up in document order, so the walk mostly goes on
    // from where the last one ended; an earlier mark walks back.
    while (walked_chars_ > char_index) {
        --walked_bytes_;
        while ((static_cast<unsigned char>(input_[walked_bytes_]) & 0xC0) == 0x80) --walked_bytes_;
        --walked_chars_;
    }
    while (walked_chars_ < char_index && walked_bytes_ < input_.size()) {
        walked_bytes_ += sequence_length(static_cast<unsigned char>(input_[walked_bytes_]));
        ++walked_chars_;
    }
    return std::min(walked_bytes_, input_.size());
}

void EventSource::keep_live() {
    const yaml_event_t& event = parser_->event;
    Kept kept;
    kept.position = pulled_ - 1;
    kept.start = live_view_.start;
    kept.kind = live_view_.kind;
    kept.style = live_view_.style;
    kept.tag = live_view_.tag;
    if (synthetic_empty_) {
        kept.home = Home::Copied;
        kept.link = copied_.size();
    } else if (kept.kind == EventKind::Scalar) {
        // Most values are the very bytes of the input (a one-line plain or
        // quoted scalar without escapes): those are kept as a span of it.
        const std::string_view value = value_of(event);
        const std::size_t offset = byte_offset(event.start_mark.index) + value_lead(kept.style);
        kept.length = value.size();
        if (offset <= input_.size() && input_.substr(offset, value.size()) == value) {
            kept.link = offset;
        } else {
            kept.home = Home::Copied;
            kept.link = copied_.size();
            copied_ += value;
        }
    } else if (kept.kind == EventKind::Alias) {
        kept.link = live_view_.target;
    }
    const std::size_t index = kept_.size();
    kept_.push_back(kept);
    live_kept_ = true;
    switch (kept.kind) {
        case EventKind::SequenceStart:
        case EventKind::MappingStart:
            // Its end is not known yet; it is linked when it is pulled.
            kept_.back().link = index;
            break;
        case EventKind::SequenceEnd:
        case EventKind::MappingEnd:
            if (!open_anchors_.empty() && open_anchors_.back().depth == depth_ + 1) {
                kept_[open_anchors_.back().kept].link = index;
                open_anchors_.pop_back();
            }
            break;
        case EventKind::Scalar:
        case EventKind::Alias: break;
    }
}

bool EventSource::pull(bool keep_all) {
    if (ended_ || cut_) return false;
    const yaml_char_t* anchor = nullptr;
    bool opens = false;
    for (;;) {
        if (!parser_->next()) {
            cut(libyaml_error_text(parser_->parser));
            return false;
        }
        const yaml_event_t& event = parser_->event;
        Event& view = live_view_;
        view.start = to_mark(event.start_mark);
        // Scalars are most of the events and take the shortest way.
        if (event.type == YAML_SCALAR_EVENT) {
            view.kind = EventKind::Scalar;
            view.style = to_style(event.data.scalar.style);
            view.tag = event.data.scalar.tag == nullptr ? Tag::None : classify_tag(text_of(event.data.scalar.tag));
            view.value = value_of(event);
            anchor = event.data.scalar.anchor;
            break;
        }
        view.style = ScalarStyle::Plain;
        view.tag = Tag::None;
        view.value = {};
        const Pulled pulled = pull_other(view, anchor);
        if (pulled == Pulled::Nothing) continue;
        if (pulled == Pulled::Stop) return false;
        opens = pulled == Pulled::Opening;
        break;
    }
    ++pulled_;
    live_kept_ = false;
    // An alias can replay whatever carries an anchor or lies inside a
    // collection that does.
    if (keep_all || anchor != nullptr || !open_anchors_.empty()) keep_live();
    if (anchor != nullptr) {
        anchors_.insert_or_assign(std::string(text_of(anchor)), kept_.size() - 1);
        if (opens) open_anchors_.push_back(OpenAnchor{depth_, kept_.size() - 1});
    }
    if (synthetic_empty_) ended_ = true;
    return true;
}

EventSource::Pulled EventSource::pull_other(Event& view, const yaml_char_t*& anchor) {
    const yaml_event_t& event = parser_->event;
    if (event.type == YAML_MAPPING_START_EVENT || event.type == YAML_SEQUENCE_START_EVENT) {
        const bool mapping = event.type == YAML_MAPPING_START_EVENT;
        const bool flow = mapping ? event.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE
                                  : event.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE;
        if (flow) {
            // The scanner's time grows with the square of the flow nesting,
            // and nothing that is read nests this deep.
            if (flow_depth_ == flow_nesting_limit) {
                cut(positioned_failure(messages::recursion_limit, view.start).text);
                return Pulled::Stop;
            }
            ++flow_depth_;
        }
        view.kind = mapping ? EventKind::MappingStart : EventKind::SequenceStart;
        anchor = mapping ? event.data.mapping_start.anchor : event.data.sequence_start.anchor;
        ++depth_;
        return Pulled::Opening;
    }
    if (event.type == YAML_MAPPING_END_EVENT || event.type == YAML_SEQUENCE_END_EVENT) {
        // Block collections never open inside flow ones, so an end closes a
        // flow collection whenever one is open.
        if (flow_depth_ != 0) --flow_depth_;
        view.kind = event.type == YAML_MAPPING_END_EVENT ? EventKind::MappingEnd : EventKind::SequenceEnd;
        --depth_;
        return Pulled::Event;
    }
    if (event.type == YAML_ALIAS_EVENT) {
        const auto found = anchors_.find(std::string(text_of(event.data.alias.anchor)));
        if (found == anchors_.end()) {
            cut(positioned_failure(messages::unknown_anchor, view.start).text);
            return Pulled::Stop;
        }
        view.kind = EventKind::Alias;
        view.target = found->second;
        return Pulled::Event;
    }
    if (event.type == YAML_DOCUMENT_END_EVENT) {
        ended_ = true;
        release_live();
        return Pulled::Stop;
    }
    if (event.type == YAML_STREAM_END_EVENT) {
        // No document at all reads as one empty document.
        synthetic_empty_ = true;
        view.kind = EventKind::Scalar;
        return Pulled::Event;
    }
    // The stream's and the document's start.
    return Pulled::Nothing;
}

const Event* EventSource::view_of(const Kept& kept) {
    Event& view = kept_view_;
    view = Event{};
    view.kind = kept.kind;
    view.style = kept.style;
    view.tag = kept.tag;
    view.start = kept.start;
    if (kept.kind == EventKind::Scalar) {
        const std::string_view home = kept.home == Home::Input ? input_ : std::string_view(copied_);
        view.value = home.substr(kept.link, kept.length);
    } else if (kept.kind == EventKind::Alias) {
        view.target = kept.link;
    }
    return &view;
}

const Event* EventSource::fail(std::string_view text) {
    failure_.assign(text);
    return nullptr;
}

std::optional<std::size_t> EventSource::find_kept(Position position) {
    // Replays and the reader both walk kept events in order, looking at
    // each one once or twice, so the last one found or the one after it is
    // nearly always the one asked for.
    for (const std::size_t near : {hint_, hint_ + 1}) {
        if (near < kept_.size() && kept_[near].position == position) return hint_ = near;
    }
    const auto found = std::lower_bound(kept_.begin(), kept_.end(), position,
                                        [](const Kept& kept, Position wanted) { return kept.position < wanted; });
    if (found == kept_.end() || found->position != position) return std::nullopt;
    return hint_ = static_cast<std::size_t>(found - kept_.begin());
}

const Event* EventSource::at_other(Position position) {
    if (position == pulled_) {
        // Node events are balanced unless the document was cut short, so
        // only a cut-short document can be read past its end.
        if (!pull(false)) return fail(cut_ ? std::string_view(*cut_) : messages::events_exhausted);
        if (!live_kept_) return &live_view_;
        hint_ = kept_.size() - 1;
    }
    // The reader only goes back to kept events (a replayed node, or events
    // pulled ahead of it); anything else would be a reader fault.
    const auto kept = find_kept(position);
    if (!kept) return fail(messages::events_exhausted);
    return view_of(kept_[*kept]);
}

Replay EventSource::replay(std::size_t target) {
    const Kept& start = kept_[target];
    const bool collection = start.kind == EventKind::SequenceStart || start.kind == EventKind::MappingStart;
    // A collection still open (an alias inside its own anchor) is pulled
    // ahead until it ends.
    while (collection && kept_[target].link == target && pull(true)) {
    }
    const Kept& first = kept_[target];
    if (!collection) return Replay{first.position, 1};
    if (first.link == target) return Replay{first.position, pulled_ - first.position};
    return Replay{first.position, kept_[first.link].position - first.position + 1};
}

std::uint64_t EventSource::count_at_least(std::uint64_t events) {
    while (pulled_ < events && pull(true)) {
    }
    return pulled_;
}

std::size_t EventSource::input_read() const { return parser_->parser.mark.index; }

std::size_t EventSource::input_left() const { return input_.size() - std::min(input_read(), input_.size()); }

std::optional<SourceFailure> EventSource::finish() {
    // The root node was read whole, so the document's end comes next.
    while (pull(true)) {
    }
    if (cut_) return cut_;
    if (synthetic_empty_) return std::nullopt;
    // Anything but the end of the stream (another document, or text the
    // parser refuses) means the input holds more than one document.
    if (!parser_->next() || parser_->event.type != YAML_STREAM_END_EVENT) {
        return std::string(messages::more_than_one_document);
    }
    return std::nullopt;
}

}  // namespace tarnquill::yaml
