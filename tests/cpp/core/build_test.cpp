/*
 * Checks query building across the Cypher 25, Cypher 5 and GQL dialects. build_query turns an
 * intent and an ontology into query text plus a parameter map. The emitters, fed one plan from
 * lower_intent, differ only in their first line and in writing WHERE or FILTER. The text tests
 * also show that names needing quoting are backticked with inner backticks doubled, and that
 * filter values travel as parameters rather than in the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/build.hpp"
#include "core/dialects.hpp"
#include "core/lower.hpp"
#include "query_fixtures.hpp"

namespace tarnquill::core {
namespace {

using namespace testing;

constexpr Dialect kDialects[] = {Dialect::Cypher25, Dialect::Cypher5, Dialect::Gql};

// Two filters, one with an int value and one with a string; both become parameters numbered in
// filter order and keep their types.
Intent people_by_age() {
    Intent intent = intent_on("Person", "p");
    intent.traverse = {step("WORKS_AT", Direction::Out, "Company", "c")};
    intent.filter = {filter("p", "age", FilterOp::Eq, 40), filter("c", "founded", FilterOp::Lt, "1990")};
    intent.returns = {item("p", "name"), item("c")};
    return intent;
}

TEST(BuildQuery, OneIntentInThreeDialects) {
    const Ontology ontology = company_ontology();
    const std::string body =
        "MATCH (p:Person)-[:WORKS_AT]->(c:Company)\n"
        "{} p.age = $param_0 AND c.founded < $param_1\n"
        "RETURN p.name, c";
    // Fills the shared body with the dialect's first line and its filter keyword, the only two
    // parts that differ between dialects.
    const auto text = [&body](std::string_view first, std::string_view keyword) {
        std::string out(first);
        out += '\n';
        out += body;
        out.replace(out.find("{}"), 2, keyword);
        return out;
    };
    EXPECT_EQ(build_query(ontology, people_by_age(), Dialect::Cypher25).value().query, text("CYPHER 25", "FILTER"));
    EXPECT_EQ(build_query(ontology, people_by_age(), Dialect::Cypher5).value().query, text("CYPHER 5", "WHERE"));
    EXPECT_EQ(build_query(ontology, people_by_age(), Dialect::Gql).value().query,
              text("SESSION SET QUERY LANGUAGE GQL", "FILTER"));
}

TEST(BuildQuery, MinimalIntentInThreeDialects) {
    const Ontology ontology = company_ontology();
    // With no traversal, filter or returned item, the whole node named by the start alias is
    // returned.
    EXPECT_EQ(build_query(ontology, intent_on("Person", "p"), Dialect::Cypher25).value().query,
              "CYPHER 25\nMATCH (p:Person)\nRETURN p");
    EXPECT_EQ(build_query(ontology, intent_on("Person", "p"), Dialect::Cypher5).value().query,
              "CYPHER 5\nMATCH (p:Person)\nRETURN p");
    EXPECT_EQ(build_query(ontology, intent_on("Person", "p"), Dialect::Gql).value().query,
              "SESSION SET QUERY LANGUAGE GQL\nMATCH (p:Person)\nRETURN p");
}

TEST(BuildQuery, IntentReadFromJson) {
    // Array forms stand for compact fields: to is [class, alias] and a filter is [alias, property,
    // operator, value]. min_hops 2 with no maximum is written *2.., gte becomes >=, and the
    // aggregate with as_name gives count(c) AS n.
    const JsonValue value = {
        {"start", {{"class", "Person"}, {"alias", "p"}}},
        {"traverse", {{{"relationship", "WORKS_AT"}, {"direction", "out"}, {"to", {"Company", "c"}}, {"min_hops", 2}}}},
        {"filter", {{"p", "age", "gte", 30}}},
        {"return", {{{"alias", "c"}, {"aggregate", "count"}, {"as_name", "n"}}}},
        {"limit", 5},
    };
    auto intent = intent_from_json(JsonValue(value));
    ASSERT_TRUE(intent.has_value()) << intent.error().message;
    const BuildOutput output = build_query(company_ontology(), std::move(*intent), Dialect::Cypher5).value();
    EXPECT_EQ(output.query,
              "CYPHER 5\n"
              "MATCH (p:Person)-[:WORKS_AT*2..]->(c:Company)\n"
              "WHERE p.age >= $param_0\n"
              "RETURN count(c) AS n\n"
              "LIMIT 5");
    // The value 30 appears in the text only as $param_0 and is carried here.
    EXPECT_EQ(output.params, (ParamMap{{"param_0", 30}}));
}

TEST(BuildQuery, ParametersAreTheSameInEveryDialect) {
    for (const Dialect dialect : kDialects) {
        const BuildOutput output = build_query(company_ontology(), people_by_age(), dialect).value();
        ASSERT_EQ(output.params.size(), 2u);
        EXPECT_EQ(output.params.begin()->first, "param_0");
        EXPECT_EQ(output.params.at("param_0"), 40);
        EXPECT_EQ(output.params.at("param_1"), "1990");
    }
}

TEST(BuildQuery, FailureIsTheSameValidationErrorInEveryDialect) {
    Intent intent = people_by_age();
    // Alias x is bound nowhere in the pattern, so building fails with the same Validation error
    // and message whichever dialect is asked for.
    intent.returns.push_back(item("x"));
    for (const Dialect dialect : kDialects) {
        const auto result = build_query(company_ontology(), intent, dialect);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, ErrorKind::Validation);
        EXPECT_EQ(result.error().message(), "validation error: return alias not in pattern: x");
    }
}

// Finished text rewritten by plain replacement, which is right only while
// no name holds the replaced characters.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not matched again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Swaps the header line, then every 'FILTER ' with its space, which would also hit any name or
// value text holding it.
std::string rewritten_as_cypher5(const std::string& cypher25) {
    return replace_all(replace_all(cypher25, "CYPHER 25\n", "CYPHER 5\n"), "FILTER ", "WHERE ");
}

std::string rewritten_as_gql(std::string cypher25) {
    // Only the first 'CYPHER 25', nine characters, is replaced; on text lacking it find gives npos
    // and replace throws std::out_of_range.
    return cypher25.replace(cypher25.find("CYPHER 25"), 9, "SESSION SET QUERY LANGUAGE GQL");
}

std::vector<Intent> assorted_intents() {
    std::vector<Intent> intents;
    intents.push_back(intent_on("Person", "p"));
    intents.push_back(people_by_age());
    Intent rich = people_by_age();
    rich.optional = true;
    // These names need backticks or hold keyword letters, yet none puts 'FILTER ' with its space,
    // or 'CYPHER 25' with a newline, into the text, so the rewrites still match; the keyword-like
    // values go to parameters.
    rich.traverse.push_back(step("LOCATED IN", Direction::Both, "Ci`ty", "t w", 2, std::nullopt));
    rich.traverse.push_back(step("KNOWS", Direction::In, "FILTER", "FILTERED"));
    rich.filter.push_back(filter("t w", "filter", FilterOp::Contains, "FILTER x"));
    rich.filter.push_back(filter("FILTERED", "x", FilterOp::Eq, "CYPHER 25\n"));
    rich.returns.push_back(item("t w", "na-me", AggregateFn::Collect, "CYPHER 25"));
    rich.order_by = order("p", "name", true);
    rich.skip = 1;
    rich.limit = 2;
    intents.push_back(std::move(rich));
    return intents;
}

TEST(Dialects, MatchTextRewritingWhenNoNameHoldsTheKeywords) {
    for (const Intent& intent : assorted_intents()) {
        // Lowering with an empty ontology and a hand-made ValidatedIntent bypasses build_query's
        // checks, so one plan feeds all three emitters.
        const QueryPlan plan = lower_intent(Ontology{}, ValidatedIntent{intent, {}});
        const std::string cypher25 = emit_cypher25(plan, {}).query;
        SCOPED_TRACE(cypher25);
        EXPECT_EQ(emit_cypher5(plan, {}).query, rewritten_as_cypher5(cypher25));
        EXPECT_EQ(emit_gql(plan, {}).query, rewritten_as_gql(cypher25));
    }
}

TEST(Dialects, NamesHoldingTheKeywordsStayIntact) {
    // An alias holding newlines and 'CYPHER 25' and a property holding 'FILTER x' are backticked,
    // and every emitter writes them exactly as given.
    Intent intent = intent_on("Person", "a\nCYPHER 25\nb");
    intent.filter = {filter("a\nCYPHER 25\nb", "FILTER x", FilterOp::Eq, 1)};
    intent.returns = {item("a\nCYPHER 25\nb", "FILTER x")};
    const QueryPlan plan = lower_intent(Ontology{}, ValidatedIntent{std::move(intent), {}});
    const std::string cypher5 = emit_cypher5(plan, {}).query;
    EXPECT_EQ(cypher5,
              "CYPHER 5\n"
              "MATCH (`a\nCYPHER 25\nb`:Person)\n"
              "WHERE `a\nCYPHER 25\nb`.`FILTER x` = $param_0\n"
              "RETURN `a\nCYPHER 25\nb`.`FILTER x`");
    // Rewriting the finished text would have changed the names.
    EXPECT_NE(cypher5, rewritten_as_cypher5(emit_cypher25(plan, {}).query));
    EXPECT_EQ(emit_gql(plan, {}).query,
              "SESSION SET QUERY LANGUAGE GQL\n"
              "MATCH (`a\nCYPHER 25\nb`:Person)\n"
              "FILTER `a\nCYPHER 25\nb`.`FILTER x` = $param_0\n"
              "RETURN `a\nCYPHER 25\nb`.`FILTER x`");
}

// A plain name needs no backticks, yet where a space follows it the text
// holds the keyword and its space all the same.
TEST(Dialects, PlainNameEqualToTheKeywordStaysIntact) {
    // Here 'FILTER ' appears after p.FILTER in the return and order clauses, so a text rewrite
    // would turn those into WHERE; the emitter changes only the clause keyword.
    Intent intent = intent_on("Person", "p");
    intent.filter = {filter("p", "FILTER", FilterOp::Eq, 1)};
    intent.returns = {item("p", "FILTER", std::nullopt, "x")};
    intent.order_by = order("p", "FILTER", false);
    const QueryPlan plan = lower_intent(Ontology{}, ValidatedIntent{std::move(intent), {}});
    EXPECT_EQ(emit_cypher5(plan, {}).query,
              "CYPHER 5\n"
              "MATCH (p:Person)\n"
              "WHERE p.FILTER = $param_0\n"
              "RETURN p.FILTER AS x\n"
              "ORDER BY p.FILTER ASC");
}

// Query text split into its skeleton (each backticked name replaced by N)
// and the names read back from between the backticks.
struct Scanned {
    std::string skeleton;
    std::vector<std::string> names;
    // False when a backtick opened a name that the text never closes.
    bool all_closed = true;
};

// Walks the text once; inside backticks a doubled backtick stands for one backtick in the name and
// a single one closes it. On an unclosed name it returns at once, leaving that name out.
Scanned scan(std::string_view text) {
    Scanned scanned;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '`') {
            scanned.skeleton += text[at];
            continue;
        }
        std::string name;
        for (++at;; ++at) {
            if (at >= text.size()) {
                scanned.all_closed = false;
                return scanned;
            }
            if (text[at] != '`') {
                name += text[at];
                continue;
            }
            if (at + 1 < text.size() && text[at + 1] == '`') {
                name += '`';
                ++at;
                continue;
            }
            break;
        }
        scanned.names.push_back(std::move(name));
        scanned.skeleton += 'N';
    }
    return scanned;
}

TEST(BuildQuery, AwkwardNamesKeepTheTextWellFormed) {
    Ontology ontology;
    // Class names with a space and with non-ASCII UTF-8 bytes, a relationship with a backtick, and
    // properties with a newline and a hyphen all need backticks.
    ontology.classes = {cls("Per son"), cls("Soci\xc3\xa9t\xc3\xa9")};
    ontology.relationships = {rel("works`at", "Per son", "Soci\xc3\xa9t\xc3\xa9")};
    ontology.properties = {prop("line\nbreak", "Per son"), prop("first-name", "Per son")};
    Intent intent;
    intent.start = {"Per son", "my node"};
    // An empty target alias gives an anonymous node, (:N) in the skeleton.
    intent.traverse = {step("works`at", Direction::Out, "Soci\xc3\xa9t\xc3\xa9", "")};
    intent.filter = {filter("my node", "line\nbreak", FilterOp::Eq, "WHERE `x`")};
    // The empty alias with Count gives count(), and the as_name n` is written with its backtick
    // doubled.
    intent.returns = {item("my node", "first-name", std::nullopt, "out put"),
                      item("", std::nullopt, AggregateFn::Count, "n`")};

    const BuildOutput output = build_query(ontology, intent, Dialect::Cypher25).value();
    EXPECT_EQ(output.query,
              "CYPHER 25\n"
              "MATCH (`my node`:`Per son`)-[:`works``at`]->(:`Soci\xc3\xa9t\xc3\xa9`)\n"
              "FILTER `my node`.`line\nbreak` = $param_0\n"
              "RETURN `my node`.`first-name` AS `out put`, count() AS `n```");
    // The filter value holds backticks and WHERE but lives only in the parameters.
    EXPECT_EQ(output.params.at("param_0"), "WHERE `x`");

    // Names in the order they appear in the text, repeats included.
    const std::vector<std::string> names = {"my node", "Per son",    "works`at", "Soci\xc3\xa9t\xc3\xa9",
                                            "my node", "line\nbreak", "my node",  "first-name",
                                            "out put", "n`"};
    for (const Dialect dialect : kDialects) {
        const Scanned scanned = scan(build_query(ontology, intent, dialect).value().query);
        ASSERT_TRUE(scanned.all_closed);
        EXPECT_EQ(scanned.names, names);
        const std::string_view skeleton = scanned.skeleton;
        // Compares from the first newline on, skipping the dialect's first line; the rest matches
        // apart from the filter keyword.
        EXPECT_EQ(skeleton.substr(skeleton.find('\n')),
                  "\nMATCH (N:N)-[:N]->(:N)\n"
                  "" + std::string(dialect == Dialect::Cypher5 ? "WHERE" : "FILTER") +
                      " N.N = $param_0\n"
                      "RETURN N.N AS N, count() AS N");
    }
}

}  // namespace
}  // namespace tarnquill::core
