/*
 * Recognizes the YAML core-schema words and number forms, and uses them to describe a node that a
 * field could not take. describe_unexpected sorts by event kind. Mappings and sequences name
 * themselves. A scalar with a core tag is checked against that tag. An untagged or locally tagged
 * plain scalar is classed by its text, in the order null, boolean, integer, float, string.
 * Integers are parsed exactly into 128-bit magnitudes and written back in decimal, while floats go
 * through from_chars with a strtod fallback for out-of-range text.
 */
#include "yaml/scalar.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/found.hpp"
#include "yaml/messages.hpp"

namespace tarnquill::yaml {

// Only these four spellings count, so a mixed casing such as nULL is described as a string.
bool is_null_word(std::string_view text) {
    return text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// Only three casings of each word count; words like yes, no, on or off are not booleans here.
std::optional<bool> boolean_word(std::string_view text) {
    if (text == "true" || text == "True" || text == "TRUE") return true;
    if (text == "false" || text == "False" || text == "FALSE") return false;
    return std::nullopt;
}

// Only the four full core tag texts map to core classes. Any other tag starting with '!' is Local,
// and anything else is Other.
Tag classify_tag(std::string_view tag) {
    if (tag.empty()) return Tag::None;
    if (tag == "tag:yaml.org,2002:null") return Tag::Null;
    if (tag == "tag:yaml.org,2002:bool") return Tag::Bool;
    if (tag == "tag:yaml.org,2002:int") return Tag::Int;
    if (tag == "tag:yaml.org,2002:float") return Tag::Float;
    if (tag.front() == '!') return Tag::Local;
    return Tag::Other;
}

namespace {

// __extension__ keeps pedantic compilers from warning about the non-standard __int128 type.
__extension__ typedef unsigned __int128 Magnitude;  // values up to 128 bits

struct Integer {
    bool negative = false;
    Magnitude magnitude = 0;
};

// Letters of either case count as digits. The result is -1 for a non-digit or for a digit too
// large for the base, such as '9' in base 8 or 'g' in base 16.
int digit_value(char c, unsigned base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

std::optional<Magnitude> parse_digits(std::string_view digits, unsigned base) {
    // An empty digit run is no number, so "+", "-" and "0x" alone are not integers.
    if (digits.empty()) return std::nullopt;
    constexpr Magnitude max = ~Magnitude{0};
    Magnitude value = 0;
    for (const char c : digits) {
        const int digit = digit_value(c, base);
        if (digit < 0) return std::nullopt;
        // This checks that value * base + digit stays within max without overflowing the product.
        // With max 255 in base 10, for example, value 25 with digit 6 fails, since (255 - 6) / 10
        // = 24 < 25.
        if (value > (max - static_cast<Magnitude>(digit)) / base) return std::nullopt;
        value = value * base + static_cast<Magnitude>(digit);
    }
    return value;
}

// An optional sign, then 0x/0o/0b digits or decimal digits without a
// leading zero; the value must fit in a signed or unsigned 128-bit integer.
std::optional<Integer> parse_integer(std::string_view text) {
    Integer result;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // Prefix letters are lower case only: "0X1F" keeps base 10 and is then rejected by the
    // leading-zero rule below.
    if (text.size() >= 2 && text[0] == '0') {
        if (text[1] == 'x') base = 16;
        else if (text[1] == 'o') base = 8;
        else if (text[1] == 'b') base = 2;
    }
    if (base != 10) {
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        return std::nullopt;  // 0123 is a string
    }
    const auto magnitude = parse_digits(text, base);
    if (!magnitude) return std::nullopt;
    constexpr Magnitude most_negative = Magnitude{1} << 127;
    // A negative value may reach 2^127, the most negative signed 128-bit value, while a positive
    // one may use the whole unsigned range up to 2^128 - 1.
    if (result.negative && *magnitude > most_negative) return std::nullopt;
    result.magnitude = *magnitude;
    return result;
}

std::string integer_text(const Integer& integer) {
    std::string digits;
    Magnitude rest = integer.magnitude;
    // Digits are collected lowest first and reversed at the end, so 120 gives "021" and then
    // "120". The do-while makes a zero magnitude yield "0".
    do {
        digits += static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    // A negative zero such as "-0" is written as "0".
    if (integer.negative && integer.magnitude != 0) digits += '-';
    return {digits.rbegin(), digits.rend()};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: [sign] (digits [. digits] | . digits) [e [sign] digits].
// `fraction_or_exponent` tells whether it had a point or an exponent.
bool is_decimal_number(std::string_view text, bool& fraction_or_exponent) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && is_digit(text[at])) ++at, ++digits;
    fraction_or_exponent = false;
    if (at < text.size() && text[at] == '.') {
        fraction_or_exponent = true;
        ++at;
        while (at < text.size() && is_digit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        fraction_or_exponent = true;
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponent_digits = 0;
        while (at < text.size() && is_digit(text[at])) ++at, ++exponent_digits;
        // An exponent needs at least one digit, so "1e" and "1e+" are rejected.
        if (exponent_digits == 0) return false;
    }
    // Any trailing character rejects the text, for example "1.5x".
    return at == text.size();
}

std::optional<double> float_word(std::string_view text) {
    std::string_view unsigned_text = text;
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        unsigned_text.remove_prefix(1);
    }
    // A sign is allowed before the .inf words. The .nan words are compared against the whole text,
    // so "+.nan" and "-.nan" are not float words.
    if (unsigned_text == ".inf" || unsigned_text == ".Inf" || unsigned_text == ".INF") {
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (text == ".nan" || text == ".NaN" || text == ".NAN") return std::nan("");
    return std::nullopt;
}

// The finite value of a decimal number, or nothing when it overflows.
std::optional<double> decimal_value(std::string_view text) {
    // std::from_chars does not accept a leading plus sign, so it is dropped here; a minus sign is
    // parsed by from_chars itself.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A parse that stops before the end of the text is rejected.
    if (status == std::errc{} && end == text.data() + text.size()) return value;
    if (status != std::errc::result_out_of_range) return std::nullopt;
    // Out of range is either an overflow (not a float) or an underflow,
    // which strtod rounds towards zero as the number's value.
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
    // An overflow such as "1e999" gives plus or minus HUGE_VAL, which is not finite, so the text
    // is not taken as a float.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The float forms of an untagged plain scalar: the words .inf and .nan, or a
// decimal number with a point or an exponent.
std::optional<double> parse_untagged_float(std::string_view text) {
    if (const auto word = float_word(text)) return word;
    bool fraction_or_exponent = false;
    // Requiring a point or an exponent keeps plain digit runs out. For example, "012" is refused
    // by parse_integer for its leading zero and refused here for lacking a point, so it is
    // described as a string.
    if (!is_decimal_number(text, fraction_or_exponent) || !fraction_or_exponent) return std::nullopt;
    return decimal_value(text);
}

// Under an explicit float tag an integral number is a float too.
std::optional<double> parse_tagged_float(std::string_view text) {
    if (const auto word = float_word(text)) return word;
    bool fraction_or_exponent = false;
    // Under the tag, "12" reads as the float 12.0.
    if (!is_decimal_number(text, fraction_or_exponent)) return std::nullopt;
    return decimal_value(text);
}

std::string integer_found(const Integer& value) { return text::found_integer(integer_text(value)); }

// invalid_value marks text that does not fit its core tag; the found part is then the text itself,
// quoted as a string.
Unexpected tag_mismatch(const Event& scalar, std::string_view expected) {
    return Unexpected{true, text::found_string(scalar.value), expected};
}

// A scalar with one of the core tags, classed by that tag.
std::optional<Unexpected> describe_tagged(const Event& scalar) {
    const std::string_view text = scalar.value;
    if (scalar.tag == Tag::Null) {
        if (!is_null_word(text)) return tag_mismatch(scalar, messages::expected_null);
        return Unexpected{false, std::string(messages::found_unit), {}};
    }
    if (scalar.tag == Tag::Bool) {
        const auto value = boolean_word(text);
        if (!value) return tag_mismatch(scalar, messages::expected_boolean);
        return Unexpected{false, text::found_boolean(*value), {}};
    }
    if (scalar.tag == Tag::Int) {
        const auto value = parse_integer(text);
        if (!value) return tag_mismatch(scalar, messages::expected_integer);
        return Unexpected{false, integer_found(*value), {}};
    }
    if (scalar.tag == Tag::Float) {
        const auto value = parse_tagged_float(text);
        if (!value) return tag_mismatch(scalar, messages::expected_float);
        return Unexpected{false, text::found_float(*value), {}};
    }
    return std::nullopt;
}

// An untagged or locally tagged plain scalar, classed by its text.
std::string describe_plain(std::string_view text) {
    // An empty plain scalar reads as null, like "~".
    if (text.empty() || is_null_word(text)) return std::string(messages::found_unit);
    if (const auto value = boolean_word(text)) return text::found_boolean(*value);
    if (const auto value = parse_integer(text)) return integer_found(*value);
    if (const auto value = parse_untagged_float(text)) return text::found_float(*value);
    return text::found_string(text);
}

}  // namespace

Unexpected describe_unexpected(const Event& node) {
    switch (node.kind) {
        case EventKind::MappingStart: return Unexpected{false, std::string(text::found_map), {}};
        case EventKind::SequenceStart: return Unexpected{false, std::string(text::found_sequence), {}};
        case EventKind::Scalar: break;
        case EventKind::SequenceEnd:
        case EventKind::MappingEnd:
        case EventKind::Alias:
            // The reader never describes these: ends close collections it
            // opened and aliases are followed first.
            return Unexpected{false, text::found_string(node.value), {}};
    }
    // A core tag decides first. A scalar with any other tag, or a quoted one without a core tag,
    // skips the plain classing and ends as a string, so a quoted '12' is described as a string.
    if (auto tagged = describe_tagged(node)) return std::move(*tagged);
    if (node.style == ScalarStyle::Plain && (node.tag == Tag::None || node.tag == Tag::Local)) {
        return Unexpected{false, describe_plain(node.value), {}};
    }
    return Unexpected{false, text::found_string(node.value), {}};
}

}  // namespace tarnquill::yaml
