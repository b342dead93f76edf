/*
 * Tests validate_intent against the company ontology. The tests cover the message for each
 * failure, the order the checks run in (only the first failure is reported), end-class checks on
 * steps with subclasses and direction, and how filter values become numbered parameters. Small
 * builders on top of the shared fixtures replace one part of an intent at a time. Two helpers run
 * tables of cases, expecting either a Validation error with an exact detail or success.
 * class_of_alias, which looks up the class bound to an alias, is tested last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lower.hpp"
#include "core/validate.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using namespace testing;

// Starts from intent_on, so the intent already returns start_alias before the steps are added.
Intent with_steps(std::string start_class, std::string start_alias, std::vector<TraverseStep> steps) {
    Intent intent = intent_on(std::move(start_class), std::move(start_alias));
    intent.traverse = std::move(steps);
    return intent;
}

// Takes the intent by value and returns it, so builders can be nested around another builder's
// result.
Intent with_filters(Intent intent, std::vector<FilterExpr> filters) {
    intent.filter = std::move(filters);
    return intent;
}

// Replaces the whole return list; passing an empty list is how the empty-return failure is built.
Intent with_returns(Intent intent, std::vector<ReturnItem> items) {
    intent.returns = std::move(items);
    return intent;
}

struct FailCase {
    std::string name;
    Intent intent;
    std::string message;
};

void expect_failures(const Ontology& ontology, const std::vector<FailCase>& cases) {
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = validate_intent(ontology, c.intent);
        // A case that unexpectedly passes returns from the helper at once, so later cases in the
        // table are not run, and error() is never read on a successful result.
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, ErrorKind::Validation);
        EXPECT_EQ(result.error().detail, c.message);
    }
}

void expect_passes(const Ontology& ontology, const std::vector<std::pair<std::string, Intent>>& cases) {
    for (const auto& [name, intent] : cases) {
        SCOPED_TRACE(name);
        const auto result = validate_intent(ontology, intent);
        // The streamed detail is evaluated only when the expectation fails, so error() is read
        // only on a result that holds no value.
        EXPECT_TRUE(result.has_value()) << result.error().detail;
    }
}

constexpr auto Out = Direction::Out;
constexpr auto In = Direction::In;
constexpr auto Both = Direction::Both;

// Each case breaks exactly one rule. Properties are looked up on the alias's class and its super
// classes but not its subclasses, so badge fails on Person. A step alias takes the step's target
// class, so age fails on c. Aggregates check their property like plain return items.
TEST(Validate, EachFailureHasItsMessage) {
    expect_failures(company_ontology(), {
        {"unknown start class", intent_on("Robot", "r"), "unknown class: Robot"},
        {"duplicate of start alias", with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "p")}),
         "duplicate alias: p"},
        {"duplicate of step alias",
         with_steps("Person", "p", {step("KNOWS", Out, "Person", "q"), step("KNOWS", Out, "Person", "q")}),
         "duplicate alias: q"},
        {"unknown relationship", with_steps("Person", "p", {step("OWNS", Out, "Company", "c")}),
         "unknown relationship: OWNS"},
        {"wrong origin", with_steps("Company", "x", {step("WORKS_AT", Out, "Company", "c")}),
         "relationship 'WORKS_AT' does not originate from class 'Company'"},
        {"unknown target class", with_steps("Person", "p", {step("WORKS_AT", Out, "Robot", "r")}),
         "unknown class: Robot"},
        {"wrong target", with_steps("Person", "p", {step("WORKS_AT", Out, "Person", "q")}),
         "relationship 'WORKS_AT' does not target class 'Person'"},
        {"filter alias unbound", with_filters(intent_on("Person", "p"), {filter("x", "name", FilterOp::Eq, 1)}),
         "filter alias not in pattern: x"},
        {"filter property only on subclass",
         with_filters(intent_on("Person", "p"), {filter("p", "badge", FilterOp::Eq, 1)}),
         "unknown property 'badge' on class 'Person'"},
        {"empty return", with_returns(with_filters(intent_on("Person", "p"), {filter("p", "age", FilterOp::Gt, 1)}), {}),
         "return clause must not be empty"},
        {"return alias unbound", with_returns(intent_on("Person", "p"), {item("p"), item("q")}),
         "return alias not in pattern: q"},
        {"return property names the step's class",
         with_returns(with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "c")}), {item("p"), item("c", "age")}),
         "unknown property 'age' on class 'Company'"},
        {"filter property names the step's class",
         with_filters(with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "c")}),
                      {filter("c", "age", FilterOp::Eq, 1)}),
         "unknown property 'age' on class 'Company'"},
        {"aggregate over an unknown property",
         with_returns(intent_on("Person", "p"), {item("p", "badge", AggregateFn::Count, "n")}),
         "unknown property 'badge' on class 'Person'"},
    });
}

// Within a step the order is duplicate alias, relationship name, origin end, known target class,
// then target end. The alias check includes the start alias. All steps run before filters, filters
// run in list order and stop at the first failure, and the empty-return and return-item checks
// come last.
TEST(Validate, ChecksRunInOrder) {
    expect_failures(company_ontology(), {
        {"duplicate alias before unknown relationship", with_steps("Person", "p", {step("OWNS", Out, "Robot", "p")}),
         "duplicate alias: p"},
        {"unknown relationship before unknown class", with_steps("Person", "p", {step("OWNS", Out, "Robot", "r")}),
         "unknown relationship: OWNS"},
        {"origin before unknown target class", with_steps("City", "x", {step("WORKS_AT", Out, "Robot", "r")}),
         "relationship 'WORKS_AT' does not originate from class 'City'"},
        {"steps before filters",
         with_filters(with_steps("Person", "p", {step("OWNS", Out, "Company", "c")}),
                      {filter("x", "name", FilterOp::Eq, 1)}),
         "unknown relationship: OWNS"},
        {"filter failure before empty return",
         with_returns(with_filters(intent_on("Person", "p"), {filter("x", "name", FilterOp::Eq, 1)}), {}),
         "filter alias not in pattern: x"},
        {"filter failure before return failure",
         with_returns(with_filters(intent_on("Person", "p"), {filter("p", "badge", FilterOp::Eq, 1)}), {item("q")}),
         "unknown property 'badge' on class 'Person'"},
        {"first failing filter decides",
         with_filters(intent_on("Person", "p"),
                      {filter("p", "age", FilterOp::Eq, 1), filter("p", "size", FilterOp::Eq, 1),
                       filter("z", "name", FilterOp::Eq, 1)}),
         "unknown property 'size' on class 'Person'"},
        {"second step repeating the start alias",
         with_steps("Person", "p", {step("KNOWS", Out, "Person", "q"), step("OWNS", Out, "Person", "p")}),
         "duplicate alias: p"},
    });
}

// Only the first relationship of a name is consulted for its end classes.
TEST(Validate, FirstRelationshipOfANameDecides) {
    // A second WORKS_AT record from Company to City is put in front. Lookups by name take that
    // one, so Startup reaches City through its super class, and Person no longer counts as an
    // origin.
    Ontology ontology = company_ontology();
    ontology.relationships.insert(ontology.relationships.begin(), rel("WORKS_AT", "Company", "City"));
    expect_passes(ontology, {{"first record's ends", with_steps("Startup", "s", {step("WORKS_AT", Out, "City", "t")})}});
    expect_failures(ontology, {{"later record's ends are not used",
                                with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "c")}),
                                "relationship 'WORKS_AT' does not originate from class 'Person'"}});
}

TEST(Validate, EmptyOntologyRefusesEveryStartClass) {
    // With no classes the very first check, on the start class, already fails.
    expect_failures(Ontology{}, {{"no classes", intent_on("Person", "p"), "unknown class: Person"}});
}

// A class matches an end when it is that class or a subclass of it. Each step begins at the
// previous step's target class, not at the start class.
TEST(Validate, EndClassesAcceptSubclassesAcrossSteps) {
    const Ontology ontology = company_ontology();
    expect_passes(ontology, {
        {"subclass at both ends",
         with_steps("Employee", "e",
                    {step("WORKS_AT", Out, "Startup", "s"), step("LOCATED_IN", Out, "City", "town")})},
        {"relationship without ends", with_steps("City", "x", {step("KNOWS", Out, "Company", "c")})},
    });
    expect_failures(ontology, {
        {"second step starts at the first step's target",
         with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "c"), step("WORKS_AT", Out, "Company", "d")}),
         "relationship 'WORKS_AT' does not originate from class 'Company'"},
        {"super class is not a subclass",
         with_steps("Employee", "e",
                    {step("WORKS_AT", Out, "Startup", "s"), step("LOCATED_IN", Out, "Company", "c")}),
         "relationship 'LOCATED_IN' does not target class 'Company'"},
        {"relationship without ends still needs a known target",
         with_steps("City", "x", {step("KNOWS", Out, "Robot", "r")}), "unknown class: Robot"},
    });
}

// The end classes are checked in the orientation the written pattern has:
// for "in" the current node is the relationship's target.
TEST(Validate, IncomingStepsAreCheckedReversed) {
    // For In, the current class must fit the relationship's target and the step's class its
    // origin. For example, Company then In WORKS_AT to Person reads as Person WORKS_AT Company.
    // The current-class check runs before the unknown-class check on the step's class.
    const Ontology ontology = company_ontology();
    expect_passes(ontology, {
        {"company reached from a person", with_steps("Company", "c", {step("WORKS_AT", In, "Person", "p")})},
        {"subclasses at both ends", with_steps("Startup", "s", {step("WORKS_AT", In, "Employee", "e")})},
        {"two incoming steps",
         with_steps("City", "town", {step("LOCATED_IN", In, "Company", "c"), step("WORKS_AT", In, "Person", "p")})},
    });
    expect_failures(ontology, {
        {"person is no target", with_steps("Person", "p", {step("WORKS_AT", In, "Company", "c")}),
         "relationship 'WORKS_AT' does not target class 'Person'"},
        {"unknown class after the current class passed",
         with_steps("Company", "c", {step("WORKS_AT", In, "Robot", "r")}), "unknown class: Robot"},
        {"city is no origin", with_steps("Company", "c", {step("WORKS_AT", In, "City", "x")}),
         "relationship 'WORKS_AT' does not originate from class 'City'"},
    });
}

// For "both" the pattern holds when either reading of it fits the ontology.
TEST(Validate, UndirectedStepsFitEitherOrientation) {
    // Both passes when either the forward or the reversed reading fits. When the current class
    // fits neither end, the origin message names it; otherwise the target message names the step's
    // class, as the two-companies and FOUNDED cases show.
    const Ontology ontology = company_ontology();
    expect_passes(ontology, {
        {"forwards", with_steps("Person", "p", {step("WORKS_AT", Both, "Company", "c")})},
        {"backwards", with_steps("Startup", "s", {step("WORKS_AT", Both, "Employee", "e")})},
        {"open target end read backwards", with_steps("Company", "c", {step("FOUNDED", Both, "Person", "p")})},
    });
    expect_failures(ontology, {
        {"current class at neither end", with_steps("City", "x", {step("WORKS_AT", Both, "Person", "p")}),
         "relationship 'WORKS_AT' does not originate from class 'City'"},
        {"unknown target class", with_steps("Person", "p", {step("WORKS_AT", Both, "Robot", "r")}),
         "unknown class: Robot"},
        {"two people", with_steps("Person", "p", {step("WORKS_AT", Both, "Person", "q")}),
         "relationship 'WORKS_AT' does not target class 'Person'"},
        {"two companies", with_steps("Company", "c", {step("WORKS_AT", Both, "Company", "d")}),
         "relationship 'WORKS_AT' does not target class 'Company'"},
        {"open target end, origin not met either way",
         with_steps("Company", "c", {step("FOUNDED", Both, "Company", "d")}),
         "relationship 'FOUNDED' does not target class 'Company'"},
    });
}

TEST(Validate, LeavesUncheckedFieldsAlone) {
    // min_hops 5 above max_hops 2, an order_by naming no alias, limit 0, skip 7 and optional are
    // all accepted, since none of these fields is checked.
    Intent unordered = with_steps("Person", "p", {step("KNOWS", Out, "Person", "q", 5, 2)});
    unordered.order_by = order("nobody", "nothing", true);
    unordered.limit = 0;
    unordered.skip = 7;
    unordered.optional = true;
    // The inherited case uses name, declared on Person, through an Employee alias with an empty In
    // array; an alias holding backticks and a newline is also accepted.
    expect_passes(company_ontology(), {
        {"hops, ordering and paging", unordered},
        {"inherited filter property", with_filters(with_steps("Employee", "e", {}), {filter("e", "name", FilterOp::In,
                                                                                            JsonValue::array())})},
        {"aggregate without property",
         with_returns(with_steps("Person", "p", {step("WORKS_AT", Out, "Company", "c")}),
                      {item("c", std::nullopt, AggregateFn::Count, "n")})},
        {"odd characters in names are accepted", with_steps("Person", "a `b`\n", {})},
    });
}

TEST(Validate, ParametersFollowFilterOrderAndTakeTheValues) {
    Intent intent = intent_on("Person", "p");
    const std::vector<JsonValue> values = {nullptr, 42, "Ann", JsonValue::array({1, 2}), JsonValue{{"k", 1.5}}};
    for (const JsonValue& value : values) intent.filter.push_back(filter("p", "name", FilterOp::Eq, value));
    // Parameter i is named param_i after its filter's position and equals that filter's value, for
    // null, numbers, strings, arrays and objects alike. In Copied mode the returned intent equals
    // the input. In Moved mode the filter values in the returned intent are null and everything
    // else is equal.
    for (const FilterValues mode : {FilterValues::Copied, FilterValues::Moved}) {
        SCOPED_TRACE(mode == FilterValues::Copied ? "copied" : "moved");
        const auto result = validate_intent(company_ontology(), intent, mode);
        ASSERT_TRUE(result.has_value()) << result.error().detail;
        ASSERT_EQ(result->params.size(), values.size());
        std::size_t i = 0;
        for (const auto& [name, value] : result->params) {
            EXPECT_EQ(name, "param_" + std::to_string(i));
            EXPECT_EQ(value, values[i]);
            ++i;
        }
        // Copied, the intent comes through unchanged, values included;
        // moved, only the filter values are gone.
        Intent expected = intent;
        if (mode == FilterValues::Moved) {
            for (FilterExpr& filter : expected.filter) filter.value = nullptr;
        }
        EXPECT_EQ(result->intent, expected);
    }
}

// Twelve filters give param_0 to param_11, and params iterates in insertion order, not text order,
// under which param_10 would sort before param_2.
TEST(Validate, ParameterNamesPastNineKeepInsertionOrder) {
    Intent intent = intent_on("Person", "p");
    for (int i = 0; i < 12; ++i) intent.filter.push_back(filter("p", "age", FilterOp::Gte, i));
    const auto result = validate_intent(company_ontology(), intent);
    ASSERT_TRUE(result.has_value());
    std::vector<std::string> names;
    for (const auto& entry : result->params) names.push_back(entry.first);
    EXPECT_EQ(names[9], "param_9");
    EXPECT_EQ(names[10], "param_10");
    // at() finds param_11 by name, and it holds the twelfth filter's value, 11.
    EXPECT_EQ(result->params.at("param_11"), 11);
}

// An intent whose one filter holds a value nested `depth` arrays deep.
Intent intent_with_deep_value(int depth) {
    JsonValue deep = "bottom";
    // Each pass wraps the current value in a one-element array, so depth 3 gives [[["bottom"]]].
    for (int level = 0; level < depth; ++level) {
        JsonValue outer = JsonValue::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    Intent intent = intent_on("Person", "p");
    intent.filter.push_back(filter("p", "name", FilterOp::Eq, std::move(deep)));
    return intent;
}

// A filter value nested far deeper than the call stack could follow is
// copied into the parameters, compared and lowered without recursion.
TEST(Validate, FilterValuesDeeperThanTheStackAllows) {
    // Validation, equality, the depth count and lowering all run on 200000 levels. The mismatch
    // with 199999 levels shows that equality compares the full depth.
    const auto result = validate_intent(company_ontology(), intent_with_deep_value(200000));
    ASSERT_TRUE(result.has_value()) << result.error().detail;
    EXPECT_EQ(result->intent, intent_with_deep_value(200000));
    EXPECT_NE(result->intent, intent_with_deep_value(199999));
    const JsonValue* bottom = &result->params.at("param_0");
    int levels = 0;
    // Follows front() of each array until a non-array is reached, counting one level per array.
    for (; bottom->is_array(); bottom = &bottom->front()) ++levels;
    EXPECT_EQ(levels, 200000);
    EXPECT_EQ(*bottom, "bottom");
    // Lowering against an empty ontology still gives exactly one condition, for the single filter.
    EXPECT_EQ(lower_intent(Ontology{}, *result).conditions.size(), 1u);
}

TEST(Validate, NoFiltersGiveNoParameters) {
    const auto result = validate_intent(company_ontology(), intent_on("Person", "p"));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->params.empty());
}

// The start alias is checked first, then the steps in order, so the repeated alias c resolves to
// the first step's Company, not City. Lookup is case-sensitive, so P is not found and yields a
// Validation error with an alias-not-found detail.
TEST(ClassOfAlias, StartThenFirstStepThenError) {
    const Intent intent = with_steps("Person", "p",
                                     {step("WORKS_AT", Out, "Company", "c"), step("KNOWS", Out, "City", "c")});
    EXPECT_EQ(class_of_alias(intent, "p").value(), "Person");
    EXPECT_EQ(class_of_alias(intent, "c").value(), "Company");
    const auto missing = class_of_alias(intent, "P");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "validation error: alias not found: P");
}

}  // namespace
}  // namespace tarnquill::core
