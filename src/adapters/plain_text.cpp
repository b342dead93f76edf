#include "adapters/plain_text.hpp"

#include "text/utf8.hpp"

namespace tarnquill::adapters {
namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The allowed range of the second byte after a lead byte; the later
// continuation bytes are always 0x80-0xBF. Length 0 marks a byte that
// cannot start a sequence.
struct LeadRule {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

LeadRule lead_rule(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (in_range(lead, 0xC2, 0xDF)) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (in_range(lead, 0xE1, 0xEF)) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    if (in_range(lead, 0xF1, 0xF3)) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// The length of the sequence at `at` when it is valid; otherwise the defect.
struct SequenceCheck {
    std::size_t length = 0;  // 0 when invalid
    std::optional<std::size_t> defect_length;
};

SequenceCheck check_sequence(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const LeadRule rule = lead_rule(byte(at));
    if (rule.length == 0) return {0, 1};
    for (std::size_t i = 1; i < rule.length; ++i) {
        if (at + i >= bytes.size()) return {0, std::nullopt};
        const bool fits = i == 1 ? in_range(byte(at + i), rule.second_low, rule.second_high)
                                 : in_range(byte(at + i), 0x80, 0xBF);
        if (!fits) return {0, i};
    }
    return {rule.length, std::nullopt};
}

}  // namespace

std::optional<Utf8Defect> first_utf8_defect(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const SequenceCheck check = check_sequence(bytes, at);
        if (check.length == 0) return Utf8Defect{at, check.defect_length};
        at += check.length;
    }
    return std::nullopt;
}

std::string decode_lossy(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const SequenceCheck check = check_sequence(bytes, at);
        if (check.length != 0) {
            text.append(bytes.substr(at, check.length));
            at += check.length;
            continue;
        }
        text.append(replacement);
        at = check.defect_length ? at + *check.defect_length : bytes.size();
    }
    return text;
}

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
