#include <gtest/gtest.h>

#include "text/escape.hpp"

namespace tarnquill::text {
namespace {

using namespace std::string_view_literals;

struct NameCase {
    const char* name;
    std::string_view input;
    std::string_view expected;
};

TEST(QueryName, PlainNamesStandOthersAreBackticked) {
    const NameCase cases[] = {
        {"empty", "", ""},
        {"letters", "Person", "Person"},
        {"underscore and digits", "_has_part2", "_has_part2"},
        {"lone underscore", "_", "_"},
        {"leading digit", "2nd", "`2nd`"},
        {"space", "works at", "`works at`"},
        {"hyphen", "first-name", "`first-name`"},
        {"backtick doubled", "a`b", "`a``b`"},
        {"only backticks", "``", "``````"},
        {"backtick at both ends", "`x`", "```x```"},
        {"line break", "a\nb", "`a\nb`"},
        {"non-ASCII letter", "\xc3\xa9t\xc3\xa9", "`\xc3\xa9t\xc3\xa9`"},
        {"nul byte", "a\0b"sv, "`a\0b`"sv},
        {"keyword text", "FILTER x", "`FILTER x`"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "<";
        append_query_name(out, c.input);
        EXPECT_EQ(out, "<" + std::string(c.expected));
    }
}

}  // namespace
}  // namespace tarnquill::text
