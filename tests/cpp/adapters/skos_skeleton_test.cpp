/*
 * Checks add_skos_skeleton, which fills in a SKOS Concept class and the broader, narrower and
 * related relationships while leaving whatever the ontology already declares in place.
 */
#include <gtest/gtest.h>

#include "adapters/skos_skeleton.hpp"

namespace tarnquill::adapters {
namespace {

constexpr std::string_view kSkos = "http://www.w3.org/2004/02/skos/core#";

TEST(SkosSkeleton, EmptyOntologyGetsConceptAndThreeRelationships) {
    core::Ontology ontology;
    add_skos_skeleton(ontology);
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "Concept");
    EXPECT_EQ(ontology.classes[0].iri, std::string(kSkos) + "Concept");
    EXPECT_EQ(ontology.classes[0].description, "SKOS Concept");
    EXPECT_TRUE(ontology.classes[0].super_classes.empty());
    ASSERT_EQ(ontology.relationships.size(), 3u);
    // The three relationships are appended in this order, each from Concept to Concept, pointing
    // out, with its IRI built from the SKOS namespace.
    const char* words[] = {"broader", "narrower", "related"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& r = ontology.relationships[i];
        EXPECT_EQ(r.name, words[i]);
        EXPECT_EQ(r.iri, std::string(kSkos) + words[i]);
        EXPECT_EQ(r.from_class, "Concept");
        EXPECT_EQ(r.to_class, "Concept");
        EXPECT_EQ(r.direction, core::Direction::Out);
    }
}

TEST(SkosSkeleton, KeepsDeclaredClassesAndSameNamedRelationships) {
    core::Ontology ontology;
    // With a class already present, no Concept class is added.
    ontology.classes.push_back({.name = "Term", .iri = "<http://e/Term>", .super_classes = {}, .description = {}});
    ontology.relationships.push_back(
        {.name = "broader", .iri = {}, .from_class = "Term", .to_class = "Term", .direction = core::Direction::Out});
    ontology.relationships.push_back(
        {.name = "Related", .iri = {}, .from_class = {}, .to_class = {}, .direction = core::Direction::Out});
    add_skos_skeleton(ontology);
    ASSERT_EQ(ontology.classes.size(), 1u);
    EXPECT_EQ(ontology.classes[0].name, "Term");
    // Two existing entries plus narrower and related make four: broader is skipped because that
    // name is taken, and names match case-sensitively, so Related does not block related.
    ASSERT_EQ(ontology.relationships.size(), 4u);
    EXPECT_EQ(ontology.relationships[0].from_class, "Term");  // unchanged
    EXPECT_EQ(ontology.relationships[2].name, "narrower");
    EXPECT_EQ(ontology.relationships[3].name, "related");  // "Related" does not count
    // The added related still points at Concept although the ontology declares no such class.
    EXPECT_EQ(ontology.relationships[3].from_class, "Concept");
}

}  // namespace
}  // namespace tarnquill::adapters
