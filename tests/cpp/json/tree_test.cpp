// Freeing, copying and comparing whole values without recursion.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>

#include "../allocation_budget.hpp"
#include "json/deep.hpp"
#include "json/tree.hpp"

namespace tarnquill::json {
namespace {

using test_support::AllocationBudget;

// Arrays of `depth` levels, each holding the next level last.
JsonValue nested_arrays(std::size_t depth) {
    JsonValue root = JsonValue::array();
    // `level` moves one array down per round, so depth 3 gives [text, [text, []]]: three arrays in
    // all, each holding the next one last.
    JsonValue* level = &root;
    for (std::size_t i = 1; i < depth; ++i) {
        level->push_back("a long enough text to live on the heap");
        level->push_back(JsonValue::array());
        level = &level->back();
    }
    return root;
}

// Every kind of value, containers empty and full, objects inside arrays
// and arrays inside objects, several levels down.
JsonValue mixed_tree() {
    JsonValue tree = JsonValue::parse(R"([
        {"a": [1, -2, 3.5, true, null, "text"], "b": {}, "c": [], "d": {"e": [[{"f": [{}]}]]}},
        [[], [[]], {"g": {"h": {"i": "a long enough text to live on the heap"}}}],
        "tail", 7
    ])");
    // Adds a 200-level chain inside the second element and a 50-level chain under key "z" of the
    // first object, so long chains sit inside wide parsed parts.
    tree[1].push_back(nested_arrays(200));
    tree[0]["z"] = nested_arrays(50);
    return tree;
}

TEST(Dismantle, FreesEveryValueWithoutAllocating) {
    // The cases run from scalars and empty containers to a 10000-level chain.
    const JsonValue cases[] = {
        JsonValue(nullptr), JsonValue(5), JsonValue("a long enough text to live on the heap"),
        JsonValue::array(), JsonValue::object(), mixed_tree(), nested_arrays(10000),
    };
    for (const JsonValue& original : cases) {
        SCOPED_TRACE(original.type_name());
        std::size_t copied = 0;
        JsonValue value;
        {
            AllocationBudget counted;
            value = deep_copy(original);
            // Blocks made minus blocks freed while copying is the number of blocks the finished
            // copy still holds.
            copied = counted.made() - counted.freed();
        }
        std::size_t made = 0;
        std::size_t freed = 0;
        {
            AllocationBudget counted;
            // Counting only around dismantle lets its frees be matched against the copy's held
            // blocks.
            dismantle(value);
            made = counted.made();
            freed = counted.freed();
        }
        // dismantle must not allocate any block, not even for its own bookkeeping.
        EXPECT_EQ(made, 0U);
        EXPECT_TRUE(value.is_null());
        // Every block of the value, however deep it stood, and no other.
        EXPECT_EQ(freed, copied);
    }
}

// A 100000-member object and a million-level chain must both be freed, leaving null behind.
TEST(Dismantle, DepthAndWidthCostNoStack) {
    JsonValue wide = JsonValue::object();
    for (int i = 0; i < 100000; ++i) wide[std::to_string(i)] = JsonValue::array({i, JsonValue::object()});
    JsonValue deep = nested_arrays(1000000);
    dismantle(wide);
    dismantle(deep);
    EXPECT_TRUE(wide.is_null());
    EXPECT_TRUE(deep.is_null());
}

TEST(Tree, DismantlesWhatItStillHolds) {
    JsonValue value = mixed_tree();
    std::size_t made = 0;
    {
        AllocationBudget counted;
        { Tree held(std::move(value)); }
        made = counted.made();
    }
    EXPECT_EQ(made, 0U);

    Tree handed(mixed_tree());
    // take() hands the value out and leaves the Tree holding null, as the checks below confirm.
    const JsonValue taken = handed.take();
    EXPECT_EQ(taken, mixed_tree());
    EXPECT_TRUE(handed->is_null());
}

// A value that holds `inner` at the bottom of `depth` arrays.
JsonValue wrapped(JsonValue inner, std::size_t depth) {
    // Each round moves the current value into a new one-element array, so depth n puts n arrays
    // around `inner`.
    for (std::size_t i = 0; i < depth; ++i) {
        JsonValue level = JsonValue::array();
        level.push_back(std::move(inner));
        inner = std::move(level);
    }
    return inner;
}

// The texts include the largest unsigned and smallest signed 64-bit integers, a fraction, empty
// containers and an empty key, so a copy must keep each number's kind as well as its text.
constexpr const char* kCopied[] = {
    "null", "true", "0", "18446744073709551615", "-9223372036854775808", "-0.5", "\"text\"", "[]", "{}",
    R"([1, [2, [3, {"a": [], "b": {"c": null}}]], "x"])",
    R"({"": 1, "B": [true, false], "a": {"nested": [{"deeper": [-1, 2.25]}]}})",
};

TEST(DeepCopy, CopiesEveryKindExactly) {
    for (const char* text : kCopied) {
        SCOPED_TRACE(text);
        const JsonValue original = JsonValue::parse(text);
        const JsonValue copy = deep_copy(original);
        EXPECT_EQ(copy.dump(), original.dump());
        // Comparing type() catches a copy that dumps the same text but holds another number kind.
        EXPECT_EQ(copy.type(), original.type());
    }
}

TEST(DeepCopy, ValuesDeeperThanTheStackAllows) {
    // Both the copy and the comparison must walk 200000 levels.
    const JsonValue original = wrapped(JsonValue::parse(R"({"leaf": [1, 2]})"), 200000);
    const JsonValue copy = deep_copy(original);
    EXPECT_TRUE(deep_equal(copy, original));
}

// Every allocation the copy makes is made to fail in turn: the failure
// leaves as std::bad_alloc, the process lives on, and whatever the copy
// had built is freed again.
TEST(DeepCopy, FailureAtAnyAllocationFreesWhatWasBuilt) {
    const JsonValue original = JsonValue::parse(R"([
        {"a": [1, "a long enough text to live on the heap", {"b": [[], {}]}], "c": {"d": [2, 3]}},
        [[[["deep"]]]], "another long enough text to live on the heap"
    ])");
    std::size_t needed = 0;
    {
        AllocationBudget counted;
        JsonValue copy = deep_copy(original);
        needed = counted.made();
    }
    // A tiny count would make the loop below check almost nothing.
    ASSERT_GT(needed, 10U);
    // `allowed` runs from 0 to needed - 1, so each pass stops the copy at a different allocation.
    // Every pass must throw, and made equal to freed shows that nothing built is left over.
    for (std::size_t allowed = 0; allowed < needed; ++allowed) {
        SCOPED_TRACE(allowed);
        bool failed = false;
        std::size_t made = 0;
        std::size_t freed = 0;
        {
            AllocationBudget budget(allowed);
            try {
                JsonValue copy = deep_copy(original);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            made = budget.made();
            freed = budget.freed();
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(made, freed);
    }
}

struct EqualCase {
    const char* left;
    const char* right;
};

// The pairs mix equal and unequal outcomes: 1 against 1.0, reordered arrays, differing keys,
// nested null against false, and arrays against objects or scalars.
constexpr EqualCase kComparisons[] = {
    {"1", "1.0"},           {"1", "-1"},          {"[1, 2]", "[1, 2]"},   {"[1, 2]", "[2, 1]"},
    {"[1]", "[1, 2]"},      {"[]", "{}"},         {R"({"a": 1})", R"({"b": 1})"},
    {R"({"a": [1, {"b": null}]})", R"({"a": [1, {"b": null}]})"},
    {R"({"a": [1, {"b": null}]})", R"({"a": [1, {"b": false}]})"},
    {"null", "null"},       {"\"a\"", "\"a\""},   {"[[]]", "[[], []]"},   {"[1]", "1"},
    {R"({"a": 1, "b": 2})", R"({"a": 1, "c": 2})"},
};

TEST(DeepEqual, AgreesWithNlohmannsComparison) {
    for (const EqualCase& c : kComparisons) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const JsonValue left = JsonValue::parse(c.left);
        const JsonValue right = JsonValue::parse(c.right);
        // deep_equal must agree with == in both argument orders.
        EXPECT_EQ(deep_equal(left, right), left == right);
        EXPECT_EQ(deep_equal(right, left), right == left);
    }
}

TEST(DeepEqual, ValuesDeeperThanTheStackAllows) {
    const JsonValue left = wrapped(JsonValue(1), 200000);
    // A leaf of 1 against 1.0 counts as equal; a different leaf, or one level fewer, does not.
    EXPECT_TRUE(deep_equal(left, wrapped(JsonValue(1.0), 200000)));
    EXPECT_FALSE(deep_equal(left, wrapped(JsonValue(2), 200000)));
    EXPECT_FALSE(deep_equal(left, wrapped(JsonValue(1), 199999)));
}

}  // namespace
}  // namespace tarnquill::json
