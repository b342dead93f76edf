/*
 * Checks how ontology records are written out as JSON: which keys each record type carries, in
 * what order, and how optional, default and duplicate data come through. It also checks that the
 * words used for datatypes, constraint kinds and directions read back to the same enumerators. The
 * last test checks that each engine error variant puts its own label before its detail. The
 * expected texts list object keys alphabetically, so comparing dump() output also pins the key
 * order.
 */
#include <gtest/gtest.h>

#include "core/error.hpp"
#include "core/ontology.hpp"

namespace tarnquill::core {
namespace {

// An empty Ontology still yields every top-level key: the four record lists as empty arrays, and
// namespaces and source as empty objects.
TEST(OntologyJson, EmptyOntologyHasEveryListAndAnEmptySource) {
    EXPECT_EQ(ontology_to_json(Ontology{}).dump(),
              R"({"classes":[],"constraints":[],"namespaces":{},"properties":[],"relationships":[],"source":{}})");
}

// Presence decides, not emptiness. An empty description still appears as "", while an empty
// super_classes list is left out. Direction, datatype, required and unique are always written,
// with defaults of out, string and false. A constraint value set to JSON null is written as null,
// while an unset value is omitted.
TEST(OntologyJson, OptionalKeysAppearOnlyWhenGiven) {
    struct Case {
        const char* name;
        JsonValue actual;
        const char* expected;
    };
    const Case cases[] = {
        {"bare class", to_json(OntologyClass{.name = "A"}), R"({"name":"A"})"},
        {"class with one super class", to_json(OntologyClass{.name = "A", .super_classes = {"B"}}),
         R"({"name":"A","super_classes":["B"]})"},
        {"class with everything",
         to_json(OntologyClass{.name = "A", .iri = "<http://x/A>", .super_classes = {"B", "B"}, .description = ""}),
         R"({"description":"","iri":"<http://x/A>","name":"A","super_classes":["B","B"]})"},
        {"relationship without ends keeps direction", to_json(Relationship{.name = "R"}),
         R"({"direction":"out","name":"R"})"},
        {"relationship with ends",
         to_json(Relationship{.name = "R", .from_class = "A", .to_class = "B", .direction = Direction::Both}),
         R"({"direction":"both","from_class":"A","name":"R","to_class":"B"})"},
        {"property shows defaults", to_json(Property{.name = "p", .owner_class = "A"}),
         R"({"datatype":"string","name":"p","owner_class":"A","required":false,"unique":false})"},
        {"property with iri",
         to_json(Property{.name = "p", .iri = "i", .owner_class = "A", .datatype = Datatype::Datetime,
                          .required = true, .unique = true}),
         R"({"datatype":"datetime","iri":"i","name":"p","owner_class":"A","required":true,"unique":true})"},
        {"constraint with null value",
         to_json(Constraint{.kind = ConstraintKind::In, .target_class = "A", .value = JsonValue(nullptr)}),
         R"({"kind":"in","target_class":"A","value":null})"},
        {"constraint without value",
         to_json(Constraint{.kind = ConstraintKind::Pattern, .target_class = "A", .property = "p"}),
         R"({"kind":"pattern","property":"p","target_class":"A"})"},
        {"source", to_json(OntologySource{.format = "obo", .version = "1"}), R"({"format":"obo","version":"1"})"},
    };
    // SCOPED_TRACE tags each failure with the case name, since all cases share one expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.dump(), c.expected);
    }
}

TEST(OntologyJson, NamespacesComeOutSortedAndRepeatedPrefixTakesLastValue) {
    Ontology ontology;
    ontology.namespaces.insert_or_assign("ex", "http://ex/1");
    ontology.namespaces.insert_or_assign("ab", "http://ab/");
    ontology.namespaces.insert_or_assign("ex", "http://ex/2");
    // Replacing the value of ex keeps its insertion position, so the map itself holds ex before
    // ab; the JSON must still come out with ab first.
    ASSERT_EQ(ontology.namespaces.begin()->first, "ex");  // first position kept
    EXPECT_EQ(ontology_to_json(ontology)["namespaces"].dump(), R"({"ab":"http://ab/","ex":"http://ex/2"})");
}

// Records sharing a name are neither merged nor deduplicated; each comes out at its own list
// position.
TEST(OntologyJson, DuplicateRecordsAreKeptInListOrder) {
    Ontology ontology;
    ontology.classes = {{.name = "A", .description = "first"}, {.name = "A", .description = "second"}};
    const JsonValue classes = ontology_to_json(ontology)["classes"];
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0]["description"], "first");
    EXPECT_EQ(classes[1]["description"], "second");
}

// Every enumerator must survive to_text followed by the matching from_text function. The
// capitalised spellings are refused, so parsing is case-sensitive.
TEST(OntologyJson, EnumerationWordsReadBack) {
    for (Datatype d : {Datatype::String, Datatype::Integer, Datatype::Float, Datatype::Boolean, Datatype::Date,
                       Datatype::Datetime, Datatype::Iri}) {
        EXPECT_EQ(datatype_from_text(to_text(d)), d);
    }
    for (ConstraintKind k : {ConstraintKind::MinCount, ConstraintKind::MaxCount, ConstraintKind::Datatype,
                             ConstraintKind::Pattern, ConstraintKind::In}) {
        EXPECT_EQ(constraint_kind_from_text(to_text(k)), k);
    }
    for (Direction d : {Direction::Out, Direction::In, Direction::Both}) EXPECT_EQ(direction_from_text(to_text(d)), d);
    EXPECT_FALSE(direction_from_text("Out"));
    EXPECT_FALSE(datatype_from_text("String"));
}

// message() joins the variant's label and the detail with a colon and space, e.g. parse("x") gives
// "parse error: x"; the unsupported-format label carries no "error" word.
TEST(EngineErrorMessage, EachVariantHasItsPrefix) {
    EXPECT_EQ(EngineError::parse("x").message(), "parse error: x");
    EXPECT_EQ(EngineError::validation("return clause must not be empty").message(),
              "validation error: return clause must not be empty");
    EXPECT_EQ(EngineError::unsupported_format("could not detect ontology format").message(),
              "unsupported format: could not detect ontology format");
    EXPECT_EQ(EngineError::serialization("expected value at line 1 column 1").message(),
              "serialization error: expected value at line 1 column 1");
    EXPECT_EQ(EngineError::yaml("missing field `name`").message(), "yaml error: missing field `name`");
}

}  // namespace
}  // namespace tarnquill::core
