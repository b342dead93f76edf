/*
 * Tests intent_from_json and the lower readers behind it, which turn an already parsed JsonValue
 * into an Intent and its records. Each record reads from an object keyed by field name or from an
 * array holding the fields by position, and the two forms mix at any depth. Enumerations read from
 * a word or from a single-key map with a null value. The parameterised tables fix each failure
 * message exactly, and which failure wins when several are present. The other tests check
 * defaults, null handling, integer ranges, and that data is moved out of the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/intent.hpp"

namespace tarnquill::core {
namespace {

JsonValue parse(std::string_view text) { return JsonValue::parse(text); }

std::string failure_of(std::string_view json_text) {
    auto read = intent_from_json(parse(json_text));
    if (read) return "<read without failure>";
    EXPECT_EQ(read.error().line, 0u);
    return read.error().display();
}

// A valid intent with `extra` members added after its start and return.
std::string minimal_with(std::string_view extra = "") {
    // The literal leaves off its closing brace, so extra must begin with a comma to add members;
    // an empty extra gives the minimal intent.
    std::string text = R"({"start": {"class": "A", "alias": "a"}, "return": [{"alias": "a"}])";
    text += extra;
    return text + "}";
}

// The views point at string literals in the tables, which last for the whole program, so every
// parameter outlives its test.
struct FailureCase {
    const char* name;
    std::string_view json;
    std::string_view message;
};

class IntentReadFailure : public ::testing::TestWithParam<FailureCase> {};

// Each row's name becomes its test name, so names must be unique within a table and use only
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; }

// Each row becomes its own test, comparing the whole rendered failure.
TEST_P(IntentReadFailure, ExactMessage) { EXPECT_EQ(failure_of(GetParam().json), GetParam().message); }

// The kind of the value found, as every message renders it.
const FailureCase kRecordKinds[] = {
    {"top_level_integer", "5", "invalid type: integer `5`, expected struct Intent"},
    {"top_level_null", "null", "invalid type: null, expected struct Intent"},
    {"top_level_false", "false", "invalid type: boolean `false`, expected struct Intent"},
    {"top_level_string", R"("x")", R"(invalid type: string "x", expected struct Intent)"},
    {"start_null", R"({"start": null})", "invalid type: null, expected struct NodeRef"},
    {"start_float", R"({"start": 2.5})", "invalid type: floating point `2.5`, expected struct NodeRef"},
    {"traverse_element_integer", R"({"traverse": [5]})", "invalid type: integer `5`, expected struct TraverseStep"},
    {"filter_element_boolean", R"({"filter": [true]})",
     "invalid type: boolean `true`, expected struct FilterExpr"},
    {"first_failing_return_element_decides", R"({"return": [5, "x"]})",
     "invalid type: integer `5`, expected struct ReturnItem"},
    {"later_return_element", R"({"return": [{"alias": "a"}, "x"]})",
     R"(invalid type: string "x", expected struct ReturnItem)"},
    {"order_by_integer", R"({"order_by": 5})", "invalid type: integer `5`, expected struct OrderBy"},
    {"to_string", R"({"traverse": [{"to": "B"}]})", R"(invalid type: string "B", expected struct NodeRef)"},
};
// The found value is rendered by kind: integer `5`, boolean `false`, string "x", floating point
// `2.5`, or a bare null, sequence or map. Within a list the first failing element decides, so [5,
// "x"] reports the 5. A text where a record is expected names that record's struct.
INSTANTIATE_TEST_SUITE_P(RecordKinds, IntentReadFailure, ::testing::ValuesIn(kRecordKinds),
                         case_name);

// Missing fields are settled in declaration order after the last key, and
// a wrong value under any visited key is found first.
const FailureCase kVisitingOrder[] = {
    {"empty_object", "{}", "missing field `start`"},
    {"start_named_when_both_missing", R"({"limit": 1, "optional": true})", "missing field `start`"},
    {"only_start", R"({"start": {"class": "A", "alias": "a"}})", "missing field `return`"},
    {"only_return", R"({"return": [{"alias": "a"}]})", "missing field `start`"},
    {"capitalised_start_is_unknown", R"({"Start": {"class": "A", "alias": "a"}, "return": []})",
     "missing field `start`"},
    {"wrong_value_before_missing_field", R"({"return": 5})", "invalid type: integer `5`, expected a sequence"},
    {"filter_before_traverse", R"({"traverse": 1, "filter": "f"})",
     R"(invalid type: string "f", expected a sequence)"},
    {"filter_before_traverse_reversed", R"({"filter": 1, "traverse": "t"})",
     "invalid type: integer `1`, expected a sequence"},
    {"start_before_traverse", R"({"traverse": 1, "start": 1})", "invalid type: integer `1`, expected struct NodeRef"},
    {"limit_before_skip", R"({"skip": 1.0, "limit": -1})",
     "invalid value: integer `-1`, expected u32"},
    {"node_ref_class_settled_before_alias", R"({"start": {}})", "missing field `class`"},
    {"node_ref_alias_missing", R"({"start": {"class": "A"}})", "missing field `alias`"},
    {"node_ref_wrong_value_before_missing", R"({"start": {"class": 1}})",
     "invalid type: integer `1`, expected a string"},
    {"nested_failure_before_outer_missing", R"({"traverse": [{"to": {"alias": 1}}]})",
     "invalid type: integer `1`, expected a string"},
    {"step_direction_before_relationship", R"({"traverse": [{"relationship": 1, "direction": "up"}]})",
     "unknown variant `up`, expected one of `out`, `in`, `both`"},
    {"step_relationship_missing", R"({"traverse": [{}]})", "missing field `relationship`"},
    {"step_to_missing", R"({"traverse": [{"relationship": "R", "direction": "out"}]})", "missing field `to`"},
    {"filter_value_missing", R"({"filter": [{"alias": "a", "property": "p", "op": "eq"}]})",
     "missing field `value`"},
    {"filter_op_before_property", R"({"filter": [{"property": 1, "op": "like"}]})",
     "unknown variant `like`, expected one of `eq`, `neq`, `lt`, `lte`, `gt`, `gte`, `in`, `contains`"},
    {"return_item_alias_missing", R"({"return": [{"property": "p"}]})", "missing field `alias`"},
    {"order_by_alias_missing", R"({"order_by": {"descending": true}})", "missing field `alias`"},
    {"failure_in_third_step", R"({"traverse": [["R", "out", ["B", "b"]], ["R", "in", ["B", "b"]], ["R", "OUT"]]})",
     "unknown variant `OUT`, expected one of `out`, `in`, `both`"},
};
// The order of keys in the input does not decide. filter is checked before traverse whichever
// comes first, start before traverse and limit before skip. Inside records, direction is checked
// before relationship and op before property. A misspelt key such as Start is ignored, which
// leaves start missing. In the last case the first two steps read, and the third fails on its word
// before its short length is reported.
INSTANTIATE_TEST_SUITE_P(VisitingOrder, IntentReadFailure, ::testing::ValuesIn(kVisitingOrder),
                         case_name);

// The array form: the position of the first required field not given, or
// the whole length when elements are left over.
const FailureCase kArrayLengths[] = {
    {"intent_empty", "[]", "invalid length 0, expected struct Intent with 8 elements"},
    {"intent_one_element", R"([["A", "a"]])", "invalid length 3, expected struct Intent with 8 elements"},
    {"intent_three_elements", R"([["A", "a"], [], []])", "invalid length 3, expected struct Intent with 8 elements"},
    {"intent_nine_elements", R"([["A", "a"], [], [], [["a"]], null, 1, 2, true, 0])",
     "invalid length 9, expected fewer elements in array"},
    {"intent_surplus_checked_after_fields", R"([["A", "a"], 5, [], [["a"]], null, 1, 2, true, 0])",
     "invalid type: integer `5`, expected a sequence"},
    {"intent_null_element_is_a_value", R"([["A", "a"], null, [], [["a"]]])",
     "invalid type: null, expected a sequence"},
    {"node_ref_empty", R"({"start": []})", "invalid length 0, expected struct NodeRef with 2 elements"},
    {"node_ref_one_text", R"({"start": ["A"]})", "invalid length 1, expected struct NodeRef with 2 elements"},
    {"node_ref_three_texts", R"({"start": ["A", "a", "x"]})", "invalid length 3, expected fewer elements in array"},
    {"step_two_elements", R"({"traverse": [["R", "out"]]})",
     "invalid length 2, expected struct TraverseStep with 5 elements"},
    {"step_six_elements", R"({"traverse": [["R", "out", ["B", "b"], 1, 2, 3]]})",
     "invalid length 6, expected fewer elements in array"},
    {"filter_three_elements", R"({"filter": [["a", "p", "eq"]]})",
     "invalid length 3, expected struct FilterExpr with 4 elements"},
    {"filter_five_elements", R"({"filter": [["a", "p", "eq", 1, 2]]})",
     "invalid length 5, expected fewer elements in array"},
    {"return_item_empty", R"({"return": [[]]})", "invalid length 0, expected struct ReturnItem with 4 elements"},
    {"return_item_five_elements", R"({"return": [["a", null, null, null, null]]})",
     "invalid length 5, expected fewer elements in array"},
    {"order_by_empty", R"({"order_by": []})", "invalid length 0, expected struct OrderBy with 3 elements"},
    {"order_by_four_elements", R"({"order_by": ["a", null, false, 1]})",
     "invalid length 4, expected fewer elements in array"},
};
// Worked case: [["A", "a"]] reports length 3, because traverse and filter may be left out but
// return, at position 3, may not; three elements report the same. A ninth element is reported only
// after all eight fields have read, so a bad traverse at position 1 wins over the surplus. A null
// element is a value, not an absence, so null at position 1 fails as a traverse.
INSTANTIATE_TEST_SUITE_P(ArrayLengths, IntentReadFailure, ::testing::ValuesIn(kArrayLengths),
                         case_name);

// Field readers: texts, booleans, unsigned 32-bit integers, lists, and
// null outside optional fields.
const FailureCase kFieldKinds[] = {
    {"text_float", R"({"start": {"class": 1.5}})", "invalid type: floating point `1.5`, expected a string"},
    {"text_sequence", R"({"start": {"class": []}})", "invalid type: sequence, expected a string"},
    {"text_map", R"({"start": {"class": {}}})", "invalid type: map, expected a string"},
    {"text_null", R"({"start": {"class": null}})", "invalid type: null, expected a string"},
    {"optional_text_wrong_kind", R"({"return": [{"alias": "a", "as_name": false}]})",
     "invalid type: boolean `false`, expected a string"},
    {"boolean_null", R"({"optional": null})", "invalid type: null, expected a boolean"},
    {"boolean_integer", R"({"optional": 1})", "invalid type: integer `1`, expected a boolean"},
    {"descending_text", R"({"order_by": {"alias": "a", "descending": "yes"}})",
     R"(invalid type: string "yes", expected a boolean)"},
    {"traverse_null", R"({"traverse": null})", "invalid type: null, expected a sequence"},
    {"filter_null", R"({"filter": null})", "invalid type: null, expected a sequence"},
    {"return_null", R"({"return": null})", "invalid type: null, expected a sequence"},
    {"descending_null", R"({"order_by": {"alias": "a", "descending": null}})",
     "invalid type: null, expected a boolean"},
    {"relationship_null", R"({"traverse": [[null]]})", "invalid type: null, expected a string"},
    {"filter_alias_null", R"({"filter": [[null]]})", "invalid type: null, expected a string"},
    {"return_map", R"({"return": {}})", "invalid type: map, expected a sequence"},
    {"u32_above_range", R"({"limit": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
    {"u32_largest_unsigned", R"({"skip": 18446744073709551615})",
     "invalid value: integer `18446744073709551615`, expected u32"},
    {"u32_minus_one", R"({"limit": -1})", "invalid value: integer `-1`, expected u32"},
    {"u32_smallest_signed", R"({"skip": -9223372036854775808})",
     "invalid value: integer `-9223372036854775808`, expected u32"},
    {"u32_integral_float", R"({"limit": 5.0})", "invalid type: floating point `5.0`, expected u32"},
    {"u32_large_float", R"({"limit": 1e16})", "invalid type: floating point `1e+16`, expected u32"},
    {"u32_beyond_integers_is_float", R"({"limit": 18446744073709551616})",
     "invalid type: floating point `1.8446744073709552e+19`, expected u32"},
    {"u32_text", R"({"limit": "5"})", R"(invalid type: string "5", expected u32)"},
    {"u32_boolean", R"({"limit": true})", "invalid type: boolean `true`, expected u32"},
    {"u32_sequence", R"({"skip": [1]})", "invalid type: sequence, expected u32"},
    {"hops_above_range", R"({"traverse": [["R", "out", ["B", "b"], 0, 4294967296]]})",
     "invalid value: integer `4294967296`, expected u32"},
    {"hops_float", R"({"traverse": [["R", "out", ["B", "b"], 1.5]]})",
     "invalid type: floating point `1.5`, expected u32"},
};
// A required text takes no null, and an optional text takes null but no other kind. traverse,
// filter and return may be omitted but never given as null. A u32 takes any integer from 0 to
// 4294967295. Every float, even the integral 5.0, is a wrong type rather than a wrong value.
// 18446744073709551616, one past the unsigned 64-bit range, is read as a float and reported as
// one. Hop bounds follow the same rules.
INSTANTIATE_TEST_SUITE_P(FieldKinds, IntentReadFailure, ::testing::ValuesIn(kFieldKinds),
                         case_name);

// Enumerations: a word, or a single-key map whose value is null.
const FailureCase kEnumerations[] = {
    {"direction_upper_case", R"({"traverse": [["R", "OUT"]]})",
     "unknown variant `OUT`, expected one of `out`, `in`, `both`"},
    {"aggregate_unknown", R"({"return": [{"alias": "a", "aggregate": "sum"}]})",
     "unknown variant `sum`, expected `count` or `collect`"},
    {"op_unknown", R"({"filter": [["a", "p", "like"]]})",
     "unknown variant `like`, expected one of `eq`, `neq`, `lt`, `lte`, `gt`, `gte`, `in`, `contains`"},
    {"word_printed_without_escapes", R"({"traverse": [["R", "a\"b\n"]]})",
     "unknown variant `a\"b\n`, expected one of `out`, `in`, `both`"},
    {"empty_word", R"({"traverse": [["R", ""]]})", "unknown variant ``, expected one of `out`, `in`, `both`"},
    {"map_value_not_unit", R"({"traverse": [["R", {"in": 1}]]})", "invalid type: integer `1`, expected unit"},
    {"map_value_map", R"({"return": [["a", null, {"count": {}}]]})", "invalid type: map, expected unit"},
    {"map_empty", R"({"traverse": [["R", {}]]})", "invalid value: map, expected map with a single key"},
    {"map_two_keys", R"({"traverse": [["R", {"in": null, "out": null}]]})",
     "invalid value: map, expected map with a single key"},
    {"map_two_keys_checked_before_words", R"({"traverse": [["R", {"up": 1, "down": 1}]]})",
     "invalid value: map, expected map with a single key"},
    {"map_unknown_key", R"({"traverse": [["R", {"up": null}]]})",
     "unknown variant `up`, expected one of `out`, `in`, `both`"},
    {"map_key_checked_before_value", R"({"filter": [["a", "p", {"like": 1}]]})",
     "unknown variant `like`, expected one of `eq`, `neq`, `lt`, `lte`, `gt`, `gte`, `in`, `contains`"},
    {"enum_null", R"({"traverse": [["R", null]]})", "invalid type: null, expected string or map"},
    {"enum_sequence", R"({"traverse": [["R", ["out"]]]})", "invalid type: sequence, expected string or map"},
    {"enum_integer", R"({"filter": [["a", "p", 0]]})", "invalid type: integer `0`, expected string or map"},
};
// Words match case-sensitively and are printed raw in the message, with quotes and line breaks
// unescaped, unlike found strings. A map is checked for exactly one key first, then for a known
// key, then for a null value. So {"up": 1, "down": 1} fails on its size, and {"like": 1} fails on
// its key. Null, lists and numbers fail as neither string nor map.
INSTANTIATE_TEST_SUITE_P(Enumerations, IntentReadFailure, ::testing::ValuesIn(kEnumerations),
                         case_name);

// How a found float and a found text are shown, through a boolean field.
const FailureCase kRenderings[] = {
    {"float_small_plain", R"({"optional": 0.00001})", "invalid type: floating point `0.00001`, expected a boolean"},
    {"float_below_plain_range", R"({"optional": 1.5e-7})", "invalid type: floating point `1.5e-7`, expected a boolean"},
    {"float_largest_plain", R"({"optional": 1e15})",
     "invalid type: floating point `1000000000000000.0`, expected a boolean"},
    {"float_shortest_digits", R"({"optional": 0.1})", "invalid type: floating point `0.1`, expected a boolean"},
    {"float_negative", R"({"optional": -2.5})", "invalid type: floating point `-2.5`, expected a boolean"},
    {"float_zero", R"({"optional": 0.0})", "invalid type: floating point `0.0`, expected a boolean"},
    {"float_negative_zero", R"({"optional": -0.0})", "invalid type: floating point `-0.0`, expected a boolean"},
    {"float_negative_exponent_form", R"({"optional": -1e20})",
     "invalid type: floating point `-1e+20`, expected a boolean"},
    {"string_line_break", R"({"optional": "a\nb"})", R"(invalid type: string "a\nb", expected a boolean)"},
    {"string_nul", R"({"optional": "a\u0000b"})", R"(invalid type: string "a\0b", expected a boolean)"},
    {"string_escape_character", R"({"optional": "\u001b[0m"})",
     R"(invalid type: string "\u{1b}[0m", expected a boolean)"},
    {"string_quote_backslash_tab_cr", R"({"optional": "q\"b\\t\tr\r"})",
     R"(invalid type: string "q\"b\\t\tr\r", expected a boolean)"},
    {"string_combining_mark", R"({"optional": "e\u0301"})", R"(invalid type: string "e\u{301}", expected a boolean)"},
    {"string_non_ascii_letter", R"({"optional": "d\u00e9j\u00e0 \u03bb"})",
     "invalid type: string \"d\xc3\xa9j\xc3\xa0 \xce\xbb\", expected a boolean"},
    {"string_delete_and_format", R"({"optional": "\u007f\u200b"})",
     R"(invalid type: string "\u{7f}\u{200b}", expected a boolean)"},
    {"string_empty", R"({"optional": ""})", R"(invalid type: string "", expected a boolean)"},
};
INSTANTIATE_TEST_SUITE_P(Renderings, IntentReadFailure, ::testing::ValuesIn(kRenderings),
                         case_name);

// On failure the message is recorded as a test failure and a default Intent comes back, so the
// caller's comparison fails too instead of reading an empty result.
Intent read(std::string_view json_text) {
    auto result = intent_from_json(parse(json_text));
    EXPECT_TRUE(result.has_value()) << result.error().message;
    return result ? std::move(*result) : Intent{};
}

// The array form may stop after return, at position 3, because every later field has a default.
// The one-element return item ["a"] likewise leaves its other three fields empty.
TEST(IntentRead, MinimalObjectAndArrayFormsTakeTheDefaults) {
    const Intent expected{.start = {.class_name = "A", .alias = "a"},
                          .traverse = {},
                          .filter = {},
                          .returns = {{.alias = "a", .property = {}, .aggregate = {}, .as_name = {}}},
                          .order_by = {},
                          .limit = {},
                          .skip = {},
                          .optional = false};
    EXPECT_EQ(read(minimal_with()), expected);
    EXPECT_EQ(read(R"([["A", "a"], [], [], [["a"]]])"), expected);
}

// The forms mix freely: the array intent holds an object NodeRef and an object filter, and the
// object intent holds an array NodeRef. The word and map forms of an enumeration give equal
// values, and a null max_hops equals one left out.
TEST(IntentRead, EveryFieldInBothForms) {
    const Intent expected{
        .start = {.class_name = "Person", .alias = "p"},
        .traverse = {{.relationship = "KNOWS", .direction = Direction::Both, .to = {"Person", "f"},
                      .min_hops = 1, .max_hops = 3},
                     {.relationship = "LIVES_IN", .direction = Direction::In, .to = {"City", "c"},
                      .min_hops = {}, .max_hops = {}}},
        .filter = {{.alias = "p", .property = "age", .op = FilterOp::Gte, .value = 30},
                   {.alias = "c", .property = "name", .op = FilterOp::In, .value = parse(R"(["Oslo", {"x": null}])")}},
        .returns = {{.alias = "p", .property = "name", .aggregate = {}, .as_name = "who"},
                    {.alias = "f", .property = {}, .aggregate = AggregateFn::Collect, .as_name = {}}},
        .order_by = OrderBy{.alias = "p", .property = "name", .descending = true},
        .limit = 10,
        .skip = 0,
        .optional = true};

    EXPECT_EQ(read(R"({
        "start": {"class": "Person", "alias": "p"},
        "traverse": [
            {"relationship": "KNOWS", "direction": "both", "to": {"class": "Person", "alias": "f"},
             "min_hops": 1, "max_hops": 3},
            {"relationship": "LIVES_IN", "direction": {"in": null}, "to": ["City", "c"], "max_hops": null}
        ],
        "filter": [
            {"alias": "p", "property": "age", "op": "gte", "value": 30},
            {"alias": "c", "property": "name", "op": {"in": null}, "value": ["Oslo", {"x": null}]}
        ],
        "return": [
            {"alias": "p", "property": "name", "as_name": "who"},
            {"alias": "f", "property": null, "aggregate": {"collect": null}}
        ],
        "order_by": {"alias": "p", "property": "name", "descending": true},
        "limit": 10, "skip": 0, "optional": true
    })"),
              expected);

    EXPECT_EQ(read(R"([
        ["Person", "p"],
        [["KNOWS", "both", ["Person", "f"], 1, 3], ["LIVES_IN", "in", {"class": "City", "alias": "c"}, null]],
        [["p", "age", "gte", 30], {"alias": "c", "property": "name", "op": "in", "value": ["Oslo", {"x": null}]}],
        [["p", "name", null, "who"], ["f", null, "collect"]],
        ["p", "name", true],
        10, 0, true
    ])"),
              expected);
}

TEST(IntentRead, ShapeOnlyChecksLetOddContentThrough) {
    // Unknown keys whatever their values, null in optional fields, empty
    // texts and lists, and hop bounds in any order all read.
    const Intent intent = read(R"({
        "Start": 5, "where": [1, 2], "limit ": "x", "zz": {"a": null},
        "start": {"class": "", "alias": "", "extra": true},
        "traverse": [["", "out", ["", ""], 5, 2], ["R", "in", ["B", "b"]]],
        "return": [],
        "order_by": null, "limit": null, "skip": null
    })");
    // The real start is read while the misspelt Start is skipped, and the key "limit " with its
    // trailing space is not taken for limit, whose null leaves it absent.
    EXPECT_EQ(intent.start, (NodeRef{"", ""}));
    ASSERT_EQ(intent.traverse.size(), 2u);
    EXPECT_EQ(intent.traverse[0].min_hops, 5u);
    EXPECT_EQ(intent.traverse[0].max_hops, 2u);
    EXPECT_FALSE(intent.traverse[1].min_hops.has_value());
    EXPECT_FALSE(intent.traverse[1].max_hops.has_value());
    EXPECT_TRUE(intent.returns.empty());
    EXPECT_FALSE(intent.order_by || intent.limit || intent.skip);
}

TEST(IntentRead, NullReadsAsAbsentInEveryOptionalField) {
    const Intent intent = read(R"({
        "start": {"class": "A", "alias": "a"},
        "traverse": [{"relationship": "R", "direction": "out", "to": {"class": "B", "alias": "b"},
                      "min_hops": null, "max_hops": null}],
        "return": [{"alias": "a", "property": null, "aggregate": null, "as_name": null}],
        "order_by": {"alias": "a", "property": null},
        "limit": null, "skip": null
    })");
    ASSERT_EQ(intent.traverse.size(), 1u);
    EXPECT_FALSE(intent.traverse[0].min_hops || intent.traverse[0].max_hops);
    ASSERT_EQ(intent.returns.size(), 1u);
    EXPECT_EQ(intent.returns[0], (ReturnItem{.alias = "a", .property = {}, .aggregate = {}, .as_name = {}}));
    ASSERT_TRUE(intent.order_by.has_value());
    EXPECT_FALSE(intent.order_by->property.has_value());
    EXPECT_FALSE(intent.limit || intent.skip);
}

// value is required and holds any JSON, so null is kept as a JSON null rather than read as absent,
// unlike the optional fields.
TEST(IntentRead, FilterValueNullIsAValue) {
    const Intent intent = read(minimal_with(R"(, "filter": [{"alias": "a", "property": "p", "op": "eq", "value": null}])"));
    ASSERT_EQ(intent.filter.size(), 1u);
    EXPECT_TRUE(intent.filter[0].value.is_null());
}

// The JSON value holds an integer as either signed or unsigned, and both are range-checked alike:
// 0 and 4294967295 are accepted, and 4294967296 is rejected with the same message.
TEST(IntentRead, UnsignedBoundariesInEitherIntegerRepresentation) {
    const auto limit_of = [](JsonValue limit) {
        JsonValue value = parse(minimal_with());
        value["limit"] = std::move(limit);
        return intent_from_json(std::move(value));
    };
    EXPECT_EQ(limit_of(JsonValue(std::uint64_t{0}))->limit, 0u);
    EXPECT_EQ(limit_of(JsonValue(std::uint64_t{4294967295}))->limit, 4294967295u);
    EXPECT_EQ(limit_of(JsonValue(std::int64_t{0}))->limit, 0u);
    EXPECT_EQ(limit_of(JsonValue(std::int64_t{4294967295}))->limit, 4294967295u);
    EXPECT_EQ(limit_of(JsonValue(std::int64_t{4294967296})).error().message,
              "invalid value: integer `4294967296`, expected u32");
    EXPECT_EQ(limit_of(JsonValue(std::uint64_t{4294967296})).error().message,
              "invalid value: integer `4294967296`, expected u32");
}

// Each word reads from a bare string and from a one-key map with null, and to_text writes the same
// word back, so reading and writing agree for every variant. The word in serves both Direction and
// FilterOp; the type asked for tells them apart.
TEST(IntentRead, EveryEnumerationWordInBothForms) {
    const auto check = [](auto expected, std::string_view word) {
        using Enum = decltype(expected);
        SCOPED_TRACE(std::string(word));
        EXPECT_EQ(from_json<Enum>(JsonValue(std::string(word))), expected);
        JsonValue map = JsonValue::object();
        map[std::string(word)] = nullptr;
        EXPECT_EQ(from_json<Enum>(std::move(map)), expected);
        EXPECT_EQ(to_text(expected), word);
    };
    check(Direction::Out, "out");
    check(Direction::In, "in");
    check(Direction::Both, "both");
    check(FilterOp::Eq, "eq");
    check(FilterOp::Neq, "neq");
    check(FilterOp::Lt, "lt");
    check(FilterOp::Lte, "lte");
    check(FilterOp::Gt, "gt");
    check(FilterOp::Gte, "gte");
    check(FilterOp::In, "in");
    check(FilterOp::Contains, "contains");
    check(AggregateFn::Count, "count");
    check(AggregateFn::Collect, "collect");
}

// from_json_object and from_json_array each read one record in one form, and from_json_map reads
// an enumeration's map form. from_json chooses by the kind of value it is given. A one-element
// OrderBy array leaves property absent and descending false.
TEST(IntentRead, EachRecordAndFormHasItsOwnReader) {
    EXPECT_EQ(from_json_object<NodeRef>(parse(R"({"class": "A", "alias": "a"})").get<JsonValue::object_t>()),
              (NodeRef{"A", "a"}));
    EXPECT_EQ(from_json_array<OrderBy>(parse(R"(["a"])").get<JsonValue::array_t>()),
              (OrderBy{.alias = "a", .property = {}, .descending = false}));
    EXPECT_EQ(from_json_map<Direction>(parse(R"({"both": null})").get<JsonValue::object_t>()), Direction::Both);
    EXPECT_EQ(from_json<TraverseStep>(parse("7")).error().message,
              "invalid type: integer `7`, expected struct TraverseStep");
    EXPECT_EQ(from_json<ReturnItem>(parse(R"(["a", "p", "count", "n"])"))->aggregate, AggregateFn::Count);
}

// The input is moved into intent_from_json, and the pointers taken before the read match
// afterwards. So the class text's buffer and the filter value's array object were moved into the
// intent, not copied.
TEST(IntentRead, TextsAndFilterValuesAreMovedNotCopied) {
    // Long enough to live on the heap, so a move keeps the same buffer.
    const std::string long_class(64, 'C');
    JsonValue value = parse(minimal_with(R"(, "filter": [{"alias": "a", "property": "p", "op": "in", "value": [1, 2, 3]}])"));
    value["start"] = {{"class", long_class}, {"alias", "a"}};
    const char* class_buffer = value["start"]["class"].get_ref<const std::string&>().data();
    const JsonValue::array_t* filter_array = &value["filter"][0]["value"].get_ref<const JsonValue::array_t&>();

    const auto intent = intent_from_json(std::move(value));
    ASSERT_TRUE(intent.has_value());
    EXPECT_EQ(intent->start.class_name, long_class);
    EXPECT_EQ(intent->start.class_name.data(), class_buffer);
    EXPECT_EQ(&intent->filter[0].value.get_ref<const JsonValue::array_t&>(), filter_array);
}

}  // namespace
}  // namespace tarnquill::core
