/*
 * Tests the JSON Schema generated for intents from an ontology. The expected document is a
 * hand-written fixture for a two-class ontology. Other cases copy that fixture and replace only
 * its two name lists: the class enum under NodeRef and the relationship enum under TraverseStep.
 * Every test therefore requires those lists to be the only part of the schema that varies with the
 * ontology. The set_class_enum cases settle exactly which JSON shapes it edits and which it leaves
 * untouched.
 */
#include "core/schema_gen.hpp"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnquill::core {
namespace {

using Names = std::vector<std::string>;

// The document for the ontology of people_ontology(), written out by hand.
// Tests run with tests/cpp as the working directory.
constexpr const char* kPeopleFixture = "core/fixtures/schema/intent_schema_people.json";

JsonValue read_fixture(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot open " << path;
    return JsonValue::parse(in);
}

// Builds records that carry only a name, in the order given, with duplicate names and any text
// kept as they are.
Ontology ontology_with_names(const Names& classes, const Names& relationships) {
    Ontology ontology;
    for (const std::string& name : classes) ontology.classes.emplace_back().name = name;
    for (const std::string& name : relationships) ontology.relationships.emplace_back().name = name;
    return ontology;
}

// Class order is deliberately not alphabetical: the lists keep ontology order.
Ontology people_ontology() {
    // Index 0 is Person among the classes and WORKS_AT among the relationships, so the edits below
    // touch those records.
    Ontology ontology = ontology_with_names({"Person", "Company"}, {"WORKS_AT", "KNOWS"});
    ontology.classes[0].description = "a human";
    ontology.relationships[0].from_class = "Person";
    ontology.relationships[0].to_class = "Company";
    Property& name = ontology.properties.emplace_back();
    name.name = "name";
    name.owner_class = "Person";
    name.required = true;
    return ontology;
}

// The people document with both name lists replaced: what every ontology
// with these lists must give.
JsonValue expected_document(const Names& classes, const Names& relationships) {
    JsonValue document = read_fixture(kPeopleFixture);
    // Assigning a Names vector stores it as a JSON array of strings in the same order, replacing
    // whatever the fixture held.
    document["$defs"]["NodeRef"]["properties"]["class"]["enum"] = classes;
    document["$defs"]["TraverseStep"]["properties"]["relationship"]["enum"] = relationships;
    return document;
}

// Compared as text so that an integer 0 written as 0.0, or a key out of
// place, shows up as a difference.
TEST(IntentSchema, WholeDocumentMatchesFixture) {
    const JsonValue expected = read_fixture(kPeopleFixture);
    EXPECT_EQ(generate_intent_schema(people_ontology()).dump(2), expected.dump(2));
}

TEST(IntentSchema, RootKeysMetaSchemaAndMinimumKind) {
    const JsonValue document = generate_intent_schema(Ontology{});
    std::vector<std::string> keys;
    // items() walks the object in key order. The expected list is alphabetical, and $defs and
    // $schema lead because the dollar sign sorts before letters.
    for (const auto& [key, value] : document.items()) keys.push_back(key);
    EXPECT_EQ(keys, (Names{"$defs", "$schema", "properties", "required", "title", "type"}));
    // Only the length of the meta-schema string is checked, not its text.
    EXPECT_EQ(document["$schema"].get<std::string>().size(), 44u);
    // Both minimums must be stored as integers rather than floating point, so they print without a
    // fractional part.
    EXPECT_TRUE(document["properties"]["limit"]["minimum"].is_number_integer());
    EXPECT_TRUE(document["$defs"]["TraverseStep"]["properties"]["max_hops"]["minimum"].is_number_integer());
}

TEST(IntentSchema, NameListsStandAsGivenAndNothingElseChanges) {
    struct Case {
        const char* name;
        Names classes;
        Names relationships;
    };
    // Each case expects the fixture with just the two enums swapped, so names must pass through
    // verbatim. Repeated names keep every position, and quotes, backslashes, tabs, non-ASCII text
    // and the empty string are all written out.
    const Case cases[] = {
        {"empty ontology", {}, {}},
        {"classes without relationships", {"A"}, {}},
        {"relationships without classes", {}, {"R"}},
        {"repeated names keep every position", {"A", "B", "A"}, {"R", "R"}},
        {"names of any text", {"say \"hi\"", "two words", "Größe", ""}, {"back\\slash", "日本", "tab\there"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonValue actual = generate_intent_schema(ontology_with_names(c.classes, c.relationships));
        EXPECT_EQ(actual.dump(2), expected_document(c.classes, c.relationships).dump(2));
    }
}

TEST(IntentSchema, EmptyOntologyGivesEmptyEnums) {
    const JsonValue document = generate_intent_schema(Ontology{});
    // An empty ontology gives empty enum arrays; the enum keys are not removed.
    EXPECT_EQ(document["$defs"]["NodeRef"]["properties"]["class"]["enum"], JsonValue::array());
    EXPECT_EQ(document["$defs"]["TraverseStep"]["properties"]["relationship"]["enum"], JsonValue::array());
}

TEST(IntentSchema, DependsOnTheNameListsAlone) {
    const Ontology bare = ontology_with_names({"A", "B"}, {"R"});

    // rich starts as a copy of bare and then gains every field that is not a name, including a
    // super class that names no class. None of this may change the output.
    Ontology rich = bare;
    rich.classes[0].iri = "<http://ex/A>";
    rich.classes[1].super_classes = {"A", "Missing"};
    rich.classes[1].description = "b";
    rich.relationships[0].iri = "http://ex/R";
    rich.relationships[0].from_class = "A";
    rich.relationships[0].to_class = "B";
    rich.relationships[0].direction = Direction::Both;
    Property& property = rich.properties.emplace_back();
    property.name = "p";
    property.owner_class = "A";
    property.datatype = Datatype::Integer;
    property.unique = true;
    Constraint& constraint = rich.constraints.emplace_back();
    constraint.kind = ConstraintKind::In;
    constraint.target_class = "A";
    constraint.value = JsonValue::array({1, 2});
    rich.namespaces.insert_or_assign("ex", "http://ex/");
    rich.source = {.format = "obo", .uri = "file:x", .version = "2"};

    EXPECT_EQ(generate_intent_schema(rich).dump(), generate_intent_schema(bare).dump());

    // Swapping only the class names changes the document, so enum order follows the ontology lists
    // and is not sorted.
    const Ontology reordered = ontology_with_names({"B", "A"}, {"R"});
    EXPECT_NE(generate_intent_schema(reordered).dump(), generate_intent_schema(bare).dump());
}

TEST(SetClassEnum, EditsOnlyAClassObjectUnderProperties) {
    struct Case {
        const char* name;
        const char* input;
        const char* expected;  // nullptr: unchanged
    };
    // Only an object whose properties member is an object with an object-valued class member gets
    // edited. There the enum is added or replaced, neighbouring keys stay, and duplicate names are
    // kept. Boolean or string class schemas, references, arrays, null and strings are left as they
    // are, and no search goes below the top level.
    const Case cases[] = {
        {"adds enum", R"({"properties":{"class":{"type":"string"}}})",
         R"({"properties":{"class":{"enum":["X","X"],"type":"string"}}})"},
        {"replaces enum and keeps neighbours",
         R"({"properties":{"alias":{"type":"string"},"class":{"enum":["old"]}},"required":["class"]})",
         R"({"properties":{"alias":{"type":"string"},"class":{"enum":["X","X"]}},"required":["class"]})"},
        {"empty class object", R"({"properties":{"class":{}}})", R"({"properties":{"class":{"enum":["X","X"]}}})"},
        {"class is a boolean schema", R"({"properties":{"class":true}})", nullptr},
        {"class is a string", R"({"properties":{"class":"Person"}})", nullptr},
        {"no class member", R"({"properties":{"alias":{}}})", nullptr},
        {"properties is an array", R"({"properties":[{"class":{}}]})", nullptr},
        {"class outside properties", R"({"class":{}})", nullptr},
        {"a reference", R"({"$ref":"#/$defs/NodeRef"})", nullptr},
        {"an array", R"([{"properties":{"class":{}}}])", nullptr},
        {"null", "null", nullptr},
        {"a string", R"("properties")", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonValue value = JsonValue::parse(c.input);
        set_class_enum(value, {"X", "X"});
        // A null expected entry means the value must still equal the reparsed input.
        EXPECT_EQ(value.dump(), JsonValue::parse(c.expected ? c.expected : c.input).dump());
    }
}

}  // namespace
}  // namespace tarnquill::core
