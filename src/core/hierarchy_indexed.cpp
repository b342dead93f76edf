// The hierarchy queries over an indexed ontology. A walk goes from entry to
// entry of the index, depth-first with an explicit stack, each entry pushed
// at most once, and follows an entry's edges in class order: names are
// reached in the order of the plain queries.
#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

#include "core/hierarchy.hpp"

namespace tarnquill::core {

namespace {

constexpr std::uint32_t absent = NameTable<ClassEntry>::absent;

// The three ways a walk can go from an entry.
enum class Way {
    Up,             // to the super classes of the first record of the name
    UpEveryRecord,  // to the super classes of every record of the name
    Down,           // to the records that list the name as a super class
};

// The entries a walk has reached. Most walks reach a handful of names, so
// the first few are kept inline and searched in turn; a longer walk moves
// them into a hash set.
class ReachedSet {
public:
    // Whether `entry` is new; it counts as reached from now on.
    bool insert(std::uint32_t entry) {
        if (spilled_.empty()) {
            if (std::find(inline_.begin(), inline_.begin() + count_, entry) != inline_.begin() + count_) return false;
            if (count_ < inline_.size()) {
                inline_[count_++] = entry;
                return true;
            }
            spilled_.insert(inline_.begin(), inline_.end());
        }
        return spilled_.insert(entry).second;
    }

private:
    std::array<std::uint32_t, 8> inline_{};
    std::size_t count_ = 0;
    std::unordered_set<std::uint32_t> spilled_;
};

// The entries a walk has still to expand, the first few kept inline: a
// walk through a short ancestry allocates nothing.
class EntryStack {
public:
    [[nodiscard]] bool empty() const { return count_ == 0 && spilled_.empty(); }

    void push(std::uint32_t entry) {
        if (count_ < inline_.size()) {
            inline_[count_++] = entry;
            return;
        }
        spilled_.push_back(entry);
    }

    // Once the inline part is full, newer entries are spilled, so the
    // spilled ones are always the most recent.
    std::uint32_t pop() {
        if (spilled_.empty()) return inline_[--count_];
        const std::uint32_t entry = spilled_.back();
        spilled_.pop_back();
        return entry;
    }

private:
    std::array<std::uint32_t, 16> inline_{};
    std::size_t count_ = 0;
    std::vector<std::uint32_t> spilled_;
};

// One walk, advanced an edge at a time so that two walks can take turns.
class Walk {
public:
    Walk(const OntologyIndex& index, std::uint32_t start, Way way) : index_(index), way_(way) {
        reached_.insert(start);
        stack_.push(start);
    }

    struct Step {
        std::uint32_t reached;  // an entry reached for the first time, or `absent`
        bool done;              // no edge is left
    };

    // Follows one edge, or takes the next entry off the stack to follow
    // its edges.
    Step step() {
        if (!edges_.empty()) {
            const std::uint32_t next = edges_.front();
            edges_ = edges_.subspan(1);
            if (!reached_.insert(next)) return {absent, false};
            stack_.push(next);
            return {next, false};
        }
        if (stack_.empty()) return {absent, true};
        edges_ = edges_of(index_.classes[stack_.pop()].value);
        return {absent, false};
    }

    // The next entry reached for the first time, or `absent` at the end.
    std::uint32_t next() {
        for (;;) {
            const Step taken = step();
            if (taken.reached != absent || taken.done) return taken.reached;
        }
    }

private:
    std::span<const std::uint32_t> edges_of(const ClassEntry& entry) const {
        switch (way_) {
            case Way::Up: return stretch(index_.supers, {entry.supers.begin, entry.first_record_supers});
            case Way::UpEveryRecord: return stretch(index_.supers, entry.supers);
            case Way::Down: return stretch(index_.children, entry.children);
        }
        return {};
    }

    const OntologyIndex& index_;
    Way way_;
    ReachedSet reached_;
    EntryStack stack_;
    std::span<const std::uint32_t> edges_;
};

// `name` first, then the name of every entry the walk reaches. A name
// without an entry has no edges either way.
std::vector<std::string> walk_names(const IndexedOntology& indexed, std::string_view name, Way way) {
    std::vector<std::string> names{std::string(name)};
    const std::uint32_t start = class_entry(indexed, name);
    if (start == absent) return names;
    Walk walk(indexed.index, start, way);
    for (std::uint32_t reached = walk.next(); reached != absent; reached = walk.next()) {
        names.emplace_back(indexed.index.classes[reached].name);
    }
    return names;
}

// The position of the first property named `property` that `entry` owns,
// or `absent`.
std::uint32_t owned_property(const IndexedOntology& indexed, std::uint32_t entry, std::string_view property) {
    const std::span<const std::uint32_t> owned =
        stretch(indexed.index.owned_properties, indexed.index.classes[entry].value.properties);
    const auto found = std::ranges::lower_bound(owned, property, std::less<>{}, [&](std::uint32_t at) {
        return std::string_view(indexed.ontology.properties[at].name);
    });
    if (found == owned.end() || indexed.ontology.properties[*found].name != property) return absent;
    return *found;
}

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
    // A name without an entry is neither carried nor listed by any record,
    // so it has no descendants and is nobody's descendant.
    const std::uint32_t lower = class_entry(indexed, sub);
    const std::uint32_t upper = class_entry(indexed, super);
    if (lower == absent || upper == absent) return false;
    Walk upwards(indexed.index, lower, Way::UpEveryRecord);
    Walk downwards(indexed.index, upper, Way::Down);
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
// ancestor of `cls`: the smallest of the ancestors' first positions for
// that name. The walk stops early once it meets the first record of that
// name overall, which no other ancestor can better.
const Property* find_property(const IndexedOntology& indexed, std::string_view cls, std::string_view property) {
    const std::uint32_t named = indexed.index.property_names.find(property);
    if (named == absent) return nullptr;
    const std::uint32_t earliest = indexed.index.property_names[named].value;
    const std::uint32_t start = class_entry(indexed, cls);
    if (start == absent) return nullptr;  // `cls` owns nothing and has no ancestors
    std::uint32_t best = owned_property(indexed, start, property);
    if (best != earliest) {
        Walk walk(indexed.index, start, Way::Up);
        for (std::uint32_t reached = walk.next(); reached != absent && best != earliest; reached = walk.next()) {
            best = std::min(best, owned_property(indexed, reached, property));
        }
    }
    return best == absent ? nullptr : &indexed.ontology.properties[best];
}

}  // namespace tarnquill::core
