#include "json/reader.hpp"

#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/messages.hpp"
#include "json/tree.hpp"

namespace tarnquill::json {
namespace {

// How far nlohmann's lexer has read into the text. The handler reads it at
// each event to know where the token behind the event ended, which the SAX
// interface does not say.
struct Progress {
    std::size_t fetched = 0;   // bytes handed to the lexer so far
    bool reached_end = false;  // the lexer asked for a byte past the last one
};

// A byte iterator over the text that keeps Progress up to date. nlohmann
// copies it into its input adapter, so the state lives outside.
class TrackedIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedIterator(const char* at, const char* begin, Progress* progress)
        : at_(at), begin_(begin), progress_(progress) {}

    reference operator*() const { return *at_; }
    TrackedIterator& operator++() {
        ++at_;
        progress_->fetched = static_cast<std::size_t>(at_ - begin_);
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++*this;
        return before;
    }
    // The input adapter compares its cursor with the end before every read,
    // so equality here means the lexer has run out of text.
    friend bool operator==(const TrackedIterator& a, const TrackedIterator& b) {
        const bool same = a.at_ == b.at_;
        if (same) a.progress_->reached_end = true;
        return same;
    }

private:
    const char* at_;
    const char* begin_;
    Progress* progress_;
};

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// An error whose position is given as the number of bytes read up to and
// including the offending byte (the text's length when it ended too early).
// The column counts the bytes read on the offending byte's line.
JsonError error_at(std::string_view text, std::size_t read, std::string_view message) {
    const std::string_view before = text.substr(0, read);
    const std::size_t last_break = before.rfind('\n');
    const std::size_t line_start = last_break == std::string_view::npos ? 0 : last_break + 1;
    std::size_t line = 1;
    for (std::size_t i = 0; i < line_start; ++i) {
        if (text[i] == '\n') ++line;
    }
    return JsonError{std::string(message), line, read - line_start};
}

// One open array or object.
struct OpenContainer {
    JsonValue* value;
    bool has_member = false;
    bool awaiting_value = false;  // an object whose last key has no value yet
};

// Builds the document from nlohmann's SAX events, moving strings out of
// them, and turns a stop into one of our own descriptions with a position
// worked out from the text and the state of the document so far.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const Progress& progress)
        : text_(text), progress_(progress) {}

    bool null() { return add_scalar(JsonValue(nullptr)); }
    bool boolean(bool value) { return add_scalar(JsonValue(value)); }
    bool number_integer(JsonValue::number_integer_t value) { return add_number(JsonValue(value)); }
    bool number_unsigned(JsonValue::number_unsigned_t value) { return add_number(JsonValue(value)); }
    bool number_float(JsonValue::number_float_t value, const JsonValue::string_t& /*unused*/) {
        return add_number(JsonValue(value));
    }
    bool string(JsonValue::string_t& value) { return add_scalar(JsonValue(std::move(value))); }
    bool binary(JsonValue::binary_t& /*unused*/) { return true; }  // never produced for JSON text

    bool start_object(std::size_t /*unused*/) { return open(JsonValue::object()); }
    bool start_array(std::size_t /*unused*/) { return open(JsonValue::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(JsonValue::string_t& name) {
        pending_key_ = std::move(name);
        open_.back().awaiting_value = true;
        end_of_last_token_ = progress_.fetched;
        last_was_number_ = false;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*unused*/,
                     const nlohmann::json::exception& failure) {
        error_ = describe_stop(position, failure.id);
        return false;
    }

    [[nodiscard]] std::optional<JsonError> take_error() { return std::move(error_); }

    // nlohmann takes a NUL byte between tokens for the end of the input, so
    // a successful read is only complete when nothing but space follows.
    [[nodiscard]] std::optional<JsonError> trailing_error() const {
        const std::size_t next = skip_space(end_of_last_token_);
        if (next >= text_.size()) return std::nullopt;
        return at_byte(next, messages::trailing_characters);
    }
    [[nodiscard]] JsonValue take_document() { return root_.take(); }

private:
    // nlohmann's id for a number too large for a double.
    static constexpr int number_overflow_id = 406;

    JsonValue* insert(JsonValue&& value) {
        if (open_.empty()) {
            *root_ = std::move(value);
            return &*root_;
        }
        OpenContainer& parent = open_.back();
        parent.has_member = true;
        if (auto* array = parent.value->get_ptr<JsonValue::array_t*>()) {
            array->push_back(std::move(value));
            return &array->back();
        }
        parent.awaiting_value = false;
        auto* object = parent.value->get_ptr<JsonValue::object_t*>();
        JsonValue& slot = (*object)[std::move(pending_key_)];
        slot = std::move(value);
        return &slot;
    }

    bool add_scalar(JsonValue&& value) {
        insert(std::move(value));
        if (open_.empty()) root_done_ = true;
        end_of_last_token_ = progress_.fetched;
        last_was_number_ = false;
        return true;
    }

    // The lexer reads one byte past a number to see where it ends, unless
    // the text ended first.
    bool add_number(JsonValue&& value) {
        add_scalar(std::move(value));
        if (!progress_.reached_end) end_of_last_token_ = progress_.fetched - 1;
        last_was_number_ = true;
        return true;
    }

    // The lexer ends a number at any byte that cannot continue it, so a
    // digit right after one means a second digit after a leading zero.
    [[nodiscard]] bool digit_after_leading_zero() const {
        if (!last_was_number_ || end_of_last_token_ >= text_.size()) return false;
        const char next = text_[end_of_last_token_];
        return next >= '0' && next <= '9';
    }

    bool open(JsonValue&& container) {
        if (open_.size() == max_nesting_depth) {
            error_ = error_at(text_, progress_.fetched, messages::recursion_limit);
            return false;
        }
        open_.push_back(OpenContainer{insert(std::move(container))});
        end_of_last_token_ = progress_.fetched;
        last_was_number_ = false;
        return true;
    }

    bool close() {
        open_.pop_back();
        if (open_.empty()) root_done_ = true;
        end_of_last_token_ = progress_.fetched;
        last_was_number_ = false;
        return true;
    }

    [[nodiscard]] std::size_t skip_space(std::size_t at) const {
        while (at < text_.size() && is_json_space(text_[at])) ++at;
        return at;
    }

    [[nodiscard]] JsonError at_end(std::string_view message) const {
        return error_at(text_, text_.size(), message);
    }
    [[nodiscard]] JsonError at_byte(std::size_t index, std::string_view message) const {
        return error_at(text_, index + 1, message);
    }

    // `position` counts the bytes the lexer read, the one it stopped at
    // included; past the length it means the text ended.
    JsonError describe_stop(std::size_t position, int failure_id) {
        stop_position_ = position;
        stopped_at_end_ = position > text_.size();
        if (digit_after_leading_zero()) return at_byte(end_of_last_token_, messages::invalid_number);
        if (root_done_) return at_byte(skip_space(end_of_last_token_), messages::trailing_characters);
        if (failure_id == number_overflow_id) return error_at(text_, position, messages::number_out_of_range);

        const std::size_t next = skip_space(end_of_last_token_);
        if (open_.empty()) {
            if (next >= text_.size()) return at_end(messages::eof_value);
            return value_failure(next);
        }
        const OpenContainer& top = open_.back();
        if (top.value->is_array()) return array_failure(top, next);
        return object_failure(top, next);
    }

    JsonError array_failure(const OpenContainer& array, std::size_t next) const {
        if (next >= text_.size()) return at_end(messages::eof_list);
        if (!array.has_member) return value_failure(next);
        if (text_[next] != ',') return at_byte(next, messages::expected_list_comma);
        const std::size_t after_comma = skip_space(next + 1);
        if (after_comma >= text_.size()) return at_end(messages::eof_value);
        if (text_[after_comma] == ']') return at_byte(after_comma, messages::trailing_comma);
        return value_failure(after_comma);
    }

    JsonError object_failure(const OpenContainer& object, std::size_t next) const {
        if (next >= text_.size()) return at_end(messages::eof_object);
        if (object.awaiting_value) {
            if (text_[next] != ':') return at_byte(next, messages::expected_colon);
            const std::size_t after_colon = skip_space(next + 1);
            if (after_colon >= text_.size()) return at_end(messages::eof_value);
            return value_failure(after_colon);
        }
        if (!object.has_member) return key_failure(next);
        if (text_[next] != ',') return at_byte(next, messages::expected_object_comma);
        const std::size_t after_comma = skip_space(next + 1);
        if (after_comma >= text_.size()) return at_end(messages::eof_value);
        if (text_[after_comma] == '}') return at_byte(after_comma, messages::trailing_comma);
        return key_failure(after_comma);
    }

    JsonError key_failure(std::size_t start) const {
        if (text_[start] == '"') return string_failure();
        return at_byte(start, messages::key_must_be_string);
    }

    // A value was expected at `start` and the token there failed.
    JsonError value_failure(std::size_t start) const {
        const char first = text_[start];
        if (first == '"') return string_failure();
        const bool number = first == '-' || (first >= '0' && first <= '9');
        const bool word = first == 't' || first == 'f' || first == 'n';
        if (!number && !word) return at_byte(start, messages::expected_value);
        if (stopped_at_end_) return at_end(messages::eof_value);
        return error_at(text_, stop_position_, number ? messages::invalid_number : messages::expected_ident);
    }

    // The lexer stopped inside a string, at the byte before stop_position_.
    JsonError string_failure() const {
        if (stopped_at_end_) return at_end(messages::eof_string);
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        const std::size_t offending = stop_position_ - 1;
        if (byte(offending) < 0x20) return error_at(text_, stop_position_, messages::control_character);
        const bool in_multibyte = byte(offending) >= 0x80 || (offending > 0 && byte(offending - 1) >= 0x80);
        if (in_multibyte) return invalid_utf8_failure(offending);
        return error_at(text_, stop_position_, messages::invalid_escape);
    }

    // A string's UTF-8 is checked once the whole string has been read, so a
    // bad sequence is reported after the closing quote; a failure met on the
    // way there (a control character, a bad escape, the end of the text)
    // comes first. `at` is the first byte of the bad sequence.
    JsonError invalid_utf8_failure(std::size_t at) const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
        while (at < text_.size()) {
            const unsigned char current = byte(at);
            if (current == '"') return error_at(text_, at + 1, messages::invalid_code_point);
            if (current < 0x20) return error_at(text_, at + 1, messages::control_character);
            if (current != '\\') {
                ++at;
                continue;
            }
            if (at + 1 >= text_.size()) return at_end(messages::eof_string);
            const char escaped = text_[at + 1];
            if (escaped == 'u') {
                if (at + 6 > text_.size()) return at_end(messages::eof_string);
                for (std::size_t i = at + 2; i < at + 6; ++i) {
                    if (!std::isxdigit(byte(i))) return error_at(text_, at + 6, messages::invalid_escape);
                }
                at += 6;
                continue;
            }
            if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                return error_at(text_, at + 2, messages::invalid_escape);
            }
            at += 2;
        }
        return at_end(messages::eof_string);
    }

    std::string_view text_;
    const Progress& progress_;
    // A document dropped part way (memory ran out) is freed without allocating.
    Tree root_;
    std::vector<OpenContainer> open_;
    std::string pending_key_;
    bool root_done_ = false;
    bool last_was_number_ = false;
    std::size_t end_of_last_token_ = 0;
    std::size_t stop_position_ = 0;
    bool stopped_at_end_ = false;
    std::optional<JsonError> error_;
};

constexpr unsigned char byte_order_mark_lead = 0xEF;

}  // namespace

std::expected<JsonValue, JsonError> read_json(std::string_view text) {
    // A byte-order mark is no JSON white space; nlohmann would skip it.
    if (!text.empty() && static_cast<unsigned char>(text.front()) == byte_order_mark_lead) {
        return std::unexpected(error_at(text, 1, messages::expected_value));
    }
    Progress progress;
    DocumentBuilder builder(text, progress);
    const char* begin = text.data();
    // sax_parse reports every syntax failure through the handler and throws
    // nothing for it; the handler itself only moves values into place.
    const bool complete = JsonValue::sax_parse(TrackedIterator(begin, begin, &progress),
                                               TrackedIterator(begin + text.size(), begin, &progress),
                                               &builder, nlohmann::json::input_format_t::json,
                                               /*strict=*/true, /*ignore_comments=*/false);
    if (!complete) {
        if (auto error = builder.take_error()) return std::unexpected(std::move(*error));
        return std::unexpected(error_at(text, text.size(), messages::eof_value));
    }
    if (auto error = builder.trailing_error()) return std::unexpected(std::move(*error));
    return builder.take_document();
}

}  // namespace tarnquill::json
