#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/name_table.hpp"

namespace tarnquill::adapters {
namespace {

// Texts that share long beginnings or endings, differ only in length, or
// are empty, in numbers large enough to make the index grow many times.
std::vector<std::string> sample_texts() {
    std::vector<std::string> texts = {"", "a", "aa", "http://example.org/onto#", "http://example.org/onto/"};
    for (int i = 0; i < 20000; ++i) {
        texts.push_back("http://example.org/onto#Class" + std::to_string(i));
        texts.push_back(std::to_string(i));
    }
    return texts;
}

TEST(NameTable, NumbersTextsInOrderOfFirstSightAndKeepsEachOnce) {
    const std::vector<std::string> texts = sample_texts();
    NameTable names;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(names.intern(texts[i]), i) << texts[i];
    }
    // Seen again, in another order: the first numbers, nothing added.
    for (std::size_t i = texts.size(); i-- > 0;) {
        ASSERT_EQ(names.intern(texts[i]), i) << texts[i];
    }
    ASSERT_EQ(names.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(names.text(static_cast<NameId>(i)), texts[i]);
    }
}

TEST(NameTable, CompactingKeepsTheTextsAndTheirNumbers) {
    const std::vector<std::string> texts = sample_texts();
    NameTable names;
    for (const std::string& text : texts) names.intern(text);
    names.compact();
    EXPECT_EQ(names.text(3), texts[3]);
    // After compact() the index is rebuilt on demand.
    EXPECT_EQ(names.intern(texts[12345]), 12345u);
    EXPECT_EQ(names.intern("new"), texts.size());
    EXPECT_EQ(names.intern("new"), texts.size());
    EXPECT_EQ(names.text(static_cast<NameId>(texts.size())), "new");
}

TEST(TextList, KeepsDuplicatesAndEmptyTexts) {
    TextList list;
    EXPECT_EQ(list.push("x"), 0u);
    EXPECT_EQ(list.push(""), 1u);
    EXPECT_EQ(list.push("x"), 2u);
    list.shrink_to_fit();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0), "x");
    EXPECT_EQ(list.at(1), "");
    EXPECT_EQ(list.at(2), "x");
}

}  // namespace
}  // namespace tarnquill::adapters
