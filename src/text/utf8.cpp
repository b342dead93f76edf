/*
 * Validates UTF-8 one sequence at a time through check_sequence, which takes each lead byte's
 * length and second-byte range from lead_rule. decode_utf8, first_utf8_defect and decode_lossy all
 * walk their input through it, so they agree on what is valid. An invalid sequence comes back as
 * length 0 with the number of bytes to skip, or with no count when the input ends inside a
 * sequence. append_utf8 is the encoding direction and checks nothing.
 */
#include "text/utf8.hpp"

namespace tarnquill::text {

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

// Narrowing the second byte rejects bad values: after E0 it must be A0-BF to exclude overlong
// three-byte forms, after ED 80-9F to exclude surrogates, after F0 90-BF to exclude overlong
// four-byte forms, and after F4 80-8F to stay at or below U+10FFFF. Leads C0, C1, F5-FF and the
// continuation bytes 80-BF fall through to length 0.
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
    // A byte that cannot start a sequence is a one-byte defect.
    if (rule.length == 0) return {0, 1};
    for (std::size_t i = 1; i < rule.length; ++i) {
        // The prefix was well-formed but the bytes end here, so no defect length is given.
        if (at + i >= bytes.size()) return {0, std::nullopt};
        const bool fits = i == 1 ? in_range(byte(at + i), rule.second_low, rule.second_high)
                                 : in_range(byte(at + i), 0x80, 0xBF);
        // The defect covers the i bytes before the misfit; e.g. E2 82 41 fails at i = 2, so E2 82
        // is one defect and 41 is checked afresh.
        if (!fits) return {0, i};
    }
    return {rule.length, std::nullopt};
}

}  // namespace

std::optional<DecodedChar> decode_utf8(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size()) return std::nullopt;
    const SequenceCheck check = check_sequence(bytes, at);
    if (check.length == 0) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // Each mask keeps the payload bits of a lead byte for that length; e.g. E2 82 AC gives 0x2,
    // then 0x82, then 0x20AC.
    static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = lead & lead_bits[check.length];
    for (std::size_t i = 1; i < check.length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    return DecodedChar{cp, check.length};
}

std::optional<std::size_t> find_invalid_utf8(std::string_view bytes) {
    const auto defect = first_utf8_defect(bytes);
    if (!defect) return std::nullopt;
    return defect->index;
}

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
        // Without a defect length the bytes end inside a sequence, so one U+FFFD replaces the
        // whole tail and the loop stops.
        at = check.defect_length ? at + *check.defect_length : bytes.size();
    }
    return text;
}

void append_utf8(std::string& out, char32_t cp) {
    // The byte count follows the value: one below 0x80, two below 0x800, three below 0x10000, else
    // four; e.g. U+20AC gives E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace tarnquill::text
