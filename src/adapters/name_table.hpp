// Texts kept back to back in one buffer and numbered in the order they
// were added, so that a load can hold many short names with no allocation
// of their own and refer to each by a 32-bit number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::adapters {

/// A name's number in a NameTable or a TextList.
using NameId = std::uint32_t;

/// Marks "no name" where a NameId or an entry index is optional.
inline constexpr std::uint32_t kNoEntry = UINT32_MAX;

/// Texts in the order they were added, duplicates included.
class TextList {
public:
    NameId push(std::string_view text);
    [[nodiscard]] std::string_view at(NameId id) const {
        const std::size_t start = id == 0 ? 0 : ends_[id - 1];
        return std::string_view(bytes_).substr(start, ends_[id] - start);
    }
    [[nodiscard]] std::size_t size() const { return ends_.size(); }
    /// Gives back the room reserved for texts not yet added.
    void shrink_to_fit();

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // where each text ends in bytes_
};

/// Distinct texts, each kept once and numbered from 0 in order of first
/// sight. Numbers are 32 bits wide: a document would need billions of
/// distinct names, and far more memory than their numbers, to exhaust them.
class NameTable {
public:
    /// The number of `name`, adding it after all earlier names when new.
    NameId intern(std::string_view name);
    [[nodiscard]] std::string_view text(NameId id) const { return texts_.at(id); }
    [[nodiscard]] std::size_t size() const { return texts_.size(); }
    /// Frees the look-up index and spare room once no names are expected;
    /// a later intern() rebuilds the index.
    void compact();

private:
    // One slot of the open-addressing index: a name's number plus one (0
    // marks a free slot) and the low bits of its hash, which settle most
    // mismatches without reading the text.
    struct Slot {
        std::uint32_t id_plus_one = 0;
        std::uint32_t hash = 0;
    };

    void grow_index();
    void place(NameId id, std::size_t hash);

    TextList texts_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
};

}  // namespace tarnquill::adapters
