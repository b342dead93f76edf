// The terminals: IRIs, prefixed names, blank-node labels, literals and the
// whitespace and comments between them.
#include <algorithm>
#include <cstdio>

#include "text/escape.hpp"
#include "text/utf8.hpp"
#include "text/format.hpp"
#include "turtle/iri_check.hpp"
#include "turtle/langtag_check.hpp"
#include "turtle/messages.hpp"
#include "turtle/reader.hpp"
#include "turtle/vocabulary.hpp"

namespace tarnquill::turtle {

// The prefix of generated blank-node identifiers, followed by at least
// eight decimal digits.
static constexpr std::string_view kGeneratedPrefix = "anon";
// Minimum width only: the counter is zero-padded to eight digits, so the first identifier is
// anon00000001, and from 100000000 on it simply has more digits.
static constexpr std::size_t kCounterDigits = 8;

static bool is_digit(int c) { return c >= '0' && c <= '9'; }
static bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_hex(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Includes '#' because a comment may stand between a literal and its '@' or '^^' suffix.
static bool is_whitespace_or_comment(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#'; }

static int hex_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// PN_CHARS_BASE
static bool is_pn_chars_base(char32_t c) {
    return is_alpha(static_cast<int>(c)) || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) ||
           (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
           (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// PN_CHARS_U
static bool is_pn_chars_u(char32_t c) { return c == '_' || is_pn_chars_base(c); }

// PN_CHARS
static bool is_pn_chars(char32_t c) {
    return is_pn_chars_u(c) || c == '-' || is_digit(static_cast<int>(c)) || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// PN_LOCAL_ESC, without its backslash
static bool is_local_escapable(int c) {
    // Each of these may follow a backslash in a local name; read_local_name keeps the character
    // and drops the backslash, so ex:a\,b has the local part a,b. The c >= 0 test keeps the
    // end-of-document value -1 out.
    static constexpr std::string_view escapable = "_~.-!$&'()*+,;=/?#@%";
    return c >= 0 && escapable.find(static_cast<char>(c)) != std::string_view::npos;
}

static bool is_forbidden_in_iri(int c) {
    // Every value up to and including space is refused, which covers control bytes, line breaks
    // and -1; bytes from 0x80 up pass here and are checked as UTF-8 by the caller.
    if (c <= 0x20) return true;
    switch (c) {
        case '<': case '>': case '"': case '{': case '}': case '|': case '^': case '`': case '\\':
            return true;
        default:
            return false;
    }
}

// Whether a written blank-node label could be mistaken for a generated
// identifier: x* followed by the generated shape. Such labels get one
// more leading 'x', which keeps every label distinct from each other and
// from the generated ones.
static bool needs_disguise(std::string_view label) {
    // Strips the leading x run and tests the rest. Trace: anon00000001 becomes xanon00000001, and
    // xanon00000001 becomes xxanon00000001; anon1 has too few digits and xx is all x, so both stay
    // as written.
    const std::size_t xs = label.find_first_not_of('x');
    if (xs == std::string_view::npos) return false;
    label.remove_prefix(xs);
    if (!label.starts_with(kGeneratedPrefix)) return false;
    label.remove_prefix(kGeneratedPrefix.size());
    return label.size() >= kCounterDigits && std::all_of(label.begin(), label.end(), [](char c) { return is_digit(c); });
}

void Reader::new_blank_node(std::string& out) {
    char digits[24];
    // Pre-increments, so the counter starts at 1; the 24-byte buffer holds any 64-bit value in
    // decimal plus the terminator, and length is the count of digits written.
    const int length = std::snprintf(digits, sizeof digits, "%0*llu", static_cast<int>(kCounterDigits),
                                     static_cast<unsigned long long>(++blank_nodes_));
    out.assign(kGeneratedPrefix);
    out.append(digits, static_cast<std::size_t>(length));
}

std::unexpected<ParseError> Reader::fail_unexpected() const {
    const int c = source_.peek();
    if (c < 0) return fail(std::string(messages::premature_end));
    std::string shown;
    text::append_byte_for_message(shown, static_cast<unsigned char>(c));
    return fail(text::fill(messages::unexpected_character, {shown}));
}

void Reader::skip_whitespace() {
    while (true) {
        const int c = source_.peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            source_.advance();
        } else if (c == '#') {
            while (source_.peek() != -1 && source_.peek() != '\n' && source_.peek() != '\r') source_.advance();
        } else {
            return;
        }
    }
}

// The character `ahead` bytes after the cursor, or nothing when there is
// no well-formed one.
static std::optional<text::DecodedChar> char_at(const Source& source, std::size_t ahead) {
    return text::decode_utf8(source.bytes(), source.offset() + ahead);
}

bool Reader::name_char_at(std::size_t ahead, bool local) const {
    const int byte = source_.peek_at(ahead);
    // In a local name ':', '%' and '\\' also continue the name, so read_local_name keeps a dot run
    // followed by one of them, as in ex:a.%20.
    if (local && (byte == ':' || byte == '%' || byte == '\\')) return true;
    const auto decoded = char_at(source_, ahead);
    return decoded && is_pn_chars(decoded->code_point);
}

// Whether a prefixed name that began before `ahead` goes on there: with a
// name character or ':', or with dots that a name character follows.
bool Reader::prefix_continues_at(std::size_t ahead) const {
    // Trace for read_verb at ahead 1: in a.b:c the dot is followed by b, so 'a' starts a prefixed
    // name; in a <x> the space ends it and 'a' is the rdf:type keyword.
    if (source_.peek_at(ahead) == ':') return true;
    std::size_t dots = 0;
    while (source_.peek_at(ahead + dots) == '.') ++dots;
    return name_char_at(ahead + dots, false);
}

Reader::Result Reader::read_utf8_char(std::string& out) {
    const auto decoded = char_at(source_, 0);
    if (!decoded) return fail_unexpected();
    out.append(source_.rest().substr(0, decoded->length));
    source_.advance(decoded->length);
    return {};
}

// UCHAR ::= '\u' HEX HEX HEX HEX | '\U' HEX HEX HEX HEX HEX HEX HEX HEX
Reader::Result Reader::read_uchar(std::string& out) {
    source_.advance();  // the backslash
    const int kind = source_.peek();
    if (kind != 'u' && kind != 'U') return fail_unexpected();
    source_.advance();
    const int digits = kind == 'u' ? 4 : 8;
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const int c = source_.peek();
        if (!is_hex(c)) return fail_unexpected();
        value = value * 16 + static_cast<std::uint32_t>(hex_value(c));
        source_.advance();
    }
    if (!text::is_scalar_value(value)) return fail(text::fill(messages::invalid_code_point, {std::to_string(value)}));
    text::append_utf8(out, static_cast<char32_t>(value));
    return {};
}

// IRIREF ::= '<' ([^#x00-#x20<>"{}|^`\] | UCHAR)* '>', then checked and
// resolved against the base.
Reader::Result Reader::read_iriref(std::string& out) {
    source_.advance();  // '<'
    // scratch_ is shared by every IRIREF read; it holds the raw text with escapes decoded, and
    // only the resolved IRI reaches out.
    scratch_.clear();
    while (true) {
        const int c = source_.peek();
        if (c == '>') {
            source_.advance();
            break;
        }
        if (c == '\\') {
            if (auto read = read_uchar(scratch_); !read) return read;
            continue;
        }
        // At the end of the document c is -1 and fail_unexpected reports premature end; a
        // forbidden byte is reported as itself.
        if (c < 0 || is_forbidden_in_iri(c)) return fail_unexpected();
        if (c < 0x80) {
            scratch_ += static_cast<char>(c);
            source_.advance();
            continue;
        }
        if (auto read = read_utf8_char(scratch_); !read) return read;
    }
    // Each IRIREF, including the one after @base or BASE, resolves against base_ as it stands at
    // this point, so a relative @base builds on the previous base.
    if (auto resolved = resolve_iri(scratch_, base_, out); !resolved)
        return fail(text::fill(messages::invalid_iri, {scratch_, resolved.error()}));
    return {};
}

Reader::Result Reader::read_iri(Term& out) {
    reset(out, TermKind::Iri);
    return read_iriref(out.value);
}

// PN_PREFIX ::= PN_CHARS_BASE ((PN_CHARS | '.')* PN_CHARS)?
Reader::Result Reader::read_pn_prefix(std::string& out) {
    const auto first = char_at(source_, 0);
    // The first character must be in PN_CHARS_BASE, so a prefix cannot start with a digit, '_' or
    // '-'.
    if (!first || !is_pn_chars_base(first->code_point)) return fail_unexpected();
    out.append(source_.rest().substr(0, first->length));
    source_.advance(first->length);
    while (true) {
        std::size_t dots = 0;
        while (source_.peek_at(dots) == '.') ++dots;
        // Dots are taken only when a name character follows them, so in ex..b: the prefix is
        // ex..b, while a prefix never ends in a dot.
        if (!name_char_at(dots, false)) return {};
        out.append(dots, '.');
        source_.advance(dots);
        // name_char_at succeeded at this offset, so the character decodes and next holds a value.
        const auto next = char_at(source_, 0);
        out.append(source_.rest().substr(0, next->length));
        source_.advance(next->length);
    }
}

// PN_LOCAL ::= (PN_CHARS_U | ':' | [0-9] | PLX) ((PN_CHARS | '.' | ':' | PLX)* (PN_CHARS | ':' | PLX))?
Reader::Result Reader::read_local_name(std::string& out) {
    bool first = true;
    while (true) {
        const int c = source_.peek();
        // A percent escape is kept encoded, so %20 adds three characters to the IRI rather than a
        // space.
        if (c == '%') {
            out += '%';
            source_.advance();
            for (int i = 0; i < 2; ++i) {
                if (!is_hex(source_.peek())) return fail_unexpected();
                out += static_cast<char>(source_.peek());
                source_.advance();
            }
        } else if (c == '\\') {
            source_.advance();
            if (!is_local_escapable(source_.peek())) return fail_unexpected();
            out += static_cast<char>(source_.peek());
            source_.advance();
        } else if (c == ':' || (first && is_digit(c))) {
            out += static_cast<char>(c);
            source_.advance();
        } else if (c == '.' && !first) {
            std::size_t dots = 0;
            while (source_.peek_at(dots) == '.') ++dots;
            if (!name_char_at(dots, true)) return {};
            out.append(dots, '.');
            source_.advance(dots);
            continue;
        } else {
            const auto decoded = char_at(source_, 0);
            // Stopping on a malformed or non-name character is not an error here: the name simply
            // ends, even empty as in ex:, and the caller judges what follows.
            if (!decoded) return {};
            const bool fits = first ? is_pn_chars_u(decoded->code_point) : is_pn_chars(decoded->code_point);
            if (!fits) return {};
            out.append(source_.rest().substr(0, decoded->length));
            source_.advance(decoded->length);
        }
        first = false;
    }
}

// The ':' after a prefix, the look-up of the prefix and the local name.
static std::string_view find_prefix(const std::map<std::string, std::string, std::less<>>& prefixes,
                                    std::string_view prefix, bool& found) {
    const auto it = prefixes.find(prefix);
    found = it != prefixes.end();
    return found ? std::string_view(it->second) : std::string_view{};
}

// PrefixedName ::= PNAME_LN | PNAME_NS
Reader::Result Reader::read_prefixed_name(std::string& out) {
    std::string prefix;
    if (source_.peek() != ':') {
        if (auto read = read_pn_prefix(prefix); !read) return read;
    }
    if (auto read = expect(':'); !read) return read;
    bool found = false;
    const std::string_view namespace_iri = find_prefix(prefixes_, prefix, found);
    // The prefix must already be declared at this point in the document; a later declaration does
    // not help.
    if (!found) return fail(text::fill(messages::unknown_prefix, {prefix}));
    // The IRI is the namespace text with the local part appended, not resolved against the base:
    // with ex: bound to N, ex:a gives N followed by a.
    out.assign(namespace_iri);
    return read_local_name(out);
}

// A prefixed name, or in object position the keywords true and false.
Reader::Result Reader::read_name_or_keyword(Term& out, bool booleans) {
    reset(out, TermKind::Iri);
    if (source_.peek() == ':') return read_prefixed_name(out.value);
    std::string prefix;
    if (auto read = read_pn_prefix(prefix); !read) return read;
    // Booleans are recognised only after a whole prefix has been read with no colon after it, so
    // true:x is a prefixed name and truex fails.
    if (source_.peek() != ':') {
        if (booleans && (prefix == "true" || prefix == "false")) {
            reset(out, TermKind::Literal);
            out.value = prefix;
            out.datatype.assign(vocabulary::xsd_boolean);
            return {};
        }
        return fail_unexpected();
    }
    source_.advance();
    bool found = false;
    const std::string_view namespace_iri = find_prefix(prefixes_, prefix, found);
    if (!found) return fail(text::fill(messages::unknown_prefix, {prefix}));
    out.value.assign(namespace_iri);
    return read_local_name(out.value);
}

// BLANK_NODE_LABEL ::= '_:' (PN_CHARS_U | [0-9]) ((PN_CHARS | '.')* PN_CHARS)?
Reader::Result Reader::read_blank_node_label(Term& out) {
    reset(out, TermKind::BlankNode);
    source_.advance();  // '_'
    if (auto read = expect(':'); !read) return read;
    const auto first = char_at(source_, 0);
    // Unlike a prefix, a label may start with a digit or '_', as in _:1a or _:_b.
    if (!first || !(is_pn_chars_u(first->code_point) || is_digit(static_cast<int>(first->code_point))))
        return fail_unexpected();
    out.value.append(source_.rest().substr(0, first->length));
    source_.advance(first->length);
    while (true) {
        std::size_t dots = 0;
        while (source_.peek_at(dots) == '.') ++dots;
        // Same dot rule as in read_pn_prefix: _:b. keeps only b and leaves the dot to end the
        // statement.
        if (!name_char_at(dots, false)) break;
        out.value.append(dots, '.');
        source_.advance(dots);
        const auto next = char_at(source_, 0);
        out.value.append(source_.rest().substr(0, next->length));
        source_.advance(next->length);
    }
    if (needs_disguise(out.value)) out.value.insert(out.value.begin(), 'x');
    return {};
}

// ECHAR ::= '\' [tbnrf"'\], or a UCHAR.
Reader::Result Reader::read_string_escape(std::string& out) {
    char decoded = 0;
    // The cursor is on the backslash, so the escape letter is one byte ahead; read_uchar steps
    // over the backslash itself.
    switch (source_.peek_at(1)) {
        case 'u':
        case 'U': return read_uchar(out);
        case 't': decoded = '\t'; break;
        case 'b': decoded = '\b'; break;
        case 'n': decoded = '\n'; break;
        case 'r': decoded = '\r'; break;
        case 'f': decoded = '\f'; break;
        case '"': decoded = '"'; break;
        case '\'': decoded = '\''; break;
        case '\\': decoded = '\\'; break;
        default:
            // Moves past the backslash so the error names the byte after it.
            source_.advance();
            return fail_unexpected();
    }
    out += decoded;
    source_.advance(2);
    return {};
}

// String ::= STRING_LITERAL_QUOTE | STRING_LITERAL_SINGLE_QUOTE |
//            STRING_LITERAL_LONG_SINGLE_QUOTE | STRING_LITERAL_LONG_QUOTE
Reader::Result Reader::read_string_literal(Term& out) {
    reset(out, TermKind::Literal);
    const int quote = source_.peek();
    // Three equal quotes open the long form; "" followed by anything else is an empty short
    // literal, ended by the loop at the second quote.
    const bool long_form = source_.peek_at(1) == quote && source_.peek_at(2) == quote;
    source_.advance(long_form ? 3 : 1);
    while (true) {
        const int c = source_.peek();
        if (c < 0) return fail_unexpected();
        if (c == quote) {
            if (!long_form) {
                source_.advance();
                break;
            }
            // In the long form one or two quotes are content, so """a""b""" reads as a""b.
            if (source_.peek_at(1) == quote && source_.peek_at(2) == quote) {
                source_.advance(3);
                break;
            }
        }
        if (c == '\\') {
            if (auto read = read_string_escape(out.value); !read) return read;
            continue;
        }
        // Raw line breaks are allowed only in the long forms; escaped ones are fine in both.
        if (!long_form && (c == '\n' || c == '\r')) return fail_unexpected();
        if (c < 0x80) {
            out.value += static_cast<char>(c);
            source_.advance();
            continue;
        }
        if (auto read = read_utf8_char(out.value); !read) return read;
    }
    return read_literal_suffix(out);
}

// LANGTAG ::= '@' [a-zA-Z]+ ('-' [a-zA-Z0-9]+)*, or '^^' iri. LANGTAG and
// '^^' are terminals of their own, so white space and comments may stand
// before either and between '^^' and the IRI, but not inside LANGTAG or '^^'.
Reader::Result Reader::read_literal_suffix(Term& out) {
    if (const int next = source_.peek(); next != '@' && next != '^') {
        // A literal followed directly by anything other than a gap, '@' or '^' ends here without
        // skipping, leaving the cursor right after the closing quote.
        if (!is_whitespace_or_comment(next)) return {};
        skip_whitespace();
    }
    if (source_.peek() == '@') {
        source_.advance();
        // The tag's first character must be a letter; the loop then takes letters, digits and
        // hyphens, and language_tag_error decides whether that run is well-formed.
        if (!is_alpha(source_.peek())) return fail_unexpected();
        const std::size_t start = source_.offset();
        while (is_alpha(source_.peek()) || is_digit(source_.peek()) || source_.peek() == '-') source_.advance();
        const std::string_view tag = source_.bytes().substr(start, source_.offset() - start);
        if (auto error = language_tag_error(tag)) return fail(text::fill(messages::invalid_language_tag, {tag, *error}));
        out.language.assign(tag);
        return {};
    }
    if (source_.peek() != '^') return {};
    source_.advance();
    // The two carets must be adjacent, so ^ ^ fails at the space.
    if (auto read = expect('^'); !read) return read;
    skip_whitespace();
    // The datatype is an IRIREF or a prefixed name; a blank node, a literal or the keyword a
    // fails.
    if (source_.peek() == '<') return read_iriref(out.datatype);
    return read_prefixed_name(out.datatype);
}

// NumericLiteral ::= INTEGER | DECIMAL | DOUBLE
Reader::Result Reader::read_number(Term& out) {
    reset(out, TermKind::Literal);
    const std::size_t start = source_.offset();
    if (source_.peek() == '+' || source_.peek() == '-') source_.advance();
    std::size_t whole_digits = 0;
    while (is_digit(source_.peek())) {
        source_.advance();
        ++whole_digits;
    }
    // An exponent needs a digit after e and an optional sign, so in 1e the e is not taken and the
    // number ends at 1.
    auto exponent_at = [this](std::size_t ahead) {
        const int e = source_.peek_at(ahead);
        if (e != 'e' && e != 'E') return false;
        const int sign = source_.peek_at(ahead + 1);
        return is_digit(sign) || ((sign == '+' || sign == '-') && is_digit(source_.peek_at(ahead + 2)));
    };
    std::string_view datatype = vocabulary::xsd_integer;
    // Trace: 1.5 and .5 are decimals; in 1.e3 the dot is skipped by the next branch and the
    // exponent makes a double; in 1. the dot is left to end the statement and 1 is an integer; a
    // lone sign or dot fails.
    if (source_.peek() == '.' && is_digit(source_.peek_at(1))) {
        source_.advance();
        while (is_digit(source_.peek())) source_.advance();
        datatype = vocabulary::xsd_decimal;
    } else if (source_.peek() == '.' && whole_digits > 0 && exponent_at(1)) {
        source_.advance();
    } else if (whole_digits == 0) {
        return fail_unexpected();
    }
    if (exponent_at(0)) {
        source_.advance();
        if (source_.peek() == '+' || source_.peek() == '-') source_.advance();
        while (is_digit(source_.peek())) source_.advance();
        // An exponent turns either form into a double, as in 1.5e-3 or 2E5.
        datatype = vocabulary::xsd_double;
    }
    // The lexical form is the text as written, sign and leading zeros kept, so +007 stays +007.
    out.value.assign(source_.bytes().substr(start, source_.offset() - start));
    out.datatype.assign(datatype);
    return {};
}

}  // namespace tarnquill::turtle
