/*
 * Tests helpers that pull SHACL facts out of Turtle text by searching each line for keywords,
 * without parsing Turtle. The cases show what this gives for layouts a parser would read
 * differently: keywords inside comments, one-line shapes, repeated keywords and quoted values.
 * shacl_constraints combines the per-line helpers, taking its target class from the text's first
 * sh:targetClass.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "adapters/shacl_lines.hpp"

namespace tarnquill::adapters {
namespace {

TEST(ShaclLines, CleanStripsSemicolonsAndFullStopsInOnePass) {
    // Only the two ends are stripped, repeatedly, until neither end is ";" or ".". Inner marks
    // stay, and in "a; ." the blank stops the stripping.
    EXPECT_EQ(shacl_clean(";.a;b.;;"), "a;b");
    EXPECT_EQ(shacl_clean("a; ."), "a; ");
    EXPECT_EQ(shacl_clean(".;."), "");
}

TEST(ShaclLines, TargetClass) {
    struct Case {
        std::string_view name, line;
        std::optional<std::string> target;
    };
    // The keyword is found anywhere in the line, even after "#". With two occurrences the first
    // wins, and an IRI ending in "#" gives an empty name.
    const Case cases[] = {
        {"NoKeyword", "sh:path ex:name ;", std::nullopt},
        {"FullIriWithHash", "sh:targetClass <http://ex.org/onto#Person> ;", "Person"},
        {"LastHashCounts", "sh:targetClass <http://ex.org/a#b#C> .", "C"},
        {"FullIriWithoutHash", "sh:targetClass <http://ex.org/Person> ;", "http://ex.org/Person"},
        {"PrefixedName", "sh:targetClass ex:Person ;", "ex:Person"},
        {"IriEndingInHash", "sh:targetClass <http://ex.org/onto#> .", ""},
        {"TwoOccurrences", "sh:targetClass ex:A ; sh:targetClass ex:B .", "ex:A"},
        {"SemicolonSpaceStop", "sh:targetClass ex:A ; .", "ex:A ;"},
        {"InComment", "# sh:targetClass ex:C", "ex:C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shacl_target_class(c.line), c.target);
    }
}

TEST(ShaclLines, ValueAndPath) {
    // Escapes are not undone, and a language tag keeps the closing quote, giving a"@en.
    EXPECT_EQ(shacl_value(R"(sh:pattern "^\\d+$" ;)", "sh:pattern"), R"(^\\d+$)");
    EXPECT_EQ(shacl_value(R"(sh:pattern "a"@en ;)", "sh:pattern"), "a\"@en");
    EXPECT_EQ(shacl_value("sh:datatype xsd:string ;", "sh:datatype"), "xsd:string");

    // Inside <...> the name follows the last "#" or "/". A prefixed name loses its prefix, and a
    // bare word stays as it is.
    EXPECT_EQ(shacl_path_property("sh:path ex:name ;"), "name");
    EXPECT_EQ(shacl_path_property("sh:path <http://ex.org/onto#name> ;"), "name");
    EXPECT_EQ(shacl_path_property("sh:path <http://ex.org/onto/name> ."), "name");
    EXPECT_EQ(shacl_path_property("sh:path name ;"), "name");
    EXPECT_EQ(shacl_path_property("sh:datatype xsd:string ;"), std::nullopt);
    // One-line shapes: the path is the first word of the rest of the line.
    EXPECT_EQ(shacl_path_property("sh:path ex:name ; sh:datatype xsd:string ;"), "name");
    EXPECT_EQ(shacl_path_property("[ sh:path <http://ex.org/onto#email>; sh:pattern \"^a/b#c$\" ] ."), "email");
    EXPECT_EQ(shacl_path_property("sh:path\tex:age\tsh:datatype xsd:integer"), "age");
}

TEST(ShaclLines, FirstTargetClassOfTheText) {
    EXPECT_EQ(shacl_first_target_class("a\n  sh:targetClass ex:A ;\nsh:targetClass ex:B ;"), "ex:A");
    EXPECT_EQ(shacl_first_target_class("sh:path ex:p ;"), std::nullopt);
}

TEST(ShaclLines, ConstraintsFromLines) {
    const auto constraints = shacl_constraints(
        "ex:S1 a sh:NodeShape ;\r\n"
        "  sh:targetClass ex:Person ;\r\n"
        "  sh:property [ sh:path ex:age ; sh:datatype xsd:integer ] ;\r\n"
        "  sh:property [\n"
        "    sh:path ex:name ;\n"          // the common layout: no constraint
        "    sh:datatype xsd:string ] .\n"
        "ex:S2 sh:targetClass ex:Person .\n"
        "  sh:path ex:code ; sh:datatype xsd:string ; sh:pattern \"^[A-Z]+$\" .\n");
    // Each line holding sh:property gives a MinCount of 1 with no property, as the first and third
    // entries show. A Datatype needs sh:path and sh:datatype on the same line, and its value is
    // the rest of that line.
    ASSERT_EQ(constraints.size(), 5u);

    EXPECT_EQ(constraints[0].kind, core::ConstraintKind::MinCount);
    EXPECT_EQ(constraints[0].target_class, "ex:Person");
    EXPECT_FALSE(constraints[0].property.has_value());
    EXPECT_EQ(constraints[0].value, core::JsonValue(1));

    EXPECT_EQ(constraints[1].kind, core::ConstraintKind::Datatype);
    EXPECT_EQ(constraints[1].target_class, "ex:Person");
    // The path is the first word of what follows sh:path on the line.
    EXPECT_EQ(constraints[1].property, "age");
    EXPECT_EQ(constraints[1].value, core::JsonValue("xsd:integer ]"));

    EXPECT_EQ(constraints[2].kind, core::ConstraintKind::MinCount);

    EXPECT_EQ(constraints[3].kind, core::ConstraintKind::Datatype);
    // The value runs on past the next ";", so the pattern's text stays in it.
    EXPECT_EQ(constraints[3].value, core::JsonValue("xsd:string ; sh:pattern \"^[A-Z]+$"));
    EXPECT_EQ(constraints[4].kind, core::ConstraintKind::Pattern);
    EXPECT_EQ(constraints[4].target_class, "ex:Person");
    EXPECT_EQ(constraints[4].value, core::JsonValue("^[A-Z]+$"));
}

TEST(ShaclLines, EveryDatatypeNamesTheFirstTargetClass) {
    const auto constraints = shacl_constraints(
        "sh:targetClass ex:A .\n"
        "sh:targetClass ex:B .\n"
        "sh:path ex:p ; sh:pattern \"x\" .\n");
    // The pattern names ex:A, the text's first target class, although ex:B appears closer to it.
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[1].target_class, "ex:B");
    EXPECT_EQ(constraints[2].target_class, "ex:A");
    EXPECT_EQ(constraints[2].property, "p");
}

TEST(ShaclLines, NoTargetClassNoConstraints) {
    // A path and datatype on one line give nothing without any sh:targetClass in the text.
    EXPECT_TRUE(shacl_constraints("sh:path ex:p ; sh:datatype xsd:string .\n").empty());
}

}  // namespace
}  // namespace tarnquill::adapters
