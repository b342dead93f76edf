/*
 * Checks load_jsonld, which turns JSON-LD text into a core::Ontology by way of generated Turtle
 * text, so class IRIs come back angle-bracketed and Turtle parse failures surface in its messages.
 * The load helper expects success and falls back to an empty Ontology, so later assertions fail
 * instead of crashing. The failure helper returns the error message, or "loaded" when the text
 * unexpectedly succeeds. Cases cover which value holds the nodes, byte order mark handling, source
 * data taken from the top-level @id, prefix handling, and the exact failure texts of the JSON
 * reader, the converter and the Turtle parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "adapters/jsonld.hpp"

namespace tarnquill::adapters {
namespace {

core::Ontology load(std::string_view content) {
    auto result = load_jsonld(content);
    // gtest evaluates the streamed message only when the expectation fails, so error() is reached
    // only when there is no value.
    EXPECT_TRUE(result.has_value()) << result.error().message();
    return result ? std::move(*result) : core::Ontology{};
}

std::string failure(std::string_view content) {
    const auto result = load_jsonld(content);
    return result ? "loaded" : result.error().message();
}

TEST(JsonLdLoader, VocabularyThroughTurtle) {
    const auto ontology = load(R"({
      "@context": {"ex": "http://ex.org/onto#", "rdfs": "http://www.w3.org/2000/01/rdf-schema#"},
      "@id": "ex:",
      "@graph": [
        {"@id": "ex:Person", "@type": "owl:Class", "rdfs:label": "Person"},
        {"@id": "ex:Student", "@type": "rdfs:Class", "rdfs:subClassOf": {"@id": "ex:Person"}},
        {"@id": "ex:knows", "@type": "owl:ObjectProperty", "rdfs:domain": "ex:Person", "rdfs:range": "ex:Person"},
        {"@id": "ex:name", "@type": "owl:DatatypeProperty", "rdfs:domain": ["ex:Person", "ex:Student"]}
      ]})");
    // Nodes typed owl:Class and rdfs:Class both become classes, in graph order.
    ASSERT_EQ(ontology.classes.size(), 2u);
    EXPECT_EQ(ontology.classes[0].name, "Person");
    // The name is the part after the '#'; the iri keeps the expanded form in angle brackets.
    EXPECT_EQ(ontology.classes[0].iri, "<http://ex.org/onto#Person>");
    EXPECT_EQ(ontology.classes[1].name, "Student");
    EXPECT_EQ(ontology.classes[1].super_classes, std::vector<std::string>{"Person"});
    ASSERT_EQ(ontology.relationships.size(), 1u);
    EXPECT_EQ(ontology.relationships[0].name, "knows");
    EXPECT_EQ(ontology.relationships[0].from_class, "Person");
    EXPECT_EQ(ontology.relationships[0].to_class, "Person");
    // A datatype property with a two-entry domain array gives one property per domain, in array
    // order, so the second is owned by Student.
    ASSERT_EQ(ontology.properties.size(), 2u);
    EXPECT_EQ(ontology.properties[1].owner_class, "Student");
    // The context's prefixes do not become namespaces, and nothing here yields constraints.
    EXPECT_TRUE(ontology.namespaces.empty());
    EXPECT_TRUE(ontology.constraints.empty());
    EXPECT_EQ(ontology.source.format, "jsonld");
    EXPECT_EQ(ontology.source.uri, "ex:");  // as written, not expanded
    EXPECT_FALSE(ontology.source.version.has_value());
}

// The strict JSON reader refuses a byte order mark; the loader skips the
// one that opens the file, as its encoding signature, and no other.
TEST(JsonLdLoader, LeadingByteOrderMarkIsSkipped) {
    const auto ontology = load("\xEF\xBB\xBF{\"@graph\": [{\"@id\": \"http://e/A\", \"@type\": \"owl:Class\"}]}");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "A");
    // Columns count from after the skipped mark: in {"@graph": ]} the ']' is the 12th character.
    EXPECT_EQ(failure("\xEF\xBB\xBF{\"@graph\": ]}"), "serialization error: expected value at line 1 column 12");
    // Only the first mark is skipped, so the reader stops at column 1, on the second one.
    EXPECT_EQ(failure("\xEF\xBB\xBF\xEF\xBB\xBF{\"@graph\": []}"),
              "serialization error: expected value at line 1 column 1");
}

TEST(JsonLdLoader, EmptyGraph) {
    // With a @graph array the top level is no node, so its non-string @id is not an error; it just
    // leaves source.uri empty.
    const auto ontology = load(R"({"@graph": [], "@id": 5})");
    EXPECT_TRUE(ontology.classes.empty());
    EXPECT_TRUE(ontology.relationships.empty());
    EXPECT_EQ(ontology.source.format, "jsonld");
    EXPECT_FALSE(ontology.source.uri.has_value());
}

TEST(JsonLdLoader, TopLevelObjectIsTheOnlyNode) {
    const auto ontology = load(R"({"@context": {"ex": "http://e/"}, "@id": "ex:A", "@type": "owl:Class"})");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].iri, "<http://e/A>");
    EXPECT_EQ(ontology.source.uri, "ex:A");
}

TEST(JsonLdLoader, UnexpandedIdWithSchemeStaysAnIri) {
    // Without a context "ex:" is not expanded; the colon does not split off a name, and the Turtle
    // parser takes the text as an absolute IRI with scheme ex.
    const auto ontology = load(R"({"@graph": [{"@id": "ex:Person", "@type": "owl:Class"}]})");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "ex:Person");
    EXPECT_EQ(ontology.classes[0].iri, "<ex:Person>");
}

TEST(JsonLdLoader, RedeclaredOwlPrefixRenamesTheTypes) {
    // The context's owl line follows the fixed owl prefix in the Turtle text, so it overrides it;
    // owl:Class then names another IRI and the node matches no class type.
    const auto ontology = load(R"({"@context": {"owl": "http://other.org/"}, "@id": "http://e/A", "@type": "owl:Class"})");
    EXPECT_TRUE(ontology.classes.empty());
}

TEST(JsonLdLoader, Failures) {
    EXPECT_EQ(failure("{"), "serialization error: EOF while parsing an object at line 1 column 1");
    EXPECT_EQ(failure("{} x"), "serialization error: trailing characters at line 1 column 4");
    // 128 nested arrays exceed the reader's depth limit, which reports the column of the 128th
    // '['.
    EXPECT_EQ(failure(std::string(128, '[') + std::string(128, ']')),
              "serialization error: recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(failure(R"({"@graph": [{"@type": "owl:Class"}]})"), "parse error: JSON-LD node missing @id");
    // A key's prefix must be declared in the document's own context; the fixed rdfs line of the
    // Turtle text does not count.
    EXPECT_EQ(failure(R"({"@id": "http://e/A", "rdfs:subClassOf": "http://e/B"})"), "parse error: unknown prefix: rdfs");
    EXPECT_EQ(failure(R"({"@id": "http://e/A", "label": 1})"), "parse error: unsupported JSON-LD value");
}

TEST(JsonLdLoader, TurtleFailuresComeBackUnchanged) {
    // A relative IRI: the Turtle text has no base.
    const std::string relative = failure(R"({"@graph": [{"@id": "Person", "@type": "owl:Class"}]})");
    EXPECT_TRUE(relative.starts_with("parse error: error while parsing IRI 'Person': No scheme found in an absolute IRI on line 3"))
        << relative;
    const std::string vocab = failure(R"({"@context": {"@vocab": "http://v/"}, "@graph": []})");
    // "@prefix @vocab: <http://v/> ." is the third line and no Turtle.
    EXPECT_TRUE(vocab.starts_with("parse error: ")) << vocab;
    EXPECT_NE(vocab.find(" on line 3 at position "), std::string::npos) << vocab;
}

}  // namespace
}  // namespace tarnquill::adapters
