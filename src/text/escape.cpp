#include "text/escape.hpp"

#include <utf8proc.h>

#include "text/utf8.hpp"

namespace tarnquill::text {

// Emoji skin-tone modifiers count as grapheme extenders for segmentation
// but do not carry the Grapheme_Extend property, which is what decides
// escaping; utf8proc only exposes the segmentation class.
static bool is_emoji_modifier(char32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }

static bool is_grapheme_extend(const utf8proc_property_t& property, char32_t cp) {
    return property.boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !is_emoji_modifier(cp);
}

// Printable means: not a control, format, surrogate, private-use or
// unassigned character, and not a separator other than the plain space.
static bool is_printable(const utf8proc_property_t& property, char32_t cp) {
    switch (property.category) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return false;
        case UTF8PROC_CATEGORY_ZS:
            return cp == U' ';
        default:
            return true;
    }
}

bool shows_as_itself(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return true;
    if (cp < 0x80) return false;
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
    return is_printable(*property, cp) && !is_grapheme_extend(*property, cp);
}

void append_unicode_escape(std::string& out, char32_t cp) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u{";
    int shift = 28;
    while (shift > 0 && ((cp >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += digits[(cp >> shift) & 0xF];
    out += '}';
}

void append_byte_for_message(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\0': out += "\\0"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '"': out += "\\\""; return;
        case '\'': out += "\\'"; return;
        case '\\': out += "\\\\"; return;
        default: break;
    }
    if (shows_as_itself(byte)) {
        append_utf8(out, byte);
        return;
    }
    append_unicode_escape(out, byte);
}

static void append_byte_escape(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x{";
    if (byte >= 0x10) out += digits[byte >> 4];
    out += digits[byte & 0xF];
    out += '}';
}

void append_quoted(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
            case '"': out += "\\\""; ++at; continue;
            case '\\': out += "\\\\"; ++at; continue;
            case '\t': out += "\\t"; ++at; continue;
            case '\r': out += "\\r"; ++at; continue;
            case '\n': out += "\\n"; ++at; continue;
            case '\0': out += "\\0"; ++at; continue;
            default: break;
        }
        const auto decoded = decode_utf8(text, at);
        if (!decoded) {
            append_byte_escape(out, byte);
            ++at;
            continue;
        }
        if (shows_as_itself(decoded->code_point)) {
            out.append(text.substr(at, decoded->length));
        } else {
            append_unicode_escape(out, decoded->code_point);
        }
        at += decoded->length;
    }
    out += '"';
}

static bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

static char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

static bool equals_ignoring_ascii_case(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii_upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// Words that an expression reads as something other than a variable, in
// any letter case: the literals true, false, null, inf, infinity and nan,
// the operator not, and all and distinct, which open the argument of
// count() and collect(). Bare, an alias so named would make RETURN null
// give a null instead of the node, or break the query.
static bool is_expression_word(std::string_view name) {
    static constexpr std::string_view words[] = {"TRUE", "FALSE", "NULL", "INF", "INFINITY",
                                                 "NAN",  "NOT",   "ALL",  "DISTINCT"};
    if (name.size() < 3 || name.size() > 8) return false;
    for (const std::string_view word : words) {
        if (equals_ignoring_ascii_case(name, word)) return true;
    }
    return false;
}

bool is_plain_query_name(std::string_view name) {
    if (name.empty()) return true;
    if (!is_ascii_letter(name.front()) && name.front() != '_') return false;
    for (const char c : name.substr(1)) {
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
    }
    return !is_expression_word(name);
}

void append_query_name(std::string& out, std::string_view name) {
    if (is_plain_query_name(name)) {
        out.append(name);
        return;
    }
    out.reserve(out.size() + name.size() + 2);
    out += '`';
    std::size_t from = 0;
    for (std::size_t tick = name.find('`'); tick != std::string_view::npos; tick = name.find('`', from)) {
        out.append(name.substr(from, tick + 1 - from));
        out += '`';
        from = tick + 1;
    }
    out.append(name.substr(from));
    out += '`';
}

std::string quoted(std::string_view text) {
    std::string out;
    append_quoted(out, text);
    return out;
}

}  // namespace tarnquill::text
