/*
 * Checks an IRI reference and turns it into an absolute IRI. split cuts the text into scheme,
 * authority, path, query and fragment as views into it. check_parts then runs each present
 * component through its character rules, all built on check_characters. resolve_iri either copies
 * the reference or resolves it against the split base with resolve and remove_dot_segments. The
 * views point into the caller's strings, so those must outlive each IriParts, and the first
 * failing component decides the returned message.
 */
#include "turtle/iri_check.hpp"

#include "text/utf8.hpp"
#include "text/format.hpp"
#include "turtle/messages.hpp"

namespace tarnquill::turtle {

namespace {

// The five components of an IRI reference, as views into its text.
struct IriParts {
    // Absent when scheme_of finds none; a present scheme is never empty, since it must start with
    // a letter.
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    // Always set, possibly empty, and keeps its leading '/'.
    std::string_view path;
    // Present but empty for a bare '?', which append_tail keeps apart from an absent query.
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

enum class Component { Userinfo, Path, Query, Fragment };

}  // namespace

static bool is_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
static bool is_hex(char32_t c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static bool is_scheme_char(char32_t c) { return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.'; }

static bool is_sub_delim(char32_t c) {
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

// ucschar of RFC 3987.
static bool is_ucschar(char32_t c) {
    // In each plane from 0x10000 on, the in_plane test leaves out the last two code points, and
    // plane 0xE0000 counts only from 0xE1000.
    if (c >= 0xA0 && c <= 0xD7FF) return true;
    if (c >= 0xF900 && c <= 0xFDCF) return true;
    if (c >= 0xFDF0 && c <= 0xFFEF) return true;
    if (c >= 0x10000 && c <= 0xEFFFD) {
        const char32_t in_plane = c & 0xFFFF;
        if (c >= 0xE0000) return c >= 0xE1000 && in_plane <= 0xFFFD;
        return in_plane <= 0xFFFD;
    }
    return false;
}

static bool is_iprivate(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

static bool is_iunreserved(char32_t c) {
    return is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' || is_ucschar(c);
}

// Every component takes unreserved characters, sub-delims and ':'. The path adds '@' and '/', the
// fragment also '?', and the query also private-use characters; userinfo gets nothing more.
static bool allowed_in(Component component, char32_t c) {
    if (is_iunreserved(c) || is_sub_delim(c) || c == ':') return true;
    switch (component) {
        case Component::Userinfo: return false;
        case Component::Path: return c == '@' || c == '/';
        case Component::Query: return c == '@' || c == '/' || c == '?' || is_iprivate(c);
        case Component::Fragment: return c == '@' || c == '/' || c == '?';
    }
    return false;
}

// Encodes the offending character back to UTF-8 for the message; an undecodable byte shows as
// U+FFFD.
static std::string as_text(char32_t c) {
    std::string out;
    text::append_utf8(out, c);
    return out;
}

// Calls `check` for every character of `part`, after checking that each
// '%' starts a two-digit escape. Returns the first message.
template <typename Check>
static std::optional<std::string> check_characters(std::string_view part, Check check) {
    // An invalid UTF-8 byte reaches `check` as U+FFFD and is skipped as one byte; no component
    // allows U+FFFD, so such a byte always fails.
    std::size_t at = 0;
    while (at < part.size()) {
        if (part[at] == '%') {
            // Needs two hex digits after '%'; "%41" is skipped whole, and its decoded value is not
            // checked.
            if (at + 2 < part.size() && is_hex(static_cast<unsigned char>(part[at + 1])) &&
                is_hex(static_cast<unsigned char>(part[at + 2]))) {
                at += 3;
                continue;
            }
            // Show the '%' and what follows it, up to three characters.
            std::string shown = "%";
            std::size_t next = at + 1;
            // Decoding keeps a multi-byte character whole in the message; a '%' at the very end
            // shows as "%".
            for (int i = 0; i < 2 && next < part.size(); ++i) {
                const auto decoded = text::decode_utf8(part, next);
                const std::size_t length = decoded ? decoded->length : 1;
                shown.append(part.substr(next, length));
                next += length;
            }
            return text::fill(messages::iri_invalid_percent, {shown});
        }
        const auto decoded = text::decode_utf8(part, at);
        const char32_t c = decoded ? decoded->code_point : 0xFFFD;
        if (auto message = check(c)) return message;
        at += decoded ? decoded->length : 1;
    }
    return std::nullopt;
}

static std::optional<std::string> check_component(std::string_view part, Component component) {
    return check_characters(part, [component](char32_t c) -> std::optional<std::string> {
        if (allowed_in(component, c)) return std::nullopt;
        return text::fill(messages::iri_invalid_code_point, {as_text(c)});
    });
}

// A path, whose first segment may hold no ':' when `relative` (a reference
// without scheme and authority), for there the ':' would end a scheme.
static std::optional<std::string> check_path(std::string_view path, bool relative) {
    // With a scheme or an authority, the whole path follows the plain path rules.
    if (!relative) return check_component(path, Component::Path);
    bool in_first_segment = true;
    // E.g. "1a:b" has no scheme, since a scheme must start with a letter, so its ':' in the first
    // segment fails; "./1a:b" passes because '/' ends the first segment first.
    return check_characters(path, [&in_first_segment](char32_t c) -> std::optional<std::string> {
        if (c == '/') in_first_segment = false;
        if (allowed_in(Component::Path, c) && !(in_first_segment && c == ':')) return std::nullopt;
        return text::fill(messages::iri_invalid_code_point, {as_text(c)});
    });
}

static bool is_ipv4(std::string_view text) {
    int octets = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t end = at;
        while (end < text.size() && is_digit(static_cast<unsigned char>(text[end]))) ++end;
        const std::size_t length = end - at;
        if (length == 0 || length > 3 || (length > 1 && text[at] == '0')) return false;
        // At most three digits reach std::stoi, so it cannot overflow.
        if (std::stoi(std::string(text.substr(at, length))) > 255) return false;
        ++octets;
        if (end == text.size()) return octets == 4;
        if (text[end] != '.' || octets == 4) return false;
        at = end + 1;
    }
}

// IPv6address of RFC 3986: eight groups of up to four hex digits, the last
// two of which may be written as an IPv4 address, with at most one "::"
// standing for one or more zero groups.
static bool is_ipv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    // A second "::", including the overlapping one in ":::", rejects the address.
    if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos) return false;

    // Counts the colon-separated groups of one part, 0 for an empty part. A dotted last group must
    // be valid IPv4 and counts as two. An empty group, as from a stray ':' at either end, fails.
    auto count_groups = [](std::string_view part, bool ipv4_allowed, int& groups) {
        groups = 0;
        if (part.empty()) return true;
        std::size_t at = 0;
        while (true) {
            const std::size_t colon = part.find(':', at);
            const std::string_view group = part.substr(at, colon == std::string_view::npos ? colon : colon - at);
            if (colon == std::string_view::npos && ipv4_allowed && group.find('.') != std::string_view::npos) {
                if (!is_ipv4(group)) return false;
                groups += 2;
                return true;
            }
            if (group.empty() || group.size() > 4) return false;
            for (char c : group) {
                if (!is_hex(static_cast<unsigned char>(c))) return false;
            }
            ++groups;
            if (colon == std::string_view::npos) return true;
            at = colon + 1;
        }
    };

    int groups = 0;
    // Without "::" the groups must total exactly eight, e.g. six groups and a dotted IPv4 tail.
    if (gap == std::string_view::npos) return count_groups(text, true, groups) && groups == 8;
    int before = 0;
    int after = 0;
    // An IPv4 tail is allowed only after the "::".
    if (!count_groups(text.substr(0, gap), false, before)) return false;
    if (!count_groups(text.substr(gap + 2), true, after)) return false;
    // "::" stands for at least one zero group, so the explicit groups total at most seven; e.g.
    // "::1" gives 0 + 1 and "1:2:3:4:5:6:7::" gives 7 + 0.
    return before + after <= 7;
}

static bool is_ipvfuture(std::string_view text) {
    // "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
    std::size_t at = 1;
    while (at < text.size() && is_hex(static_cast<unsigned char>(text[at]))) ++at;
    // Index 0 is the 'v' the caller has seen; e.g. "v1.x" passes, while "v.x" and "v1." fail.
    if (at == 1 || at >= text.size() || text[at] != '.') return false;
    if (++at == text.size()) return false;
    for (; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (!(is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' || is_sub_delim(c) ||
              c == ':'))
            return false;
    }
    return true;
}

static std::optional<std::string> host_character_error(char32_t c) {
    return text::fill(messages::iri_invalid_host_character, {as_text(c)});
}

static std::optional<std::string> check_port(std::string_view port) {
    // Only ASCII digits are accepted, and an empty port, as in "host:", passes.
    for (std::size_t at = 0; at < port.size();) {
        const auto decoded = text::decode_utf8(port, at);
        const char32_t c = decoded ? decoded->code_point : 0xFFFD;
        if (!is_digit(c)) return text::fill(messages::iri_invalid_port_character, {as_text(c)});
        at += decoded ? decoded->length : 1;
    }
    return std::nullopt;
}

// authority = [ iuserinfo "@" ] ihost [ ":" port ]
static std::optional<std::string> check_authority(std::string_view authority) {
    // Only the first '@' ends the userinfo; a later '@' fails as a host character.
    const std::size_t at_sign = authority.find('@');
    if (at_sign != std::string_view::npos) {
        if (auto message = check_component(authority.substr(0, at_sign), Component::Userinfo)) return message;
        authority.remove_prefix(at_sign + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // An unclosed '[' is reported as the bad host character '['.
        if (close == std::string_view::npos) return host_character_error('[');
        const std::string_view literal = authority.substr(1, close - 1);
        // Both literal checks read raw bytes, so a percent escape inside brackets fails.
        const bool future = !literal.empty() && (literal.front() == 'v' || literal.front() == 'V');
        if (future ? !is_ipvfuture(literal) : !is_ipv6(literal)) {
            if (future) return host_character_error(literal.empty() ? '[' : static_cast<unsigned char>(literal[0]));
            return text::fill(messages::iri_invalid_host_ip, {messages::iri_invalid_ipv6});
        }
        const std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) return std::nullopt;
        // After ']' only the end, or ':' and a port, may follow.
        if (rest.front() != ':') return host_character_error(static_cast<unsigned char>(rest.front()));
        return check_port(rest.substr(1));
    }
    // The host runs to the first ':' and may hold percent escapes, but an '@' in it fails.
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    auto message = check_characters(host, [](char32_t c) -> std::optional<std::string> {
        if (is_iunreserved(c) || is_sub_delim(c)) return std::nullopt;
        return host_character_error(c);
    });
    if (message) return message;
    if (colon == std::string_view::npos) return std::nullopt;
    return check_port(authority.substr(colon + 1));
}

static std::optional<std::string_view> scheme_of(std::string_view reference) {
    if (reference.empty() || !is_alpha(static_cast<unsigned char>(reference[0]))) return std::nullopt;
    for (std::size_t at = 1; at < reference.size(); ++at) {
        const auto c = static_cast<unsigned char>(reference[at]);
        if (c == ':') return reference.substr(0, at);
        if (!is_scheme_char(c)) return std::nullopt;
    }
    return std::nullopt;
}

static IriParts split(std::string_view reference) {
    IriParts parts;
    parts.scheme = scheme_of(reference);
    std::string_view rest = parts.scheme ? reference.substr(parts.scheme->size() + 1) : reference;
    // The authority runs from after "//" to the first '/', '?' or '#', or to the end.
    if (rest.starts_with("//")) {
        const std::size_t end = rest.find_first_of("/?#", 2);
        parts.authority = rest.substr(2, end == std::string_view::npos ? end : end - 2);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    parts.path = rest;
    return parts;
}

static std::optional<std::string> check_parts(const IriParts& parts) {
    if (parts.authority) {
        if (auto message = check_authority(*parts.authority)) return message;
    }
    // The first-segment ':' rule applies only when there is neither a scheme nor an authority.
    if (auto message = check_path(parts.path, !parts.scheme && !parts.authority)) return message;
    if (parts.query) {
        if (auto message = check_component(*parts.query, Component::Query)) return message;
    }
    if (parts.fragment) {
        if (auto message = check_component(*parts.fragment, Component::Fragment)) return message;
    }
    return std::nullopt;
}

// remove_dot_segments of RFC 3986, section 5.2.4.
static std::string remove_dot_segments(std::string_view input) {
    std::string output;
    output.reserve(input.size());
    // Removes the last output segment together with its '/', or everything when the output has no
    // '/'.
    auto drop_last_segment = [&output] {
        const std::size_t slash = output.rfind('/');
        output.resize(slash == std::string::npos ? 0 : slash);
    };
    // Each pass consumes a prefix of input; e.g. "/a/b/c/./../../g" becomes "/a/g".
    while (!input.empty()) {
        // Leading "../" and "./" are dropped, "/./" and "/." shrink to "/", and "/../" or "/.."
        // shrink to "/" after dropping the last output segment.
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            drop_last_segment();
        } else if (input == "/..") {
            input = "/";
            drop_last_segment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // Copies one segment, with its leading '/', up to the next '/'.
            const std::size_t next = input.find('/', input.front() == '/' ? 1 : 0);
            const std::size_t length = next == std::string_view::npos ? input.size() : next;
            output.append(input.substr(0, length));
            input.remove_prefix(length);
        }
    }
    return output;
}

static void append_tail(std::string& out, const std::optional<std::string_view>& query,
                        const std::optional<std::string_view>& fragment) {
    // A present but empty query or fragment still writes its '?' or '#'.
    if (query) {
        out += '?';
        out.append(*query);
    }
    if (fragment) {
        out += '#';
        out.append(*fragment);
    }
}

// Section 5.2.2 of RFC 3986 (strict form) followed by 5.3 recomposition.
// Returns false when the result would have no authority and a path that
// starts with "//", which no IRI can be written as.
static bool resolve(const IriParts& ref, const IriParts& base, std::string& out) {
    out.clear();
    std::optional<std::string_view> authority;
    std::string path;
    std::optional<std::string_view> query;
    std::string_view scheme;
    if (ref.scheme) {
        scheme = *ref.scheme;
        authority = ref.authority;
        path = remove_dot_segments(ref.path);
        query = ref.query;
    } else {
        // The base is taken to be absolute, so its scheme is present.
        scheme = *base.scheme;
        if (ref.authority) {
            authority = ref.authority;
            path = remove_dot_segments(ref.path);
            query = ref.query;
        } else {
            authority = base.authority;
            // An empty reference path keeps the base path as is, with no dot removal, and takes
            // the base query unless the reference has one.
            if (ref.path.empty()) {
                path = base.path;
                query = ref.query ? ref.query : base.query;
            } else {
                if (ref.path.front() == '/') {
                    path = remove_dot_segments(ref.path);
                } else {
                    std::string merged;
                    // A base with an authority and an empty path merges as "/" plus the reference
                    // path. Otherwise the base path is kept up to and including its last '/', or
                    // nothing is kept when it has none.
                    if (base.authority && base.path.empty()) {
                        merged = "/";
                    } else {
                        const std::size_t slash = base.path.rfind('/');
                        if (slash != std::string_view::npos) merged = base.path.substr(0, slash + 1);
                    }
                    merged.append(ref.path);
                    path = remove_dot_segments(merged);
                }
                query = ref.query;
            }
        }
    }
    if (!authority && path.starts_with("//")) return false;
    out.append(scheme);
    out += ':';
    if (authority) {
        out += "//";
        out.append(*authority);
    }
    out.append(path);
    // The fragment always comes from the reference.
    append_tail(out, query, ref.fragment);
    return true;
}

std::expected<void, std::string> resolve_iri(std::string_view reference, std::optional<std::string_view> base,
                                             std::string& out) {
    const IriParts ref = split(reference);
    if (!ref.scheme && !base) return std::unexpected(std::string(messages::iri_no_scheme));
    // The reference is checked before resolution, so a bad reference fails even when a base is
    // given.
    if (auto message = check_parts(ref)) return std::unexpected(std::move(*message));
    if (!base) {
        // Without a base the reference is copied as written, so its dot segments stay.
        out.assign(reference);
        return {};
    }
    // The base is only split here, not checked.
    if (!resolve(ref, split(*base), out)) return std::unexpected(std::string(messages::iri_double_slash_path));
    return {};
}

}  // namespace tarnquill::turtle
