/*
 * Checks language_tag_error, which gives no value for a well-formed tag and otherwise one of the
 * messages constants naming the fault.
 */
#include <gtest/gtest.h>

#include "turtle/langtag_check.hpp"
#include "turtle/messages.hpp"

namespace tarnquill::turtle {
namespace {

TEST(LanguageTag, AcceptsWellFormedTags) {
    // Letter case is ignored ('EN-us', 'ZH-MIN-NAN'), and forms such as 'x-private' or 'i-klingon'
    // pass, as does a lone eight-letter subtag.
    for (std::string_view tag : {"en", "EN-us", "de-CH-1901", "zh-Hant-TW", "sr-Latn-RS", "es-419", "zh-yue-HK",
                                 "en-a-bbb-x-a-ccc", "x-private", "i-klingon", "ZH-MIN-NAN", "abcdefgh", "en-1234",
                                 "sgn-ase-abc-def", "en-US-u-islamcal"}) {
        EXPECT_EQ(language_tag_error(tag), std::nullopt) << tag;
    }
}

TEST(LanguageTag, NamesTheFault) {
    // A singleton directly followed by another singleton or the end counts as an empty extension.
    // Four three-letter subtags after the language are one extlang too many, and 'Latn' after a
    // region fits no slot.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"en-a", messages::tag_empty_extension},
        {"en-a-b-cc", messages::tag_empty_extension},
        {"en-a-x-y", messages::tag_empty_extension},
        {"abcdefghi", messages::tag_subtag_too_long},
        {"en-US-abcdefghi", messages::tag_subtag_too_long},
        {"en-US-Latn", messages::tag_invalid_subtag},
        {"en-ab1", messages::tag_invalid_subtag},
        {"e", messages::tag_invalid_language},
        {"e1", messages::tag_invalid_language},
        {"en-x", messages::tag_empty_private_use},
        {"x", messages::tag_empty_private_use},
        {"en--US", messages::tag_empty_subtag},
        {"en-", messages::tag_empty_subtag},
        {"en-abc-def-ghi-jkl", messages::tag_too_many_extlangs},
    };
    for (const auto& [tag, message] : cases) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(language_tag_error(tag), message);
    }
}

}  // namespace
}  // namespace tarnquill::turtle
