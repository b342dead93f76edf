/*
 * Checks a language tag one subtag at a time. A whole-tag match against the grandfathered list,
 * ignoring ASCII case, passes at once. Otherwise the tag is split at each '-', and each subtag
 * must fit the current Stage, which it may advance. An empty subtag or one over eight characters
 * fails at any stage. The result is the message for the first failure, or nothing when the tag is
 * valid.
 */
#include "turtle/langtag_check.hpp"

#include <algorithm>
#include <array>

#include "turtle/messages.hpp"

namespace tarnquill::turtle {

namespace {

// Whole tags accepted without the grammar below, matched ignoring ASCII case, so "I-Klingon"
// passes.
constexpr std::array<std::string_view, 26> kGrandfathered = {
    "art-lojban", "cel-gaulish", "en-GB-oed", "i-ami",     "i-bnn",      "i-default", "i-enochian",
    "i-hak",      "i-klingon",   "i-lux",     "i-mingo",   "i-navajo",   "i-pwn",     "i-tao",
    "i-tay",      "i-tsu",       "no-bok",    "no-nyn",    "sgn-BE-FR",  "sgn-BE-NL", "sgn-CH-DE",
    "zh-guoyu",   "zh-hakka",    "zh-min",    "zh-min-nan", "zh-xiang",
};

// Where the reader stands in langtag = language ["-" script] ["-" region]
// *("-" variant) *("-" extension) ["-" privateuse].
enum class Stage { Start, AfterLanguage, AfterExtlangs, AfterScript, AfterRegion, InExtension, InPrivateUse };

}  // namespace

static bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }

static bool all_of(std::string_view s, bool (*pred)(char)) { return std::all_of(s.begin(), s.end(), pred); }

static bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

static bool is_variant(std::string_view subtag) {
    if (!all_of(subtag, is_alnum)) return false;
    return subtag.size() >= 5 || (subtag.size() == 4 && is_digit(subtag[0]));
}

static bool is_region(std::string_view subtag) {
    return (subtag.size() == 2 && all_of(subtag, is_alpha)) || (subtag.size() == 3 && all_of(subtag, is_digit));
}

static bool before_extensions(Stage stage) {
    return stage == Stage::AfterLanguage || stage == Stage::AfterExtlangs || stage == Stage::AfterScript ||
           stage == Stage::AfterRegion;
}

std::optional<std::string_view> language_tag_error(std::string_view tag) {
    for (std::string_view grandfathered : kGrandfathered) {
        if (equals_ignoring_case(tag, grandfathered)) return std::nullopt;
    }

    Stage stage = Stage::Start;
    bool subtag_expected = false;  // a singleton or "x" still waits for its first subtag
    int extlangs = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t dash = tag.find('-', at);
        const std::string_view subtag = tag.substr(at, dash == std::string_view::npos ? dash : dash - at);
        // An empty tag, a doubled dash or a trailing dash gives an empty subtag, e.g. "en-" or
        // "en--US".
        if (subtag.empty()) return messages::tag_empty_subtag;
        if (subtag.size() > 8) return messages::tag_subtag_too_long;

        if (stage == Stage::Start) {
            // A tag may be private use alone, e.g. "x-foo".
            if (subtag.size() == 1 && (subtag[0] == 'x' || subtag[0] == 'X')) {
                stage = Stage::InPrivateUse;
                subtag_expected = true;
            } else if (subtag.size() < 2 || !all_of(subtag, is_alpha)) {
                return messages::tag_invalid_language;
            } else {
                // Two or three letters still allow extended-language subtags; four to eight
                // letters skip that stage.
                stage = subtag.size() <= 3 ? Stage::AfterLanguage : Stage::AfterExtlangs;
            }
        } else if (stage == Stage::InPrivateUse) {
            if (!all_of(subtag, is_alnum)) return messages::tag_invalid_subtag;
            subtag_expected = false;
        } else if (subtag.size() == 1 && (subtag[0] == 'x' || subtag[0] == 'X')) {
            if (stage == Stage::InExtension && subtag_expected) return messages::tag_empty_extension;
            stage = Stage::InPrivateUse;
            subtag_expected = true;
        } else if (subtag.size() == 1 && is_alnum(subtag[0])) {
            if (stage == Stage::InExtension && subtag_expected) return messages::tag_empty_extension;
            stage = Stage::InExtension;
            subtag_expected = true;
        } else if (stage == Stage::InExtension) {
            if (!all_of(subtag, is_alnum)) return messages::tag_invalid_subtag;
            subtag_expected = false;
        } else if (stage == Stage::AfterLanguage && subtag.size() == 3 && all_of(subtag, is_alpha)) {
            // Extlangs leave the stage at AfterLanguage, so "zh-yue-abc-def" passes and a fourth
            // extlang fails.
            if (++extlangs > 3) return messages::tag_too_many_extlangs;
        } else if ((stage == Stage::AfterLanguage || stage == Stage::AfterExtlangs) && subtag.size() == 4 &&
                   all_of(subtag, is_alpha)) {
            stage = Stage::AfterScript;
        } else if ((stage == Stage::AfterLanguage || stage == Stage::AfterExtlangs ||
                    stage == Stage::AfterScript) &&
                   is_region(subtag)) {
            stage = Stage::AfterRegion;
        } else if (before_extensions(stage) && is_variant(subtag)) {
            // Variants also move to AfterRegion, so several may follow one another, as in
            // "de-1996-fonipa", but no script or region may come after them.
            stage = Stage::AfterRegion;
        } else {
            return messages::tag_invalid_subtag;
        }

        if (dash == std::string_view::npos) break;
        at = dash + 1;
    }

    // A tag that ends right after a singleton or "x" fails, e.g. "en-a" or "en-x".
    if (stage == Stage::InExtension && subtag_expected) return messages::tag_empty_extension;
    if (stage == Stage::InPrivateUse && subtag_expected) return messages::tag_empty_private_use;
    return std::nullopt;
}

}  // namespace tarnquill::turtle
