/*
 * Compares the unread bytes with a keyword, folding only ASCII A to Z to lower case, so
 * read_statement accepts PREFIX and BASE in any case.
 */
#include "turtle/source.hpp"

namespace tarnquill::turtle {

static char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Source::starts_with_ignoring_case(std::string_view word) const {
    const std::string_view here = rest();
    if (here.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(here[i]) != lower(word[i])) return false;
    }
    return true;
}

}  // namespace tarnquill::turtle
