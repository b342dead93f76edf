#include "yaml/events.hpp"

#include <unordered_map>

#include <yaml.h>

#include "yaml/error.hpp"
#include "yaml/messages.hpp"

namespace tarnquill::yaml {
namespace {

class Parser {
public:
    explicit Parser(std::string_view bytes) {
        ok_ = yaml_parser_initialize(&parser_) != 0;
        if (!ok_) return;
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // The input is UTF-8 by contract; nothing is guessed from a BOM.
        yaml_parser_set_encoding(&parser_, YAML_UTF8_ENCODING);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() {
        if (ok_) yaml_parser_delete(&parser_);
    }

    [[nodiscard]] bool initialized() const { return ok_; }
    [[nodiscard]] const yaml_parser_t& raw() const { return parser_; }
    [[nodiscard]] bool next(yaml_event_t& event) { return yaml_parser_parse(&parser_, &event) != 0; }

private:
    yaml_parser_t parser_{};
    bool ok_ = false;
};

class OwnedEvent {
public:
    OwnedEvent() = default;
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;
    ~OwnedEvent() { reset(); }

    // Pulls the next event; false when the parser failed.
    [[nodiscard]] bool pull(Parser& parser) {
        reset();
        filled_ = parser.next(event_);
        return filled_;
    }
    [[nodiscard]] const yaml_event_t& get() const { return event_; }

private:
    void reset() {
        if (filled_) yaml_event_delete(&event_);
        filled_ = false;
    }

    yaml_event_t event_{};
    bool filled_ = false;
};

Mark to_mark(const yaml_mark_t& mark) { return Mark{mark.line + 1, mark.column + 1}; }

ScalarStyle to_style(yaml_scalar_style_t style) {
    switch (style) {
        case YAML_SINGLE_QUOTED_SCALAR_STYLE: return ScalarStyle::SingleQuoted;
        case YAML_DOUBLE_QUOTED_SCALAR_STYLE: return ScalarStyle::DoubleQuoted;
        case YAML_LITERAL_SCALAR_STYLE: return ScalarStyle::Literal;
        case YAML_FOLDED_SCALAR_STYLE: return ScalarStyle::Folded;
        case YAML_ANY_SCALAR_STYLE:
        case YAML_PLAIN_SCALAR_STYLE: return ScalarStyle::Plain;
    }
    return ScalarStyle::Plain;
}

std::string_view text_of(const yaml_char_t* text) {
    return text == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(text));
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

EventStream collect_first_document(std::string_view bytes) {
    EventStream stream;
    Parser parser(bytes);
    if (!parser.initialized()) {
        stream.cut_short = std::string(messages::parser_out_of_memory);
        return stream;
    }
    std::unordered_map<std::string, std::size_t> anchors;
    // Whether each open collection carries an anchor, and how many do.
    std::vector<bool> open_anchored;
    std::size_t anchored_open = 0;
    const auto record_anchor = [&](const yaml_char_t* anchor) {
        if (anchor != nullptr) anchors.insert_or_assign(std::string(text_of(anchor)), stream.events.size());
        return anchor != nullptr || anchored_open != 0;
    };
    const auto open_collection = [&](const yaml_char_t* anchor) {
        const bool replayable = record_anchor(anchor);
        open_anchored.push_back(anchor != nullptr);
        if (anchor != nullptr) ++anchored_open;
        return replayable;
    };
    const auto close_collection = [&] {
        const bool replayable = anchored_open != 0;
        if (!open_anchored.empty()) {
            if (open_anchored.back()) --anchored_open;
            open_anchored.pop_back();
        }
        return replayable;
    };
    OwnedEvent pulled;
    for (;;) {
        if (!pulled.pull(parser)) {
            stream.cut_short = libyaml_error_text(parser.raw());
            return stream;
        }
        const yaml_event_t& event = pulled.get();
        Event out;
        out.start = to_mark(event.start_mark);
        switch (event.type) {
            case YAML_NO_EVENT:
            case YAML_STREAM_START_EVENT:
            case YAML_DOCUMENT_START_EVENT:
                continue;
            case YAML_STREAM_END_EVENT:
                // No document at all reads as one empty document.
                stream.events.push_back(std::move(out));
                return stream;
            case YAML_DOCUMENT_END_EVENT:
                break;
            case YAML_ALIAS_EVENT: {
                const auto found = anchors.find(std::string(text_of(event.data.alias.anchor)));
                if (found == anchors.end()) {
                    stream.cut_short = positioned_failure(messages::unknown_anchor, out.start).text;
                    return stream;
                }
                out.kind = EventKind::Alias;
                out.alias_target = found->second;
                stream.events.push_back(std::move(out));
                continue;
            }
            case YAML_SCALAR_EVENT:
                out.replayable = record_anchor(event.data.scalar.anchor);
                out.kind = EventKind::Scalar;
                out.style = to_style(event.data.scalar.style);
                out.value.assign(reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length);
                out.tag = text_of(event.data.scalar.tag);
                stream.events.push_back(std::move(out));
                continue;
            case YAML_SEQUENCE_START_EVENT:
                out.replayable = open_collection(event.data.sequence_start.anchor);
                out.kind = EventKind::SequenceStart;
                stream.events.push_back(std::move(out));
                continue;
            case YAML_SEQUENCE_END_EVENT:
                out.replayable = close_collection();
                out.kind = EventKind::SequenceEnd;
                stream.events.push_back(std::move(out));
                continue;
            case YAML_MAPPING_START_EVENT:
                out.replayable = open_collection(event.data.mapping_start.anchor);
                out.kind = EventKind::MappingStart;
                stream.events.push_back(std::move(out));
                continue;
            case YAML_MAPPING_END_EVENT:
                out.replayable = close_collection();
                out.kind = EventKind::MappingEnd;
                stream.events.push_back(std::move(out));
                continue;
        }
        break;  // the first document ended
    }
    // Anything but the end of the stream (another document, or text the
    // parser refuses) means the input holds more than one document.
    stream.more_documents = !pulled.pull(parser) || pulled.get().type != YAML_STREAM_END_EVENT;
    return stream;
}

}  // namespace tarnquill::yaml
