/*
 * Tests the class-hierarchy walks over an Ontology whose class records name their super-classes by
 * text. ancestors and descendants list a class together with its relatives, is_subclass_of answers
 * for a pair, and find_property looks a property up through a class and its ancestors. A name
 * resolves whether or not it has a record. Each walk starts with the class itself, lists each name
 * once and stops on cycles. find_property returns a pointer into the properties list, or nullptr.
 */
#include <gtest/gtest.h>

#include "core/hierarchy.hpp"

namespace tarnquill::core {
namespace {

using Names = std::vector<std::string>;

// Builds an ontology with classes only; tests that need properties set them afterwards.
Ontology with_classes(std::vector<OntologyClass> classes) {
    Ontology ontology;
    ontology.classes = std::move(classes);
    return ontology;
}

// Ghost has no record, yet it appears as an ancestor of A, and its descendants are found through
// the records that name it.
TEST(Hierarchy, UnknownNameIsItsOwnOnlyRelative) {
    const Ontology ontology = with_classes({{.name = "A", .super_classes = {"Ghost"}}});
    EXPECT_EQ(ancestors(ontology, "Nobody"), Names{"Nobody"});
    EXPECT_EQ(descendants(ontology, "Nobody"), Names{"Nobody"});
    // A super-class name without a record still has descendants.
    EXPECT_EQ(descendants(ontology, "Ghost"), (Names{"Ghost", "A"}));
    EXPECT_EQ(ancestors(ontology, "A"), (Names{"A", "Ghost"}));
}

// A and B each reach the other, so each counts as a subclass of the other, while the unconnected C
// is never reached from A.
TEST(Hierarchy, CyclesTerminate) {
    const Ontology ontology = with_classes({{.name = "A", .super_classes = {"B"}}, {.name = "B", .super_classes = {"A"}},
                                            {.name = "C"}});
    EXPECT_FALSE(is_subclass_of(ontology, "A", "C"));
    EXPECT_EQ(descendants(ontology, "A"), (Names{"A", "B"}));
    EXPECT_EQ(ancestors(ontology, "A"), (Names{"A", "B"}));
    EXPECT_TRUE(is_subclass_of(ontology, "A", "B"));
    EXPECT_TRUE(is_subclass_of(ontology, "B", "A"));
}

TEST(Hierarchy, SelfReferenceAppearsOnce) {
    const Ontology ontology = with_classes({{.name = "A", .super_classes = {"A"}}});
    EXPECT_EQ(descendants(ontology, "A"), Names{"A"});
    EXPECT_EQ(ancestors(ontology, "A"), Names{"A"});
}

TEST(Hierarchy, SubclassIsTransitiveAndOneWay) {
    const Ontology ontology = with_classes({{.name = "A", .super_classes = {"B"}}, {.name = "B", .super_classes = {"C"}}});
    EXPECT_TRUE(is_subclass_of(ontology, "A", "C"));
    EXPECT_FALSE(is_subclass_of(ontology, "C", "A"));
    EXPECT_TRUE(is_subclass_of(ontology, "Unknown", "Unknown"));
    EXPECT_EQ(ancestors(ontology, "A"), (Names{"A", "B", "C"}));
}

// Names are listed as they are found, with Root's children in record order, but the last one found
// is expanded first: B2 yields C2 before B1 yields C1.
TEST(Hierarchy, DescendantWalkOrderIsDepthFirstLastFoundFirst) {
    const Ontology ontology = with_classes({{.name = "B1", .super_classes = {"Root"}},
                                            {.name = "B2", .super_classes = {"Root"}},
                                            {.name = "C1", .super_classes = {"B1"}},
                                            {.name = "C2", .super_classes = {"B2"}}});
    EXPECT_EQ(descendants(ontology, "Root"), (Names{"Root", "B1", "B2", "C2", "C1"}));
}

// The ancestor walk reads only the first Child record, which has no super-class, so n on Base is
// not found. is_subclass_of still answers true, so it does not rest on that walk alone.
TEST(Hierarchy, DuplicateClassNamesCountForDescendantsButNotAncestors) {
    Ontology ontology = with_classes({{.name = "Child"}, {.name = "Child", .super_classes = {"Base"}}, {.name = "Base"}});
    ontology.properties = {{.name = "n", .owner_class = "Base"}, {.name = "own", .owner_class = "Child"}};
    EXPECT_TRUE(is_subclass_of(ontology, "Child", "Base"));
    EXPECT_EQ(ancestors(ontology, "Child"), Names{"Child"});
    EXPECT_EQ(find_property(ontology, "Child", "n"), nullptr);
    EXPECT_EQ(find_property(ontology, "Child", "own"), &ontology.properties[1]);
}

// The order of the properties list decides, not nearness in the hierarchy: Base's n comes first,
// so it wins over Child's own n.
TEST(FindProperty, FirstMatchInPropertyOrderWins) {
    Ontology ontology = with_classes({{.name = "Base"}, {.name = "Child", .super_classes = {"Base"}}});
    ontology.properties = {{.name = "n", .owner_class = "Base"}, {.name = "n", .owner_class = "Child"}};
    EXPECT_EQ(find_property(ontology, "Child", "n"), &ontology.properties[0]);
}

TEST(FindProperty, InheritedDownwardsOnly) {
    Ontology ontology = with_classes({{.name = "Base"}, {.name = "Child", .super_classes = {"Base"}}});
    ontology.properties = {{.name = "n", .owner_class = "Child"}};
    EXPECT_EQ(find_property(ontology, "Base", "n"), nullptr);
    EXPECT_EQ(find_property(ontology, "Child", "n"), &ontology.properties[0]);
    EXPECT_EQ(find_property(ontology, "Child", "m"), nullptr);
}

TEST(FindProperty, OwnerWithoutRecordIsStillInherited) {
    Ontology ontology = with_classes({{.name = "Child", .super_classes = {"Phantom"}}});
    ontology.properties = {{.name = "n", .owner_class = "Phantom"}};
    EXPECT_EQ(find_property(ontology, "Child", "n"), &ontology.properties[0]);
}

}  // namespace
}  // namespace tarnquill::core

namespace tarnquill::core {
namespace {

// A deep chain C0 <- C1 <- ... <- Cn: walks over it must stay linear, not
// rescan the class list for every name they reach.
TEST(Hierarchy, DeepChainsAreWalkedWhole) {
    // The chain has 50000 links; the leaf's ancestor list ends at C0, and the descendants of C0
    // hold all 50001 classes.
    constexpr int depth = 50000;
    Ontology ontology;
    ontology.classes.reserve(depth + 1);
    ontology.classes.push_back({.name = "C0"});
    for (int i = 1; i <= depth; ++i) {
        ontology.classes.push_back({.name = "C" + std::to_string(i), .super_classes = {"C" + std::to_string(i - 1)}});
    }
    ontology.properties = {{.name = "id", .owner_class = "C0"}};
    const std::string leaf = "C" + std::to_string(depth);

    EXPECT_TRUE(is_subclass_of(ontology, leaf, "C0"));
    EXPECT_FALSE(is_subclass_of(ontology, "C0", leaf));
    EXPECT_EQ(descendants(ontology, "C0").size(), std::size_t{depth + 1});
    EXPECT_EQ(ancestors(ontology, leaf).back(), "C0");
    EXPECT_EQ(find_property(ontology, leaf, "id"), &ontology.properties[0]);
}

// The repeated B is recorded once in both directions.
TEST(Hierarchy, RecordListingASuperClassTwiceIsFoundOnce) {
    const Ontology ontology = with_classes({{.name = "A", .super_classes = {"B", "B"}}, {.name = "B"}});
    EXPECT_EQ(descendants(ontology, "B"), (Names{"B", "A"}));
    EXPECT_EQ(ancestors(ontology, "A"), (Names{"A", "B"}));
}

}  // namespace
}  // namespace tarnquill::core
