/*
 * Runs parse_turtle over whole documents and compares, as exact text, either the triples it
 * delivers (one N-Triples line each) or its displayed error. Parsing reports each triple through a
 * callback: read collects the triples in call order, while error_of keeps only the outcome.
 * Table-driven suites cover faults together with their line and byte position, and also
 * well-formed documents. Further tests cover the nesting limit of 128, very long input, byte order
 * marks, the caller's base, generated blank-node labels, and truncated or randomly edited input.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "turtle/parser.hpp"

namespace tarnquill::turtle {
namespace {

using namespace std::string_view_literals;

// The triples of a document, one N-Triples line each, or the error text.
std::string read(std::string_view document, std::optional<std::string_view> base = std::nullopt) {
    std::string out;
    // Each callback call appends one line, so the expected strings also fix the order in which
    // nested triples are reported.
    auto parsed = parse_turtle(
        document,
        [&out](const Term& s, const Term& p, const Term& o) {
            out += to_ntriples(s) + " " + to_ntriples(p) + " " + to_ntriples(o) + " .\n";
        },
        base);
    // On failure the triples already emitted are discarded and only the error text is returned.
    if (!parsed) return "error: " + parsed.error().display();
    return out;
}

// Drops every triple and returns "no error" on success, so a test can assert that a document reads
// without listing its triples.
std::string error_of(std::string_view document) {
    auto parsed = parse_turtle(document, [](const Term&, const Term&, const Term&) {});
    return parsed ? "no error" : parsed.error().display();
}

// One fault row: name becomes the test name, and message is the whole displayed error including
// its line and position.
struct BadCase {
    std::string_view name;
    std::string_view input;
    std::string_view message;
};

// One fault per row; positions are bytes from 1 in the line where the
// reader stopped.
const BadCase kBadCases[] = {
    {"unknown_prefix", "ex:a <http://a/p> <http://a/o> .", "unknown prefix 'ex' on line 1 at position 4"},
    {"unknown_empty_prefix_line_two", "<http://a/s> <http://a/p> <http://a/o> .\n  :s <http://a/p> <http://a/o> .",
     "unknown prefix '' on line 2 at position 4"},
    {"end_after_object", "<http://a/s> <http://a/p> <http://a/o>", "premature end of file on line 1 at position 39"},
    {"end_in_string", "<http://a/s> <http://a/p> \"abc", "premature end of file on line 1 at position 31"},
    {"end_in_iri", "<http://a/s> <http://a/p> <http://a/o", "premature end of file on line 1 at position 38"},
    {"end_in_collection", "<http://a/s> <http://a/p> ( 1 2 ", "premature end of file on line 1 at position 33"},
    {"end_in_property_list", "<http://a/s> <http://a/p> [ <http://a/q> 1 ;\n",
     "premature end of file on line 2 at position 1"},
    {"end_in_prefix", "@prefix ex: ", "premature end of file on line 1 at position 13"},
    {"keyword_typo", "@prefx ex: <http://a/> .", "unexpected character '@' on line 1 at position 1"},
    {"keyword_run_on", "@prefixex: <http://a/> .", "unexpected character '@' on line 1 at position 1"},
    {"missing_dot_before_next", "<http://a/s> <http://a/p> <http://a/o> <http://a/s> .",
     "unexpected character '<' on line 1 at position 40"},
    {"literal_subject", "\"s\" <http://a/p> <http://a/o> .", "unexpected character '\\\"' on line 1 at position 1"},
    {"apostrophe_shown_escaped", "<http://a/s> 'p' <http://a/o> .", "unexpected character '\\'' on line 1 at position 14"},
    {"backslash_in_name", "@prefix : <http://a/> . :s :p :o\\x .", "unexpected character 'x' on line 1 at position 34"},
    {"bad_string_escape", "@prefix : <http://a/> . :s :p 'a\\q' .", "unexpected character 'q' on line 1 at position 34"},
    {"tab_shown_escaped", "<http://a/s> <http://a/p>\t\t,", "unexpected character ',' on line 1 at position 28"},
    {"newline_in_short_string", "<http://a/s> <http://a/p> \"a\nb\" .", "unexpected character '\\n' on line 1 at position 29"},
    {"carriage_return_in_string", "<http://a/s> <http://a/p> \"a\rb\" .",
     "unexpected character '\\r' on line 1 at position 29"},
    {"tab_in_iri", "<http://a/\t> <http://a/p> <http://a/o> .", "unexpected character '\\t' on line 1 at position 11"},
    {"backslash_shown_escaped", "<http://a/s> <http://a/p> \\ .", "unexpected character '\\\\' on line 1 at position 27"},
    {"nul_byte", "<http://a/s> <http://a/p> \0 ."sv, "unexpected character '\\0' on line 1 at position 27"},
    {"space_in_iri", "<http://a/ s> <http://a/p> <http://a/o> .", "unexpected character ' ' on line 1 at position 11"},
    {"control_byte", "<http://a/s> <http://a/p> \x1b .", "unexpected character '\\u{1b}' on line 1 at position 27"},
    {"delete_byte", "<http://a/s> <http://a/p> \x7f .", "unexpected character '\\u{7f}' on line 1 at position 27"},
    {"c1_control_byte", "<http://a/s> <http://a/p> <http://a/o> .\n\x80", "unexpected character '\\u{80}' on line 2 at position 1"},
    {"no_break_space_byte", "<http://a/s> <http://a/p> \xa0 .", "unexpected character '\\u{a0}' on line 1 at position 27"},
    {"soft_hyphen_byte", "<http://a/s> <http://a/p> \xad .", "unexpected character '\\u{ad}' on line 1 at position 27"},
    {"latin1_letter_byte", "<http://a/s> <http://a/p> \"\xe9\" .", "unexpected character '\xc3\xa9' on line 1 at position 28"},
    {"invalid_utf8_in_iri", "<http://a/\xff> <http://a/p> <http://a/o> .",
     "unexpected character '\xc3\xbf' on line 1 at position 11"},
    {"overlong_utf8_in_string", "<http://a/s> <http://a/p> \"\xc0\xaf\" .",
     "unexpected character '\xc3\x80' on line 1 at position 28"},
    {"crlf_counts_bytes", "@prefix : <http://a/> .\r\n:s :p :o ;\r\n  :p \"x\ny\" .",
     "unexpected character '\\n' on line 3 at position 8"},
    {"surrogate_escape", "<http://a/s> <http://a/p> <http://a/\\uD800> .",
     "invalid unicode code point '55296' on line 1 at position 43"},
    {"escape_beyond_unicode", "<http://a/s> <http://a/p> \"\\U00110000\" .",
     "invalid unicode code point '1114112' on line 1 at position 38"},
    {"bad_hex_in_escape", "<http://a/\\u00ZZ> <http://a/p> <http://a/o> .", "unexpected character 'Z' on line 1 at position 15"},
    {"relative_iri", "<Person> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'Person': No scheme found in an absolute IRI on line 1 at position 9"},
    {"relative_prefix_iri", "@prefix : <#> .",
     "error while parsing IRI '#': No scheme found in an absolute IRI on line 1 at position 14"},
    {"iri_double_slash_path", "@base <http://e/> . <a:/.//x> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'a:/.//x': An IRI path is not allowed to start with // on line 1 at position 30"},
    {"iri_bad_port", "<http://a:8x/> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://a:8x/': Invalid character 'x' on line 1 at position 15"},
    {"iri_bad_host", "<http://a\\u0020b/> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://a b/': Invalid character ' ' in host on line 1 at position 19"},
    {"iri_bad_ipv6", "<http://[1:2]/> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://[1:2]/': Invalid host IP (invalid IPv6 address syntax) on line 1 at position 16"},
    {"iri_bad_code_point", "<http://a/\\u0020> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://a/ ': Invalid IRI code point ' ' on line 1 at position 18"},
    {"iri_bad_percent", "<http://a/%zz> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://a/%zz': Invalid IRI percent encoding '%zz' on line 1 at position 15"},
    {"iri_percent_at_end", "<http://a/%4> <http://a/p> <http://a/o> .",
     "error while parsing IRI 'http://a/%4': Invalid IRI percent encoding '%4' on line 1 at position 14"},
    {"tag_empty_extension", "<http://a/s> <http://a/p> \"x\"@en-a .",
     "error while parsing language tag 'en-a': If an extension subtag is present, it must not be empty on line 1 at "
     "position 35"},
    {"tag_subtag_too_long", "<http://a/s> <http://a/p> \"x\"@en-abcdefghi .",
     "error while parsing language tag 'en-abcdefghi': A subtag may be eight characters in length at maximum on line 1 "
     "at position 43"},
    {"tag_invalid_subtag", "<http://a/s> <http://a/p> \"x\"@en-a1 .",
     "error while parsing language tag 'en-a1': A subtag fails to parse, it does not match any other subtags on line 1 "
     "at position 36"},
    {"tag_invalid_language", "<http://a/s> <http://a/p> \"x\"@e .",
     "error while parsing language tag 'e': The given language subtag is invalid on line 1 at position 32"},
    {"tag_empty_private_use", "<http://a/s> <http://a/p> \"x\"@en-x .",
     "error while parsing language tag 'en-x': If the `x` subtag is present, it must not be empty on line 1 at "
     "position 35"},
    {"tag_empty_subtag", "<http://a/s> <http://a/p> \"x\"@en--us .",
     "error while parsing language tag 'en--us': A subtag should not be empty on line 1 at position 37"},
    {"tag_too_many_extlangs", "<http://a/s> <http://a/p> \"x\"@en-abc-def-ghi-jkl .",
     "error while parsing language tag 'en-abc-def-ghi-jkl': At maximum three extlangs are allowed on line 1 at "
     "position 49"},
    // "@en" and "^^" are single terminals; white space may only stand around them.
    {"space_inside_language_tag", "<http://a/s> <http://a/p> \"x\" @ en .", "unexpected character ' ' on line 1 at position 32"},
    {"space_inside_datatype_marker", "<http://a/s> <http://a/p> \"x\" ^ ^<http://a/d> .",
     "unexpected character ' ' on line 1 at position 32"},
    {"end_after_datatype_marker", "<http://a/s> <http://a/p> \"x\" ^^ ", "premature end of file on line 1 at position 34"},
    {"datatype_after_number", "<http://a/s> <http://a/p> 1 ^^<http://a/d> .", "unexpected character '^' on line 1 at position 29"},
    // A ':' in the first segment of a relative reference would end a scheme.
    {"relative_iri_colon_first", "@base <http://e/> . <:x> <http://a/p> <http://a/o> .",
     "error while parsing IRI ':x': Invalid IRI code point ':' on line 1 at position 25"},
    {"relative_iri_not_a_scheme", "@base <http://e/> . <http://a/s> <http://a/p> <ht_tp://h/p> .",
     "error while parsing IRI 'ht_tp://h/p': Invalid IRI code point ':' on line 1 at position 60"},
    {"relative_base_not_a_scheme", "@base <http://e/> . @base <1a:b> .",
     "error while parsing IRI '1a:b': Invalid IRI code point ':' on line 1 at position 33"},
    {"quoted_triple_unclosed", "<http://a/s> <http://a/p> << <http://a/a> <http://a/b> <http://a/c> > .",
     "unexpected character ' ' on line 1 at position 70"},
    {"quoted_triple_with_list", "<< ( ) <http://a/b> <http://a/c> >> <http://a/p> <http://a/o> .",
     "unexpected character '(' on line 1 at position 4"},
    {"annotation_unsupported", "<http://a/s> <http://a/p> <http://a/o> {| <http://a/q> 1 |} .",
     "unexpected character '{' on line 1 at position 40"},
    {"anon_subject_needs_predicate", "[] .", "unexpected character '.' on line 1 at position 4"},
};

// Each kBadCases row becomes one test. In that table a premature end is placed one byte past the
// last, so a 38-byte document ends at 39. An IRI or language tag fault is placed on the byte after
// the closing '>' or after the tag, so '<Person>' starting at byte 1 gives 9. A bad hex digit is
// placed on itself ('Z' at 15), while an out-of-range escape is placed after it and its code point
// is shown in decimal.
class TurtleBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(TurtleBad, ExactMessageAndPosition) { EXPECT_EQ(error_of(GetParam().input), GetParam().message); }

// The lambda makes each row's name its test name, so names must be unique and use only characters
// gtest allows in names.
INSTANTIATE_TEST_SUITE_P(All, TurtleBad, ::testing::ValuesIn(kBadCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

std::string nested_property_lists(int depth) {
    std::string doc = "<http://a/s> <http://a/p> ";
    for (int i = 0; i < depth; ++i) doc += "[ <http://a/p> ";
    doc += "<http://a/o>";
    for (int i = 0; i < depth; ++i) doc += " ]";
    return doc + " .";
}

// Builds depth nested quoted triples in subject position, each closing with its own predicate and
// object. Each '<< ' is 3 bytes, so level n opens at byte 3(n-1) + 1.
std::string nested_quoted_triples(int depth) {
    std::string doc;
    for (int i = 0; i < depth; ++i) doc += "<< ";
    doc += "<http://a/s> <http://a/p> <http://a/o>";
    for (int i = 0; i < depth; ++i) doc += " >> <http://a/p> <http://a/o>";
    return doc + " .";
}

// The exact text shown for too-deep nesting; tests that do not check the place compare only this
// prefix.
constexpr std::string_view kTooDeep =
    "The parser encountered more than 128 nested constructions. This number is limited in order to avoid stack "
    "overflow OS errors.";

// Exactly 128 levels of either kind read without error.
TEST(TurtleNesting, AllowsOneHundredTwentyEightLevels) {
    EXPECT_EQ(error_of(nested_property_lists(128)), "no error");
    // The innermost "<< <s> <p> <o>" opens the 128th quoted triple.
    std::string quoted = "<http://a/s> <http://a/p> ";
    // Here each quoted triple is the object of the one before, unlike nested_quoted_triples, which
    // nests in subject position.
    for (int i = 0; i < 128; ++i) quoted += "<< <http://a/s> <http://a/p> ";
    quoted += "<http://a/o>";
    for (int i = 0; i < 128; ++i) quoted += " >>";
    EXPECT_EQ(error_of(quoted + " ."), "no error");
}

TEST(TurtleNesting, RejectsTheHundredTwentyNinthAtItsOpening) {
    // 26 bytes of subject and predicate, then 15 bytes per level.
    EXPECT_EQ(error_of(nested_property_lists(129)), std::string(kTooDeep) + " on line 1 at position " +
                                                        std::to_string(27 + 128 * 15));
    // 128 earlier '<< ' of 3 bytes each put the 129th at 128 * 3 + 1 = 385.
    EXPECT_EQ(error_of(nested_quoted_triples(129)), std::string(kTooDeep) + " on line 1 at position 385");

    // Property lists and quoted triples count together.
    std::string mixed = "<http://a/s> <http://a/p> ";
    // 64 property lists plus 65 quoted triples make 129 levels, so the mixture fails though
    // neither kind alone reaches the limit.
    for (int i = 0; i < 64; ++i) mixed += "[ <http://a/p> ";
    for (int i = 0; i < 65; ++i) mixed += "<< <http://a/s> <http://a/p> ";
    EXPECT_EQ(error_of(mixed).substr(0, kTooDeep.size()), kTooDeep);
}

TEST(TurtleNesting, CollectionsAndEmptyBracketsDoNotCount) {
    // 129 property lists opened inside collections still exceed the limit,
    // while [] and deep lists never do.
    std::string lists = "<http://a/s> <http://a/p> ";
    // 100000 open collections around an empty [] read without error, so neither adds to the count
    // and deep lists do not exhaust the stack.
    for (int i = 0; i < 100000; ++i) lists += "(";
    lists += "[]";
    for (int i = 0; i < 100000; ++i) lists += ")";
    EXPECT_EQ(error_of(lists + " ."), "no error");
    std::string inside_list = "<http://a/s> <http://a/p> ( ";
    // 128 property lists inside one collection are exactly at the limit and pass.
    for (int i = 0; i < 128; ++i) inside_list += "[ <http://a/p> ";
    inside_list += "[]";
    for (int i = 0; i < 128; ++i) inside_list += " ]";
    EXPECT_EQ(error_of(inside_list + " ) ."), "no error");
    // Inserting a collection holding one more property list before the innermost [] makes 129. The
    // enclosing collections do not reset the count.
    inside_list.insert(inside_list.find("[]"), "( [ <http://a/p> 1 ] ) ");
    EXPECT_EQ(error_of(inside_list + " ) .").substr(0, kTooDeep.size()), kTooDeep);
}

TEST(TurtleLimits, LongInputsDoNotExhaustTheStack) {
    // A 4,000,000-byte long string must come through whole; the callback records the object's
    // value size to show nothing was cut.
    const std::string long_value(4'000'000, 'x');
    std::string doc = "<http://a/s> <http://a/p> \"\"\"" + long_value + "\"\"\" .";
    std::size_t length = 0;
    auto parsed = parse_turtle(doc, [&](const Term&, const Term&, const Term& o) { length = o.value.size(); });
    EXPECT_TRUE(parsed.has_value());
    EXPECT_EQ(length, long_value.size());

    // 26 bytes plus 200000 two-byte '( ' give 400026 bytes, so the end is placed at 400027.
    std::string unclosed = "<http://a/s> <http://a/p> ";
    for (int i = 0; i < 200000; ++i) unclosed += "( ";
    EXPECT_EQ(error_of(unclosed), "premature end of file on line 1 at position 400027");
}

// One well-formed document and the exact N-Triples text expected from it, in emission order.
struct ReadCase {
    std::string_view name;
    std::string_view input;
    std::string_view triples;
};

// In these rows a bare 'a' is the type predicate, but 'a:' and 'a.b:' are prefixes. Prefix and
// base without '@' take any case and no dot. A '.' right after a name or integer ends the
// statement. '\~' in a local name is unescaped while '%20' is kept. Generated labels are 'anon'
// plus eight digits counting from 1, and a collection's or property list's triples come before the
// triple that uses it.
const ReadCase kReadCases[] = {
    {"empty_document", "", ""},
    {"comments_and_directives_only", "# c\n@prefix a: <http://a/> . PREFIX b: <http://b/>\n@base <http://c/> .", ""},
    {"keyword_a_and_lists",
     "@prefix : <http://a/> . :s a :C ; :p :o1 , :o2 ;; .",
     "<http://a/s> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://a/C> .\n"
     "<http://a/s> <http://a/p> <http://a/o1> .\n<http://a/s> <http://a/p> <http://a/o2> .\n"},
    {"keyword_a_or_prefix_a", "@prefix a: <http://a/> . @prefix a.b: <http://b/> . a:s a a:C ; a.b:p a.b:o .",
     "<http://a/s> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://a/C> .\n"
     "<http://a/s> <http://b/p> <http://b/o> .\n"},
    {"sparql_forms_any_case", "prefix : <http://a/> Base <http://b/x/> <y> :p :o .",
     "<http://b/x/y> <http://a/p> <http://a/o> .\n"},
    {"base_resolution", "@base <http://e/a/b> . <../c> <?q> <#f> .", "<http://e/c> <http://e/a/b?q> <http://e/a/b#f> .\n"},
    {"local_names", "@prefix : <http://a/> . :a.b :c\\~d :e%20f. :g: :h :: .",
     "<http://a/a.b> <http://a/c~d> <http://a/e%20f> .\n<http://a/g:> <http://a/h> <http://a/:> .\n"},
    {"empty_local_name", "@prefix ex: <http://a/x#> . ex: ex: ex: .", "<http://a/x#> <http://a/x#> <http://a/x#> .\n"},
    {"numbers_and_booleans", "<http://a/s> <http://a/p> 1, -2.5, .5e3, 1.e2, +3E-1, true, false .",
     "<http://a/s> <http://a/p> \"1\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"
     "<http://a/s> <http://a/p> \"-2.5\"^^<http://www.w3.org/2001/XMLSchema#decimal> .\n"
     "<http://a/s> <http://a/p> \".5e3\"^^<http://www.w3.org/2001/XMLSchema#double> .\n"
     "<http://a/s> <http://a/p> \"1.e2\"^^<http://www.w3.org/2001/XMLSchema#double> .\n"
     "<http://a/s> <http://a/p> \"+3E-1\"^^<http://www.w3.org/2001/XMLSchema#double> .\n"
     "<http://a/s> <http://a/p> \"true\"^^<http://www.w3.org/2001/XMLSchema#boolean> .\n"
     "<http://a/s> <http://a/p> \"false\"^^<http://www.w3.org/2001/XMLSchema#boolean> .\n"},
    {"integer_before_final_dot", "<http://a/s> <http://a/p> 7.", "<http://a/s> <http://a/p> \"7\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"},
    {"string_forms",
     "<http://a/s> <http://a/p> 'a\\'', \"\\t\\u00e9\\U0001F600\", '''x\n'y''', \"\"\"a\"\"b\"\"\"@en-US, "
     "\"1\"^^<http://a/d> .",
     "<http://a/s> <http://a/p> \"a'\" .\n<http://a/s> <http://a/p> \"\t\xc3\xa9\xf0\x9f\x98\x80\" .\n"
     "<http://a/s> <http://a/p> \"x\\n'y\" .\n<http://a/s> <http://a/p> \"a\\\"\\\"b\"@en-US .\n"
     "<http://a/s> <http://a/p> \"1\"^^<http://a/d> .\n"},
    {"white_space_and_comments_before_suffixes",
     "@prefix x: <http://x/> . <http://a/s> <http://a/p> \"x\" @en , \"y\" # c\n ^^ <http://a/d> , 'z'\t^^\n# c\nx:t , "
     "\"\"\"w\"\"\"\n@fr-CA .\n<< <http://a/s> <http://a/p> 'v' @en >> <http://a/q> ( 'w' ^^ <http://a/d> ) .",
     "<http://a/s> <http://a/p> \"x\"@en .\n<http://a/s> <http://a/p> \"y\"^^<http://a/d> .\n"
     "<http://a/s> <http://a/p> \"z\"^^<http://x/t> .\n<http://a/s> <http://a/p> \"w\"@fr-CA .\n"
     "_:anon00000001 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> \"w\"^^<http://a/d> .\n"
     "_:anon00000001 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .\n"
     "<< <http://a/s> <http://a/p> \"v\"@en >> <http://a/q> _:anon00000001 .\n"},
    {"relative_iris_with_colons_after_the_first_segment",
     "@base <http://e/> . <./:x> <g/h:i> <?x:y>, <#x:y>, <%3Ax>, <//h:80/p> .",
     "<http://e/:x> <http://e/g/h:i> <http://e/?x:y> .\n<http://e/:x> <http://e/g/h:i> <http://e/#x:y> .\n"
     "<http://e/:x> <http://e/g/h:i> <http://e/%3Ax> .\n<http://e/:x> <http://e/g/h:i> <http://h:80/p> .\n"},
    {"explicit_string_datatype_is_kept",
     "@prefix x: <http://www.w3.org/2001/XMLSchema#> . <http://a/s> <http://a/p> 'a'^^x:string, "
     "'b'^^<http://www.w3.org/2001/XMLSchema#string>, 'c'^^x:strings .",
     "<http://a/s> <http://a/p> \"a\"^^<http://www.w3.org/2001/XMLSchema#string> .\n"
     "<http://a/s> <http://a/p> \"b\"^^<http://www.w3.org/2001/XMLSchema#string> .\n"
     "<http://a/s> <http://a/p> \"c\"^^<http://www.w3.org/2001/XMLSchema#strings> .\n"},
    {"collections_in_order", "<http://a/s> <http://a/p> (1 ()) , () .",
     "_:anon00000001 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> \"1\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"
     "_:anon00000001 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> _:anon00000002 .\n"
     "_:anon00000002 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .\n"
     "_:anon00000002 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .\n"
     "<http://a/s> <http://a/p> _:anon00000001 .\n"
     "<http://a/s> <http://a/p> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .\n"},
    {"property_list_subject_alone", "[ <http://a/p> [] ] .", "_:anon00000001 <http://a/p> _:anon00000002 .\n"},
    {"property_list_inner_triples_first", "<http://a/s> <http://a/p> [ <http://a/q> 1 ] .",
     "_:anon00000001 <http://a/q> \"1\"^^<http://www.w3.org/2001/XMLSchema#integer> .\n"
     "<http://a/s> <http://a/p> _:anon00000001 .\n"},
    {"written_labels_never_meet_generated",
     "_:anon00000001 <http://a/p> [], _:xanon00000001, _:anon0000001, _:b.c .",
     "_:xanon00000001 <http://a/p> _:anon00000001 .\n_:xanon00000001 <http://a/p> _:xxanon00000001 .\n"
     "_:xanon00000001 <http://a/p> _:anon0000001 .\n_:xanon00000001 <http://a/p> _:b.c .\n"},
    {"quoted_triples", "<< <http://a/s> <http://a/p> << [] <http://a/q> \"v\" >> >> <http://a/r> _:b .",
     "<< <http://a/s> <http://a/p> << _:anon00000001 <http://a/q> \"v\" >> >> <http://a/r> _:b .\n"},
};

class TurtleRead : public ::testing::TestWithParam<ReadCase> {};

// In the label row, a written 'anon' plus eight digits, or that with leading x's, gains one more
// 'x', while 'anon0000001' and 'b.c' stay as written. An explicit xsd:string datatype is written
// out, not dropped, and the output escapes newlines and quotes but leaves tabs and high bytes raw.
TEST_P(TurtleRead, TriplesInDocumentOrder) { EXPECT_EQ(read(GetParam().input), GetParam().triples); }

INSTANTIATE_TEST_SUITE_P(All, TurtleRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TurtleRead, BaseGivenByTheCallerAndItsReplacement) {
    EXPECT_EQ(read("<a> <b#c> <> . @base <http://x/> . <d> <e> <f> .", "http://h/p/q"),
              "<http://h/p/a> <http://h/p/b#c> <http://h/p/q> .\n<http://x/d> <http://x/e> <http://x/f> .\n");
    EXPECT_EQ(read("<a> <b> <c> .", "relative"),
              "error: error while parsing IRI 'relative': No scheme found in an absolute IRI on line 1 at position 1");
}

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// A leading byte order mark is the document's encoding signature: the
// reader skips it, and positions on line 1 count from the byte after it.
TEST(TurtleByteOrderMark, OneLeadingMarkIsSkipped) {
    const std::string_view documents[] = {
        "@prefix ex: <http://a/> . ex:s ex:p 'o'@en .",
        "ex:a <http://a/p> <http://a/o> .",
        "<http://a/s> <http://a/p> <http://a/o>",
        "",
        "\n<http://a/s> <http://a/p> \\ .",
    };
    for (const std::string_view document : documents) {
        SCOPED_TRACE(document);
        EXPECT_EQ(read(std::string(kMark) + std::string(document)), read(document));
    }
    // The unknown prefix is still placed at 4, as without the mark, so the three mark bytes are
    // not counted.
    EXPECT_EQ(error_of(std::string(kMark) + "ex:a <http://a/p> <http://a/o> ."),
              "unknown prefix 'ex' on line 1 at position 4");
}

TEST(TurtleByteOrderMark, AnyOtherMarkIsContent) {
    const std::string mark(kMark);
    // Once the first mark is skipped the second takes bytes 1 to 3, putting the failing '<' at 4.
    EXPECT_EQ(error_of(mark + mark + "<http://a/s> <http://a/p> <http://a/o> ."),
              "unexpected character '<' on line 1 at position 4");
    // A mark within a line is content: 26 bytes, the mark at 27 to 29, and the '<' failing at 30.
    EXPECT_EQ(error_of("<http://a/s> <http://a/p> " + mark + "<http://a/o> ."),
              "unexpected character '<' on line 1 at position 30");
    EXPECT_EQ(error_of(mark + "\n" + mark + "<http://a/s> <http://a/p> <http://a/o> ."),
              "unexpected character '<' on line 2 at position 4");
    // The first two bytes of a mark are no mark.
    EXPECT_EQ(error_of("\xEF\xBB<http://a/s> <http://a/p> <http://a/o> ."),
              "unexpected character '\xc3\xaf' on line 1 at position 1");
}

// Labels count from anon00000001 again on each parse_turtle call, so reading a document twice
// gives equal text.
TEST(TurtleRead, GeneratedLabelsRestartInEachDocument) {
    const std::string doc = "<http://a/s> <http://a/p> [] .";
    EXPECT_EQ(read(doc), read(doc));
    EXPECT_NE(read(doc).find("_:anon00000001"), std::string::npos);
}

// Every cut of a valid document either reads or fails with a message; no
// cut may crash or hang.
TEST(TurtleRead, EveryTruncationEndsCleanly) {
    const std::string doc =
        "@prefix : <http://a/> .\nPREFIX x: <http://x/>\n:s a :C ; :p ( 1 2.5 -3e1 [ :q 'v'@en ] ) , "
        "<< :a :b \"\"\"long\"\"\"^^x:t >> , _:b1 , true .\n[ :r <http://a/o> ] .";
    ASSERT_EQ(error_of(doc), "no error");
    // Cuts run from the empty prefix up to one byte short of the whole. Each must end either with
    // no error or with a message that carries its place.
    for (std::size_t cut = 0; cut < doc.size(); ++cut) {
        const std::string text = error_of(std::string_view(doc).substr(0, cut));
        EXPECT_FALSE(text.empty()) << cut;
        if (text != "no error") {
            EXPECT_NE(text.find(" on line "), std::string::npos) << cut;
        }
    }
}

// Random edits of a valid document, drawn from the bytes the grammar
// cares about, must each read or fail with a placed message.
TEST(TurtleRead, RandomEditsEndCleanly) {
    const std::string doc =
        "@prefix : <http://a/> .\n:s a :C ; :p ( 1 2.5 -3e1 [ :q 'v'@en-GB ] ( ) ) , "
        "<< :a :b \"\"\"l\\u00e9ng\"\"\"^^:t >> , _:b1 , true ;\n :r [ :r <http://a/o#f> ] .";
    ASSERT_EQ(error_of(doc), "no error");
    // Bytes with a role in the grammar, plus a few letters, digits and bytes above 0x7F, used both
    // as replacements and as insertions.
    constexpr std::string_view alphabet = "<>[]()\"'\\:._-@^#,; \n\tau019eE+{|x\xc3\xa9\xff\x80";
    // A fixed seed makes the 3000 rounds the same on every run, so a failing edit can be replayed.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string edited = doc;
        for (int edit = 0; edit < 3; ++edit) {
            // edited is never empty, since edits only overwrite or insert, so the modulo is always
            // defined.
            const std::size_t at = random() % edited.size();
            const char byte = alphabet[random() % alphabet.size()];
            // About half the edits overwrite a byte and half insert one, so the document can also
            // grow.
            if (random() % 2 == 0) {
                edited[at] = byte;
            } else {
                edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(at), byte);
            }
        }
        const std::string text = error_of(edited);
        if (text != "no error") {
            EXPECT_NE(text.find(" on line "), std::string::npos) << edited;
        }
    }
}

}  // namespace
}  // namespace tarnquill::turtle
