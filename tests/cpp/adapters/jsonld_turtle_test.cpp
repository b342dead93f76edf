/*
 * Checks jsonld_turtle_text, which writes a parsed JSON-LD value as Turtle text, and the helpers
 * that expand CURIEs, flatten value IRIs, filter type names and read the document id. The output
 * is built line by line: the two fixed prefix lines, then the string entries of the context in key
 * byte order, then for each node an "a" triple for each recognised type followed by one triple per
 * IRI under its subClassOf, domain and range keys. Keys are visited in byte order and nodes in
 * list order, so the first bad key or node decides the failure message. Test inputs are parsed by
 * json::read_json first.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "adapters/jsonld_turtle.hpp"
#include "json/reader.hpp"

namespace tarnquill::adapters {
namespace {

// Every output starts with these two lines; there is no trailing newline, since each further line
// is appended with a leading "\n".
constexpr std::string_view kFixedLines =
    "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .";

// Falls back to a default JsonValue on a read failure, after recording it as a test failure.
json::JsonValue parse(std::string_view text) {
    auto value = json::read_json(text);
    EXPECT_TRUE(value.has_value()) << value.error().display();
    return value ? std::move(*value) : json::JsonValue();
}

// The generated Turtle text, or the failure's display text.
std::string turtle_for(std::string_view json_text) {
    const auto text = jsonld_turtle_text(parse(json_text));
    return text ? *text : text.error().message();
}

TEST(JsonLdTurtle, EmptyGraphGivesOnlyTheFixedPrefixes) {
    EXPECT_EQ(turtle_for(R"({"@graph": []})"), kFixedLines);
}

TEST(JsonLdTurtle, ContextNodesTypesAndKeys) {
    const std::string text = turtle_for(R"({
      "@context": {"ex": "http://ex.org/", "n": 5, "rdfs": "http://www.w3.org/2000/01/rdf-schema#", "": "http://e/"},
      "@graph": [
        {"@id": "ex:Person", "@type": "owl:Class"},
        {"@id": "ex:Student", "@type": ["rdfs:Class", 7], "rdfs:subClassOf": ["ex:Person", "ex:Agent"],
         "rdfs:label": "Student", "@comment": 3},
        {"@id": "http://other.org/knows", "@type": ["owl:ObjectProperty", "ex:Klass"],
         "domain": {"@id": "ex:Person", "ignored": 1}, "range": [["ex:Person"], "https://x.org/B"]},
        {"@id": "ex:name", "@type": "owl:DatatypeProperty", "ex:domain": ["ex:Person", "ex:Student"]}
      ]})");
    // Context: entries come out sorted with "" first, the non-string "n" is dropped, and rdfs is
    // repeated. Types: rdfs:Class is written as owl:Class, while the number 7 and ex:Klass are
    // dropped. Keys: only the first subClassOf IRI is written, but domain and range write one line
    // per IRI. Unprefixed domain/range and ex:domain count the same as the rdfs forms. Object
    // values give only their @id, nested arrays are flattened, and label and @ keys such as
    // @comment are passed over without checking their values.
    EXPECT_EQ(text, std::string(kFixedLines) +
                        "\n@prefix : <http://e/> ."
                        "\n@prefix ex: <http://ex.org/> ."
                        "\n@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> ."
                        "\n<http://ex.org/Person> a owl:Class ."
                        "\n<http://ex.org/Student> a owl:Class ."
                        "\n<http://ex.org/Student> rdfs:subClassOf <http://ex.org/Person> ."
                        "\n<http://other.org/knows> a owl:ObjectProperty ."
                        "\n<http://other.org/knows> rdfs:domain <http://ex.org/Person> ."
                        "\n<http://other.org/knows> rdfs:range <http://ex.org/Person> ."
                        "\n<http://other.org/knows> rdfs:range <https://x.org/B> ."
                        "\n<http://ex.org/name> a owl:DatatypeProperty ."
                        "\n<http://ex.org/name> rdfs:domain <http://ex.org/Person> ."
                        "\n<http://ex.org/name> rdfs:domain <http://ex.org/Student> .");
}

TEST(JsonLdTurtle, WhichValueIsTheNodeList) {
    // The top-level object is the only node when it has no "@graph" array.
    EXPECT_EQ(turtle_for(R"({"@context": {"ex": "http://ex.org/"}, "@id": "ex:A", "@type": "Class",
                             "@graph": {"@id": "ex:B"}})"),
              std::string(kFixedLines) + "\n@prefix ex: <http://ex.org/> .\n<http://ex.org/A> a owl:Class .");
    // A top-level array lists the nodes; its context, if any, is not read.
    EXPECT_EQ(turtle_for(R"([{"@id": "ex:A", "@type": "owl:Class"}, {"@id": "B", "subClassOf": "ex:A"}])"),
              std::string(kFixedLines) + "\n<ex:A> a owl:Class .\n<B> rdfs:subClassOf <ex:A> .");
    // Keyword entries of the context are written as they come.
    EXPECT_EQ(turtle_for(R"({"@context": {"@vocab": "http://v/"}, "@graph": []})"),
              std::string(kFixedLines) + "\n@prefix @vocab: <http://v/> .");
}

struct FailureCase {
    std::string_view name;
    std::string_view json;
    std::string_view message;
};

// Cases: a node that is not an object, has a non-string @id, or is a top-level object without an
// @id all report missing @id. A non-string context entry declares no prefix. A full-IRI key is
// read as the prefix "http". The prefix check runs before the value check. "a" sorts before "b:x",
// so its number fails first. The first node's error wins over the empty second node.
constexpr FailureCase kFailures[] = {
    {"NodeNotObject", R"({"@graph": [5]})", "parse error: JSON-LD node missing @id"},
    {"IdNotString", R"({"@graph": [{"@id": 5}]})", "parse error: JSON-LD node missing @id"},
    {"TopLevelWithoutId", R"({"@context": {}})", "parse error: JSON-LD node missing @id"},
    {"PrefixNotInContext", R"({"@id": "http://a/A", "rdfs:subClassOf": "http://a/B"})", "parse error: unknown prefix: rdfs"},
    {"NonStringContextEntry", R"({"@context": {"ex": 1}, "@id": "http://a/A", "ex:p": "x"})", "parse error: unknown prefix: ex"},
    {"FullIriKey", R"({"@id": "http://a/A", "http://a/range": "x"})", "parse error: unknown prefix: http"},
    {"NumberValue", R"({"@id": "http://a/A", "label": 1})", "parse error: unsupported JSON-LD value"},
    {"NullValue", R"({"@id": "http://a/A", "label": null})", "parse error: unsupported JSON-LD value"},
    {"BooleanValue", R"({"@id": "http://a/A", "label": true})", "parse error: unsupported JSON-LD value"},
    {"ValueObject", R"({"@id": "http://a/A", "label": {"@value": "x"}})", "parse error: unsupported JSON-LD value"},
    {"EmptyArray", R"({"@id": "http://a/A", "label": []})", "parse error: unsupported JSON-LD value"},
    {"NumberInsideArray", R"({"@id": "http://a/A", "range": ["http://a/B", [2]]})", "parse error: unsupported JSON-LD value"},
    {"PrefixCheckedBeforeValue", R"({"@id": "http://a/A", "ex:label": 1})", "parse error: unknown prefix: ex"},
    {"KeysInByteOrder", R"({"@id": "http://a/A", "b:x": "y", "a": 1})", "parse error: unsupported JSON-LD value"},
    {"EarlierNodeFirst", R"({"@graph": [{"@id": "http://a/A", "x:y": "z"}, {}]})", "parse error: unknown prefix: x"},
};

TEST(JsonLdTurtle, FailuresInOrder) {
    for (const auto& c : kFailures) {
        // SCOPED_TRACE labels each failing expectation with the case name; the loop goes on past
        // mismatches.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(turtle_for(c.json), c.message);
    }
}

TEST(JsonLdTurtle, DeclaredHttpPrefixServesKeysOnly) {
    EXPECT_EQ(turtle_for(R"({"@context": {"http": "http:"}, "@id": "http://a/A", "http://a/range": "http://b/B"})"),
              std::string(kFixedLines) + "\n@prefix http: <http:> .\n<http://a/A> rdfs:range <http://b/B> .");
}

TEST(JsonLdHelpers, ExpandCurie) {
    const JsonLdPrefixes prefixes{{"ex", "http://ex.org/"}, {"http", "X"}, {"", "http://empty/"}};
    struct Case {
        std::string_view input, expanded;
    };
    // Expansion splits at the first colon, so "ex:a:b" keeps its second colon. An unknown prefix
    // or a text with no colon stays as written, the empty prefix applies to ":x", and "ex:" gives
    // the bare namespace.
    const Case cases[] = {
        {"ex:Person", "http://ex.org/Person"}, {"ex:a:b", "http://ex.org/a:b"}, {"other:Person", "other:Person"},
        {"Person", "Person"},                   {"http://ex:y", "http://ex:y"},  {"https://a/b", "https://a/b"},
        {":x", "http://empty/x"},               {"ex:", "http://ex.org/"},
    };
    for (const auto& c : cases) EXPECT_EQ(expand_curie(c.input, prefixes), c.expanded) << c.input;
}

TEST(JsonLdHelpers, ValueIrisFlattenAndExpand) {
    const JsonLdPrefixes prefixes{{"ex", "http://ex.org/"}};
    // Arrays are flattened at any depth, an object contributes its @id, an empty inner array
    // contributes nothing, and "C" has no prefix so it stays.
    const auto iris = jsonld_value_iris(parse(R"(["ex:A", [{"@id": "ex:B"}, []], "C"])"), prefixes);
    ASSERT_TRUE(iris.has_value());
    EXPECT_EQ(*iris, (std::vector<std::string>{"http://ex.org/A", "http://ex.org/B", "C"}));
    // An empty array alone gives an empty list here, unlike a node value, where an empty array is
    // a failure.
    EXPECT_TRUE(jsonld_value_iris(parse("[]"), prefixes)->empty());
    EXPECT_FALSE(jsonld_value_iris(parse(R"({"@id": 1})"), prefixes).has_value());
}

TEST(JsonLdHelpers, TypeNamesKeepOnlyStrings) {
    // Strings are kept in order; numbers, null and objects are dropped.
    const auto types = parse(R"(["a", 1, null, {"x": "y"}, "b"])");
    EXPECT_EQ(jsonld_type_names(types.get_ref<const json::JsonValue::array_t&>()),
              (std::vector<std::string>{"a", "b"}));
}

TEST(JsonLdHelpers, DocumentIdAsWritten) {
    // The id comes back as written, not expanded; a non-string @id or a top-level array gives no
    // id.
    EXPECT_EQ(jsonld_document_id(parse(R"({"@context": {"ex": "http://e/"}, "@id": "ex:onto"})")), "ex:onto");
    EXPECT_FALSE(jsonld_document_id(parse(R"({"@id": 1})")).has_value());
    EXPECT_FALSE(jsonld_document_id(parse(R"([{"@id": "x"}])")).has_value());
}

}  // namespace
}  // namespace tarnquill::adapters
