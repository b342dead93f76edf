/*
 * Checks the query text that the Cypher 25 emitter writes for intents lowered by lower_intent, and
 * calls render_path, render_conditions and render_projections directly to test each piece. One
 * test also runs the Cypher 5 and GQL emitters to compare their condition keywords. Full queries
 * go through cypher25_of, which lowers against an empty Ontology, so these cases test only the
 * text, not ontology look-ups. The expected strings fix the clause order: a dialect line, the
 * match, the conditions, RETURN, ORDER BY, SKIP and LIMIT. Each clause sits on its own line and is
 * left out when its part of the intent is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/dialects.hpp"
#include "core/emit/cypher25.hpp"
#include "core/lower.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using namespace testing;

// Passes an empty parameter map both in the validated intent and to the emitter, and keeps only
// the query text, so parameters are checked on their own in the pass-through test.
std::string cypher25_of(Intent intent) {
    const QueryPlan plan = lower_intent(Ontology{}, ValidatedIntent{std::move(intent), {}});
    return emit_cypher25(plan, {}).query;
}

Intent people_at_companies(Direction direction) {
    Intent intent = intent_on("Person", "p");
    intent.traverse = {step("WORKS_AT", direction, "Company", "c")};
    return intent;
}

TEST(EmitCypher25, MinimalAndOptionalMatch) {
    // The dialect line opens the query, and setting optional swaps MATCH for OPTIONAL MATCH
    // without changing anything else.
    EXPECT_EQ(cypher25_of(intent_on("Person", "p")), "CYPHER 25\nMATCH (p:Person)\nRETURN p");
    Intent optional = intent_on("Person", "p");
    optional.optional = true;
    EXPECT_EQ(cypher25_of(optional), "CYPHER 25\nOPTIONAL MATCH (p:Person)\nRETURN p");
}

// Out puts the arrowhead on the right and In puts it on the left; Both writes the relationship
// with no arrowhead at all.
TEST(EmitCypher25, RelationshipArrowFollowsDirection) {
    EXPECT_EQ(cypher25_of(people_at_companies(Direction::Out)),
              "CYPHER 25\nMATCH (p:Person)-[:WORKS_AT]->(c:Company)\nRETURN p");
    EXPECT_EQ(cypher25_of(people_at_companies(Direction::In)),
              "CYPHER 25\nMATCH (p:Person)<-[:WORKS_AT]-(c:Company)\nRETURN p");
    EXPECT_EQ(cypher25_of(people_at_companies(Direction::Both)),
              "CYPHER 25\nMATCH (p:Person)-[:WORKS_AT]-(c:Company)\nRETURN p");
}

// With both bounds absent, or both equal to one, no star is written, so a single hop stays plain.
// Any other pair is written as *min..max with an absent bound left empty, so exactly two gives
// *2..2, not *2. Bounds are printed as given, unchecked: 0..0 and 3..1 appear verbatim, and
// 4294967295, the largest 32-bit value, is printed whole.
TEST(EmitCypher25, HopRanges) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> min, max;
        const char* expected;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, "(a:P)-[:KNOWS]->(b:P)"},
        {"one to three", 1, 3, "(a:P)-[:KNOWS*1..3]->(b:P)"},
        {"exactly one", 1, 1, "(a:P)-[:KNOWS]->(b:P)"},
        {"exactly two", 2, 2, "(a:P)-[:KNOWS*2..2]->(b:P)"},
        {"zero and zero", 0, 0, "(a:P)-[:KNOWS*0..0]->(b:P)"},
        {"minimum above maximum", 3, 1, "(a:P)-[:KNOWS*3..1]->(b:P)"},
        // One bound alone leaves the other end of the range open.
        {"minimum alone", 2, std::nullopt, "(a:P)-[:KNOWS*2..]->(b:P)"},
        {"minimum one alone", 1, std::nullopt, "(a:P)-[:KNOWS*1..]->(b:P)"},
        {"maximum alone", std::nullopt, 5, "(a:P)-[:KNOWS*..5]->(b:P)"},
        {"maximum one alone", std::nullopt, 1, "(a:P)-[:KNOWS*..1]->(b:P)"},
        {"largest bounds", 4294967295u, 4294967295u, "(a:P)-[:KNOWS*4294967295..4294967295]->(b:P)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nodes come first, each with its alias and label list, followed by one relationship
        // per gap giving its type, minimum, maximum and direction.
        const PathPattern path{{{"a", {"P"}}, {"b", {"P"}}}, {{"KNOWS", c.min, c.max, Direction::Out}}};
        EXPECT_EQ(render_path(path), c.expected);
    }
}

// Each range sits inside its own brackets between the arrow's ends, so the In step keeps its
// leading <- and the Both step stays undirected.
TEST(EmitCypher25, HopRangeSitsInsideEveryArrow) {
    const PathPattern path{{{"a", {"P"}}, {"b", {"P"}}, {"c", {"P"}}},
                           {{"KNOWS", 2, std::nullopt, Direction::In}, {"KNOWS", std::nullopt, 3, Direction::Both}}};
    EXPECT_EQ(render_path(path), "(a:P)<-[:KNOWS*2..]-(b:P)-[:KNOWS*..3]-(c:P)");
}

// Parameters are numbered from zero in filter order and the conditions are joined with AND on one
// line. A plain match in Cypher 25 takes the FILTER keyword.
TEST(EmitCypher25, ConditionsJoinWithAndAndNameParameters) {
    Intent intent = intent_on("Person", "p");
    intent.filter = {filter("p", "age", FilterOp::Gte, 30), filter("p", "name", FilterOp::Contains, "Ann")};
    EXPECT_EQ(cypher25_of(intent),
              "CYPHER 25\nMATCH (p:Person)\nFILTER p.age >= $param_0 AND p.name CONTAINS $param_1\nRETURN p");
}

TEST(EmitCypher25, EveryOperator) {
    const std::pair<FilterOp, const char*> cases[] = {
        {FilterOp::Eq, "p.x = $param_3"},   {FilterOp::Neq, "p.x <> $param_3"},
        {FilterOp::Lt, "p.x < $param_3"},   {FilterOp::Lte, "p.x <= $param_3"},
        {FilterOp::Gt, "p.x > $param_3"},   {FilterOp::Gte, "p.x >= $param_3"},
        {FilterOp::In, "p.x IN $param_3"},  {FilterOp::Contains, "p.x CONTAINS $param_3"},
    };
    for (const auto& [op, expected] : cases) {
        // render_conditions writes the parameter name it is handed, here param_3, without
        // renumbering it, and returns one string per condition; Neq becomes <>.
        EXPECT_EQ(render_conditions({{"p", "x", "param_3", op}}), std::vector<std::string>{expected});
    }
}

// A property is written as alias.property, and an aggregate wraps its target in count() or
// collect(). AS appears only when an output name is given, and an aggregate without a property
// takes the bare alias.
TEST(EmitCypher25, Projections) {
    Intent intent = intent_on("Person", "p");
    intent.returns = {item("p"), item("p", "name"), item("c", std::nullopt, AggregateFn::Count),
                      item("c", "name", AggregateFn::Collect, "names")};
    EXPECT_EQ(cypher25_of(intent), "CYPHER 25\nMATCH (p:Person)\nRETURN p, p.name, count(c), collect(c.name) AS names");
    EXPECT_EQ(render_projections({{AggregateExpr{AggregateFn::Count, "c", "age"}, "n"},
                                  {AggregateExpr{AggregateFn::Collect, "c", std::nullopt}, std::nullopt},
                                  {VariableExpr{"c"}, "company"}}),
              (std::vector<std::string>{"count(c.age) AS n", "collect(c)", "c AS company"}));
}

// The direction is spelt out as ASC or DESC, and an order without a property sorts by the bare
// alias. SKIP 0 is still written, so a present zero is not treated as absent. Resetting a field
// removes only its own line.
TEST(EmitCypher25, OrderingAndPaging) {
    Intent intent = intent_on("Person", "p");
    intent.order_by = order("p", "name", true);
    intent.skip = 20;
    intent.limit = 10;
    EXPECT_EQ(cypher25_of(intent), "CYPHER 25\nMATCH (p:Person)\nRETURN p\nORDER BY p.name DESC\nSKIP 20\nLIMIT 10");
    intent.order_by = order("p", std::nullopt, false);
    intent.skip.reset();
    EXPECT_EQ(cypher25_of(intent), "CYPHER 25\nMATCH (p:Person)\nRETURN p\nORDER BY p ASC\nLIMIT 10");
    intent.order_by.reset();
    intent.limit.reset();
    intent.skip = 0;
    EXPECT_EQ(cypher25_of(intent), "CYPHER 25\nMATCH (p:Person)\nRETURN p\nSKIP 0");
}

// With every optional part set at once, hops 1 and 2 give *1..2, and the optional match makes the
// condition keyword WHERE.
TEST(EmitCypher25, EveryClauseInOrder) {
    Intent intent = intent_on("Person", "p");
    intent.traverse = {step("WORKS_AT", Direction::Out, "Company", "c", 1, 2)};
    intent.filter = {filter("c", "founded", FilterOp::Lt, 2000)};
    intent.returns = {item("p", "name", std::nullopt, "person"), item("c", std::nullopt, AggregateFn::Count, "n")};
    intent.order_by = order("p", "name", false);
    intent.skip = 5;
    intent.limit = 50;
    intent.optional = true;
    EXPECT_EQ(cypher25_of(intent),
              "CYPHER 25\n"
              "OPTIONAL MATCH (p:Person)-[:WORKS_AT*1..2]->(c:Company)\n"
              "WHERE c.founded < $param_0\n"
              "RETURN p.name AS person, count(c) AS n\n"
              "ORDER BY p.name ASC\n"
              "SKIP 5\n"
              "LIMIT 50");
}

// WHERE after OPTIONAL MATCH is part of the optional pattern and keeps the
// row of nulls when nothing matches; a FILTER clause there would remove it.
// So an optional match takes WHERE in every dialect, a plain one keeps the
// dialect's own keyword.
TEST(EmitDialects, OptionalMatchWritesItsConditionsAfterWhereInEveryDialect) {
    Intent intent = intent_on("Person", "p");
    intent.traverse = {step("WORKS_AT", Direction::Out, "Company", "c")};
    intent.filter = {filter("c", "name", FilterOp::Eq, "Acme"), filter("p", "age", FilterOp::Gt, 30)};
    intent.returns = {item("p", "name"), item("c", "name")};
    // The {} marks where each dialect's condition keyword goes; it occurs once, so the single find
    // in text replaces the only placeholder.
    const std::string body =
        "(p:Person)-[:WORKS_AT]->(c:Company)\n"
        "{} c.name = $param_0 AND p.age > $param_1\n"
        "RETURN p.name, c.name";
    const auto text = [&body](std::string_view first_line, std::string_view match, std::string_view keyword) {
        std::string out = std::string(first_line) + '\n' + std::string(match) + ' ' + body;
        return out.replace(out.find("{}"), 2, keyword);
    };
    struct Case {
        const char* dialect;
        // All three emitters share this signature, so one table of cases drives them all.
        BuildOutput (*emit)(const QueryPlan&, ParamMap);
        const char* first_line;
        const char* plain_keyword;
    };
    const Case cases[] = {
        {"cypher25", emit_cypher25, "CYPHER 25", "FILTER"},
        {"cypher5", emit_cypher5, "CYPHER 5", "WHERE"},
        {"gql", emit_gql, "SESSION SET QUERY LANGUAGE GQL", "FILTER"},
    };
    // The intent is lowered again after each change to optional, and both settings are made in
    // every pass, so no run depends on what the previous dialect left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect);
        intent.optional = true;
        EXPECT_EQ(c.emit(lower_intent(Ontology{}, ValidatedIntent{intent, {}}), {}).query,
                  text(c.first_line, "OPTIONAL MATCH", "WHERE"));
        intent.optional = false;
        EXPECT_EQ(c.emit(lower_intent(Ontology{}, ValidatedIntent{intent, {}}), {}).query,
                  text(c.first_line, "MATCH", c.plain_keyword));
    }
}

// Names such as has_part, _ok and x are written bare. A space, a hyphen, a backtick or a leading
// digit, as in 2nd, makes the emitter wrap the name in backticks, and this holds for labels and
// output names too. A backtick inside a name is doubled, so we`ird becomes `we``ird`.
TEST(EmitCypher25, NamesOutsidePlainIdentifiersAreBackticked) {
    Intent intent = intent_on("Person", "my node");
    intent.traverse = {step("has_part", Direction::Out, "we`ird", "x")};
    intent.filter = {filter("my node", "first-name", FilterOp::Eq, "Ann")};
    intent.returns = {item("my node", "first-name", std::nullopt, "first name"),
                      item("x", "2nd", AggregateFn::Collect, "_ok")};
    intent.order_by = order("x", "a b", true);
    EXPECT_EQ(cypher25_of(intent),
              "CYPHER 25\n"
              "MATCH (`my node`:Person)-[:has_part]->(x:`we``ird`)\n"
              "FILTER `my node`.`first-name` = $param_0\n"
              "RETURN `my node`.`first-name` AS `first name`, collect(x.`2nd`) AS _ok\n"
              "ORDER BY x.`a b` DESC");
}

// Bare, these aliases would be read as the literal null, the quantifier
// of count() and the operator not.
TEST(EmitCypher25, AliasesThatExpressionsReadOtherwiseAreBackticked) {
    // The quoting follows a name everywhere it appears, so the ORDER BY on the output name not is
    // backticked too.
    Intent intent = intent_on("Person", "null");
    intent.traverse = {step("KNOWS", Direction::Out, "Person", "all")};
    intent.filter = {filter("null", "age", FilterOp::Gt, 30)};
    intent.returns = {item("null"), item("all", std::nullopt, AggregateFn::Count, "not")};
    intent.order_by = order("not", std::nullopt, true);
    EXPECT_EQ(cypher25_of(intent),
              "CYPHER 25\n"
              "MATCH (`null`:Person)-[:KNOWS]->(`all`:Person)\n"
              "FILTER `null`.age > $param_0\n"
              "RETURN `null`, count(`all`) AS `not`\n"
              "ORDER BY `not` DESC");
}

// Filter values reach the output only through params, which come back equal to the validated
// parameters. The In list becomes a single parameter, $param_1, rather than a literal list.
TEST(EmitCypher25, ParametersPassThroughAndValuesStayOut) {
    Intent intent = intent_on("Person", "p");
    intent.filter = {filter("p", "name", FilterOp::Eq, "SECRET_VALUE"), filter("p", "age", FilterOp::In,
                                                                                JsonValue::array({31337, 4242}))};
    // validate_intent assigns the parameter names; value() throws if validation fails, which ends
    // the test there.
    const ValidatedIntent validated = validate_intent(company_ontology(), intent).value();
    const BuildOutput output = emit_cypher25(lower_intent(Ontology{}, validated), validated.params);
    EXPECT_EQ(output.params, validated.params);
    ASSERT_EQ(output.params.size(), 2u);
    EXPECT_EQ(output.params.begin()->first, "param_0");
    EXPECT_EQ(output.query.find("SECRET_VALUE"), std::string::npos);
    EXPECT_EQ(output.query.find("31337"), std::string::npos);
    EXPECT_NE(output.query.find("p.age IN $param_1"), std::string::npos);
}

}  // namespace
}  // namespace tarnquill::core
