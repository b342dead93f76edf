#include "core/ontology_index.hpp"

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

static void append(std::vector<const ClassEntry*>& list, IndexRange& range, const ClassEntry& entry) {
    list[range.begin + range.size] = &entry;
    ++range.size;
}

static ClassEntry& entry_of(OntologyIndex& index, std::string_view name) {
    auto [found, added] = index.classes.try_emplace(name);
    if (added) found->second.name = found->first;
    return found->second;
}

// Lays out the class hierarchy in two passes over the class list. The
// first counts, per name, the children and super classes it will hold and
// remembers each entry it reached; once every entry has its stretch of the
// flat lists, the second fills the stretches in class order through the
// remembered entries, without looking a name up again.
static void index_classes(const Ontology& ontology, OntologyIndex& index) {
    std::size_t super_count = 0;
    for (const OntologyClass& cls : ontology.classes) super_count += cls.super_classes.size();
    // Per record: its own entry, then the entry of each super class.
    // Entries of an unordered_map stay where they are as it grows.
    std::vector<ClassEntry*> reached;
    reached.reserve(ontology.classes.size() + super_count);
    index.classes.reserve(ontology.classes.size());

    for (std::size_t at = 0; at < ontology.classes.size(); ++at) {
        const OntologyClass& cls = ontology.classes[at];
        ClassEntry& own = entry_of(index, cls.name);
        if (own.first_record == ClassEntry::no_record) {
            own.first_record = position(at);
            own.first_record_supers = position(cls.super_classes.size());
        }
        own.supers.size += position(cls.super_classes.size());
        reached.push_back(&own);
        for (const std::string& super : cls.super_classes) {
            ClassEntry& listed = entry_of(index, super);
            ++listed.children.size;
            reached.push_back(&listed);
        }
    }

    std::uint32_t next_child = 0;
    std::uint32_t next_super = 0;
    for (auto& [name, entry] : index.classes) {
        place(entry.children, next_child);
        place(entry.supers, next_super);
    }
    index.children.resize(super_count);
    index.supers.resize(super_count);

    auto entry = reached.begin();
    for (const OntologyClass& cls : ontology.classes) {
        ClassEntry& own = **entry++;
        for (std::size_t i = 0; i < cls.super_classes.size(); ++i) {
            ClassEntry& listed = **entry++;
            append(index.supers, own.supers, listed);
            append(index.children, listed.children, own);
        }
    }
}

static void index_relationships(const Ontology& ontology, OntologyIndex& index) {
    index.relationships.reserve(ontology.relationships.size());
    for (std::size_t at = 0; at < ontology.relationships.size(); ++at) {
        index.relationships.try_emplace(ontology.relationships[at].name, position(at));
    }
}

static void index_properties(const Ontology& ontology, OntologyIndex& index) {
    index.properties.reserve(ontology.properties.size());
    for (std::size_t at = 0; at < ontology.properties.size(); ++at) {
        const Property& property = ontology.properties[at];
        index.property_names.try_emplace(property.name, position(at));
        index.properties.try_emplace(PropertyKey{property.name, property.owner_class}, position(at));
    }
}

static OntologyIndex index_of(const Ontology& ontology) {
    OntologyIndex index;
    index_classes(ontology, index);
    index_relationships(ontology, index);
    index_properties(ontology, index);
    return index;
}

IndexedOntology::IndexedOntology(Ontology taken) : ontology(std::move(taken)), index(index_of(ontology)) {}

const ClassEntry* class_entry(const IndexedOntology& indexed, std::string_view name) {
    const auto found = indexed.index.classes.find(name);
    return found == indexed.index.classes.end() ? nullptr : &found->second;
}

const OntologyClass* first_class(const IndexedOntology& indexed, std::string_view name) {
    const ClassEntry* entry = class_entry(indexed, name);
    if (entry == nullptr || entry->first_record == ClassEntry::no_record) return nullptr;
    return &indexed.ontology.classes[entry->first_record];
}

bool has_class(const IndexedOntology& indexed, std::string_view name) { return first_class(indexed, name) != nullptr; }

const Relationship* find_relationship(const IndexedOntology& indexed, std::string_view name) {
    const auto found = indexed.index.relationships.find(name);
    return found == indexed.index.relationships.end() ? nullptr : &indexed.ontology.relationships[found->second];
}

std::span<const ClassEntry* const> entries_in(const std::vector<const ClassEntry*>& list, IndexRange range) {
    return std::span<const ClassEntry* const>(list).subspan(range.begin, range.size);
}

}  // namespace tarnquill::core
