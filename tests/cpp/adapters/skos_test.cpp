/*
 * Checks load_skos, whose results match the SKOS skeleton's rules applied on top of what the
 * Turtle declares; a Turtle failure comes back as the reader's error.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "adapters/skos.hpp"

namespace tarnquill::adapters {
namespace {

constexpr std::string_view kPrefixes =
    "PREFIX skos: <http://www.w3.org/2004/02/skos/core#>\n"
    "PREFIX owl: <http://www.w3.org/2002/07/owl#>\n"
    "PREFIX rdfs: <http://www.w3.org/2000/01/rdf-schema#>\n"
    "PREFIX ex: <http://ex.org/>\n";

// Prepends the shared prefixes; on a failed load the test is marked failed but an empty ontology
// is returned so the later assertions still run.
core::Ontology load(std::string_view body) {
    auto result = load_skos(std::string(kPrefixes) + std::string(body));
    EXPECT_TRUE(result.has_value()) << result.error().message();
    return result ? std::move(*result) : core::Ontology{};
}

// Concept instances and their skos:broader links add nothing of their own, and the PREFIX lines
// leave namespaces empty.
TEST(SkosLoader, ConceptsOnlyGiveTheSkeleton) {
    const auto ontology = load("ex:a a skos:Concept ; skos:broader ex:b .\n");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "Concept");
    EXPECT_EQ(ontology.classes[0].description, "SKOS Concept");
    ASSERT_EQ(ontology.relationships.size(), 3u);
    EXPECT_EQ(ontology.relationships[0].iri, "http://www.w3.org/2004/02/skos/core#broader");
    EXPECT_EQ(ontology.source.format, "skos");
    EXPECT_TRUE(ontology.namespaces.empty());
}

// The declared Term class keeps Concept out, and the document's own broader, with domain Term,
// takes the first slot; narrower and related are then appended with Concept ends.
TEST(SkosLoader, DeclaredClassAndOwnBroader) {
    const auto ontology = load(
        "ex:Term a owl:Class .\n"
        "ex:broader rdfs:domain ex:Term ; rdfs:range ex:Term .\n");
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "Term");
    ASSERT_EQ(ontology.relationships.size(), 3u);
    EXPECT_EQ(ontology.relationships[0].name, "broader");
    EXPECT_EQ(ontology.relationships[0].from_class, "Term");
    EXPECT_EQ(ontology.relationships[1].name, "narrower");
    EXPECT_EQ(ontology.relationships[2].name, "related");
    EXPECT_EQ(ontology.relationships[2].to_class, "Concept");
}

// Without the prefixes the Turtle reader's message passes through behind the 'parse error: '
// prefix.
TEST(SkosLoader, TurtleFailureUnchanged) {
    const auto result = load_skos("ex:a a skos:Concept .\n");
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().message().starts_with("parse error: unknown prefix 'ex' on line 1 at position "))
        << result.error().message();
}

}  // namespace
}  // namespace tarnquill::adapters
