/*
 * Checks load_shacl, which reads a Turtle document into an ontology and also derives constraints
 * from the SHACL text. A Turtle failure yields only an error. The constraints come from scanning
 * the source text, and that scan includes comments.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "adapters/shacl.hpp"

namespace tarnquill::adapters {
namespace {

TEST(ShaclLoader, TurtleRecordsPlusConstraints) {
    const auto ontology = load_shacl(
        "PREFIX sh: <http://www.w3.org/ns/shacl#>\n"
        "PREFIX owl: <http://www.w3.org/2002/07/owl#>\n"
        "PREFIX ex: <http://ex.org/>\n"
        "ex:Person a owl:Class .\n"
        "ex:PersonShape a sh:NodeShape ;\n"
        "  sh:targetClass ex:Person ;\n"
        "  sh:property [ sh:path ex:email ; sh:pattern \"^.+@.+$\" ] .\n");
    ASSERT_TRUE(ontology.has_value()) << ontology.error().message();
    ASSERT_EQ(ontology->classes.size(), 1u);
    EXPECT_EQ(ontology->classes[0].name, "Person");
    // One shape gives two constraints: first a MinCount tied to the target class, then the Pattern
    // from the property's sh:pattern, tied to the same target class.
    ASSERT_EQ(ontology->constraints.size(), 2u);
    EXPECT_EQ(ontology->constraints[0].kind, core::ConstraintKind::MinCount);
    EXPECT_EQ(ontology->constraints[0].target_class, "ex:Person");
    EXPECT_EQ(ontology->constraints[1].kind, core::ConstraintKind::Pattern);
    EXPECT_EQ(ontology->constraints[1].target_class, "ex:Person");
    EXPECT_EQ(ontology->constraints[1].property, "email");
    EXPECT_EQ(ontology->constraints[1].value, core::JsonValue("^.+@.+$\" ]"));
    EXPECT_EQ(ontology->source.format, "shacl");
    EXPECT_FALSE(ontology->source.uri.has_value());
}

TEST(ShaclLoader, TurtleFailureGivesNoConstraints) {
    // The ex prefix is undeclared, so the Turtle read fails and the result is a Parse error rather
    // than an ontology, even though the text holds sh:targetClass.
    const auto result = load_shacl("sh:targetClass ex:Person .\n");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, core::ErrorKind::Parse);
    EXPECT_TRUE(result.error().message().starts_with("parse error: ")) << result.error().message();
}

TEST(ShaclLoader, InvalidUtf8InCommentIsReplacedForTheScan) {
    const auto ontology = load_shacl(
        "PREFIX ex: <http://ex.org/>\n"
        "# sh:targetClass ex:Caf\xE9\n");
    ASSERT_TRUE(ontology.has_value()) << ontology.error().message();
    // The only sh:targetClass sits in a comment and still yields a constraint, and the invalid
    // byte after 'Caf' comes back as U+FFFD, encoded as EF BF BD.
    ASSERT_EQ(ontology->constraints.size(), 1u);
    EXPECT_EQ(ontology->constraints[0].target_class, "ex:Caf\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarnquill::adapters
