/*
 * Checks how from_integer and from_double build values. Zero and positive integers are held as
 * unsigned, so they equal parsed numbers, and NaN and infinities become null. Object keys dump in
 * byte order, so the two-byte UTF-8 key sorts after every ASCII key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/value.hpp"

namespace tarnquill::json {
namespace {

TEST(JsonValue, IntegersAreUnsignedUnlessNegative) {
    EXPECT_TRUE(from_integer(0).is_number_unsigned());
    EXPECT_TRUE(from_integer(5).is_number_unsigned());
    EXPECT_TRUE(from_integer(-5).is_number_integer());
    EXPECT_FALSE(from_integer(-5).is_number_unsigned());
    // The reader holds non-negative integers the same way, so both compare equal.
    EXPECT_EQ(from_integer(7), JsonValue::parse("7"));
}

TEST(JsonValue, NonFiniteDoublesBecomeNull) {
    EXPECT_TRUE(from_double(std::nan("")).is_null());
    EXPECT_TRUE(from_double(std::numeric_limits<double>::infinity()).is_null());
    EXPECT_TRUE(from_double(-std::numeric_limits<double>::infinity()).is_null());
    EXPECT_EQ(from_double(1.5).dump(), "1.5");
}

TEST(JsonValue, ObjectKeysAreSortedByBytes) {
    JsonValue object = JsonValue::object();
    object["b"] = 1;
    object["B"] = 2;
    object["\xc3\xa9"] = 3;
    object["a"] = 4;
    EXPECT_EQ(object.dump(), "{\"B\":2,\"a\":4,\"b\":1,\"\xc3\xa9\":3}");
}

}  // namespace
}  // namespace tarnquill::json
