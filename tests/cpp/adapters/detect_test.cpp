/*
 * Checks which ontology format is detected for a content and an optional file-name hint, and that
 * loading runs the chosen loader. A table of cases drives one parameterized test, and a second
 * pass reruns every case with a byte-order mark in front. The load tests compare each document
 * loaded with and without a mark, either as JSON or as error text. They also check that a loader's
 * failure is returned as it is.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "adapters/detect.hpp"
#include "core/ontology.hpp"

namespace tarnquill::adapters {
namespace {

struct DetectCase {
    std::string name;
    // The content may hold NUL bytes, which is why the binary case builds its string with an
    // explicit length of 3.
    std::string content;
    // Absent means no file name is known; otherwise it is matched by suffix or substring, with
    // case significant.
    std::optional<std::string> hint;
    std::optional<std::string> format;  // absent: no detector accepts
};

// Filler sets where a marker falls against the 512-byte window. For example, "classes:\n" (9
// bytes) plus filler(496) puts "linkml_version" at bytes 505 to 518, across the edge. That case
// picks native_yaml, just like the case with the marker wholly after the window. Likewise
// filler(508) puts "classes:" at bytes 508 to 515, and it is treated as outside the window.
std::string filler(std::size_t size) { return std::string(size, 'x'); }

// The levels count the object as well as the arrays, so nested_context(126) makes 127 levels,
// which is accepted, and nested_context(127) makes 128, which is refused.
std::string nested_context(std::size_t arrays) {
    return "{\"@context\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

const DetectCase kCases[] = {
    // Row 1: native YAML.
    {"NativeHintEmptyContent", "", ".native.yaml", "native_yaml"},
    {"TarnquillHintBinaryContent", std::string("\xFF\x00\x01", 3), "a.tarnquill.yaml", "native_yaml"},
    {"OntHint", "[Term]", "dir/a.ont.yaml", "native_yaml"},
    {"ClassesMarker", "classes:\n  - name: A\n", std::nullopt, "native_yaml"},
    {"ClassesUnderLinkmlHint", "id: x\nclasses:\n", "x.linkml.yaml", "native_yaml"},
    {"LinkmlVersionAfterWindow", "classes:\n" + filler(600) + "\nlinkml_version: 1", "x.linkml.yaml", "native_yaml"},
    {"LinkmlVersionAcrossWindowEdge", "classes:\n" + filler(496) + "linkml_version: 1", "x.linkml.yaml", "native_yaml"},
    {"ClassesInTurtleComment", "# classes: see below\n@prefix ex: <http://e/> .\n", "a.ttl", "native_yaml"},
    {"ClassesInJsonUnderJsonHint", "{\"@graph\": [], \"classes:\": 1}", "a.json", "native_yaml"},
    // The 512-byte window starts after a leading byte-order mark.
    {"ByteOrderMarkBeforeClassesAtWindowEdge", "\xEF\xBB\xBF" + std::string(504, '\n') + "classes:\n", std::nullopt,
     "native_yaml"},
    {"ByteOrderMarkBeforeLinkmlVersionAtWindowEdge", "\xEF\xBB\xBF" "classes:\n" + filler(488) + "linkml_version: 1",
     std::nullopt, "linkml"},
    // Row 2: LinkML.
    {"LinkmlVersionInWindow", "linkml_version: 1.0\nclasses:\n  A: {}\n", std::nullopt, "linkml"},
    {"LinkmlYmlHint", "", "s.linkml.yml", "linkml"},
    {"ClassesAfterWindowWithSlots", filler(520) + "classes:\nslots:\n", std::nullopt, "linkml"},
    {"ClassesAcrossWindowEdge", filler(508) + "classes:\nslots:", std::nullopt, "linkml"},
    {"LinkmlVersionUnderOboHint", "linkml_version: 1", "a.obo", "linkml"},
    {"LinkmlVersionUnderTtlHint", "@prefix ex: <http://e/> .\n# linkml_version: 1", "a.ttl", "linkml"},
    {"LinkmlVersionUnderJsonHint", "{\"@graph\": [], \"linkml_version:\": 1}", "a.json", "linkml"},
    // Nothing but "classes:" after byte 512: nobody takes it.
    {"ClassesOnlyAfterWindow", filler(520) + "classes:" + filler(72), std::nullopt, std::nullopt},
    // Row 3: OBO.
    {"OboHint", "", "go.obo", "obo"},
    {"FormatVersionAtStart", "format-version: 1.2\n", std::nullopt, "obo"},
    {"SpaceBeforeFormatVersion", " format-version: 1.2\n", std::nullopt, std::nullopt},
    {"ByteOrderMarkBeforeFormatVersion", "\xEF\xBB\xBF" "format-version: 1.2", std::nullopt, "obo"},
    {"TwoByteOrderMarksBeforeFormatVersion", "\xEF\xBB\xBF\xEF\xBB\xBF" "format-version: 1.2", std::nullopt,
     std::nullopt},
    {"TermMarkerAnywhere", "header\n[Term]\nid: A:1\n", std::nullopt, "obo"},
    {"LowerCaseTermMarker", "[term]\n", std::nullopt, std::nullopt},
    {"TermInJsonUnderJsonldHint", "{\"@context\": {}, \"x\": \"[Term]\"}", "a.jsonld", "obo"},
    // Row 4: JSON-LD, only under a ".jsonld" or ".json" hint.
    {"GraphUnderJsonHint", "{\"@graph\": []}", "a.json", "jsonld"},
    {"GraphWithoutHint", "{\"@graph\": []}", std::nullopt, std::nullopt},
    {"GraphUnderOtherHint", "{\"@graph\": []}", "a.txt", std::nullopt},
    {"GraphUnderUpperCaseHint", "{\"@graph\": []}", "A.JSONLD", std::nullopt},
    {"NullContextThenLineFeed", "{\"@context\": null}\n", "a.jsonld", "jsonld"},
    {"NullContextThenLetter", "{\"@context\": null} x", "a.jsonld", std::nullopt},
    {"ArrayOfObjects", "[{\"@context\": {}}]", "a.json", std::nullopt},
    {"ObjectWithoutContextOrGraph", "{\"@id\": \"x\"}", "a.json", std::nullopt},
    {"NotJsonWithPrefixUnderJsonHint", "@prefix ex: <http://e/> .", "a.json", "turtle_owl"},
    {"OwlClassTypeWithoutHint", "{\"@graph\": [{\"@type\": \"owl:Class\"}]}", std::nullopt, "turtle_owl"},
    {"OwlClassTypeUnderJsonldHint", "{\"@graph\": [{\"@type\": \"owl:Class\"}]}", "v.jsonld", "jsonld"},
    {"ArrayWithOwlClassUnderJsonHint", "[{\"@type\": \"owl:Class\"}]", "a.json", "turtle_owl"},
    {"HundredTwentySevenLevels", nested_context(126), "a.json", "jsonld"},
    {"HundredTwentyEightLevels", nested_context(127), "a.json", std::nullopt},
    // Row 5: Turtle OWL/RDFS.
    {"TtlHint", "", "a.ttl", "turtle_owl"},
    {"TurtleHint", "", "a.turtle", "turtle_owl"},
    {"OwlHint", "", "a.owl", "turtle_owl"},
    {"ShaclTtlHint", "ex:S a sh:NodeShape .", "shapes.shacl.ttl", "turtle_owl"},
    {"SkosTtlHint", "ex:c a skos:Concept .", "v.skos.ttl", "turtle_owl"},
    {"PrefixMarker", "@prefix ex: <http://e/> .", std::nullopt, "turtle_owl"},
    {"OwlClassMarker", "<http://e/A> a owl:Class .", std::nullopt, "turtle_owl"},
    {"PrefixWithShapes", "@prefix sh: <http://www.w3.org/ns/shacl#> .\nex:S a sh:NodeShape .", "s.shacl",
     "turtle_owl"},
    {"UpperCaseTtlHint", "<http://e/a> <http://e/b> <http://e/c> .", "ONTO.TTL", std::nullopt},
    {"UpperCasePrefixMarker", "@PREFIX ex: <http://e/> .", std::nullopt, std::nullopt},
    {"SuffixLongerThanHint", "", "ttl", std::nullopt},
    // Row 6: SHACL, reached only when rows 1 to 5 refuse.
    {"ShaclHintWithPrefixLines", "PREFIX sh: <http://www.w3.org/ns/shacl#>\nex:S a sh:NodeShape .", "shapes.shacl",
     "shacl"},
    {"ShaclAnywhereInHint", "", "my-shacl/shapes.txt", "shacl"},
    {"NodeShapeMarker", "ex:S a sh:NodeShape .", std::nullopt, "shacl"},
    {"PropertyShapeMarker", "ex:P a sh:PropertyShape .", std::nullopt, "shacl"},
    {"UpperCaseShaclHint", "", "SHAPES.SHACL", std::nullopt},
    // Row 7: SKOS, reached only when rows 1 to 6 refuse.
    {"ConceptMarker", "PREFIX skos: <http://www.w3.org/2004/02/skos/core#>\nex:c a skos:Concept .", std::nullopt,
     "skos"},
    {"BroaderMarker", "ex:a skos:broader ex:b .", "v.txt", "skos"},
    {"SkosHintWithoutTtl", "", "v.skos", std::nullopt},
    {"ConceptSchemeMarkerOnly", "ex:s a skos:ConceptScheme .", std::nullopt, "skos"},
    // Nothing accepts.
    {"EmptyWithoutHint", "", std::nullopt, std::nullopt},
    {"EmptyUnderPlainHint", "", "notes.txt", std::nullopt},
};

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, FirstAcceptingFormat) {
    const DetectCase& c = GetParam();
    // The hint views the case's own string, which lives in kCases for the whole run.
    const std::optional<std::string_view> hint =
        c.hint ? std::optional<std::string_view>(*c.hint) : std::nullopt;
    const auto format = detected_format(c.content, hint);
    EXPECT_EQ(format ? std::optional<std::string>(*format) : std::nullopt, c.format);
}

// Each case's name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, Detection, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return param_info.param.name; });

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// A leading byte order mark is an encoding signature: every row picks the
// same format with one as without (the rows that already start with a
// mark would then hold two).
TEST(Detection, LeadingByteOrderMarkChangesNothing) {
    for (const DetectCase& c : kCases) {
        // Rows that already start with a mark are skipped because a second mark changes the
        // outcome: TwoByteOrderMarksBeforeFormatVersion expects nothing where a single mark gives
        // obo.
        if (c.content.starts_with(kMark)) continue;
        SCOPED_TRACE(c.name);
        const std::optional<std::string_view> hint =
            c.hint ? std::optional<std::string_view>(*c.hint) : std::nullopt;
        const auto format = detected_format(std::string(kMark) + c.content, hint);
        EXPECT_EQ(format ? std::optional<std::string>(*format) : std::nullopt, c.format);
    }
}

// The outcome of a load, as the ontology's JSON form or the error text.
std::string loaded(std::string_view content, std::optional<std::string_view> hint) {
    // Turning both outcomes into strings lets a success and a failure be compared the same way.
    const auto result = load_ontology(content, hint);
    return result ? core::ontology_to_json(*result).dump() : result.error().message();
}

// Each loader skips the mark too, so the whole load comes out the same,
// positions in messages included.
TEST(LoadOntology, LeadingByteOrderMarkChangesNothing) {
    const std::pair<std::string_view, std::optional<std::string_view>> documents[] = {
        {"@prefix owl: <http://www.w3.org/2002/07/owl#> .\n<http://e/A> a owl:Class .", std::nullopt},
        {"<http://e/A> a <http://www.w3.org/2002/07/owl#Class> .", "a.ttl"},
        {"ex:A a owl:Class .", std::nullopt},
        {"PREFIX sh: <http://www.w3.org/ns/shacl#>\n<http://e/S> a sh:NodeShape ; sh:targetClass <http://e/A> .",
         "s.shacl"},
        {"PREFIX skos: <http://www.w3.org/2004/02/skos/core#>\n<http://e/c> a skos:Concept .", std::nullopt},
        {"format-version: 1.2\n[Term]\nid: A:1\nname: a\n", std::nullopt},
        {"\xFF", "a.obo"},
        {"{\"@graph\": [{\"@id\": \"http://e/A\", \"@type\": \"owl:Class\"}]}", "v.jsonld"},
    };
    // Each document is loaded bare and then with the mark. The third has no prefix for ex and
    // fails, so its error text must match as well.
    for (const auto& [content, hint] : documents) {
        SCOPED_TRACE(content);
        const std::string plain = loaded(content, hint);
        EXPECT_EQ(loaded(std::string(kMark) + std::string(content), hint), plain);
    }
    // The failing case is spelled out: the reported position is the same as without the three mark
    // bytes.
    EXPECT_EQ(loaded(std::string(kMark) + "ex:A a owl:Class .", std::nullopt),
              "parse error: unknown prefix 'ex' on line 1 at position 4");
}

TEST(LoadOntology, NoDetectorAccepts) {
    // Empty content with no hint is accepted by no row, so the load fails as an unsupported format
    // rather than running any loader.
    const auto result = load_ontology("", std::nullopt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, core::ErrorKind::UnsupportedFormat);
    EXPECT_EQ(result.error().message(), "unsupported format: could not detect ontology format");
}

TEST(LoadOntology, RunsTheChosenLoader) {
    // "[Term]" anywhere picks OBO without a hint.
    const auto obo = load_ontology("[Term]\nid: A:1\n", std::nullopt);
    ASSERT_TRUE(obo.has_value());
    EXPECT_EQ(obo->source.format, "obo");

    const auto jsonld = load_ontology("{\"@graph\": [{\"@id\": \"http://e/A\", \"@type\": \"owl:Class\"}]}", "v.json");
    ASSERT_TRUE(jsonld.has_value()) << jsonld.error().message();
    EXPECT_EQ(jsonld->source.format, "jsonld");
    ASSERT_EQ(jsonld->classes.size(), 1u);
    EXPECT_EQ(jsonld->classes[0].name, "A");
}

TEST(LoadOntology, LoaderFailureIsFinal) {
    // "classes:" in a comment sends a Turtle file to the native YAML loader,
    // whose failure comes back without the Turtle loader being tried.
    const auto result = load_ontology("# classes: none\n@prefix ex: <http://e/> .\n", "a.ttl");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, core::ErrorKind::Yaml);

    // A lone 0xFF byte under an .obo hint reaches the OBO loader, and its UTF-8 error is returned
    // unchanged.
    const auto invalid_obo = load_ontology("\xFF", "a.obo");
    ASSERT_FALSE(invalid_obo.has_value());
    EXPECT_EQ(invalid_obo.error().message(), "parse error: invalid utf-8 sequence of 1 bytes from index 0");
}

TEST(LoadOntology, JsonLdWithoutHintReachesTheTurtleLoader) {
    // Without a hint the JSON-LD row refuses and owl:Class lets the Turtle row accept. The Turtle
    // loader then fails on the opening brace.
    const auto result = load_ontology("{\"@graph\": [{\"@id\": \"http://e/A\", \"@type\": \"owl:Class\"}]}", std::nullopt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(), "parse error: unexpected character '{' on line 1 at position 1");
}

// A document saved with a byte-order mark loads as the same document
// without it, whichever way its loader is chosen.
TEST(LoadOntology, LeadingByteOrderMarkIsNoContent) {
    struct Case {
        std::string_view content;
        std::optional<std::string_view> hint;
    };
    // The last document is invalid, so error messages are compared as well as loaded documents.
    const Case cases[] = {
        {"classes:\n  - name: A\n    super_classes: [B]\nrelationships:\n  - name: R\n", std::nullopt},
        {"classes:\n  - name: A\nrelationships: ~\n", "a.native.yaml"},
        {"linkml_version: 1\nclasses:\n  A:\n    slots: [s]\nslots:\n  s:\n    range: A\n", std::nullopt},
        {"id: x\nclasses:\n  A: [wrong]\n", "a.linkml.yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto plain = load_ontology(c.content, c.hint);
        const auto marked = load_ontology("\xEF\xBB\xBF" + std::string(c.content), c.hint);
        ASSERT_EQ(marked.has_value(), plain.has_value());
        if (plain) {
            EXPECT_EQ(core::ontology_to_json(*marked), core::ontology_to_json(*plain));
        } else {
            EXPECT_EQ(marked.error().message(), plain.error().message());
        }
    }
}

TEST(LoadOntology, HintAloneHandsOverEmptyContent) {
    // The native hint alone runs the native loader on empty content, which fails for lack of the
    // classes field.
    const auto native = load_ontology("", "x.native.yaml");
    ASSERT_FALSE(native.has_value());
    EXPECT_EQ(native.error().message(), "yaml error: missing field `classes`");

    // Under a .ttl hint, empty content loads as an empty Turtle ontology.
    const auto turtle = load_ontology("", "x.ttl");
    ASSERT_TRUE(turtle.has_value());
    EXPECT_EQ(turtle->source.format, "turtle_owl");
}

}  // namespace
}  // namespace tarnquill::adapters
