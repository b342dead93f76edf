/*
 * Checks that lowering a validated intent gives a query plan with the expected parts. The start
 * node and each traversal step become one path whose nodes and relationships alternate. Filters
 * become conditions that name the validated parameters, return items become projections, and
 * ordering, paging and the optional flag are copied across. Most tests skip validation by wrapping
 * a raw intent, and each test hands the lowering an empty ontology.
 */
#include <gtest/gtest.h>

#include "core/lower.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using namespace testing;

// Pairs the intent with an empty parameter map and skips validation, which suits every test here
// that does not look at parameter names.
ValidatedIntent unchecked(Intent intent) { return {std::move(intent), {}}; }

TEST(Lower, StartAloneIsOneNodeWithoutRelationships) {
    const QueryPlan plan = lower_intent(Ontology{}, unchecked(intent_on("Person", "p")));
    ASSERT_EQ(plan.paths.size(), 1u);
    EXPECT_EQ(plan.paths[0].nodes, (std::vector<NodePattern>{{"p", {"Person"}}}));
    EXPECT_TRUE(plan.paths[0].rels.empty());
    EXPECT_TRUE(plan.conditions.empty());
    // The start alias is projected as a bare variable with no projection name.
    EXPECT_EQ(plan.projections, (std::vector<Projection>{{VariableExpr{"p"}, std::nullopt}}));
    EXPECT_FALSE(plan.order_by || plan.limit || plan.skip || plan.optional);
}

TEST(Lower, StepsAlternateWithNodesAndKeepHopsAsGiven) {
    Intent intent = intent_on("Person", "p");
    // The hop numbers come out in the order given, 3 then 1 even though 3 exceeds 1, and an absent
    // first number stays absent. So lowering neither sorts nor checks them.
    intent.traverse = {step("WORKS_AT", Direction::In, "Company", "c", 3, 1),
                       step("LOCATED_IN", Direction::Both, "City", "town", std::nullopt, 4)};
    const QueryPlan plan = lower_intent(Ontology{}, unchecked(std::move(intent)));
    ASSERT_EQ(plan.paths.size(), 1u);
    EXPECT_EQ(plan.paths[0].nodes,
              (std::vector<NodePattern>{{"p", {"Person"}}, {"c", {"Company"}}, {"town", {"City"}}}));
    EXPECT_EQ(plan.paths[0].rels, (std::vector<RelPattern>{{"WORKS_AT", 3, 1, Direction::In},
                                                           {"LOCATED_IN", std::nullopt, 4, Direction::Both}}));
}

TEST(Lower, ConditionsNameTheValidatedParameters) {
    Intent intent = intent_on("Person", "p");
    intent.filter = {filter("p", "age", FilterOp::Gte, 30), filter("p", "name", FilterOp::Contains, "A"),
                     filter("p", "age", FilterOp::Neq, nullptr)};
    // Validation numbers the parameters in filter order. The lowering itself gets an empty
    // ontology, so the names param_0 to param_2 must come from the validated intent.
    const ValidatedIntent validated = validate_intent(company_ontology(), std::move(intent)).value();
    const QueryPlan plan = lower_intent(Ontology{}, validated);
    EXPECT_EQ(plan.conditions, (std::vector<Condition>{{"p", "age", "param_0", FilterOp::Gte},
                                                       {"p", "name", "param_1", FilterOp::Contains},
                                                       {"p", "age", "param_2", FilterOp::Neq}}));
    // Ties each condition to a real entry in the validated parameter map, so the plan never names
    // a parameter that would be missing at run time.
    for (const Condition& condition : plan.conditions) EXPECT_TRUE(validated.params.contains(condition.param));
}

TEST(Lower, ReturnItemsBecomeTheirProjections) {
    struct Case {
        const char* name;
        ReturnItem item;
        Projection expected;
    };
    // A property read becomes a PropertyExpr, an aggregate wraps the alias and the optional
    // property, and the item's own alias becomes the projection name.
    const Case cases[] = {
        {"variable", item("p"), {VariableExpr{"p"}, std::nullopt}},
        {"property", item("p", "name", std::nullopt, "n"), {PropertyExpr{"p", "name"}, "n"}},
        {"aggregate over alias", item("c", std::nullopt, AggregateFn::Count), {AggregateExpr{AggregateFn::Count, "c", std::nullopt}, std::nullopt}},
        {"aggregate over property", item("c", "name", AggregateFn::Collect, "names"),
         {AggregateExpr{AggregateFn::Collect, "c", "name"}, "names"}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case name, since all cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lower_return_item(c.item), c.expected);
    }
}

TEST(Lower, OrderingPagingAndOptionalAreCopied) {
    Intent intent = intent_on("Person", "p");
    intent.order_by = order("p", "name", true);
    intent.limit = 10;
    // A skip of zero is set so the test checks that a present zero stays present in the plan.
    intent.skip = 0;
    intent.optional = true;
    const QueryPlan plan = lower_intent(Ontology{}, unchecked(std::move(intent)));
    EXPECT_EQ(plan.order_by, order("p", "name", true));
    EXPECT_EQ(plan.limit, 10u);
    EXPECT_EQ(plan.skip, 0u);
    EXPECT_TRUE(plan.optional);
}

TEST(Lower, CopyingAndMovingGiveTheSamePlan) {
    Intent intent = intent_on("Person", "p");
    intent.traverse = {step("WORKS_AT", Direction::Out, "Company", "c", 1, 2)};
    intent.filter = {filter("c", "founded", FilterOp::Lt, 2000)};
    intent.order_by = order("c", std::nullopt, false);
    // Lowering from the named lvalue must leave it intact, while lowering from the rvalue below
    // may take it apart, and both must give equal plans.
    ValidatedIntent validated = unchecked(intent);
    const QueryPlan copied = lower_intent(Ontology{}, validated);
    EXPECT_EQ(validated.intent, unchecked(intent).intent);  // left as it was
    EXPECT_EQ(copied, lower_intent(Ontology{}, std::move(validated)));
}

}  // namespace
}  // namespace tarnquill::core
