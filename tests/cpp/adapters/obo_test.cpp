/*
 * Tests the OBO loader. A [Term] stanza with an id becomes a class named by its name, or by its id
 * when it has no name. Each class gets a required String "label" property, and each relationship
 * line with a target gives one Out relationship. The tests also check tag trimming and the ": "
 * separator, that the header and other stanzas add nothing, and that qualifier blocks and "!"
 * comments are cut from targets. Invalid UTF-8 and byte order marks are covered too, and
 * flush_obo_term is called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "adapters/obo.hpp"

namespace tarnquill::adapters {
namespace {

core::Ontology load(std::string_view content) {
    auto result = load_obo(content);
    // The message is streamed only when the check fails, so error() is read only without a value.
    EXPECT_TRUE(result.has_value()) << result.error().message();
    return result ? std::move(*result) : core::Ontology{};
}

std::string failure(std::string_view content) {
    const auto result = load_obo(content);
    return result ? "loaded" : result.error().message();
}

// The id becomes the iri and the name the class name. A relationship line without a target is
// dropped. In "GO:3!x extra tokens" the target stops before "!" even with no blank, and the
// trailing tokens are ignored.
TEST(OboLoader, TermStanzaGivesClassLabelAndRelationships) {
    const auto ontology = load(
        "format-version: 1.2\n"
        "[Term]\n"
        "id: GO:1\n"
        "name: cell\n"
        "is_a: GO:0 ! root\n"
        "relationship: part_of GO:2 ! nucleus\n"
        "relationship: part_of\n"
        "relationship: has_part GO:3!x extra tokens\n");
    ASSERT_EQ(ontology.classes.size(), 1u);
    const auto& cls = ontology.classes[0];
    EXPECT_EQ(cls.name, "cell");
    EXPECT_EQ(cls.iri, "GO:1");
    EXPECT_EQ(cls.super_classes, std::vector<std::string>{"GO:0"});
    EXPECT_FALSE(cls.description.has_value());

    ASSERT_EQ(ontology.properties.size(), 1u);
    const auto& label = ontology.properties[0];
    EXPECT_EQ(label.name, "label");
    EXPECT_EQ(label.owner_class, "cell");
    EXPECT_EQ(label.datatype, core::Datatype::String);
    EXPECT_TRUE(label.required);
    EXPECT_FALSE(label.unique);
    EXPECT_FALSE(label.iri.has_value());

    ASSERT_EQ(ontology.relationships.size(), 2u);
    EXPECT_EQ(ontology.relationships[0].name, "part_of");
    EXPECT_EQ(ontology.relationships[0].from_class, "cell");
    EXPECT_EQ(ontology.relationships[0].to_class, "GO:2");
    EXPECT_EQ(ontology.relationships[0].direction, core::Direction::Out);
    EXPECT_EQ(ontology.relationships[1].name, "has_part");
    EXPECT_EQ(ontology.relationships[1].to_class, "GO:3");

    EXPECT_TRUE(ontology.constraints.empty());
    EXPECT_TRUE(ontology.namespaces.empty());
    EXPECT_EQ(ontology.source.format, "obo");
    EXPECT_FALSE(ontology.source.uri.has_value());
}

TEST(OboLoader, TagRules) {
    const auto ontology = load(
        "[Term]\r\n"
        "id: A:1\r\n"
        "\tid: A:2  \r\n"    // indentation does not matter; the last id counts
        "name: first\r\n"
        "name: second ! not a comment\r\n"
        "id:A:3\r\n"         // no space after the colon: ignored
        "is_a: \r\n"         // trims to "is_a:": ignored
        "is_a:  B:1  \r\n"
        " \t[Term] \n"       // a header with blanks around it
        "id: C:1\n"          // no name: named by its id
        "[Term]\n"
        "name: nameless\n"   // no id: yields nothing
        "[Term]\n"
        "id: C:1\n");        // the same id again gives a second class
    // The nameless term is dropped, so three classes remain, each with its own label property.
    ASSERT_EQ(ontology.classes.size(), 3u);
    EXPECT_EQ(ontology.classes[0].name, "second ! not a comment");
    EXPECT_EQ(ontology.classes[0].iri, "A:2");
    EXPECT_EQ(ontology.classes[0].super_classes, std::vector<std::string>{"B:1"});
    EXPECT_EQ(ontology.classes[1].name, "C:1");
    EXPECT_EQ(ontology.classes[2].name, "C:1");
    EXPECT_EQ(ontology.properties.size(), 3u);
    EXPECT_TRUE(ontology.relationships.empty());
}

TEST(OboLoader, HeaderAndOtherStanzasAreNotTerms) {
    // The id before the first [Term] and every tag of the [Typedef] fill no class.
    const auto ontology = load(
        "id: HEADER:1\n"
        "[Term]\n"
        "id: T:1\n"
        "name: term\n"
        "is_a: T:0\n"
        "[Typedef]\n"
        "id: part_of\n"
        "name: part of\n"
        "is_a: overlaps\n"
        "relationship: inverse_of has_part\n"
        "[term]\n"          // another stanza type: its lines fill no term either
        "id: LOWER:1\n");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "term");
    EXPECT_EQ(ontology.classes[0].iri, "T:1");
    EXPECT_EQ(ontology.classes[0].super_classes, std::vector<std::string>{"T:0"});
    EXPECT_EQ(ontology.properties.size(), 1u);
    EXPECT_TRUE(ontology.relationships.empty());
}

TEST(OboLoader, QualifierBlockIsCutFromSuperClass) {
    // A "!" inside the qualifier block does not cut the target early, and "{" inside a trailing
    // comment is never reached.
    const auto ontology = load(
        "[Term]\n"
        "id: ECO:1\n"
        "is_a: ECO:0005560 {is_inferred=\"true\"} ! label\n"
        "is_a: ECO:2 {source=\"x!y\"}\n"
        "is_a: ECO:3 ! see {x}\n"
        "relationship: part_of ECO:4 {is_inferred=\"true\"} ! label\n");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].super_classes, (std::vector<std::string>{"ECO:0005560", "ECO:2", "ECO:3"}));
    ASSERT_EQ(ontology.relationships.size(), 1u);
    EXPECT_EQ(ontology.relationships[0].to_class, "ECO:4");
}

TEST(OboLoader, FileWithoutTermsIsEmpty) {
    // The header and the comment line give no class, yet source.format is still "obo".
    const auto ontology = load("format-version: 1.2\n! comment\n");
    EXPECT_TRUE(ontology.classes.empty());
    EXPECT_TRUE(ontology.properties.empty());
    EXPECT_EQ(ontology.source.format, "obo");
}

TEST(OboLoader, InvalidUtf8Fails) {
    // Indexes are byte offsets: "[Term]\nname: " is 6 + 1 + 6 = 13 bytes, and "[Term]\nid: " is
    // 11.
    EXPECT_EQ(failure("\xFF[Term]"), "parse error: invalid utf-8 sequence of 1 bytes from index 0");
    EXPECT_EQ(failure("[Term]\nname: \xE2\x82\x28"), "parse error: invalid utf-8 sequence of 2 bytes from index 13");
    EXPECT_EQ(failure("[Term]\nid: \xF0\x9F\x98"), "parse error: incomplete utf-8 byte sequence from index 11");
}

// One leading byte order mark is the file's encoding signature: the first
// line starts after it, and byte indexes count from there. Any other mark
// is content, so a line it starts is no stanza header.
TEST(OboLoader, LeadingByteOrderMarkIsSkipped) {
    const auto marked = load("\xEF\xBB\xBF[Term]\nid: A:1\n");
    ASSERT_EQ(marked.classes.size(), 1u);
    EXPECT_EQ(marked.classes[0].iri, "A:1");
    // Index 0 here is the byte right after the mark, not the mark itself.
    EXPECT_EQ(failure("\xEF\xBB\xBF\xFF[Term]"), "parse error: invalid utf-8 sequence of 1 bytes from index 0");
    EXPECT_EQ(failure("\xEF\xBB\xBF[Term]\nname: \xE2\x82\x28"),
              "parse error: invalid utf-8 sequence of 2 bytes from index 13");

    // The second mark is content, so "[Term]" after it starts no stanza and no class results.
    EXPECT_TRUE(load("\xEF\xBB\xBF\xEF\xBB\xBF[Term]\nid: A:1\n").classes.empty());
    EXPECT_EQ(load("[Term]\nid: A:1\n\xEF\xBB\xBF[Term]\nid: B:1\n").classes.size(), 1u);
}

TEST(OboTermFlush, TermWithoutIdAddsNothing) {
    std::vector<core::OntologyClass> classes;
    std::vector<core::Property> properties;
    std::vector<core::Relationship> relationships;
    // A name, is_a entries and relationships still add nothing to any of the three vectors without
    // an id.
    flush_obo_term(OboTerm{.id = std::nullopt, .name = "x", .is_a = {"y"}, .relationships = {{"r", "z"}}},
                   classes, properties, relationships);
    EXPECT_TRUE(classes.empty());
    EXPECT_TRUE(properties.empty());
    EXPECT_TRUE(relationships.empty());
}

}  // namespace
}  // namespace tarnquill::adapters
