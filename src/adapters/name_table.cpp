/*
 * Implements TextList and NameTable. TextList appends every text to one byte buffer and records
 * where it ends, so a text's number is its position. NameTable interns names through an
 * open-addressing index over a TextList, probing linearly. Each slot stores the name's number plus
 * one and the low 32 bits of its hash, and the table grows so that it stays at most half full.
 * compact drops the index, and the next intern() rebuilds it from the texts.
 */
#include "adapters/name_table.hpp"

#include <functional>

namespace tarnquill::adapters {

static constexpr std::size_t kFirstIndexSize = 1024;

static std::size_t hash_of(std::string_view text) { return std::hash<std::string_view>{}(text); }

NameId TextList::push(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(bytes_.size());
    return static_cast<NameId>(ends_.size() - 1);
}

void TextList::shrink_to_fit() {
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
}

// `slots_` is a power of two long and has a free slot, so masking works as a modulo and the probe
// ends.
void NameTable::place(NameId id, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].id_plus_one != 0) at = (at + 1) & mask;
    slots_[at] = Slot{id + 1, static_cast<std::uint32_t>(hash)};
}

void NameTable::grow_index() {
    const std::size_t wanted = slots_.empty() ? kFirstIndexSize : slots_.size() * 2;
    std::size_t size = kFirstIndexSize;
    while (size < wanted || size < 2 * (texts_.size() + 1)) size *= 2;
    slots_.assign(size, Slot{});
    for (NameId id = 0; id < texts_.size(); ++id) place(id, hash_of(texts_.at(id)));
}

NameId NameTable::intern(std::string_view name) {
    // The new name is counted before it is added, so the index stays at most half full. This also
    // builds the index on first use and after compact(), when `slots_` is empty.
    if (2 * (texts_.size() + 1) > slots_.size()) grow_index();
    const std::size_t hash = hash_of(name);
    const auto short_hash = static_cast<std::uint32_t>(hash);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].id_plus_one != 0) {
        const Slot& slot = slots_[at];
        // The short hash is compared first, so most mismatches are settled without reading the
        // text.
        if (slot.hash == short_hash && texts_.at(slot.id_plus_one - 1) == name) return slot.id_plus_one - 1;
        at = (at + 1) & mask;
    }
    const NameId id = texts_.push(name);
    // `at` is the free slot where the probe stopped, so later lookups of this name follow the same
    // path to it.
    slots_[at] = Slot{id + 1, short_hash};
    return id;
}

void NameTable::compact() {
    std::vector<Slot>().swap(slots_);
    texts_.shrink_to_fit();
}

}  // namespace tarnquill::adapters
