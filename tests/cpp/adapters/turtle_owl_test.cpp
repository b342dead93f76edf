#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "adapters/turtle_owl.hpp"
#include "core/ontology.hpp"
#include "turtle/parser.hpp"

namespace tarnquill::adapters {
namespace {

constexpr std::string_view kPrefixes =
    "@prefix ex: <http://example.org/onto#> .\n"
    "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n";

// The ontology's JSON form, or the error's display text.
std::string load(std::string_view body) {
    auto loaded = load_turtle_owl(std::string(kPrefixes) + std::string(body));
    // A failed load returns the message, so one string comparison covers both outcomes.
    if (!loaded) return loaded.error().message();
    return core::ontology_to_json(*loaded).dump();
}

// Builds the full dump for the given element lists. Keys appear in alphabetical order, and
// constraints and namespaces are always empty for this loader. The source carries only its format
// because no URI is given.
std::string expected(std::string_view classes, std::string_view relationships, std::string_view properties) {
    return "{\"classes\":[" + std::string(classes) + "],\"constraints\":[],\"namespaces\":{},\"properties\":[" +
           std::string(properties) + "],\"relationships\":[" + std::string(relationships) +
           "],\"source\":{\"format\":\"turtle_owl\"}}";
}

TEST(IriLocalName, HashThenSlashThenWhole) {
    // When a '#' exists, everything after the last one is taken, even if it holds a slash;
    // otherwise everything after the last '/'; with neither, the whole IRI. A trailing separator
    // gives an empty name.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"http://example.org/onto#Person", "Person"},
        {"http://example.org/onto/Person", "Person"},
        {"http://example.org/onto#a/b", "a/b"},
        {"http://example.org/a#b#c", "c"},
        {"urn:isbn:0451450523", "urn:isbn:0451450523"},
        {"http://example.org/onto/", ""},
        {"http://example.org/onto#", ""},
    };
    for (const auto& [iri, name] : cases) {
        SCOPED_TRACE(iri);
        EXPECT_EQ(iri_local_name(iri), name);
    }
}

// The subject and object names of the terms a document's single triple holds.
std::pair<std::string, std::string> names_of(std::string_view triple) {
    std::pair<std::string, std::string> names;
    // The callback overwrites names on every triple and ignores the predicate, so each case must
    // hold exactly one asserted triple.
    auto parsed = turtle::parse_turtle(triple, [&names](const turtle::Term& s, const turtle::Term&, const turtle::Term& o) {
        names = {rdf_subject_name(s), rdf_object_name(o)};
    });
    EXPECT_TRUE(parsed.has_value()) << triple;
    return names;
}

TEST(RdfNames, SubjectAndObjectNamesByKindOfTerm) {
    struct Case {
        std::string_view triple, subject, object;
    };
    // IRIs give their local name and blank nodes keep their label. Literals are quoted with
    // newline, return, quote and backslash escaped but a tab left raw, then followed by a language
    // tag or a full datatype IRI. Bare numbers gain xsd:integer or xsd:decimal. A quoted triple as
    // subject is named _:reified, while as object it is spelled out with full IRIs, nested quotes
    // included.
    const Case cases[] = {
        {"<http://a/s#S> <http://a/p> <http://a/o/O> .", "S", "O"},
        {"_:b1 <http://a/p> _:b2 .", "_:b1", "_:b2"},
        {"_:b <http://a/p> 'plain' .", "_:b", "\"plain\""},
        {"_:b <http://a/p> 'a\\nb\\rc\\\"d\\\\e\\tf' .", "_:b", "\"a\\nb\\rc\\\"d\\\\e\tf\""},
        {"_:b <http://a/p> 'chat'@fr .", "_:b", "\"chat\"@fr"},
        {"_:b <http://a/p> 'x'^^<http://www.w3.org/2001/XMLSchema#string> .", "_:b",
         "\"x\"^^<http://www.w3.org/2001/XMLSchema#string>"},
        {"_:b <http://a/p> 42 .", "_:b", "\"42\"^^<http://www.w3.org/2001/XMLSchema#integer>"},
        {"<< <http://a/s> <http://a/p> 'o' >> <http://a/p> << <http://a/s> <http://a/p> << _:x <http://a/q> 1.5 >> >> .",
         "_:reified",
         "<< <http://a/s> <http://a/p> << _:x <http://a/q> \"1.5\"^^<http://www.w3.org/2001/XMLSchema#decimal> >> >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triple);
        const auto [subject, object] = names_of(c.triple);
        EXPECT_EQ(subject, c.subject);
        EXPECT_EQ(object, c.object);
    }
}

// One parameterised fold case: the name becomes the test name, the body follows the prefixes, and
// each fragment is the comma-joined contents of its JSON array without the brackets.
struct LoadCase {
    std::string_view name;
    std::string_view body;
    std::string_view classes;
    std::string_view relationships;
    std::string_view properties;
};

// Classes are keyed by local name, in order of first appearance. The first owl:Class subject fixes
// the iri as written, angle brackets included. Later subjects of the same name, and subClassOf
// triples read before the declaration, add super classes, with duplicates kept. SubClassOf on a
// never-declared class such as Cat is dropped, and a restriction node gets a generated blank
// label. The two IRIs ending in a separator share the empty name, so only the first survives. Only
// the owl:Class IRI as the type object declares a class.
const LoadCase kLoadCases[] = {
    {"nothing_but_prefixes_and_comments", "# only a comment\n", "", "", ""},
    {"class_keeps_full_iri", "ex:Person a owl:Class .",
     R"({"iri":"<http://example.org/onto#Person>","name":"Person"})", "", ""},
    {"first_declaration_wins",
     "ex:Person a owl:Class . <http://example.org/other/Person> a owl:Class ; rdfs:subClassOf ex:Agent .\n"
     "ex:Person a owl:Class ; rdfs:subClassOf ex:Thing .",
     R"({"iri":"<http://example.org/onto#Person>","name":"Person","super_classes":["Agent","Thing"]})", "", ""},
    {"sub_class_before_declaration_and_repeated",
     "ex:Dog rdfs:subClassOf ex:Animal , ex:Animal . ex:Cat rdfs:subClassOf ex:Animal . ex:Dog a owl:Class .",
     R"({"iri":"<http://example.org/onto#Dog>","name":"Dog","super_classes":["Animal","Animal"]})", "", ""},
    {"restriction_super_class_is_a_blank_node",
     "ex:Dog a owl:Class ; rdfs:subClassOf [ a owl:Restriction ; owl:onProperty ex:has ] .",
     R"({"iri":"<http://example.org/onto#Dog>","name":"Dog","super_classes":["_:anon00000001"]})", "", ""},
    {"urn_and_separator_ending_classes",
     "<urn:isbn:1> a owl:Class . <http://example.org/onto/> a owl:Class . <http://example.org/onto#> a owl:Class .",
     R"({"iri":"<urn:isbn:1>","name":"urn:isbn:1"},{"iri":"<http://example.org/onto/>","name":""})", "", ""},
    // A blank node and an IRI whose local part reads "_:k" share a name:
    // the first declaration's subject gives the iri, in its own form.
    {"blank_node_declared_first",
     "_:k a owl:Class . <http://example.org/onto#_:k> a owl:Class ; rdfs:subClassOf ex:A .",
     R"({"iri":"_:k","name":"_:k","super_classes":["A"]})", "", ""},
    {"iri_declared_first", "<http://example.org/onto#_:k> a owl:Class . _:k a owl:Class ; rdfs:subClassOf ex:A .",
     R"({"iri":"<http://example.org/onto#_:k>","name":"_:k","super_classes":["A"]})", "", ""},
    {"blank_and_quoted_classes", "_:k a owl:Class . << ex:a ex:b ex:c >> a owl:Class .",
     R"({"iri":"_:k","name":"_:k"},)"
     R"({"iri":"<< <http://example.org/onto#a> <http://example.org/onto#b> <http://example.org/onto#c> >>","name":"_:reified"})",
     "", ""},
    {"datatype_property_per_domain",
     "ex:name a owl:DatatypeProperty ; rdfs:domain ex:Person , ex:Org , ex:Person .", "", "",
     R"({"datatype":"string","name":"name","owner_class":"Person","required":false,"unique":false},)"
     R"({"datatype":"string","name":"name","owner_class":"Org","required":false,"unique":false},)"
     R"({"datatype":"string","name":"name","owner_class":"Person","required":false,"unique":false})"},
    {"datatype_property_without_domain", "ex:name a owl:DatatypeProperty .", "", "", ""},
    {"object_property_first_domain",
     "ex:knows a owl:ObjectProperty ; rdfs:domain ex:Person , ex:Org ; rdfs:range ex:Person .", "",
     R"({"direction":"out","from_class":"Person","name":"knows","to_class":"Person"})", ""},
    {"object_property_without_ends", "ex:rel a owl:ObjectProperty .", "", R"({"direction":"out","name":"rel"})", ""},
    {"untyped_with_range_is_relationship_and_domain_only_is_property",
     "ex:owns rdfs:domain ex:Person . ex:owns rdfs:range ex:Thing . ex:label rdfs:domain ex:Thing .", "",
     R"({"direction":"out","from_class":"Person","name":"owns","to_class":"Thing"})",
     R"({"datatype":"string","name":"label","owner_class":"Thing","required":false,"unique":false})"},
    {"datatype_property_with_range_is_both",
     "ex:name a owl:DatatypeProperty ; rdfs:domain ex:Person ; rdfs:range xsd:string .", "",
     R"({"direction":"out","name":"name","to_class":"string"})",
     R"({"datatype":"string","name":"name","owner_class":"Person","required":false,"unique":false})"},
    {"last_range_wins", "ex:p rdfs:range ex:A . ex:p rdfs:range ex:B .", "",
     R"({"direction":"out","name":"p","to_class":"B"})", ""},
    {"later_kind_replaces_earlier",
     "ex:p a owl:ObjectProperty . ex:p a owl:DatatypeProperty . ex:p rdfs:domain ex:A .\n"
     "ex:q a owl:DatatypeProperty . ex:q a owl:ObjectProperty . ex:q rdfs:domain ex:B .",
     "", R"({"direction":"out","name":"p"},{"direction":"out","from_class":"B","name":"q"})",
     R"({"datatype":"string","name":"p","owner_class":"A","required":false,"unique":false})"},
    {"literal_domain_keeps_quotes", "ex:p rdfs:domain \"Person\" .", "", "",
     R"({"datatype":"string","name":"p","owner_class":"\"Person\"","required":false,"unique":false})"},
    {"string_typed_literal_keeps_its_datatype", "ex:p rdfs:domain \"Person\"^^xsd:string , \"Person\" .", "", "",
     R"({"datatype":"string","name":"p","owner_class":"\"Person\"^^<http://www.w3.org/2001/XMLSchema#string>",)"
     R"("required":false,"unique":false},)"
     R"({"datatype":"string","name":"p","owner_class":"\"Person\"","required":false,"unique":false})"},
    {"map_order_is_first_appearance",
     "ex:b rdfs:range ex:X . ex:a a owl:ObjectProperty . ex:b rdfs:domain ex:Y . ex:B a owl:Class . ex:A a owl:Class .",
     R"({"iri":"<http://example.org/onto#B>","name":"B"},{"iri":"<http://example.org/onto#A>","name":"A"})",
     R"({"direction":"out","from_class":"Y","name":"b","to_class":"X"},{"direction":"out","name":"a"})", ""},
    {"type_object_must_be_the_owl_iri",
     "ex:A a \"http://www.w3.org/2002/07/owl#Class\" . ex:B a _:c . ex:C a <http://example.org/onto#Class> .", "",
     "", ""},
};

class TurtleOwlLoad : public ::testing::TestWithParam<LoadCase> {};

// A datatype property gives one string property per domain value, with duplicates kept, and none
// without a domain. An object property takes its first domain and its range, and it is kept even
// without either. An untyped name becomes a relationship once it has a range, and a property if it
// has only a domain. A datatype property with a range also yields a relationship with only
// to_class. The last range wins. Literal domains keep their quoted, typed form as owner_class.
TEST_P(TurtleOwlLoad, Folds) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(load(c.body), expected(c.classes, c.relationships, c.properties));
}

// The case name becomes the test-name suffix, so each must be unique and made of letters, digits
// and underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(All, TurtleOwlLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TurtleOwlLoad, EmptyDocument) {
    // An empty document is no error and folds to the same empty ontology as a body of prefixes
    // alone.
    auto loaded = load_turtle_owl("");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(core::ontology_to_json(*loaded).dump(), expected("", "", ""));
}

TEST(TurtleOwlLoad, SyntaxErrorsAreParseErrorsWithTheReaderText) {
    // A relative IRI cannot resolve without a base IRI, so the read fails; the reader's own text,
    // with its line and position, follows the 'parse error: ' prefix.
    auto relative = load_turtle_owl("<Person> a <http://www.w3.org/2002/07/owl#Class> .");
    ASSERT_FALSE(relative.has_value());
    EXPECT_EQ(relative.error().kind, core::ErrorKind::Parse);
    EXPECT_EQ(relative.error().message(),
              "parse error: error while parsing IRI 'Person': No scheme found in an absolute IRI on line 1 at "
              "position 9");

    EXPECT_EQ(load_turtle_owl("\n ex:A a ex:B .").error().message(),
              "parse error: unknown prefix 'ex' on line 2 at position 5");

    // Everything read before the error is dropped.
    std::string many;
    for (int i = 0; i < 50; ++i) many += "ex:C" + std::to_string(i) + " a owl:Class .\n";
    EXPECT_EQ(load(many + "ex:Last a owl:Class"), "parse error: premature end of file on line 55 at position 20");
}

TEST(TurtleOwlLoad, NestingLimit) {
    auto nested = [](int depth) {
        // Builds depth nested blank nodes as the super class of A; the opening text is 21
        // characters and each '[ ex:p ' adds 7, which is where the 22 + 128 * 7 position below
        // comes from.
        std::string body = "ex:A rdfs:subClassOf ";
        for (int i = 0; i < depth; ++i) body += "[ ex:p ";
        body += "ex:o";
        for (int i = 0; i < depth; ++i) body += " ]";
        return body + " . ex:A a owl:Class .";
    };
    // At the limit of 128 the load succeeds, and A gets only the outermost blank node as its super
    // class.
    EXPECT_EQ(load(nested(128)),
              expected(R"({"iri":"<http://example.org/onto#A>","name":"A","super_classes":["_:anon00000001"]})", "",
                       ""));
    EXPECT_EQ(load(nested(129)),
              "parse error: The parser encountered more than 128 nested constructions. This number is limited in "
              "order to avoid stack overflow OS errors. on line 5 at position " +
                  std::to_string(22 + 128 * 7));
}

// Published vocabularies, read from the shared samples (relative to the
// tests' working directory). One of them uses a relative IRI and so cannot
// load without a base IRI.
TEST(TurtleOwlSamples, PublishedVocabulariesLoad) {
    // Relative to the working directory; when the folder is absent the test is skipped rather than
    // failed.
    const std::filesystem::path folder = "../../../shared/samples/turtle_owl";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no samples at " << folder;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Every file in the folder is loaded, so anything placed there must be Turtle that loads,
        // apart from the one named below.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const auto ontology = load_turtle_owl(content.str());
        SCOPED_TRACE(entry.path().filename().string());
        // This file uses a relative IRI and is expected to fail with this exact reader message.
        if (entry.path().filename() == "meta.owl.ttl") {
            ASSERT_FALSE(ontology.has_value());
            EXPECT_EQ(ontology.error().message(),
                      "parse error: error while parsing IRI 'testing': No scheme found in an absolute IRI on line 26 "
                      "at position 26");
            continue;
        }
        ASSERT_TRUE(ontology.has_value()) << ontology.error().message();
        if (entry.path().filename() == "loc-owl.ttl") {
            EXPECT_EQ(ontology->classes.size(), 5270u);
        }
        ++loaded;
    }
    // Only files that loaded are counted, so at least five vocabularies must load.
    EXPECT_GE(loaded, 5);
}

}  // namespace
}  // namespace tarnquill::adapters
