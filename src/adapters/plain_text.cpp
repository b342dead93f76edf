/*
 * Provides white-space helpers for UTF-8 text. is_white_space accepts exactly the code points of
 * the Unicode White_Space property. Trimming and splitting decode characters with
 * text::decode_utf8, so multi-byte spaces such as U+3000 count too. Every result is a view into
 * the caller's text. split_lines breaks only at '\n', and a '\r' before it is left for trimming to
 * remove.
 */
#include "adapters/plain_text.hpp"

#include "text/utf8.hpp"

namespace tarnquill::adapters {

bool is_white_space(char32_t cp) {
    if (cp >= 0x09 && cp <= 0x0D) return true;
    if (cp >= 0x2000 && cp <= 0x200A) return true;
    switch (cp) {
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return false;
    }
}

namespace {

// Length of the white-space character at `at`, or 0 when there is none.
std::size_t white_space_at(std::string_view text, std::size_t at) {
    const auto decoded = text::decode_utf8(text, at);
    if (!decoded || !is_white_space(decoded->code_point)) return 0;
    return decoded->length;
}

// Start of the character that ends just before `end`.
std::size_t previous_char_start(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t length = white_space_at(text, begin);
        if (length == 0) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t start = previous_char_start(text, end);
        // The last character is trimmed only when it decodes as white space ending exactly at
        // `end`, so a stray byte stops trimming.
        if (white_space_at(text, start) != end - start) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    std::size_t piece_start = 0;
    while (at < text.size()) {
        const std::size_t length = white_space_at(text, at);
        if (length == 0) {
            const auto decoded = text::decode_utf8(text, at);
            // An undecodable byte is passed over one at a time, so the loop always advances and
            // the byte stays inside its piece.
            at += decoded ? decoded->length : 1;
            continue;
        }
        if (at > piece_start) pieces.push_back(text.substr(piece_start, at - piece_start));
        at += length;
        piece_start = at;
    }
    if (at > piece_start) pieces.push_back(text.substr(piece_start, at - piece_start));
    return pieces;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Text after the last '\n' forms the final line. A text that ends in '\n' yields no empty
        // final line, "a\n\nb" yields ["a", "", "b"], and empty text yields no lines.
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace tarnquill::adapters
