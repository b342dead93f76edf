/*
 * Builds a message by copying `pattern` and putting the arguments, in order, in place of each
 * two-byte "{}" slot.
 */
#include "text/format.hpp"

namespace tarnquill::text {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    auto next = args.begin();
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t slot = pattern.find("{}", at);
        // Once the arguments run out, the remaining slots stay literal, and extra arguments are
        // ignored; e.g. fill("{} and {}", {"a"}) gives "a and {}".
        if (slot == std::string_view::npos || next == args.end()) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, slot - at));
        out.append(*next++);
        at = slot + 2;
    }
    return out;
}

}  // namespace tarnquill::text
