/*
 * Exercises the native YAML loader from outside. load expects success and returns an empty
 * Ontology on failure, so the caller's later checks still run. failure_of expects a Yaml error and
 * returns its display text. The tests compare a whole document with its JSON form, pin how
 * scalars, nulls, repeated keys, directions and datatype names are read, and fix the exact
 * messages for malformed input in a parameterized suite. They also check that YAML aliases stay
 * bounded in time and size.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adapters/native_yaml.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {
namespace {

using core::Datatype;
using core::Direction;

core::Ontology load(std::string_view content) {
    auto loaded = load_native_yaml(content);
    // The ternary keeps error() from being read when a value is present.
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().message());
    return loaded ? std::move(*loaded) : core::Ontology{};
}

std::string failure_of(std::string_view content) {
    auto loaded = load_native_yaml(content);
    // A success yields a fixed sentence, so an EXPECT_EQ against an expected message fails with a
    // readable value instead of reading error() from a value.
    if (loaded) return "(loaded without failure)";
    EXPECT_EQ(loaded.error().kind, core::ErrorKind::Yaml);
    return loaded.error().message();
}

std::string read_file(const std::string& path) {
    // Binary mode keeps carriage returns and bytes that aren't UTF-8 unchanged, so byte positions
    // in messages match the file.
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Copies the pairs in the map's own iteration order, so one vector literal checks both contents
// and order.
std::vector<std::pair<std::string, std::string>> entries(const core::NamespaceMap& map) {
    return {map.begin(), map.end()};
}

// Unknown keys such as version, label and note are dropped without error. super_classes keep
// duplicates and undefined names. A relationship without direction gets "out". Datatype names map
// regardless of case: String becomes "string" and INT becomes "integer". required and unique
// default to false and accept True and FALSE.
TEST(NativeYaml, WholeDocumentMapsRecordForRecord) {
    const core::Ontology ontology = load(R"(
version: 3
namespaces:
  ex: http://example.org/
  schema: https://schema.org/
classes:
  - name: Person
    description: A human being
    label: ignored
  - name: Employee
    super_classes: [Person, Person, Nobody]
relationships:
  - name: WORKS_AT
    from_class: Employee
    to_class: Company
    direction: in
  - name: KNOWS
properties:
  - name: email
    owner_class: Person
    datatype: String
    required: True
    unique: FALSE
    note: {anything: [goes]}
  - name: age
    owner_class: Person
    datatype: INT
)");
    const core::JsonValue expected = core::JsonValue::parse(R"({
      "classes": [
        {"name": "Person", "description": "A human being"},
        {"name": "Employee", "super_classes": ["Person", "Person", "Nobody"]}
      ],
      "relationships": [
        {"name": "WORKS_AT", "from_class": "Employee", "to_class": "Company", "direction": "in"},
        {"name": "KNOWS", "direction": "out"}
      ],
      "properties": [
        {"name": "email", "owner_class": "Person", "datatype": "string", "required": true, "unique": false},
        {"name": "age", "owner_class": "Person", "datatype": "integer", "required": false, "unique": false}
      ],
      "constraints": [],
      "namespaces": {"ex": "http://example.org/", "schema": "https://schema.org/"},
      "source": {"format": "native_yaml"}
    })");
    EXPECT_EQ(core::ontology_to_json(ontology), expected);
    EXPECT_EQ(entries(ontology.namespaces),
              (std::vector<std::pair<std::string, std::string>>{{"ex", "http://example.org/"},
                                                                {"schema", "https://schema.org/"}}));
}

// A bare "classes:" with nothing after it loads as no classes, while an explicit ~ fails, as the
// classes_tilde case below shows. source carries only the format.
TEST(NativeYaml, EmptyClassesGiveAnEmptyOntology) {
    const core::Ontology ontology = load("classes:\n");
    EXPECT_TRUE(ontology.classes.empty());
    EXPECT_TRUE(ontology.relationships.empty());
    EXPECT_TRUE(ontology.properties.empty());
    EXPECT_TRUE(ontology.constraints.empty());
    EXPECT_TRUE(ontology.namespaces.empty());
    EXPECT_EQ(ontology.source.format, std::optional<std::string>("native_yaml"));
    EXPECT_EQ(ontology.source.uri, std::nullopt);
    EXPECT_EQ(ontology.source.version, std::nullopt);
}

// Scalar names are taken as their text: 123 becomes "123", an empty value becomes "", and null
// becomes the word "null" rather than failing. Duplicate names and an owner_class naming no class
// are kept unchecked.
TEST(NativeYaml, NamesAreKeptAsWrittenAndUnchecked) {
    const core::Ontology ontology = load(
        "classes:\n  - name: 123\n  - name:\n  - name: null\n  - name: A\n  - name: A\n"
        "properties:\n  - {name: p, owner_class: Missing}\n");
    ASSERT_EQ(ontology.classes.size(), 5u);
    EXPECT_EQ(ontology.classes[0].name, "123");
    EXPECT_EQ(ontology.classes[1].name, "");
    EXPECT_EQ(ontology.classes[2].name, "null");
    EXPECT_EQ(ontology.classes[3].name, "A");
    EXPECT_EQ(ontology.classes[4].name, "A");
    EXPECT_EQ(ontology.properties.at(0).owner_class, "Missing");
}

// A prefix written twice keeps its last value with no error, unlike a repeated record field (see
// name_twice). ~ and NULL give no value, but a quoted "null" and '' stay texts.
TEST(NativeYaml, OptionalTextsAndRepeatedPrefixes) {
    const core::Ontology ontology = load(
        "namespaces: {a: first, b: other, a: second}\n"
        "classes:\n  - {name: C, description: ~}\n  - {name: D, description: \"null\"}\n"
        "relationships:\n  - {name: R, from_class: NULL, to_class: ''}\n");
    EXPECT_EQ(entries(ontology.namespaces),
              (std::vector<std::pair<std::string, std::string>>{{"a", "second"}, {"b", "other"}}));
    EXPECT_EQ(ontology.classes[0].description, std::nullopt);
    EXPECT_EQ(ontology.classes[1].description, std::optional<std::string>("null"));
    EXPECT_EQ(ontology.relationships[0].from_class, std::nullopt);
    EXPECT_EQ(ontology.relationships[0].to_class, std::optional<std::string>(""));
}

// Only the exact lower-case words in and both select In and Both. Other spellings, an empty text,
// a null and a missing key all give Out; name2 is just an unknown key.
TEST(NativeYaml, DirectionIsOutUnlessExactlyInOrBoth) {
    const std::pair<std::string_view, Direction> cases[] = {
        {"direction: in", Direction::In},      {"direction: both", Direction::Both},
        {"direction: out", Direction::Out},    {"direction: IN", Direction::Out},
        {"direction: In", Direction::Out},     {"direction: BOTH", Direction::Out},
        {"direction: inbound", Direction::Out}, {"direction: ''", Direction::Out},
        {"direction: ~", Direction::Out},      {"name2: x", Direction::Out},
    };
    for (const auto& [line, direction] : cases) {
        SCOPED_TRACE(line);
        // The case line gets the relationship's indentation, so it becomes a second key of the one
        // relationship R.
        const core::Ontology ontology = load("classes: []\nrelationships:\n  - name: R\n    " + std::string(line));
        EXPECT_EQ(ontology.relationships.at(0).direction, direction);
    }
}

// Absent, empty, unknown or blank-padded names fall back to String, and DATE_TIME with its
// underscore still maps. Case is ignored only for ASCII letters: the two names with a non-ASCII
// first character give String.
TEST(NativeYaml, DatatypeNamesIgnoreLetterCase) {
    const std::pair<std::optional<std::string_view>, Datatype> cases[] = {
        {"int", Datatype::Integer},        {"Integer", Datatype::Integer},   {"INT", Datatype::Integer},
        {"float", Datatype::Float},        {"Double", Datatype::Float},      {"Decimal", Datatype::Float},
        {"bool", Datatype::Boolean},       {"BOOLEAN", Datatype::Boolean},   {"date", Datatype::Date},
        {"datetime", Datatype::Datetime},  {"DATE_TIME", Datatype::Datetime}, {"DateTime", Datatype::Datetime},
        {"iri", Datatype::Iri},            {"URI", Datatype::Iri},           {"string", Datatype::String},
        {"text", Datatype::String},        {"timestamp", Datatype::String},  {"int ", Datatype::String},
        {" int", Datatype::String},        {"", Datatype::String},           {std::nullopt, Datatype::String},
        {"curie", Datatype::String},       {"\xc4\xb0nt", Datatype::String},  // capital I with dot above
        {"\xe2\x84\xaaind", Datatype::String},                               // Kelvin sign
    };
    for (const auto& [name, datatype] : cases) {
        SCOPED_TRACE(name.value_or("(none)"));
        EXPECT_EQ(native_datatype(name), datatype);
    }
    // Through the document: quoted names with blanks stay texts, an empty
    // value is no datatype.
    const core::Ontology ontology = load(
        "classes: []\nproperties:\n  - {name: a, owner_class: C, datatype: 'int '}\n"
        "  - {name: b, owner_class: C, datatype: }\n  - {name: c, owner_class: C, datatype: Date}\n");
    // The quoted 'int ' keeps its trailing blank, so it misses int.
    EXPECT_EQ(ontology.properties[0].datatype, Datatype::String);
    // "datatype:" with nothing after it reaches the loader as no datatype, giving String.
    EXPECT_EQ(ontology.properties[1].datatype, Datatype::String);
    EXPECT_EQ(ontology.properties[2].datatype, Datatype::Date);
}

// name becomes the generated test's name suffix, so it must be unique and made of letters, digits
// and underscores.
struct FailureCase {
    std::string_view name;
    std::string_view content;
    std::string_view message;
};

class NativeYamlFailure : public ::testing::TestWithParam<FailureCase> {};

// The display text is "yaml error: ", then the path to the failing node when there is one, then a
// 1-based line and column when the position is known.
TEST_P(NativeYamlFailure, ExactDisplayText) { EXPECT_EQ(failure_of(GetParam().content), GetParam().message); }

// Some failures carry no position, such as a missing or repeated root field and a second document.
// In "classes: ~" the nine characters before ~ put it at column 10. Only plain booleans pass: yes
// and a quoted "true" are texts.
constexpr FailureCase failure_cases[] = {
    {"empty_content", "", "yaml error: missing field `classes`"},
    {"no_classes_key", "relationships: []\n", "yaml error: missing field `classes`"},
    {"root_sequence", "- a\n", "yaml error: invalid type: sequence, expected struct NativeOntology"},
    {"root_scalar_on_line_2", "\nclasses\n",
     "yaml error: invalid type: string \"classes\", expected struct NativeOntology at line 2 column 1"},
    {"classes_tilde", "classes: ~\n",
     "yaml error: classes: invalid type: unit value, expected a sequence at line 1 column 10"},
    {"namespaces_null", "namespaces: null\nclasses: []\n",
     "yaml error: namespaces: invalid type: unit value, expected a map at line 1 column 13"},
    {"class_without_name", "classes:\n  - description: x\n",
     "yaml error: classes[0]: missing field `name` at line 2 column 5"},
    {"property_without_owner", "classes: []\nproperties:\n  - name: p\n",
     "yaml error: properties[0]: missing field `owner_class` at line 3 column 5"},
    {"class_as_bare_text", "classes:\n  - Person\n",
     "yaml error: classes[0]: invalid type: string \"Person\", expected struct NativeClass at line 2 column 5"},
    {"required_yes", "classes: []\nproperties:\n  - name: p\n    owner_class: C\n    required: yes\n",
     "yaml error: properties[0].required: invalid type: string \"yes\", expected a boolean at line 5 column 15"},
    {"required_quoted_true", "classes: []\nproperties:\n  - {name: p, owner_class: C, required: \"true\"}\n",
     "yaml error: properties[0].required: invalid type: string \"true\", expected a boolean at line 3 column 41"},
    {"name_twice", "classes:\n  - name: a\n    name: b\n",
     "yaml error: classes[0]: duplicate field `name` at line 2 column 5"},
    {"classes_twice_at_root", "classes: []\nclasses: []\n", "yaml error: duplicate field `classes`"},
    {"relationship_bare_dash", "classes: []\nrelationships:\n  -\n",
     "yaml error: relationships[0]: missing field `name` at line 3 column 4"},
    {"super_classes_tilde", "classes:\n  - name: A\n    super_classes: ~\n",
     "yaml error: classes[0].super_classes: invalid type: unit value, expected a sequence at line 3 column 20"},
    {"second_document", "classes: []\n---\nclasses: []\n",
     "yaml error: deserializing from YAML containing more than one document is not supported"},
};

// Each case shows up as All/NativeYamlFailure.ExactDisplayText/<name>.
INSTANTIATE_TEST_SUITE_P(All, NativeYamlFailure, ::testing::ValuesIn(failure_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Loader-level fixtures, one fault (or one hazard) per file.
TEST(NativeYamlFixtures, Files) {
    struct Case {
        std::string_view file;
        std::string_view message;
    };
    // Unlike the empty text, the comment-only file's missing classes carries a position. An
    // unknown anchor fails even under an ignored key. The UTF-8 failure gives a byte position
    // rather than a line and column.
    const Case cases[] = {
        {"comment-only.native.yaml", "yaml error: missing field `classes` at line 2 column 1"},
        {"second-document.native.yaml",
         "yaml error: deserializing from YAML containing more than one document is not supported"},
        {"unknown-anchor-under-unknown-key.native.yaml", "yaml error: unknown anchor at line 4 column 15"},
        {"not-utf8.native.yaml", "yaml error: incomplete UTF-8 octet sequence at position 22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(failure_of(read_file("../fixtures/yaml/" + std::string(c.file))), c.message);
    }
}

TEST(NativeYamlFixtures, BillionLaughsIsBounded) {
    const std::string content = read_file("../fixtures/yaml/billion-laughs.native.yaml");
    const auto started = std::chrono::steady_clock::now();
    // Under an unknown key the aliases are skipped, never replayed.
    const core::Ontology ontology = load(content);
    EXPECT_EQ(ontology.classes.size(), 1u);
    // Under a known key the replays stop at the first node of a wrong kind.
    std::string replayed = content;
    // "laughs" is six characters, so the key taking the alias becomes classes. It is followed by
    // ": *", so the next search still finds only the original "classes:\n".
    replayed.replace(replayed.find("laughs: *"), 6, "classes");
    // Renaming the original key leaves one classes key, since a second one would fail as a
    // duplicate field.
    replayed.replace(replayed.find("classes:\n"), 7, "ignored");
    // rfind from position 0 matches only a prefix, leaving the rest of the message free.
    EXPECT_EQ(failure_of(replayed).rfind("yaml error: classes[0]: invalid type: sequence", 0), 0u)
        << failure_of(replayed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// `classes` classes, the first `aliases` after the first taking the first
// one's super classes, a list naming every class, through an alias.
std::string shared_super_classes(std::size_t classes, std::size_t aliases) {
    // With classes 3, C0 gets "super_classes: &all [C0, C1, C2]"; the first name has no leading
    // comma because i is 0.
    std::string text = "classes:\n  - name: C0\n    super_classes: &all [";
    for (std::size_t i = 0; i < classes; ++i) text += (i ? ", C" : "C") + std::to_string(i);
    text += "]\n";
    for (std::size_t i = 1; i < classes; ++i) {
        text += "  - name: C" + std::to_string(i) + "\n";
        // C1 through C(aliases) reuse the list by alias, and later classes get no super_classes
        // key.
        if (i <= aliases) text += "    super_classes: *all\n";
    }
    return text;
}

TEST(NativeYamlLimits, AliasesOfOneLargeListAreBounded) {
    // Replayed in full, 4,000 aliases of a 4,000-name list would give 16
    // million names from 170 KB.
    EXPECT_EQ(failure_of(shared_super_classes(4000, 3999)), "yaml error: repetition limit exceeded");
    // With 5 aliases, C0 to C5 hold 4,000 names each, 24,000 in all, which loads. All 3,999
    // aliases fail with no path or position.
    const core::Ontology few = load(shared_super_classes(4000, 5));
    ASSERT_EQ(few.classes.size(), 4000u);
    for (std::size_t i = 0; i <= 5; ++i) {
        ASSERT_EQ(few.classes[i].super_classes.size(), 4000u);
        EXPECT_EQ(few.classes[i].super_classes.back(), "C3999");
    }
    // C6 lies past the aliased range, so its list is empty.
    EXPECT_TRUE(few.classes[6].super_classes.empty());
}

TEST(NativeYamlExample, CompanyOntologyLoads) {
    const core::Ontology ontology = load(read_file("../../examples/company.tarnquill.yaml"));
    // Only lower bounds are checked, so the example can grow.
    EXPECT_GE(ontology.classes.size(), 3u);
    EXPECT_FALSE(ontology.relationships.empty());
    EXPECT_FALSE(ontology.properties.empty());
}

}  // namespace
}  // namespace tarnquill::adapters
