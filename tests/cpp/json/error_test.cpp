#include <gtest/gtest.h>

#include "json/error.hpp"

namespace tarnquill::json {
namespace {

TEST(JsonErrorDisplay, PositionOnlyWhenThereIsALine) {
    EXPECT_EQ((JsonError{"trailing characters", 2, 0}).display(), "trailing characters at line 2 column 0");
    EXPECT_EQ((JsonError{"expected value", 1, 1}).display(), "expected value at line 1 column 1");
    // Line 0 means the error has no position: the message stands alone.
    EXPECT_EQ((JsonError{"unsupported value", 0, 7}).display(), "unsupported value");
}

}  // namespace
}  // namespace tarnquill::json
