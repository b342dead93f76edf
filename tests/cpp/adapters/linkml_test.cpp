/*
 * Checks load_linkml, which reads LinkML YAML text into a core::Ontology, mostly by comparing
 * core::ontology_to_json output or single fields. Classes follow the classes map in order. Each
 * slot a class lists becomes a relationship when its range exactly names a class, otherwise a
 * property typed by linkml_datatype, and slots with no range are dropped. Failures must be of kind
 * Yaml and match exact texts carrying a dotted path and usually a line and column. The last tests
 * read an example schema and a folder of sample schemas by paths relative to the working
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adapters/linkml.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {
namespace {

using core::Datatype;

core::Ontology load(std::string_view content) {
    auto loaded = load_linkml(content);
    // The message is built only on failure, so error() is never reached when a value exists.
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().message());
    return loaded ? std::move(*loaded) : core::Ontology{};
}

std::string failure_of(std::string_view content) {
    auto loaded = load_linkml(content);
    if (loaded) return "(loaded without failure)";
    // Every failure is expected to be a Yaml error, whatever its cause.
    EXPECT_EQ(loaded.error().kind, core::ErrorKind::Yaml);
    return loaded.error().message();
}

core::JsonValue json_of(std::string_view content) { return core::ontology_to_json(load(content)); }

std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are; if the file cannot be opened the failure is
    // recorded and an empty text is returned.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The leading newline is part of the text. nickname has no body and so no range, and Company has
// no body at all; both are accepted.
constexpr std::string_view person_company = R"(
linkml_version: 1.7.0
prefixes:
  linkml: https://w3id.org/linkml/
  ex: http://example.org/
classes:
  Person:
    slots:
      - full_name
      - employer
      - nickname
  Company:
slots:
  full_name:
    range: string
    required: true
  employer:
    range: Company
    slot_uri: ex:worksFor
  nickname:
)";

TEST(LinkMl, PersonCompanySchema) {
    const core::Ontology ontology = load(person_company);
    // Class iris equal their names because the prefixes map has a "linkml" key. employer's range
    // names a class, so it becomes a relationship whose iri is its slot_uri as written. full_name
    // becomes a required string property, nickname yields nothing, and the source holds only the
    // format, since linkml_version does not fill it.
    EXPECT_EQ(core::ontology_to_json(ontology), core::JsonValue::parse(R"({
      "classes": [{"name": "Person", "iri": "Person"}, {"name": "Company", "iri": "Company"}],
      "relationships": [
        {"name": "employer", "iri": "ex:worksFor", "from_class": "Person", "to_class": "Company", "direction": "out"}
      ],
      "properties": [
        {"name": "full_name", "owner_class": "Person", "datatype": "string", "required": true, "unique": false}
      ],
      "constraints": [],
      "namespaces": {"linkml": "https://w3id.org/linkml/", "ex": "http://example.org/"},
      "source": {"format": "linkml"}
    })"));
    // Copying the namespaces into a vector shows their iteration order: insertion order, not
    // sorted order.
    const std::vector<std::pair<std::string, std::string>> namespaces(ontology.namespaces.begin(),
                                                                      ontology.namespaces.end());
    ASSERT_EQ(namespaces.size(), 2u);
    EXPECT_EQ(namespaces[0].first, "linkml");
    EXPECT_EQ(namespaces[1].first, "ex");
}

TEST(LinkMl, LinkmlPrefixKeyAloneGivesClassIris) {
    std::string without(person_company);
    // Six characters turn the prefix key into "linkmL"; the find hits the prefix line and not
    // linkml_version, which has no ": https" after "linkml".
    without.replace(without.find("linkml: https"), 6, "linkmL");
    const core::Ontology ontology = load(without);
    // The key match is exact, so the altered key gives no class iris, while slot_uri iris stay.
    EXPECT_EQ(ontology.classes.at(0).iri, std::nullopt);
    EXPECT_EQ(ontology.classes.at(1).iri, std::nullopt);
    EXPECT_EQ(ontology.relationships.at(0).iri, std::optional<std::string>("ex:worksFor"));
    // The value under the key plays no part.
    EXPECT_EQ(load("prefixes: {linkml: ''}\nclasses: {A: }\n").classes.at(0).iri, std::optional<std::string>("A"));
}

TEST(LinkMl, SchemaIdAndNameFillTheSource) {
    // id fills source.uri and name fills source.version. A classes key with an empty value reads
    // as an empty map, though an explicit ~ for prefixes fails (see prefixes_tilde).
    const core::Ontology ontology = load("id: https://example.org/s\nname: s_v1\nclasses:\n");
    EXPECT_EQ(ontology.source.format, std::optional<std::string>("linkml"));
    EXPECT_EQ(ontology.source.uri, std::optional<std::string>("https://example.org/s"));
    EXPECT_EQ(ontology.source.version, std::optional<std::string>("s_v1"));
    EXPECT_TRUE(ontology.classes.empty());
    // Without id or name both source fields stay empty; the prefix value "x" is still kept as a
    // namespace.
    const core::Ontology bare = load("prefixes: {ex: x}\nclasses: {}\n");
    EXPECT_EQ(bare.source.uri, std::nullopt);
    EXPECT_EQ(bare.source.version, std::nullopt);
    EXPECT_EQ(bare.namespaces.size(), 1u);
}

TEST(LinkMl, ClassesCarryIsAAndDescription) {
    // is_a gives a single super class and is_a: ~ gives none. A class with an empty value, like
    // Empty, is accepted, while Person: ~ fails (see class_body_tilde).
    const core::Ontology ontology = load(
        "classes:\n  Person:\n    is_a: Agent\n    description: Someone\n  Agent:\n    is_a: ~\n  Empty:\n");
    ASSERT_EQ(ontology.classes.size(), 3u);
    EXPECT_EQ(ontology.classes[0].super_classes, std::vector<std::string>{"Agent"});
    EXPECT_EQ(ontology.classes[0].description, std::optional<std::string>("Someone"));
    EXPECT_TRUE(ontology.classes[1].super_classes.empty());
    EXPECT_TRUE(ontology.classes[2].super_classes.empty());
    EXPECT_EQ(ontology.classes[2].description, std::nullopt);
}

TEST(LinkMl, SlotStep) {
    // undefined has no slot entry, empty has no body and null_range has a ~ range, so none of them
    // yields anything; its slot_uri does not help. The repeated age is kept twice, unlisted is
    // never referred to, and the ~ in company's list matches the slot keyed "~".
    const core::JsonValue json = json_of(R"(
classes:
  Person:
    slots: [undefined, empty, null_range, boss, me, company, age, age, friend_of_c]
  company:
    slots: [age, ~]
slots:
  empty:
  null_range: {range: ~, slot_uri: x}
  boss: {range: Person}
  me: {range: Person, slot_uri: ex:me}
  company: {range: Company}
  age: {range: int, required: false}
  friend_of_c: {range: company}
  unlisted: {range: Person}
  "~": {range: integer, required: true}
)");
    // Range matching is case-sensitive: boss and me point at Person, and friend_of_c at the class
    // company. Only me carries an iri, from its slot_uri.
    EXPECT_EQ(json["relationships"], core::JsonValue::parse(R"([
      {"name": "boss", "from_class": "Person", "to_class": "Person", "direction": "out"},
      {"name": "me", "iri": "ex:me", "from_class": "Person", "to_class": "Person", "direction": "out"},
      {"name": "friend_of_c", "from_class": "Person", "to_class": "company", "direction": "out"}
    ])"));
    // Company is not a class name, only company is, so that slot falls back to a string property.
    // int maps to integer. Properties follow class order, then list order, and unique is false in
    // each.
    EXPECT_EQ(json["properties"], core::JsonValue::parse(R"([
      {"name": "company", "owner_class": "Person", "datatype": "string", "required": false, "unique": false},
      {"name": "age", "owner_class": "Person", "datatype": "integer", "required": false, "unique": false},
      {"name": "age", "owner_class": "Person", "datatype": "integer", "required": false, "unique": false},
      {"name": "age", "owner_class": "company", "datatype": "integer", "required": false, "unique": false},
      {"name": "~", "owner_class": "company", "datatype": "integer", "required": true, "unique": false}
    ])"));
}

TEST(LinkMl, RequiredOnlyWhenGivenAsTrue) {
    // Only a YAML boolean true, which includes TRUE, makes a slot required; false, ~ and an absent
    // key all give false.
    const core::Ontology ontology = load(
        "classes: {C: {slots: [a, b, c, d, e]}}\n"
        "slots:\n  a: {range: string, required: true}\n  b: {range: string, required: false}\n"
        "  c: {range: string, required: ~}\n  d: {range: string}\n  e: {range: string, required: TRUE}\n");
    ASSERT_EQ(ontology.properties.size(), 5u);
    EXPECT_TRUE(ontology.properties[0].required);
    EXPECT_FALSE(ontology.properties[1].required);
    EXPECT_FALSE(ontology.properties[2].required);
    EXPECT_FALSE(ontology.properties[3].required);
    EXPECT_TRUE(ontology.properties[4].required);
}

TEST(LinkMl, DroppedFieldsAreStillChecked) {
    // default_range and multivalued leave the result unchanged but are still type-checked on
    // reading.
    EXPECT_EQ(json_of("default_range: string\nclasses: {C: {slots: [s]}}\nslots: {s: {range: x, multivalued: true}}\n"),
              json_of("classes: {C: {slots: [s]}}\nslots: {s: {range: x}}\n"));
    // "default_range:" fills 14 columns and a space follows, so the '[' is at column 16.
    EXPECT_EQ(failure_of("default_range: [string]\nclasses:\n"),
              "yaml error: default_range: invalid type: sequence, expected a string at line 1 column 16");
    // Four spaces, "multivalued:" and a space take 17 columns, so "many" starts at column 18.
    EXPECT_EQ(failure_of("classes:\nslots:\n  s:\n    multivalued: many\n"),
              "yaml error: slots.s.multivalued: invalid type: string \"many\", expected a boolean at line 4 column 18");
}

TEST(LinkMl, RepeatedMapKeysKeepFirstPlaceAndLastValue) {
    // For a repeated key the entry keeps the place of its first occurrence but the value of its
    // last: class A stays first with the second body, and slot s ends with range B.
    const core::Ontology ontology = load(
        "prefixes: {a: 1, b: 2, a: 3}\n"
        "classes:\n  A: {description: first}\n  B:\n  A: {description: last, slots: [s]}\n"
        "slots:\n  s: {range: string}\n  s: {range: B}\n");
    ASSERT_EQ(ontology.classes.size(), 2u);
    EXPECT_EQ(ontology.classes[0].name, "A");
    EXPECT_EQ(ontology.classes[0].description, std::optional<std::string>("last"));
    EXPECT_EQ(ontology.classes[1].name, "B");
    ASSERT_EQ(ontology.relationships.size(), 1u);
    EXPECT_EQ(ontology.relationships[0].to_class, std::optional<std::string>("B"));
    EXPECT_EQ(ontology.namespaces.begin()->first, "a");
    // The YAML number 3 is kept as the text "3".
    EXPECT_EQ(ontology.namespaces.at("a"), "3");

    // Texts too long for a string's own buffer, in the value replaced,
    // leave nothing behind in the value that replaces it.
    const core::Ontology replaced = load(
        "classes:\n"
        "  A: {description: a description long enough to need a block, slots: [a_slot_name_long_enough]}\n"
        "  A: {is_a: a_super_class_name_long_enough}\n"
        "slots:\n  a_slot_name_long_enough: {range: string}\n");
    // The later A body replaces the whole earlier one, so only is_a survives, and no class lists
    // the slot any more.
    ASSERT_EQ(replaced.classes.size(), 1u);
    EXPECT_EQ(replaced.classes[0].description, std::nullopt);
    EXPECT_EQ(replaced.classes[0].super_classes, (std::vector<std::string>{"a_super_class_name_long_enough"}));
    EXPECT_TRUE(replaced.properties.empty());
}

TEST(LinkMl, UnknownKeysAtEveryLevelAreIgnored) {
    // Extra keys are added at the top level, in a class and in a slot; the output must match the
    // plain schema.
    std::string noisy(person_company);
    noisy += "imports: [linkml:types]\nenums: {E: {permissible_values: {a: {}, b: }}}\n";
    // The replaced lengths, 11 and 18, are exactly the lengths of the lines searched for, so only
    // those lines are rewritten.
    noisy.replace(noisy.find("  Company:\n"), 11, "  Company:\n    attributes: {x: {range: y}}\n    mixin: true\n");
    noisy.replace(noisy.find("    range: string\n"), 18, "    range: string\n    pattern: '^.*$'\n    examples: [{value: x}]\n");
    EXPECT_EQ(json_of(noisy), json_of(person_company));
}

TEST(LinkMl, DatatypeNamesAreExact) {
    // Matching is exact and case-sensitive: any other range, including "Integer", "date_time",
    // "iri", "URI" and the empty text, falls back to String.
    const std::pair<std::string_view, Datatype> cases[] = {
        {"int", Datatype::Integer},      {"integer", Datatype::Integer},   {"Integer", Datatype::String},
        {"float", Datatype::Float},      {"double", Datatype::Float},      {"decimal", Datatype::Float},
        {"bool", Datatype::Boolean},     {"boolean", Datatype::Boolean},   {"date", Datatype::Date},
        {"datetime", Datatype::Datetime}, {"date_time", Datatype::String}, {"uri", Datatype::Iri},
        {"curie", Datatype::Iri},        {"ncname", Datatype::Iri},        {"iri", Datatype::String},
        {"string", Datatype::String},    {"", Datatype::String},           {"URI", Datatype::String},
    };
    for (const auto& [range, datatype] : cases) {
        SCOPED_TRACE(range);
        EXPECT_EQ(linkml_datatype(range), datatype);
    }
}

struct FailureCase {
    std::string_view name;
    std::string_view content;
    std::string_view message;
};

// Each case from failure_cases runs as its own named test.
class LinkMlFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LinkMlFailure, ExactDisplayText) { EXPECT_EQ(failure_of(GetParam().content), GetParam().message); }

// Paths name the failing value with dots and [index]. Failures about the whole document, such as a
// missing or repeated classes key, a root sequence or a second document, carry no position. An
// explicit ~ where a map, struct or sequence is expected fails as a unit value, quoted 'true' and
// yes are strings and not booleans, and a field repeated inside a class or slot is a
// duplicate-field failure.
constexpr FailureCase failure_cases[] = {
    {"empty_input", "", "yaml error: missing field `classes`"},
    {"no_classes", "linkml_version: 1.7.0\nslots: {}\n", "yaml error: missing field `classes`"},
    {"root_sequence", "- classes\n", "yaml error: invalid type: sequence, expected struct LinkMlSchema"},
    {"class_body_scalar", "classes:\n  Person: human\n",
     "yaml error: classes.Person: invalid type: string \"human\", expected struct LinkMlClass at line 2 column 11"},
    {"class_body_tilde", "classes:\n  Person: ~\n",
     "yaml error: classes.Person: invalid type: unit value, expected struct LinkMlClass at line 2 column 11"},
    {"slot_body_sequence", "classes:\nslots:\n  s: [a]\n",
     "yaml error: slots.s: invalid type: sequence, expected struct LinkMlSlot at line 3 column 6"},
    {"prefixes_tilde", "prefixes: ~\nclasses:\n",
     "yaml error: prefixes: invalid type: unit value, expected a map at line 1 column 11"},
    {"classes_sequence", "classes: [Person]\n",
     "yaml error: classes: invalid type: sequence, expected a map at line 1 column 10"},
    {"slots_scalar", "classes:\nslots: none\n",
     "yaml error: slots: invalid type: string \"none\", expected a map at line 2 column 8"},
    {"class_slots_scalar", "classes:\n  Person:\n    slots: name\n",
     "yaml error: classes.Person.slots: invalid type: string \"name\", expected a sequence at line 3 column 12"},
    {"class_slots_tilde", "classes:\n  Person:\n    slots: ~\n",
     "yaml error: classes.Person.slots: invalid type: unit value, expected a sequence at line 3 column 12"},
    {"slot_list_element_map", "classes:\n  Person:\n    slots:\n      - name\n      - {a: b}\n",
     "yaml error: classes.Person.slots[1]: invalid type: map, expected a string at line 5 column 9"},
    {"prefix_value_sequence", "prefixes:\n  ex: [a]\nclasses:\n",
     "yaml error: prefixes.ex: invalid type: sequence, expected a string at line 2 column 7"},
    {"description_map", "classes:\n  P:\n    description: {en: x}\n",
     "yaml error: classes.P.description: invalid type: map, expected a string at line 3 column 18"},
    {"map_key_sequence", "classes:\n  ? [a]\n  : {}\n",
     "yaml error: classes: invalid type: sequence, expected a string at line 2 column 5"},
    {"record_key_sequence", "classes:\n  P:\n    ? [a]\n    : b\n",
     "yaml error: classes.P: invalid type: sequence, expected field identifier at line 3 column 7"},
    {"required_quoted_true", "classes:\nslots:\n  s: {required: 'true'}\n",
     "yaml error: slots.s.required: invalid type: string \"true\", expected a boolean at line 3 column 17"},
    {"required_yes", "classes:\nslots:\n  s:\n    required: yes\n",
     "yaml error: slots.s.required: invalid type: string \"yes\", expected a boolean at line 4 column 15"},
    {"slots_twice_in_class", "classes:\n  P:\n    slots: [a]\n    slots: [b]\n",
     "yaml error: classes.P: duplicate field `slots` at line 3 column 5"},
    {"range_twice_in_slot", "classes:\nslots:\n  s: {range: ~, range: x}\n",
     "yaml error: slots.s: duplicate field `range` at line 3 column 6"},
    {"classes_twice", "classes:\nclasses:\n", "yaml error: duplicate field `classes`"},
    {"second_document", "classes:\n...\n---\n", "yaml error: deserializing from YAML containing more than one document is not supported"},
};

// The name generator turns each case's name into the test name, so names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, LinkMlFailure, ::testing::ValuesIn(failure_cases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LinkMlExample, CompanySchema) {
    // The path is relative to the working directory the tests are run from.
    const std::string content = read_file("../../examples/company.linkml.yaml");
    // Recognised as LinkML by its version key near the top.
    EXPECT_NE(content.substr(0, 512).find("linkml_version:"), std::string::npos);
    const core::Ontology ontology = load(content);
    ASSERT_EQ(ontology.classes.size(), 5u);
    EXPECT_EQ(ontology.classes[1].super_classes, std::vector<std::string>{"Party"});
    // The flag shows that a WORKS_AT relationship exists at all, not just that any found ones
    // match.
    bool works_at = false;
    for (const core::Relationship& relationship : ontology.relationships) {
        if (relationship.name != "WORKS_AT") continue;
        works_at = true;
        EXPECT_EQ(relationship.from_class, std::optional<std::string>("Employee"));
        EXPECT_EQ(relationship.to_class, std::optional<std::string>("Company"));
    }
    EXPECT_TRUE(works_at);
}

// Published schemas written by others: each loads, and each yields classes.
TEST(LinkMlSamples, PublishedSchemasLoad) {
    // The path is relative to the working directory; only .yaml entries are read, and at least
    // five must load.
    const std::filesystem::path folder = "../../../shared/samples/linkml";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::size_t loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".yaml") continue;
        SCOPED_TRACE(entry.path().string());
        auto ontology = load_linkml(read_file(entry.path()));
        // ASSERT stops the test at the first file that fails to load, and the trace names it.
        ASSERT_TRUE(ontology.has_value()) << ontology.error().message();
        EXPECT_FALSE(ontology->classes.empty());
        ++loaded;
    }
    EXPECT_GE(loaded, 5u);
}

}  // namespace
}  // namespace tarnquill::adapters
