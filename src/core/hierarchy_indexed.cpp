// The hierarchy queries over an indexed ontology. A walk goes from entry to
// entry of the index, depth-first with an explicit stack, each entry pushed
// at most once, and visits an entry's edges in class order: the order in
// which names are reached is that of the plain queries.
#include <array>
#include <cstddef>
#include <limits>
#include <unordered_set>

#include "core/hierarchy.hpp"

namespace tarnquill::core {

namespace {

// The three ways a walk can go from an entry.
enum class Way {
    Up,          // the super classes of the first record of the name
    UpEveryRecord,  // the super classes of every record of the name
    Down,        // the records that list the name as a super class
};

// The entries a walk has reached. Most walks reach a handful of names, so
// the first few are kept inline and searched in turn; a longer walk moves
// them into a hash set.
class ReachedSet {
public:
    // Whether `entry` is new; it counts as reached from now on.
    bool insert(const ClassEntry* entry) {
        if (spilled_.empty()) {
            for (std::size_t i = 0; i < count_; ++i) {
                if (inline_[i] == entry) return false;
            }
            if (count_ < inline_.size()) {
                inline_[count_++] = entry;
                return true;
            }
            spilled_.insert(inline_.begin(), inline_.end());
        }
        return spilled_.insert(entry).second;
    }

private:
    std::array<const ClassEntry*, 8> inline_{};
    std::size_t count_ = 0;
    std::unordered_set<const ClassEntry*> spilled_;
};

// One walk, advanced an edge at a time so that two walks can take turns.
class Walk {
public:
    Walk(const OntologyIndex& index, const ClassEntry& start, Way way) : index_(index), way_(way) {
        reached_.insert(&start);
        stack_.push_back(&start);
    }

    struct Step {
        const ClassEntry* reached;  // an entry reached for the first time, or nullptr
        bool done;                  // no edge is left
    };

    // Follows one edge, or takes the next entry off the stack to follow
    // its edges.
    Step step() {
        if (!edges_.empty()) {
            const ClassEntry* next = edges_.front();
            edges_ = edges_.subspan(1);
            if (!reached_.insert(next)) return {nullptr, false};
            stack_.push_back(next);
            return {next, false};
        }
        if (stack_.empty()) return {nullptr, true};
        edges_ = edges_of(*stack_.back());
        stack_.pop_back();
        return {nullptr, false};
    }

    // The next entry reached for the first time, or nullptr at the end.
    const ClassEntry* next() {
        for (;;) {
            const Step taken = step();
            if (taken.reached != nullptr || taken.done) return taken.reached;
        }
    }

private:
    std::span<const ClassEntry* const> edges_of(const ClassEntry& entry) const {
        switch (way_) {
            case Way::Up: return entries_in(index_.supers, {entry.supers.begin, entry.first_record_supers});
            case Way::UpEveryRecord: return entries_in(index_.supers, entry.supers);
            case Way::Down: return entries_in(index_.children, entry.children);
        }
        return {};
    }

    const OntologyIndex& index_;
    Way way_;
    ReachedSet reached_;
    std::vector<const ClassEntry*> stack_;
    std::span<const ClassEntry* const> edges_;
};

// `name` first, then the name of every entry the walk reaches. A name
// without an entry has no edges either way.
std::vector<std::string> walk_names(const IndexedOntology& indexed, std::string_view name, Way way) {
    std::vector<std::string> names{std::string(name)};
    const ClassEntry* start = class_entry(indexed, name);
    if (start == nullptr) return names;
    Walk walk(indexed.index, *start, way);
    while (const ClassEntry* reached = walk.next()) names.emplace_back(reached->name);
    return names;
}

constexpr std::uint32_t no_property = std::numeric_limits<std::uint32_t>::max();

}  // namespace

std::vector<std::string> descendants(const IndexedOntology& indexed, std::string_view name) {
    return walk_names(indexed, name, Way::Down);
}

std::vector<std::string> ancestors(const IndexedOntology& indexed, std::string_view name) {
    return walk_names(indexed, name, Way::Up);
}

// `sub` is among the descendants of `super` exactly when `super` can be
// reached upwards from `sub` over every record of each name (a name joins
// the descendants when any of its records lists one already found), so
// either walk answers; taking turns bounds the cost by the shorter one.
bool is_subclass_of(const IndexedOntology& indexed, std::string_view sub, std::string_view super) {
    if (sub == super) return true;
    // A name without an entry is neither listed by any record nor carried
    // by one, so it has no descendants and is nobody's descendant.
    const ClassEntry* lower = class_entry(indexed, sub);
    const ClassEntry* upper = class_entry(indexed, super);
    if (lower == nullptr || upper == nullptr) return false;
    Walk upwards(indexed.index, *lower, Way::UpEveryRecord);
    Walk downwards(indexed.index, *upper, Way::Down);
    for (;;) {
        const Walk::Step up = upwards.step();
        if (up.reached == upper) return true;
        if (up.done) return false;
        const Walk::Step down = downwards.step();
        if (down.reached == lower) return true;
        if (down.done) return false;
    }
}

// The first record in property order named `property` whose owner is an
// ancestor of `cls`: the smallest position among the (property, ancestor)
// pairs. The walk stops early once it has found the first record of that
// name at all, which no other ancestor can better.
const Property* find_property(const IndexedOntology& indexed, std::string_view cls, std::string_view property) {
    const OntologyIndex& index = indexed.index;
    const auto named = index.property_names.find(property);
    if (named == index.property_names.end()) return nullptr;
    const std::uint32_t earliest = named->second;
    std::uint32_t best = no_property;
    // Whether a better match may still come.
    const auto consider = [&](std::string_view owner) {
        const auto owned = index.properties.find(PropertyKey{property, owner});
        if (owned != index.properties.end() && owned->second < best) best = owned->second;
        return best != earliest;
    };
    if (consider(cls)) {
        if (const ClassEntry* start = class_entry(indexed, cls)) {
            Walk walk(index, *start, Way::Up);
            while (const ClassEntry* reached = walk.next()) {
                if (!consider(reached->name)) break;
            }
        }
    }
    return best == no_property ? nullptr : &indexed.ontology.properties[best];
}

}  // namespace tarnquill::core
