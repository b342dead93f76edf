#include "core/ontology_index.hpp"

#include <algorithm>
#include <utility>

namespace tarnquill::core {

// Positions are 32-bit: an ontology of four billion records would not fit
// in memory long before it reached that count.
static std::uint32_t position(std::size_t at) { return static_cast<std::uint32_t>(at); }

// Gives `range` its place at `next` and empties it, to be refilled.
static void place(IndexRange& range, std::uint32_t& next) {
    range.begin = next;
    next += range.size;
    range.size = 0;
}

static void append(std::vector<std::uint32_t>& list, IndexRange& range, std::uint32_t value) {
    list[range.begin + range.size] = value;
    ++range.size;
}

// Lays out the class hierarchy and the owners of properties in two passes.
// The first counts, per name, the children, super classes and properties
// it will hold, and remembers the entry of each name it met; once every
// entry has its stretch of the flat lists, the second fills the stretches
// in list order through the remembered entries, without looking a name up
// again.
static void index_classes(const Ontology& ontology, OntologyIndex& index) {
    NameTable<ClassEntry>& entries = index.classes;
    std::size_t super_count = 0;
    for (const OntologyClass& cls : ontology.classes) super_count += cls.super_classes.size();
    // Per record its own entry, then that of each super class; then per
    // property the entry of its owner.
    std::vector<std::uint32_t> met;
    met.reserve(ontology.classes.size() + super_count + ontology.properties.size());
    entries.reserve(ontology.classes.size());

    for (std::size_t at = 0; at < ontology.classes.size(); ++at) {
        const OntologyClass& cls = ontology.classes[at];
        const std::uint32_t own = entries.insert(cls.name).first;
        ClassEntry& entry = entries[own].value;
        if (entry.first_record == ClassEntry::no_record) {
            entry.first_record = position(at);
            entry.first_record_supers = position(cls.super_classes.size());
        }
        entry.supers.size += position(cls.super_classes.size());
        met.push_back(own);
        for (const std::string& super : cls.super_classes) {
            const std::uint32_t listed = entries.insert(super).first;
            ++entries[listed].value.children.size;
            met.push_back(listed);
        }
    }
    for (const Property& property : ontology.properties) {
        const std::uint32_t owner = entries.insert(property.owner_class).first;
        ++entries[owner].value.properties.size;
        met.push_back(owner);
    }

    std::uint32_t next_child = 0;
    std::uint32_t next_super = 0;
    std::uint32_t next_property = 0;
    for (auto& [name, entry] : entries.entries()) {
        place(entry.children, next_child);
        place(entry.supers, next_super);
        place(entry.properties, next_property);
    }
    index.children.resize(super_count);
    index.supers.resize(super_count);
    index.owned_properties.resize(ontology.properties.size());

    auto next_met = met.begin();
    for (const OntologyClass& cls : ontology.classes) {
        const std::uint32_t own = *next_met++;
        for (std::size_t i = 0; i < cls.super_classes.size(); ++i) {
            const std::uint32_t listed = *next_met++;
            append(index.supers, entries[own].value.supers, listed);
            append(index.children, entries[listed].value.children, own);
        }
    }
    for (std::size_t at = 0; at < ontology.properties.size(); ++at) {
        append(index.owned_properties, entries[*next_met++].value.properties, position(at));
    }
    // Within an owner, by name and then position: a search by name finds
    // the owner's first property of that name.
    for (auto& [name, entry] : entries.entries()) {
        if (entry.properties.size < 2) continue;
        const auto begin = index.owned_properties.begin() + entry.properties.begin;
        std::ranges::sort(begin, begin + entry.properties.size, [&](std::uint32_t a, std::uint32_t b) {
            const std::string& left = ontology.properties[a].name;
            const std::string& right = ontology.properties[b].name;
            return left != right ? left < right : a < b;
        });
    }
}

// Each name maps to the position of its first record.
template <typename Record>
static void index_first(NameTable<std::uint32_t>& table, const std::vector<Record>& records) {
    table.reserve(records.size());
    for (std::size_t at = 0; at < records.size(); ++at) {
        auto [entry, added] = table.insert(records[at].name);
        if (added) table[entry].value = position(at);
    }
}

static OntologyIndex index_of(const Ontology& ontology) {
    OntologyIndex index;
    index_classes(ontology, index);
    index_first(index.relationships, ontology.relationships);
    index_first(index.property_names, ontology.properties);
    return index;
}

// Only making the empty ontology allocates (the namespace map's storage),
// before anything is taken over. Should it fail, the ontology given stays
// with its owner, who drops it on the way out of the failure: its
// constraint values are freed here first, without allocating.
OwnedOntology::OwnedOntology(Ontology&& taken) try : ontology_() {
    swap(ontology_, taken);
} catch (...) {
    drop_constraint_values(taken);
}

OwnedOntology::~OwnedOntology() { drop_constraint_values(ontology_); }

IndexedOntology::IndexedOntology(Ontology&& taken)
    : owned_(std::move(taken)), ontology(owned_.get()), index(index_of(ontology)) {}

std::uint32_t class_entry(const IndexedOntology& indexed, std::string_view name) {
    return indexed.index.classes.find(name);
}

bool has_class(const IndexedOntology& indexed, std::string_view name) {
    const std::uint32_t entry = class_entry(indexed, name);
    return entry != NameTable<ClassEntry>::absent &&
           indexed.index.classes[entry].value.first_record != ClassEntry::no_record;
}

const Relationship* find_relationship(const IndexedOntology& indexed, std::string_view name) {
    const std::uint32_t entry = indexed.index.relationships.find(name);
    if (entry == NameTable<std::uint32_t>::absent) return nullptr;
    return &indexed.ontology.relationships[indexed.index.relationships[entry].value];
}

std::span<const std::uint32_t> stretch(const std::vector<std::uint32_t>& list, IndexRange range) {
    return std::span<const std::uint32_t>(list).subspan(range.begin, range.size);
}

}  // namespace tarnquill::core
