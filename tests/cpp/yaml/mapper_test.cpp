/*
 * Checks how read_document maps a YAML document onto the test records Sample, Nest and Child, and
 * onto lists of Child. It does this through two helpers: failure_of turns a read into its error
 * text, and read_sample expects success and returns the record. The tests go type by type (text,
 * optional text, booleans, lists, maps, records). A parameterized table then pins every failure
 * message word for word, and the byte-order-mark test replays that table with a leading mark. The
 * path tests check how failure locations print, and the limit tests check the nesting budget, the
 * flow nesting cut and the alias repetition limit, some of them against wall-clock time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "records.hpp"
#include "yaml/mapper.hpp"

namespace tarnquill::yaml::testing {
namespace {

using namespace std::string_view_literals;

// Returns the failure text of reading input as Record, or a fixed sentinel when the read succeeds.
// A test that expects a failure then compares one string either way, and an unexpected success
// shows up as a mismatch.
template <class Record = Sample>
std::string failure_of(std::string_view input) {
    auto read = read_document<Record>(input);
    return read ? std::string("(read without failure)") : read.error().text;
}

// Expects the read to succeed and prints the failure text when it does not. A default Sample is
// returned in that case, so the test's later expectations still run instead of dereferencing an
// empty result.
Sample read_sample(std::string_view input) {
    auto read = read_document<Sample>(input);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().text);
    return read ? std::move(*read) : Sample{};
}

// The text field accepts plain, quoted, block and tagged scalars alike and keeps them as written:
// numbers keep leading zeros, null words stay text, an empty value is the empty string, and an
// alias gives its anchor's text.
TEST(YamlText, TakesAnyScalarAsWritten) {
    struct Case {
        std::string_view input;
        std::string_view text;
    };
    // In the block cases, literal `|` keeps the line break after each line, while folded `>-`
    // joins the lines with a space and strips the final break.
    const Case cases[] = {
        {"text: 123", "123"},
        {"text: 007", "007"},
        {"text: true", "true"},
        {"text: ~", "~"},
        {"text: null", "null"},
        {"text:", ""},
        {"text: \"quoted \\t\"", "quoted \t"},
        {"text: 'it''s'", "it's"},
        {"text: |\n  one\n  two\n", "one\ntwo\n"},
        {"text: >-\n  one\n  two\n", "one two"},
        {"text: !!int 5", "5"},
        {"a: &v shared\ntext: *v", "shared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(read_sample(c.input).text, c.text);
    }
}

// An anchor on a value read straight into a field must still be recorded. Later aliases in an
// optional, a list entry, a map value, a list of records and a nested record then all see the same
// text.
TEST(YamlText, AnchoredTextReadInPlaceIsStillReplayed) {
    const Sample sample = read_sample("text: &t shared\nmaybe_text: *t\nlist: &l [a, *t]\nmap: {k: *t}\n"
                                      "children: [{name: *t}]\nchild: {name: plain, note: *t}\n");
    EXPECT_EQ(sample.text, "shared");
    EXPECT_EQ(sample.maybe_text, std::optional<std::string>("shared"));
    EXPECT_EQ(sample.list, (std::vector<std::string>{"a", "shared"}));
    EXPECT_EQ(sample.map.at("k"), "shared");
    EXPECT_EQ(sample.children.at(0).name, "shared");
    // The child's name is given plainly; only its note comes from the alias.
    EXPECT_EQ(sample.child.name, "plain");
    EXPECT_EQ(sample.child.note, std::optional<std::string>("shared"));
}

// Records are read where they stay, so texts too long for a string's own
// buffer must each land in their own string however the lists holding them
// grew and whatever a repeated map key replaced. Thousands of entries let
// every list outgrow its first capacity.
std::string long_text(std::string_view what, std::size_t i) {
    // For example, long_text("entry", 3) is "entry number 3 with enough words to need a block".
    return std::string(what) + " number " + std::to_string(i) + " with enough words to need a block";
}

// Fills text, maybe_text, a list, a list of records and a map with such texts, both quoted and
// plain, so a string that was moved or reallocated wrongly would show up as a wrong entry.
TEST(YamlText, LongTextsLandInTheirOwnStrings) {
    constexpr std::size_t entries = 3000;
    std::string input = "text: " + long_text("text", 0) + "\nmaybe_text: \"" + long_text("maybe", 0) + "\"\n";
    input += "list:\n";
    for (std::size_t i = 0; i < entries; ++i) input += "  - " + long_text("entry", i) + "\n";
    input += "children:\n";
    for (std::size_t i = 0; i < entries; ++i) {
        input += "  - {name: " + long_text("child", i) + ", note: '" + long_text("note", i) + "'}\n";
    }
    input += "map:\n";
    // Keys cycle through k0 to k99, so each of the 100 keys is written 30 times and each later
    // write replaces the earlier value.
    for (std::size_t i = 0; i < entries; ++i) input += "  k" + std::to_string(i % 100) + ": " + long_text("value", i) + "\n";
    const Sample sample = read_sample(input);
    EXPECT_EQ(sample.text, long_text("text", 0));
    EXPECT_EQ(sample.maybe_text, long_text("maybe", 0));
    // These are ASSERTs so the indexed loop below never reads past the end of a shorter list.
    ASSERT_EQ(sample.list.size(), entries);
    ASSERT_EQ(sample.children.size(), entries);
    ASSERT_EQ(sample.map.size(), 100u);
    for (std::size_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sample.list[i], long_text("entry", i));
        EXPECT_EQ(sample.children[i].name, long_text("child", i));
        EXPECT_EQ(sample.children[i].note, long_text("note", i));
    }
    // Each key keeps its first place and its last value.
    for (std::size_t k = 0; k < 100; ++k) {
        // The map iterator allows begin() + k, and key k was last written at i = 2900 + k. For k =
        // 5 that is i = 2905, so the value is long_text("value", 2905).
        EXPECT_EQ((sample.map.begin() + static_cast<std::ptrdiff_t>(k))->second, long_text("value", entries - 100 + k));
    }
}

// The same check one level deeper: each kid is a Nest holding its own words list, so both the
// outer list and every inner list grow.
TEST(YamlText, LongTextsInListsOfListsLandInTheirOwnStrings) {
    constexpr std::size_t kids = 2000;
    std::string input = "kids:\n";
    for (std::size_t i = 0; i < kids; ++i) {
        input += "  - words: [" + long_text("first", i) + ", " + long_text("second", i) + "]\n";
    }
    auto read = read_document<Nest>(input);
    // The streamed error text is only evaluated when the assertion fails, that is, when the read
    // holds an error.
    ASSERT_TRUE(read.has_value()) << read.error().text;
    ASSERT_EQ(read->kids.size(), kids);
    for (std::size_t i = 0; i < kids; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read->kids[i].words, (std::vector<std::string>{long_text("first", i), long_text("second", i)}));
    }
}

// Only the empty value, `~`, null in lowercase, capitalized or all capitals, or a !!null tag give
// no value. Mixed case such as nULL, quoted forms and a non-core tag keep the text, and a missing
// key is also none.
TEST(YamlOptionalText, NullFormsAreNoneEverythingElseIsText) {
    struct Case {
        std::string_view value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", std::nullopt},         {"~", std::nullopt},       {"null", std::nullopt},
        {"Null", std::nullopt},     {"NULL", std::nullopt},    {"!!null ~", std::nullopt},
        {"!!null NULL", std::nullopt}, {"nULL", "nULL"},       {"\"null\"", "null"},
        {"'~'", "~"},               {"!local ~", "~"},         {"\"\"", ""},
        {"0", "0"},
    };
    for (const Case& c : cases) {
        const std::string input = "text: x\nmaybe_text: " + std::string(c.value);
        SCOPED_TRACE(input);
        EXPECT_EQ(read_sample(input).maybe_text, c.expected);
    }
    EXPECT_EQ(read_sample("text: x").maybe_text, std::nullopt);
}

// Only true and false in lowercase, capitalized or all capitals are booleans. A !!bool tag also
// lets a block scalar count, and an absent flag reads as false.
TEST(YamlBoolean, OnlyThePlainWords) {
    struct Case {
        std::string_view value;
        bool expected;
    };
    const Case cases[] = {
        {"true", true},   {"True", true},   {"TRUE", true},   {"false", false},
        {"False", false}, {"FALSE", false}, {"!!bool true", true},
        {"!!bool |-\n  true", true},
    };
    for (const Case& c : cases) {
        const std::string input = "text: x\nflag: " + std::string(c.value);
        SCOPED_TRACE(input);
        EXPECT_EQ(read_sample(input).flag, c.expected);
    }
    EXPECT_FALSE(read_sample("text: x").flag);
}

// The optional boolean takes the same null forms as optional text and the same boolean words as
// the plain flag.
TEST(YamlOptionalBoolean, NullFormsAreNone) {
    EXPECT_EQ(read_sample("text: x\nmaybe_flag:").maybe_flag, std::nullopt);
    EXPECT_EQ(read_sample("text: x\nmaybe_flag: ~").maybe_flag, std::nullopt);
    EXPECT_EQ(read_sample("text: x\nmaybe_flag: NULL").maybe_flag, std::nullopt);
    EXPECT_EQ(read_sample("text: x\nmaybe_flag: True").maybe_flag, std::optional<bool>(true));
    EXPECT_EQ(read_sample("text: x\nmaybe_flag: false").maybe_flag, std::optional<bool>(false));
    EXPECT_EQ(read_sample("text: x").maybe_flag, std::nullopt);
}

// A list keeps order and repeats, reads a bare dash as an empty entry and `~` as the text ~, and
// an empty value or [] gives an empty list.
TEST(YamlList, EntriesInOrderAndEmptyValue) {
    EXPECT_EQ(read_sample("text: x\nlist: [b, a, b]").list, (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(read_sample("text: x\nlist:\n  - 1\n  -\n  - ~\n").list, (std::vector<std::string>{"1", "", "~"}));
    EXPECT_TRUE(read_sample("text: x\nlist:").list.empty());
    EXPECT_TRUE(read_sample("text: x\nlist: []").list.empty());
    EXPECT_EQ(read_sample("a: &l [p, q]\ntext: x\nlist: *l").list, (std::vector<std::string>{"p", "q"}));
}

// Entries stay in order of first appearance. The repeated z keeps its first place but takes its
// last value, 3, and the empty key and the `~` key are ordinary text keys.
TEST(YamlMap, DocumentOrderAndRepeatedKeys) {
    const Sample sample = read_sample("text: x\nmap:\n  z: 1\n  a: 2\n  z: 3\n  '': 4\n  ~: 5\n");
    std::vector<std::pair<std::string, std::string>> entries(sample.map.begin(), sample.map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"z", "3"}, {"a", "2"}, {"", "4"}, {"~", "5"}}));
    EXPECT_TRUE(read_sample("text: x\nmap:").map.empty());
    // An alias may stand as a key; it gives its anchor's text.
    EXPECT_EQ(read_sample("k: &k key\ntext: x\nmap: {*k : v}").map.at("key"), "v");
}

// Field keys are compared as text, so a quoted key or an alias to a field's name matches. Unknown
// values are skipped however deep, and `<<` is just another unknown key, not a merge.
TEST(YamlRecord, KeysMatchByTextAndUnknownKeysAreSkipped) {
    const Sample sample = read_sample(
        "\"text\": quoted key\n"
        "n: &n name\n"
        "child: {*n : via alias}\n"
        "unknown: {deep: [[[{x: *n}]]], more: !!map {a: b}}\n"
        "<<: {text: merge keys mean nothing here}\n");
    EXPECT_EQ(sample.text, "quoted key");
    EXPECT_EQ(sample.child.name, "via alias");
}

// An empty value for a record reads as a record with no fields, so its required fields fail. The
// failure points at the empty value, column 7 right after `child:`.
TEST(YamlRecord, EmptyValueHasEveryFieldAbsent) {
    const Sample sample = read_sample("text:\nchild: {name: n}\nchildren:\n  - name: a\n  - {name: b, note: c}\n");
    EXPECT_EQ(sample.text, "");
    EXPECT_EQ(sample.child.name, "n");
    ASSERT_EQ(sample.children.size(), 2u);
    EXPECT_EQ(sample.children[1].note, std::optional<std::string>("c"));
    EXPECT_EQ(failure_of("text: x\nchild:"), "child: missing field `name` at line 2 column 7");
}

TEST(YamlRecord, AliasReplaysARecordWithTheAliasPath) {
    const Sample sample = read_sample("text: x\nchild: &c {name: n, note: m}\nchildren: [*c, *c]\n");
    ASSERT_EQ(sample.children.size(), 2u);
    EXPECT_EQ(sample.children[1].name, "n");
    // The replayed node keeps its own position; the path is the alias's.
    EXPECT_EQ(failure_of("c: &c {note: m}\ntext: x\nchildren: [*c]\n"),
              "children[0]: missing field `name` at line 1 column 4");
}

// One table row: a test name, which also becomes the gtest parameter name; the input; and the
// exact failure text expected, or the success sentinel from failure_of.
struct FailureCase {
    std::string_view name;
    std::string_view input;
    std::string_view message;
};

class YamlFailure : public ::testing::TestWithParam<FailureCase> {};

// Each row is read as Sample and its whole failure text is compared.
TEST_P(YamlFailure, ExactText) { EXPECT_EQ(failure_of(GetParam().input), GetParam().message); }

constexpr FailureCase failure_cases[] = {
    // Document level.
    {"empty_input", "", "missing field `text`"},
    {"only_a_comment", "# nothing\n", "missing field `text` at line 2 column 1"},
    {"only_white_space", "\n\n   \n", "missing field `text` at line 4 column 1"},
    {"empty_explicit_document", "---\n", "missing field `text` at line 2 column 1"},
    {"second_document", "text: a\n---\n", "deserializing from YAML containing more than one document is not supported"},
    {"second_document_with_content", "text: a\n--- b\n",
     "deserializing from YAML containing more than one document is not supported"},
    {"root_sequence", "- a\n", "invalid type: sequence, expected struct Sample"},
    {"root_scalar_later", "\n\nword\n", "invalid type: string \"word\", expected struct Sample at line 3 column 1"},
    {"root_null", "~", "invalid type: unit value, expected struct Sample"},
    // Missing and duplicate fields, at the start of their record.
    {"missing_required", "flag: true\n", "missing field `text`"},
    {"duplicate_at_root", "text: a\ntext: b\n", "duplicate field `text`"},
    {"duplicate_null_form_counts", "text: a\nmaybe_text: ~\nmaybe_text: b\n", "duplicate field `maybe_text`"},
    {"duplicate_nested", "text: a\nchild:\n  name: a\n  note: b\n  name: c\n",
     "child: duplicate field `name` at line 3 column 3"},
    {"missing_in_list_entry", "text: a\nchildren:\n  - note: x\n", "children[0]: missing field `name` at line 3 column 5"},
    {"bare_dash_entry", "text: a\nchildren:\n  -\n", "children[0]: missing field `name` at line 3 column 4"},
    {"duplicate_unknown_keys_are_fine_but_missing_is_not", "x: 1\nx: 2\n", "missing field `text`"},
    // Text.
    {"text_given_a_map", "text: {a: b}", "text: invalid type: map, expected a string at line 1 column 7"},
    {"text_given_a_sequence", "text:\n  - a\n", "text: invalid type: sequence, expected a string at line 2 column 3"},
    {"text_in_list_given_a_sequence", "text: x\nlist: [a, [b]]",
     "list[1]: invalid type: sequence, expected a string at line 2 column 11"},
    // Optional text.
    {"optional_text_given_a_sequence", "text: x\nmaybe_text: []",
     "maybe_text: invalid type: sequence, expected a string at line 2 column 13"},
    {"optional_text_null_tag_mismatch", "text: x\nmaybe_text: !!null none",
     "maybe_text: invalid value: string \"none\", expected null at line 2 column 13"},
    // Boolean.
    {"boolean_yes", "text: x\nflag: yes", "flag: invalid type: string \"yes\", expected a boolean at line 2 column 7"},
    {"boolean_quoted_true", "text: x\nflag: \"true\"",
     "flag: invalid type: string \"true\", expected a boolean at line 2 column 7"},
    {"boolean_empty", "text: x\nflag:", "flag: invalid type: unit value, expected a boolean at line 2 column 6"},
    {"boolean_tilde", "text: x\nflag: ~", "flag: invalid type: unit value, expected a boolean at line 2 column 7"},
    {"boolean_tag_mismatch", "text: x\nflag: !!bool yes",
     "flag: invalid value: string \"yes\", expected a boolean at line 2 column 7"},
    {"boolean_literal_without_tag", "text: x\nflag: |-\n  true\n",
     "flag: invalid type: string \"true\", expected a boolean at line 2 column 7"},
    {"optional_boolean_word", "text: x\nmaybe_flag: on",
     "maybe_flag: invalid type: string \"on\", expected a boolean at line 2 column 13"},
    {"optional_boolean_null_tag_mismatch", "text: x\nmaybe_flag: !!null no",
     "maybe_flag: invalid value: string \"no\", expected null at line 2 column 13"},
    // List.
    {"list_tilde", "text: x\nlist: ~", "list: invalid type: unit value, expected a sequence at line 2 column 7"},
    {"list_null", "text: x\nlist: null", "list: invalid type: unit value, expected a sequence at line 2 column 7"},
    {"list_scalar", "text: x\nlist: a", "list: invalid type: string \"a\", expected a sequence at line 2 column 7"},
    {"list_quoted_empty", "text: x\nlist: ''", "list: invalid type: string \"\", expected a sequence at line 2 column 7"},
    {"list_map", "text: x\nlist: {a: b}", "list: invalid type: map, expected a sequence at line 2 column 7"},
    // Map.
    {"map_tilde", "text: x\nmap: ~", "map: invalid type: unit value, expected a map at line 2 column 6"},
    {"map_sequence", "text: x\nmap: [a]", "map: invalid type: sequence, expected a map at line 2 column 6"},
    {"map_key_sequence", "text: x\nmap:\n  ? [a]\n  : b\n",
     "map: invalid type: sequence, expected a string at line 3 column 5"},
    {"map_value_map", "text: x\nmap:\n  k: {a: b}\n", "map.k: invalid type: map, expected a string at line 3 column 6"},
    {"map_value_under_alias_key", "k: &k key\ntext: x\nmap:\n  *k : [v]\n",
     "map.?: invalid type: sequence, expected a string at line 4 column 8"},
    // Record.
    {"record_tilde", "text: x\nchild: ~", "child: invalid type: unit value, expected struct Child at line 2 column 8"},
    {"record_scalar", "text: x\nchildren: [bare]",
     "children[0]: invalid type: string \"bare\", expected struct Child at line 2 column 12"},
    {"record_key_map", "text: x\nchild:\n  ? {a: b}\n  : c\n",
     "child: invalid type: map, expected field identifier at line 3 column 5"},
    {"record_key_alias_to_sequence", "s: &s [a]\ntext: x\n*s : y\n",
     "invalid type: sequence, expected field identifier at line 1 column 4"},
    {"alias_key_names_its_value_unknown", "a: &k list\n*k : ~\ntext: x\n",
     "?: invalid type: unit value, expected a sequence at line 2 column 6"},
    {"nested_record_failure_path", "text: x\nchildren:\n  - name: a\n  - name: [b]\n",
     "children[1].name: invalid type: sequence, expected a string at line 4 column 11"},
    // Anchors and the parser's own failures.
    {"alias_before_its_anchor", "text: *a\nb: &a x\n", "unknown anchor at line 1 column 7"},
    {"alias_before_its_anchor_under_unknown_key", "x: [*a]\ntext: y\nb: &a x\n", "unknown anchor at line 1 column 5"},
    {"document_end_marker_alone_is_fine", "text: x\n...\n# done\n", "(read without failure)"},
    {"failure_after_the_root_was_read", "text: x\nz: [\n",
     "did not find expected node content at line 3 column 1, while parsing a flow node"},
    {"wrong_node_before_syntax_error", "text: [\n", "text: invalid type: sequence, expected a string at line 1 column 7"},
    {"scanner_failure_with_context", "text: \"\\q\"",
     "found unknown escape character at line 1 column 8, while parsing a quoted scalar at line 1 column 7"},
    // The context's position is left out where it repeats the problem's,
    // and at line 1 column 1.
    {"context_at_the_problem", "text: x\n`y",
     "found character that cannot start any token at line 2 column 1, while scanning for the next token"},
    {"context_at_line_1_column_1", "\"\\q\"",
     "found unknown escape character at line 1 column 2, while parsing a quoted scalar"},
    {"invalid_utf8_first_byte", "\xff", "invalid leading UTF-8 octet"},
    {"invalid_utf8_later", "text: a\n\xff", "invalid leading UTF-8 octet at position 8"},
    {"truncated_utf8", "text: \xc3", "incomplete UTF-8 octet sequence at position 6"},
};

// Names each instance after its row, so every name in the table must be a distinct gtest parameter
// name made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, YamlFailure, ::testing::ValuesIn(failure_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A leading byte-order mark is an encoding signature: every failure reads
// as it does without it, positions and byte offsets counted after it.
TEST(YamlByteOrderMark, LeadingMarkChangesNoResult) {
    // Replays the whole failure table with a mark in front. The expectations are unchanged, so
    // even the UTF-8 byte offsets do not count the mark's three bytes.
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure_of("\xEF\xBB\xBF" + std::string(c.input)), c.message);
    }
    // A successful read with the mark yields the same record it would without it.
    const Sample sample = read_sample("\xEF\xBB\xBFtext: x\nlist:\n  - a\nflag: true\n");
    EXPECT_EQ(sample.text, "x");
    EXPECT_EQ(sample.list, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(sample.flag);
}

// A mark inside a value stays part of the text, and when the mark is doubled at the start only the
// first one is stripped.
TEST(YamlByteOrderMark, OnlyOneLeadingMarkIsASignature) {
    // A mark elsewhere is content.
    EXPECT_EQ(read_sample("text: \xEF\xBB\xBFx").text, "\xEF\xBB\xBFx");
    // A second leading mark is taken as the parser takes a mark at the start
    // of any line: as one column, so the first key sits deeper than the next.
    EXPECT_EQ(failure_of("\xEF\xBB\xBF\xEF\xBB\xBFtext: x\nflag: true\n"),
              "deserializing from YAML containing more than one document is not supported");
}

// The "found" part describes a scalar by the class its text falls in.
TEST(YamlScalarClass, FoundPartOfTypeFailures) {
    struct Case {
        std::string_view value;
        std::string_view message;
    };
    // Each value sits under list, which wants a sequence, so the message names what was found.
    // Integers in decimal, hex with lowercase 0x, octal 0o and binary 0b are printed in decimal
    // (0x1F is 31). Floats are printed with a fractional part (1e3 is 1000.0). Texts such as 0123,
    // 0X1F, 1_000 or inf fit no class and stay strings. An integer one past the largest accepted
    // value either way, and 1e400, fall back to string, while 1e-400 becomes 0.0.
    const Case cases[] = {
        {"12", "invalid type: integer `12`"},
        {"+12", "invalid type: integer `12`"},
        {"-0", "invalid type: integer `0`"},
        {"0x1F", "invalid type: integer `31`"},
        {"-0x1F", "invalid type: integer `-31`"},
        {"0o17", "invalid type: integer `15`"},
        {"0b101", "invalid type: integer `5`"},
        {"0123", "invalid type: string \"0123\""},
        {"0x", "invalid type: string \"0x\""},
        {"340282366920938463463374607431768211455",
         "invalid type: integer `340282366920938463463374607431768211455`"},
        {"340282366920938463463374607431768211456", "invalid type: string \"340282366920938463463374607431768211456\""},
        {"-170141183460469231731687303715884105728",
         "invalid type: integer `-170141183460469231731687303715884105728`"},
        {"-170141183460469231731687303715884105729",
         "invalid type: string \"-170141183460469231731687303715884105729\""},
        {"1.5", "invalid type: floating point `1.5`"},
        {"1e3", "invalid type: floating point `1000.0`"},
        {".5", "invalid type: floating point `0.5`"},
        {"-2.", "invalid type: floating point `-2.0`"},
        {"1e-400", "invalid type: floating point `0.0`"},
        {"1e400", "invalid type: string \"1e400\""},
        {".inf", "invalid type: floating point `inf`"},
        {"-.Inf", "invalid type: floating point `-inf`"},
        {".NaN", "invalid type: floating point `NaN`"},
        {"inf", "invalid type: string \"inf\""},
        {"+.INF", "invalid type: floating point `inf`"},
        {"-.nan", "invalid type: string \"-.nan\""},
        {"1e+5", "invalid type: floating point `100000.0`"},
        {"0X1F", "invalid type: string \"0X1F\""},
        {"0o8", "invalid type: string \"0o8\""},
        {"+-1", "invalid type: string \"+-1\""},
        {"1_000", "invalid type: string \"1_000\""},
        {"~", "invalid type: unit value"},
        {"Null", "invalid type: unit value"},
        {"FALSE", "invalid type: boolean `false`"},
        {"!local 12", "invalid type: integer `12`"},
        {"'12'", "invalid type: string \"12\""},
        {"!!str 12", "invalid type: string \"12\""},
        {"!!int 0x10", "invalid type: integer `16`"},
        {"!!float 5", "invalid type: floating point `5.0`"},
        {"!!float x", "invalid value: string \"x\", expected a float"},
        {"!!int 1.5", "invalid value: string \"1.5\", expected an integer"},
        {"!!null ~", "invalid type: unit value"},
        {"!!bool \"True\"", "invalid type: boolean `true`"},
        {"\"tab\\there \\\"q\\\" \\\\\"", "invalid type: string \"tab\\there \\\"q\\\" \\\\\""},
    };
    for (const Case& c : cases) {
        const std::string input = "text: x\nlist: " + std::string(c.value);
        SCOPED_TRACE(input);
        // Tag mismatches such as !!float x already name what they expected, so only the invalid
        // type messages get the sequence expectation appended.
        const std::string expected_tail = c.message.starts_with("invalid value") ? "" : ", expected a sequence";
        EXPECT_EQ(failure_of(input),
                  "list: " + std::string(c.message) + expected_tail + " at line 2 column 7");
    }
}

// A root path prints as a dot, keys join with dots and indices with brackets, and unknown() adds ?
// for a place whose key could not be read. A key directly under the root drops the dot but an
// index keeps it, as .[3].a shows.
TEST(YamlPath, Forms) {
    const Path root;
    std::string text;
    root.append_to(text);
    EXPECT_EQ(text, ".");
    const Path classes = root.key("classes");
    const Path entry = classes.index(0);
    const Path name = entry.key("name");
    text.clear();
    name.append_to(text);
    EXPECT_EQ(text, "classes[0].name");
    text.clear();
    root.index(3).key("a").append_to(text);
    EXPECT_EQ(text, ".[3].a");
    text.clear();
    root.unknown().append_to(text);
    EXPECT_EQ(text, "?");
    text.clear();
    entry.unknown().append_to(text);
    EXPECT_EQ(text, "classes[0].?");
}

TEST(YamlPath, SequenceAtTheRoot) {
    // With a list of Child as the record, failure paths begin at the root's dot.
    EXPECT_EQ(failure_of<std::vector<Child>>("- {}\n"), ".[0]: missing field `name` at line 1 column 3");
    EXPECT_EQ(failure_of<std::vector<Child>>("- name: a\n- name: [b]\n"),
              ".[1].name: invalid type: sequence, expected a string at line 2 column 9");
}

// A document whose mapping and sequence levels nest `levels` deep, the
// innermost being an empty sequence (even) or an empty mapping (odd).
std::string nested(std::size_t levels) {
    // For example, nested(3) is {kids: [{}]}: odd levels open a kids mapping and even levels open
    // a sequence.
    std::string text;
    for (std::size_t level = 1; level < levels; ++level) text += level % 2 == 1 ? "{kids: " : "[";
    text += levels % 2 == 1 ? "{}" : "[]";
    // Closes from the deepest outer level back to level 1; with levels of 1, nothing opens or
    // closes around the innermost pair.
    for (std::size_t level = levels - 1; level >= 1; --level) text += level % 2 == 1 ? "}" : "]";
    return text;
}

// 128 levels read without failure. At 129 the failure is reported at the innermost {}, whose
// column is its 0-based offset plus one.
TEST(YamlLimits, NestingBudgetOf128) {
    EXPECT_TRUE(read_document<Nest>(nested(128)).has_value());
    const std::string too_deep = nested(129);
    const std::size_t column = too_deep.find("{}") + 1;
    EXPECT_EQ(failure_of<Nest>(too_deep), "recursion limit exceeded at line 1 column " + std::to_string(column));
}

TEST(YamlLimits, AliasInsideItsOwnAnchorStopsAtTheBudget) {
    // The anchor is known from its node's start, so the alias replays the
    // node that holds it, one level deeper each time.
    EXPECT_EQ(failure_of<Nest>("kids: &k [{kids: *k}]"), "recursion limit exceeded at line 1 column 11");
    // Here the replayed sequence is an entry of words, which wants a string. It therefore fails as
    // a wrong type on the first replay, at the anchor's column 8, before any budget is reached.
    EXPECT_EQ(failure_of<Nest>("words: &w [*w]"), "words[0]: invalid type: sequence, expected a string at line 1 column 8");
}

// 1000 nested brackets under an unknown key pass, even though a Nest may nest only 128 deep.
TEST(YamlLimits, SkippedValuesHaveNoNestingLimit) {
    const std::string deep(1000, '[');
    EXPECT_TRUE(read_document<Nest>("ignored: " + deep + std::string(1000, ']')).has_value());
}

// `levels` flow sequences inside one another, as the value of `key`.
std::string flow_nested(std::string_view key, std::size_t levels) {
    // For example, flow_nested("a", 2) is a: [[]] followed by a line break.
    return std::string(key) + ": " + std::string(levels, '[') + std::string(levels, ']') + "\n";
}

// 1000 flow levels are the most a document may hold; the 1001st opening bracket fails at column 9
// + 1001 = 1010.
TEST(YamlLimits, FlowNestingCutsTheDocumentPast1000Levels) {
    // "ignored: " takes 9 columns, so level n opens at column 9 + n.
    const std::string too_deep = "recursion limit exceeded at line 1 column 1010";
    EXPECT_EQ(failure_of<Nest>(flow_nested("ignored", 1001)), too_deep);
    // A flow root is one of the levels.
    EXPECT_TRUE(read_document<Nest>("{ignored: " + std::string(999, '[') + std::string(999, ']') + "}").has_value());
    // Counting the root brace as a level, the 1000th inner bracket is level 1001. It opens at 10 +
    // 1000 = 1010, the same column as above.
    EXPECT_EQ(failure_of<Nest>("{ignored: " + std::string(1000, '[') + std::string(1000, ']') + "}"), too_deep);
    // Levels that close give their depth back.
    EXPECT_TRUE(read_document<Nest>(flow_nested("a", 600) + flow_nested("b", 600)).has_value());
    // Block nesting is not limited: it costs the scanner no more than its length.
    std::string block = "ignored:\n";
    for (int level = 0; level < 5000; ++level) block += "- ";
    // 5000 block sequence levels under an unknown key read without failure.
    EXPECT_TRUE(read_document<Nest>(block + "x\n").has_value());
    // The cut is a failure at its place in the document: an earlier wrong
    // node wins over it, and it wins over a later one.
    EXPECT_EQ(failure_of("text: [a]\n" + flow_nested("ignored", 1001)),
              "text: invalid type: sequence, expected a string at line 1 column 7");
    EXPECT_EQ(failure_of(flow_nested("ignored", 1001) + "text: [a]\n"), too_deep);
}

// Each deep input has 100,000 flow levels, far past the cut. Its read is timed as the best of
// three runs and must take under ten times as long as a flat list of 100,000 entries.
TEST(YamlLimits, DeepFlowNestingFailsAboutAsFastAsAFlatDocumentReads) {
    // Scanning 100,000 levels once took over a minute, before anything was
    // read, under an unknown key and a known one alike.
    const std::string deep_unknown = flow_nested("ignored", 100000);
    const std::string deep_known = flow_nested("kids", 100000);
    std::string flat = "ignored: [a";
    for (int entry = 1; entry < 100000; ++entry) flat += ",a";
    flat += "]\n";
    // Taking the fastest of three runs keeps one slow run from failing the comparison.
    const auto fastest = [](const std::string& input) {
        auto best = std::chrono::steady_clock::duration::max();
        for (int run = 0; run < 3; ++run) {
            const auto started = std::chrono::steady_clock::now();
            (void)read_document<Nest>(input);
            best = std::min(best, std::chrono::steady_clock::now() - started);
        }
        return best;
    };
    EXPECT_EQ(failure_of<Nest>(deep_unknown), "recursion limit exceeded at line 1 column 1010");
    // Under kids each entry must be a Nest, so the second bracket, at column 8, fails as a
    // sequence before the cut at column 1010 is reached.
    EXPECT_EQ(failure_of<Nest>(deep_known), "kids[0]: invalid type: sequence, expected struct Nest at line 1 column 8");
    const auto flat_time = fastest(flat);
    EXPECT_LT(fastest(deep_unknown), 10 * flat_time);
    EXPECT_LT(fastest(deep_known), 10 * flat_time);
}

// Ten levels of ten aliases each: fully replayed, the root would hold ten
// billion words. Every level is a Nest, so reading replays every alias.
std::string billion_laughs() {
    // a0 holds 10 words and each level aliases the one below ten times, so a9 stands for 10^10
    // words. The root's kids alias a9, so reading it would replay all of them.
    std::string text = "a0: &a0 {words: [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]}\n";
    for (int level = 1; level <= 9; ++level) {
        const std::string previous = "*a" + std::to_string(level - 1);
        text += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " {kids: [";
        for (int i = 0; i < 10; ++i) text += (i ? ", " : "") + previous;
        text += "]}\n";
    }
    text += "kids: [*a9]\n";
    return text;
}

TEST(YamlLimits, BillionLaughsFailsFast) {
    const auto started = std::chrono::steady_clock::now();
    // The repetition limit must stop the read within one second.
    EXPECT_EQ(failure_of<Nest>(billion_laughs()), "repetition limit exceeded");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(YamlLimits, AliasesUnderUnknownKeysAreNotReplayed) {
    std::string document = billion_laughs();
    // Renames the last kids key, the root's, to ignored by replacing its 4 letters. a9 is then
    // aliased only under an unknown key and nothing is replayed, since the anchors themselves
    // already sit under the unknown keys a0 to a9.
    document.replace(document.rfind("kids:"), 4, "ignored");
    EXPECT_TRUE(read_document<Nest>(document).has_value());
}

// `words` anchored once with `words` entries, then `aliases` kids whose
// words alias it, then (when `tail` is not 0) an unknown key holding `tail`
// more entries. The document has words + 4 * aliases + 8 events, and
// tail + 3 more with a tail; each alias replays words + 2 of them.
std::string shared_words(std::size_t words, std::size_t aliases, std::size_t tail) {
    // For example, shared_words(2, 1, 1) is w: &w [a, a], then kids: with one entry words: *w,
    // then tail: [t].
    std::string text = "w: &w [";
    for (std::size_t i = 0; i < words; ++i) text += i ? ", a" : "a";
    text += "]\nkids:\n";
    for (std::size_t i = 0; i < aliases; ++i) text += "  - words: *w\n";
    if (tail != 0) {
        text += "tail: [";
        for (std::size_t i = 0; i < tail; ++i) text += i ? ", t" : "t";
        text += "]\n";
    }
    return text;
}

TEST(YamlLimits, AliasesCountEveryEventTheyReplay) {
    struct Case {
        std::size_t aliases;
        std::size_t tail;
        bool loads;
    };
    // The listed limits are 100 times the document's own events. With 167 aliases the document has
    // 1000 + 668 + 8 = 1676 events, so the limit is 167,600 against 167 × 1002 = 167,334 replayed.
    // With 200 aliases and a 400-entry tail it has 1808 + 403 = 2211 events, so the limit is
    // 221,100, above the 200,400 replayed.
    const Case cases[] = {
        {167, 0, true},    // 167,334 events replayed; the limit is 167,600
        {168, 0, false},   // 168,336 replayed against 168,000
        {200, 0, false},
        {200, 400, true},  // events after the last alias count towards the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.aliases << " aliases, tail " << c.tail);
        auto read = read_document<Nest>(shared_words(1000, c.aliases, c.tail));
        if (!c.loads) {
            // Failing cases must fail with exactly the repetition message; a success shows up as
            // the sentinel.
            EXPECT_EQ(read ? "(read without failure)" : read.error().text, "repetition limit exceeded");
            continue;
        }
        ASSERT_TRUE(read.has_value()) << read.error().text;
        ASSERT_EQ(read->kids.size(), c.aliases);
        // The last kid, like every other, got all 1000 replayed words.
        EXPECT_EQ(read->kids.back().words.size(), 1000u);
    }
}

// Three replays of a two-word list stay far under the repetition limit.
TEST(YamlLimits, ModestReplayIsFine) {
    auto read = read_document<Nest>("w: &w [a, b]\nkids: [{words: *w}, {words: *w}, {words: *w}]\n");
    ASSERT_TRUE(read.has_value()) << read.error().text;
    ASSERT_EQ(read->kids.size(), 3u);
    EXPECT_EQ(read->kids[2].words, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tarnquill::yaml::testing
