// Memory running out at any allocation of a step: the failure leaves as
// std::bad_alloc, nothing terminates the process on the way out (freeing a
// JSON tree must not allocate), and everything built is freed again.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "../allocation_budget.hpp"
#include "core/build.hpp"
#include "core/ontology.hpp"
#include "core/ontology_index.hpp"
#include "core/schema_gen.hpp"
#include "json/tree.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using test_support::AllocationBudget;

// Runs `step` on what `prepare` makes (outside the budget), first with
// room to spare, then with every allocation of the step failing in turn;
// returns how many allocations a successful step makes. The step consumes
// its input, so every run frees the input's blocks besides its own: a run
// that leaks frees fewer than the successful one, counted against what
// each made.
template <class Input>
std::size_t fail_at_every_allocation(const std::function<Input()>& prepare, const std::function<void(Input)>& step) {
    std::size_t needed = 0;
    std::ptrdiff_t input_blocks = 0;
    {
        Input input = prepare();
        AllocationBudget counted;
        step(std::move(input));
        needed = counted.made();
        input_blocks = static_cast<std::ptrdiff_t>(counted.freed()) - static_cast<std::ptrdiff_t>(needed);
    }
    for (std::size_t allowed = 0; allowed < needed; ++allowed) {
        SCOPED_TRACE(allowed);
        bool failed = false;
        std::size_t made = 0;
        std::size_t freed = 0;
        Input input = prepare();
        {
            AllocationBudget budget(allowed);
            try {
                step(std::move(input));
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            made = budget.made();
            freed = budget.freed();
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(static_cast<std::ptrdiff_t>(freed) - static_cast<std::ptrdiff_t>(made), input_blocks);
    }
    return needed;
}

JsonValue large_value() {
    JsonValue value = JsonValue::array();
    for (int i = 0; i < 40; ++i) {
        value.push_back(JsonValue{{"text", "a long enough text to live on the heap " + std::to_string(i)},
                                  {"list", JsonValue::array({i, JsonValue::array({"x", JsonValue::object()})})}});
    }
    return value;
}

// Two filters on `properties`, each with a large value.
Intent intent_with_large_values(const char* first_property, const char* second_property) {
    Intent intent = testing::intent_on("Person", "p");
    intent.traverse = {testing::step("WORKS_AT", Direction::Out, "Company", "c")};
    intent.filter = {testing::filter("p", first_property, FilterOp::In, large_value()),
                     testing::filter("c", second_property, FilterOp::Lt, large_value())};
    return intent;
}

// A build over the plain ontology and one over its index: the same
// pipeline, with different look-ups on the way.
using Builder = std::function<std::expected<BuildOutput, EngineError>(Intent, Dialect)>;

struct BuilderCase {
    const char* name;
    Builder build;
};

std::vector<BuilderCase> builders(const IndexedOntology& indexed) {
    return {
        {"plain",
         [&indexed](Intent intent, Dialect dialect) {
             return build_query(indexed.ontology, std::move(intent), dialect);
         }},
        {"indexed",
         [&indexed](Intent intent, Dialect dialect) { return build_query(indexed, std::move(intent), dialect); }},
    };
}

TEST(Exhaustion, BuildQuery) {
    const IndexedOntology indexed(testing::company_ontology());
    for (const BuilderCase& builder : builders(indexed)) {
        SCOPED_TRACE(builder.name);
        bool built = true;
        const std::size_t needed = fail_at_every_allocation<Intent>(
            [] { return intent_with_large_values("name", "founded"); },
            [&](Intent intent) {
                auto output = builder.build(std::move(intent), Dialect::Cypher5);
                built = output.has_value();
                // As the caller of a build must: the parameters hold the values.
                if (output) drop_param_values(output->params);
            });
        EXPECT_TRUE(built);
        EXPECT_GT(needed, 5u);
    }
}

TEST(Exhaustion, BuildQueryFailingValidation) {
    const IndexedOntology indexed(testing::company_ontology());
    for (const BuilderCase& builder : builders(indexed)) {
        SCOPED_TRACE(builder.name);
        bool built = false;
        fail_at_every_allocation<Intent>(
            [] { return intent_with_large_values("name", "salary"); },
            [&](Intent intent) { built = builder.build(std::move(intent), Dialect::Cypher25).has_value(); });
        EXPECT_FALSE(built);
    }
}

// Records of every kind, with every optional part given.
Ontology full_ontology() {
    Ontology ontology = testing::company_ontology();
    ontology.classes[1].iri = "http://example.org/a/long/enough/iri/for/the/heap#Employee";
    ontology.classes[1].description = "someone employed, described at length on the heap";
    ontology.relationships[0].iri = "http://example.org/a/long/enough/iri/for/the/heap#worksAt";
    ontology.constraints = {
        Constraint{.kind = ConstraintKind::In, .target_class = "Person", .property = "name",
                   .value = JsonValue::array({"a long enough text to live on the heap", 2})},
        Constraint{.kind = ConstraintKind::MinCount, .target_class = "Company", .value = json::from_integer(1)},
    };
    ontology.namespaces.insert_or_assign("ex", "http://example.org/a/long/enough/iri/for/the/heap#");
    ontology.source = {.format = "native_yaml", .uri = "http://example.org/ontology", .version = "1"};
    return ontology;
}

TEST(Exhaustion, OntologyJsonAndIntentSchema) {
    const Ontology ontology = full_ontology();
    using Writer = JsonValue (*)(const Ontology&);
    for (Writer write : {Writer{ontology_to_json}, Writer{generate_intent_schema}}) {
        const std::size_t needed = fail_at_every_allocation<const Ontology*>(
            [&] { return &ontology; },
            [write](const Ontology* input) {
                // As the caller does: the result is dismantled, not destroyed.
                JsonValue written = write(*input);
                json::dismantle(written);
            });
        EXPECT_GT(needed, 20u);
    }
}

// Indexing an ontology whose names repeat, loop and stand unrecorded, so
// that every table and list of the index is filled: a failure at any of
// its allocations leaves as bad_alloc and frees the ontology taken over,
// its constraint values (an array among them) included.
TEST(Exhaustion, IndexingAnOntology) {
    const std::size_t needed = fail_at_every_allocation<std::unique_ptr<Ontology>>(
        [] {
            auto ontology = std::make_unique<Ontology>(full_ontology());
            for (int i = 0; i < 30; ++i) {
                const std::string name = "Class" + std::to_string(i);
                ontology->classes.push_back(testing::cls(name, {"Class" + std::to_string(i / 2), "Unrecorded"}));
                ontology->properties.push_back(testing::prop("p" + std::to_string(i % 7), name));
                ontology->relationships.push_back(testing::rel("R" + std::to_string(i % 5), name, std::nullopt));
            }
            return ontology;
        },
        // Held by pointer, so that handing it to the step moves nothing.
        [](std::unique_ptr<Ontology> ontology) { const IndexedOntology indexed(std::move(*ontology)); });
    EXPECT_GT(needed, 5u);
}

}  // namespace
}  // namespace tarnquill::core
