// The indexed look-ups against the plain ones, and both against a direct
// transcription of the walks that rescans the lists at every step, over
// many small random ontologies full of duplicate names, cycles, self-loops
// and super classes that name no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "core/build.hpp"
#include "core/hierarchy.hpp"
#include "core/ontology_index.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using namespace testing;
using Names = std::vector<std::string>;

// Each IndexedOntology in these tests is therefore built in place from a temporary ontology, and
// the plain ontology is read back through its ontology member.
static_assert(!std::is_copy_constructible_v<IndexedOntology> && !std::is_move_constructible_v<IndexedOntology>,
              "the index holds views into the ontology, so the pair must stay where it was built");

// ---- The walks, rescanning the lists at every step ----------------------

bool listed(const Names& names, std::string_view name) { return std::ranges::find(names, name) != names.end(); }

// Searches depth-first from name, and each popped class is checked against every record's super
// class list. The result begins with name even if no record has it, and it doubles as the visited
// set, so cycles and self-loops end. The vector keeps insertion order, and the tests compare whole
// vectors, so the indexed walk must visit in this exact order.
Names scanned_descendants(const Ontology& ontology, std::string_view name) {
    Names result{std::string(name)};
    Names stack{std::string(name)};
    while (!stack.empty()) {
        // Copied out rather than referenced, because pop_back destroys the string a reference
        // would point at.
        const std::string current = stack.back();
        stack.pop_back();
        for (const OntologyClass& cls : ontology.classes) {
            if (!listed(cls.super_classes, current) || listed(result, cls.name)) continue;
            result.push_back(cls.name);
            stack.push_back(cls.name);
        }
    }
    return result;
}

// Walks upward using only the first record with the current name, so the super classes of later
// duplicates are ignored. A name with no record, such as Ghost, still enters the result but stops
// the walk there.
Names scanned_ancestors(const Ontology& ontology, std::string_view name) {
    Names result{std::string(name)};
    Names stack{std::string(name)};
    while (!stack.empty()) {
        const std::string current = stack.back();
        stack.pop_back();
        const auto first = std::ranges::find(ontology.classes, current, &OntologyClass::name);
        if (first == ontology.classes.end()) continue;
        for (const std::string& super : first->super_classes) {
            if (listed(result, super)) continue;
            result.push_back(super);
            stack.push_back(super);
        }
    }
    return result;
}

// Any name is its own subclass, even one that no record uses. Otherwise sub must be reachable
// downward from super.
bool scanned_is_subclass_of(const Ontology& ontology, std::string_view sub, std::string_view super) {
    return sub == super || listed(scanned_descendants(ontology, super), sub);
}

// Returns the first property in list order whose name matches and whose owner is anywhere in the
// class's ancestor list. List position, not nearness in the hierarchy, decides between a property
// on the class and one on a super class. The pointer goes into ontology.properties, so callers can
// compare identity.
const Property* scanned_find_property(const Ontology& ontology, std::string_view cls, std::string_view property) {
    const Names lineage = scanned_ancestors(ontology, cls);
    for (const Property& candidate : ontology.properties) {
        if (candidate.name == property && listed(lineage, candidate.owner_class)) return &candidate;
    }
    return nullptr;
}

// ---- Random ontologies and intents --------------------------------------

// Few names, so that they repeat: class records share names, super classes
// loop back, some names ("Ghost", "Void") are only ever listed, and one
// ("Orphan") only ever owns properties.
const Names class_names{"A", "B", "C", "D", "E", "Ghost", "Void"};
const Names owner_names{"A", "B", "C", "D", "E", "Ghost", "Void", "Orphan"};
const Names record_names{"A", "B", "C", "D", "E"};
const Names relationship_names{"R", "S", "T"};
const Names property_names{"p", "q", "r"};
const Names aliases{"x", "y", "z"};

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    // Draws uniformly from 0 to bound minus 1. Bound must be nonzero, and every caller here passes
    // a positive constant or the size of a non-empty list.
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_); }
    // For example, chance(15) is true for 15 of the 100 values from 0 to 99.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    const std::string& pick(const Names& names) { return names[below(names.size())]; }
    std::optional<std::string> maybe(const Names& names, int percent) {
        if (!chance(percent)) return std::nullopt;
        return pick(names);
    }

private:
    // Seeded from the loop counter, so each seed replays the same ontologies and intents and a
    // failing seed can be rerun.
    std::mt19937 engine_;
};

Ontology random_ontology(Random& random) {
    Ontology ontology;
    // Draws zero to eight class records (below(9)), each with zero to three super classes from the
    // wider pool. Then zero to four relationships whose ends are each present 60% of the time, and
    // zero to seven properties.
    for (std::size_t i = random.below(9); i > 0; --i) {
        OntologyClass record = cls(random.pick(record_names));
        for (std::size_t k = random.below(4); k > 0; --k) record.super_classes.push_back(random.pick(class_names));
        ontology.classes.push_back(std::move(record));
    }
    for (std::size_t i = random.below(5); i > 0; --i) {
        ontology.relationships.push_back(
            rel(random.pick(relationship_names), random.maybe(class_names, 60), random.maybe(class_names, 60)));
    }
    for (std::size_t i = random.below(8); i > 0; --i) {
        ontology.properties.push_back(prop(random.pick(property_names), random.pick(owner_names)));
    }
    return ontology;
}

constexpr Direction directions[] = {Direction::Out, Direction::In, Direction::Both};

// Mostly well-formed, so that many intents pass and the checks after the
// pattern's are reached: the aliases are usually fresh or bound, and a
// step usually takes a relationship of the ontology towards its end class.
Intent random_intent(Random& random, const Ontology& ontology) {
    // Usually the name of a real record, but 15% of the time any pool name, which may have no
    // record.
    const auto some_class = [&]() -> std::string {
        if (ontology.classes.empty() || random.chance(15)) return random.pick(class_names);
        return ontology.classes[random.below(ontology.classes.size())].name;
    };
    const auto some_property = [&]() -> std::string {
        if (ontology.properties.empty() || random.chance(20)) return random.pick(property_names);
        return ontology.properties[random.below(ontology.properties.size())].name;
    };
    Intent intent;
    intent.start = {some_class(), aliases[0]};
    Names bound{aliases[0]};
    for (std::size_t i = random.below(3); i > 0; --i) {
        // 85% of the time takes the next unused alias while one remains, otherwise any alias. This
        // rebinds names already bound, and bound may then hold duplicates.
        const std::string& alias = random.chance(85) && bound.size() < aliases.size() ? aliases[bound.size()]
                                                                                      : random.pick(aliases);
        bound.push_back(alias);
        std::string relationship = random.pick(relationship_names);
        std::string target = some_class();
        // When the ontology has relationships, uses one of them 80% of the time, and half of those
        // aims the step at its end class.
        if (!ontology.relationships.empty() && random.chance(80)) {
            const Relationship& chosen = ontology.relationships[random.below(ontology.relationships.size())];
            relationship = chosen.name;
            if (chosen.to_class && random.chance(50)) target = *chosen.to_class;
        }
        intent.traverse.push_back(step(relationship, directions[random.below(3)], target, alias));
    }
    for (std::size_t i = random.below(3); i > 0; --i) {
        const std::string& alias = random.chance(90) ? random.pick(bound) : random.pick(aliases);
        intent.filter.push_back(filter(alias, some_property(), FilterOp::Eq, static_cast<int>(i)));
    }
    // Adds one item 90% of the time, so there are zero to three return items and an empty return
    // list stays rare.
    for (std::size_t i = random.below(3) + (random.chance(90) ? 1 : 0); i > 0; --i) {
        const std::string& alias = random.chance(90) ? random.pick(bound) : random.pick(aliases);
        intent.returns.push_back(item(alias, random.chance(40) ? std::optional(some_property()) : std::nullopt));
    }
    return intent;
}

// 400 seeds, each used by both randomized tests.
constexpr std::uint32_t seeds = 400;

// The names every query is asked about: all of the pool, and one that no
// record uses, lists or owns.
Names queried_names() {
    // Adds Nobody, which no record uses, lists or owns, to exercise the miss paths of every query.
    Names names = owner_names;
    names.push_back("Nobody");
    return names;
}

// Taken over whole: every record, the namespaces and the source.
TEST(OntologyIndex, KeepsEveryPartOfTheOntologyGiven) {
    // Adds constraints, namespaces and a source on top of the fixture. The JSON is taken before
    // the move, so the comparison shows the index keeps every part it was given.
    Ontology given = company_ontology();
    given.constraints = {Constraint{.kind = ConstraintKind::In, .target_class = "Person", .property = "name",
                                    .value = JsonValue::array({"Ann", 2})}};
    given.namespaces.insert_or_assign("ex", "http://example.org/");
    given.source = {.format = "native_yaml", .uri = "http://example.org/o", .version = "2"};
    const JsonValue expected = ontology_to_json(given);
    const IndexedOntology indexed(std::move(given));
    EXPECT_EQ(ontology_to_json(indexed.ontology), expected);
}

TEST(OntologyIndex, HierarchyQueriesAgreeWithScans) {
    const Names names = queried_names();
    Names queried_properties = property_names;
    queried_properties.push_back("none");
    for (std::uint32_t seed = 0; seed < seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        const IndexedOntology indexed(random_ontology(random));
        const Ontology& plain = indexed.ontology;
        for (const std::string& a : names) {
            SCOPED_TRACE("class " + a);
            // Both overloads are checked against the scan, with exact vector equality, so the
            // order of visits must match as well as the membership.
            EXPECT_EQ(descendants(indexed, a), scanned_descendants(plain, a));
            EXPECT_EQ(descendants(plain, a), scanned_descendants(plain, a));
            EXPECT_EQ(ancestors(indexed, a), scanned_ancestors(plain, a));
            EXPECT_EQ(ancestors(plain, a), scanned_ancestors(plain, a));
            for (const std::string& b : names) {
                const bool expected = scanned_is_subclass_of(plain, a, b);
                EXPECT_EQ(is_subclass_of(indexed, a, b), expected) << a << " under " << b;
                EXPECT_EQ(is_subclass_of(plain, a, b), expected) << a << " under " << b;
            }
            for (const std::string& property : queried_properties) {
                // The same record, not merely an equal one.
                const Property* expected = scanned_find_property(plain, a, property);
                // Pointer equality requires the first matching record among duplicates, not merely
                // an equal one.
                EXPECT_EQ(find_property(indexed, a, property), expected) << property;
                EXPECT_EQ(find_property(plain, a, property), expected) << property;
            }
            // True only for names that some record has, so Ghost, Void, Orphan and Nobody must all
            // report false.
            EXPECT_EQ(has_class(indexed, a), std::ranges::find(plain.classes, a, &OntologyClass::name) !=
                                                 plain.classes.end());
        }
        for (const std::string& name : relationship_names) {
            const auto first = std::ranges::find(plain.relationships, name, &Relationship::name);
            // The first record of that name, or null when none exists.
            const Relationship* expected = first == plain.relationships.end() ? nullptr : &*first;
            EXPECT_EQ(find_relationship(indexed, name), expected) << name;
        }
    }
}

TEST(OntologyIndex, BuildAgreesWithThePlainOntology) {
    constexpr Dialect dialects[] = {Dialect::Cypher25, Dialect::Cypher5, Dialect::Gql};
    std::size_t built = 0;
    std::size_t refused = 0;
    for (std::uint32_t seed = 0; seed < seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        const IndexedOntology indexed(random_ontology(random));
        // Forty intents per seed gives 16000 comparisons, each in a randomly chosen dialect.
        for (int round = 0; round < 40; ++round) {
            const Intent intent = random_intent(random, indexed.ontology);
            const Dialect dialect = dialects[random.below(3)];
            const auto plain = build_query(indexed.ontology, intent, dialect);
            const auto fast = build_query(indexed, intent, dialect);
            // Streams the detail of whichever side failed. The stream is evaluated only when the
            // assertion fails, and exactly one side then holds an error.
            ASSERT_EQ(fast.has_value(), plain.has_value()) << (plain ? fast.error().detail : plain.error().detail);
            if (!plain) {
                EXPECT_EQ(fast.error().kind, plain.error().kind);
                EXPECT_EQ(fast.error().detail, plain.error().detail);
                ++refused;
                continue;
            }
            EXPECT_EQ(fast->query, plain->query);
            EXPECT_EQ(fast->params, plain->params);
            ++built;
        }
    }
    // Both outcomes must be common for the comparison to mean anything.
    EXPECT_GT(built, seeds);
    EXPECT_GT(refused, seeds);
}

// Hierarchies far larger than the random ones, walked both ways: a chain,
// and a hub with many children that the upward walk from one child skips.
TEST(OntologyIndex, LargeHierarchiesAgreeWithThePlainQueries) {
    // Builds a chain C0 to C19999 hanging from Hub, plus L0 to L19999 each directly under Hub. Hub
    // then has 20001 direct children and 40001 classes in its descendants, and the end of the
    // chain has 20001 ancestors besides itself.
    constexpr int size = 20000;
    Ontology ontology;
    ontology.classes.push_back(cls("Hub"));
    for (int i = 0; i < size; ++i) {
        const std::string name = "C" + std::to_string(i);
        ontology.classes.push_back(cls(name, {i == 0 ? "Hub" : "C" + std::to_string(i - 1)}));
        ontology.classes.push_back(cls("L" + std::to_string(i), {"Hub"}));
    }
    // Both Hub and C0 define id, and the end of the chain reaches both. The Hub record comes first
    // in the list, so it must win even though C0 is nearer.
    ontology.properties = {prop("id", "Hub"), prop("id", "C0")};
    // Many properties of a few names on one owner: the first of each name
    // must win, whatever order sorting the owner's properties leaves them in.
    const Names owned_names{"n", "m", "k", "j"};
    // The factor 7 cycles the names n, j, k, m, and i % 3 gives L5 the indices 0, 3, 6 and so on,
    // with C5 getting the rest. So each owner holds many properties of each name, and the
    // list-order rule must pick the earliest.
    for (int i = 0; i < 64; ++i) ontology.properties.push_back(prop(owned_names[(i * 7) % 4], i % 3 ? "C5" : "L5"));
    const IndexedOntology indexed(std::move(ontology));
    const Ontology& plain = indexed.ontology;
    const std::string end = "C" + std::to_string(size - 1);

    EXPECT_EQ(descendants(indexed, "Hub"), descendants(plain, "Hub"));
    EXPECT_EQ(ancestors(indexed, end), ancestors(plain, end));
    EXPECT_TRUE(is_subclass_of(indexed, end, "Hub"));
    EXPECT_TRUE(is_subclass_of(indexed, "L7", "Hub"));
    EXPECT_FALSE(is_subclass_of(indexed, "Hub", "L7"));
    // L7 sits under Hub but off the chain, so it is not a subclass of the chain's end.
    EXPECT_FALSE(is_subclass_of(indexed, "L7", end));
    EXPECT_EQ(find_property(indexed, end, "id"), &plain.properties[0]);
    EXPECT_EQ(find_property(indexed, "L7", "id"), &plain.properties[0]);
    for (const std::string& name : owned_names) {
        EXPECT_EQ(find_property(indexed, "C5", name), find_property(plain, "C5", name)) << name;
        EXPECT_EQ(find_property(indexed, "L5", name), find_property(plain, "L5", name)) << name;
        EXPECT_EQ(find_property(indexed, end, name), find_property(plain, end, name)) << name;
    }
}

}  // namespace
}  // namespace tarnquill::core
