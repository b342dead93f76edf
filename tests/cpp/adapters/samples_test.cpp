// Loads every published sample document through format detection, with its
// file name as the hint, and checks which loader ran or how it failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "adapters/detect.hpp"

namespace tarnquill::adapters {
namespace {

namespace fs = std::filesystem;

// Relative to tests/cpp, where the tests run.
const fs::path kSamples = "../../../shared/samples";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What loading a sample gives: "format {word}" or the failure's display text.
std::string outcome(const fs::path& path) {
    const std::string content = read_file(path);
    const std::string hint = path.filename().string();
    const auto result = load_ontology(content, hint);
    if (!result) return result.error().message();
    return "format " + result->source.format.value_or("?");
}

// Expected outcome per sample, by folder and file name. The detectors are
// asked in a fixed order, so SHACL and SKOS documents that declare their
// prefixes with "@prefix" (or carry a ".ttl" name) are read as OWL/RDFS
// Turtle, and LinkML schemas whose first 512 bytes hold "classes:" but no
// "linkml_version:" go to the native YAML loader.
const std::map<std::string, std::string> kExpected = {
    {"obo/cio.obo", "format obo"},
    {"obo/eco.obo", "format obo"},
    {"obo/imagingMS.obo", "format obo"},
    {"obo/pato.obo", "format obo"},
    {"obo/ro.obo", "format obo"},
    {"obo/so.obo", "format obo"},
    {"turtle_owl/activitystreams2.owl", "format turtle_owl"},
    {"turtle_owl/SCHEMA_QUDT.ttl", "format turtle_owl"},
    {"turtle_owl/dcat3.ttl", "format turtle_owl"},
    {"turtle_owl/loc-owl.ttl", "format turtle_owl"},
    {"turtle_owl/schemaorg-current-https.ttl", "format turtle_owl"},
    // Uses the relative IRI <testing> without a base.
    {"turtle_owl/meta.owl.ttl",
     "parse error: error while parsing IRI 'testing': No scheme found in an absolute IRI on line 26 at position 26"},
    // A context document: its one node, the top-level object, has no "@id".
    {"jsonld/activitystreams.jsonld", "parse error: JSON-LD node missing @id"},
    // Language maps and value objects (descriptions, comments) and "@list"
    // values name no IRI.
    {"jsonld/vocabulary.jsonld", "parse error: unsupported JSON-LD value"},
    {"jsonld/dcat3.jsonld", "parse error: unsupported JSON-LD value"},
    {"jsonld/schemaorg-current-https.jsonld", "parse error: unsupported JSON-LD value"},
    // Expanded JSON-LD: a top-level array, and full IRIs only, so no marker
    // of any format.
    {"jsonld/tech-owl.jsonld", "unsupported format: could not detect ontology format"},
    {"shacl/skohub.shacl.ttl", "format turtle_owl"},
    {"shacl/validator.ttl", "format turtle_owl"},
    {"shacl/sssom_schema.shacl.ttl", "format turtle_owl"},
    {"shacl/SCHEMA_QUDT_NoOWL.ttl", "format turtle_owl"},
    // Holds an IRI with two "#" (line 3785), which is no valid IRI.
    {"shacl/schemaorg-shapes.shacl",
     "parse error: error while parsing IRI "
     "'http://schema.org/validation#ValidSchemahttp://rdfs.org/ns/void#Dataset': Invalid IRI code point '#' on line "
     "3785 at position 74"},
    {"skos/slashURIConceptScheme.ttl", "format turtle_owl"},
    {"skos/interactivityType.ttl", "format turtle_owl"},
    {"skos/borehole-status.ttl", "format turtle_owl"},
    {"skos/ChronostratChart2023-09.ttl", "format turtle_owl"},
    {"skos/dpv.ttl", "format turtle_owl"},
    {"skos/lithology.ttl", "format turtle_owl"},
    {"linkml/personinfo.yaml", "format linkml"},
    {"linkml/sssom_schema.yaml", "format linkml"},
    {"linkml/biolink-model.yaml", "format linkml"},
    // "classes:" within the first 512 bytes and no "linkml_version:": the
    // native YAML loader runs and expects a list of classes.
    {"linkml/personinfo-with-inheritance.yaml",
     "yaml error: classes: invalid type: map, expected a sequence at line 17 column 3"},
    {"linkml/meta.yaml", "yaml error: classes: invalid type: map, expected a sequence at line 2575 column 3"},
};

TEST(Samples, EveryDocumentLoadsAsExpected) {
    if (!fs::is_directory(kSamples)) GTEST_SKIP() << "no samples at " << kSamples;
    std::size_t seen = 0;
    for (const auto& folder : fs::directory_iterator(kSamples)) {
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            const std::string key = folder.path().filename().string() + "/" + file.path().filename().string();
            const std::string got = outcome(file.path());
            ++seen;
            const auto expected = kExpected.find(key);
            if (expected == kExpected.end()) {
                ADD_FAILURE() << "no expectation for " << key << ": " << got;
                continue;
            }
            EXPECT_EQ(got, expected->second) << key;
        }
    }
    EXPECT_EQ(seen, kExpected.size());
}

// The ids of the [Typedef] stanzas of an OBO text.
std::set<std::string> typedef_ids(const std::string& text) {
    std::set<std::string> ids;
    std::istringstream lines(text);
    std::string line;
    bool in_typedef = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) in_typedef = line == "[Typedef]";
        if (in_typedef && line.starts_with("id: ")) ids.insert(line.substr(4));
    }
    return ids;
}

TEST(Samples, OboTermsKeepTheirOwnIdsAndPlainSuperClasses) {
    const fs::path folder = kSamples / "obo";
    if (!fs::is_directory(folder)) GTEST_SKIP() << "no samples at " << folder;
    for (const auto& file : fs::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().filename().string());
        const std::string content = read_file(file.path());
        const auto ontology = load_ontology(content, file.path().filename().string());
        ASSERT_TRUE(ontology.has_value()) << ontology.error().message();
        EXPECT_FALSE(ontology->classes.empty());
        const std::set<std::string> typedefs = typedef_ids(content);
        for (const auto& cls : ontology->classes) {
            EXPECT_FALSE(typedefs.contains(cls.iri.value_or(""))) << cls.name;
            for (const auto& super : cls.super_classes) {
                EXPECT_EQ(super.find_first_of("{!"), std::string::npos) << cls.name << " is_a " << super;
            }
        }
    }
}

}  // namespace
}  // namespace tarnquill::adapters
