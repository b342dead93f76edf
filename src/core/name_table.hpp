// A hash table from names to values for the ontology index: built once,
// read many times. Names are views that must outlive the table.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnquill::core {

/// Entries live in one vector in the order they were added, so an entry is
/// known by its position, which stays valid as the table grows. Look-ups
/// probe a power-of-two array of slots linearly, each slot holding part of
/// the name's hash (the half not used to choose the slot), so that a probe
/// rarely compares texts, and a table of a hundred thousand names costs no
/// allocation per name.
template <typename Value>
class NameTable {
public:
    struct Entry {
        std::string_view name;
        Value value{};
    };

    static constexpr std::uint32_t absent = UINT32_MAX;

    void reserve(std::size_t count) {
        entries_.reserve(count);
        if (slot_count_for(count) > slots_.size()) rehash(slot_count_for(count));
    }

    /// The position of the entry of `name`, added with a default value when
    /// there was none, and whether it was added.
    std::pair<std::uint32_t, bool> insert(std::string_view name) {
        if (slot_count_for(entries_.size() + 1) > slots_.size()) rehash(slot_count_for(entries_.size() + 1));
        const std::uint64_t hash = hash_of(name);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.entry == empty) {
                slot = {high_half(hash), static_cast<std::uint32_t>(entries_.size())};
                entries_.push_back({name, Value{}});
                return {slot.entry, true};
            }
            if (slot.hash == high_half(hash) && entries_[slot.entry].name == name) return {slot.entry, false};
        }
    }

    /// The position of the entry of `name`, or `absent`.
    [[nodiscard]] std::uint32_t find(std::string_view name) const {
        if (slots_.empty()) return absent;
        const std::uint64_t hash = hash_of(name);
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.entry == empty) return absent;
            if (slot.hash == high_half(hash) && entries_[slot.entry].name == name) return slot.entry;
        }
    }

    [[nodiscard]] Entry& operator[](std::uint32_t position) { return entries_[position]; }
    [[nodiscard]] const Entry& operator[](std::uint32_t position) const { return entries_[position]; }
    [[nodiscard]] std::vector<Entry>& entries() { return entries_; }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    static constexpr std::uint32_t empty = UINT32_MAX;

    struct Slot {
        std::uint32_t hash = 0;  // the high half of the name's hash
        std::uint32_t entry = empty;
    };

    static std::uint64_t hash_of(std::string_view name) { return std::hash<std::string_view>{}(name); }
    static std::uint32_t high_half(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    // At most half the slots are taken, so probe runs stay short.
    static std::size_t slot_count_for(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(8, 2 * count)); }

    void rehash(std::size_t slot_count) {
        slots_.assign(slot_count, Slot{});
        for (std::uint32_t position = 0; position < entries_.size(); ++position) {
            const std::uint64_t hash = hash_of(entries_[position].name);
            std::size_t at = hash & (slot_count - 1);
            while (slots_[at].entry != empty) at = (at + 1) & (slot_count - 1);
            slots_[at] = {high_half(hash), position};
        }
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};

}  // namespace tarnquill::core
