/*
 * Tests append_query_name. A name made of ASCII letters, digits and underscores that does not
 * start with a digit stands bare. Any other name is wrapped in backticks, with each inner backtick
 * doubled; an empty name appends nothing. Literal and operator words are backticked in any letter
 * case, while clause keywords are not. Only whole-word matches count, so "nulls" and "_null" stay
 * bare.
 */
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
        // Clause words read as names wherever a name stands.
        {"clause keyword", "MATCH", "MATCH"},
        {"filter keyword", "FILTER", "FILTER"},
        {"lower-case clause keyword", "return", "return"},
        // Words an expression reads as a literal or an operator.
        {"true", "true", "`true`"},
        {"FALSE", "FALSE", "`FALSE`"},
        {"null in mixed case", "nUlL", "`nUlL`"},
        {"inf", "Inf", "`Inf`"},
        {"infinity", "INFINITY", "`INFINITY`"},
        {"nan", "NaN", "`NaN`"},
        {"not", "not", "`not`"},
        {"all", "All", "`All`"},
        {"distinct", "DISTINCT", "`DISTINCT`"},
        {"longer than a literal word", "nulls", "nulls"},
        {"shorter than a literal word", "nul", "nul"},
        {"literal word with a digit", "true1", "true1"},
        {"literal word after an underscore", "_null", "_null"},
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
