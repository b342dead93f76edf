// An ontology together with the look-ups the query pipeline makes on it,
// built once when the ontology is taken over. Every look-up then costs in
// proportion to what it reaches, not to the size of the ontology.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ontology.hpp"

namespace tarnquill::core {

/// A stretch of one of the index's flat lists.
struct IndexRange {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
};

/// What the index knows about one name used in the class hierarchy: as the
/// name of class records, as a super class listed by records, or both. The
/// walks go from entry to entry without looking names up again.
struct ClassEntry {
    static constexpr std::uint32_t no_record = UINT32_MAX;

    std::string_view name;
    /// Position of the first class record of this name, or no_record when
    /// the name is only ever listed as a super class.
    std::uint32_t first_record = no_record;
    /// In OntologyIndex::children: the entries of the records that list
    /// this name as a super class, in class order (a record listing it
    /// twice, twice).
    IndexRange children;
    /// In OntologyIndex::supers: the super classes listed by every record
    /// of this name, record by record in class order; the first
    /// `first_record_supers` of them are those of the first record.
    IndexRange supers;
    std::uint32_t first_record_supers = 0;
};

/// A property name and an owner class name.
struct PropertyKey {
    std::string_view name;
    std::string_view owner;

    friend bool operator==(const PropertyKey&, const PropertyKey&) = default;
};

struct PropertyKeyHash {
    [[nodiscard]] std::size_t operator()(const PropertyKey& key) const noexcept {
        const std::size_t name = std::hash<std::string_view>{}(key.name);
        return name ^ (std::hash<std::string_view>{}(key.owner) + 0x9e3779b97f4a7c15ULL + (name << 6) + (name >> 2));
    }
};

/// The look-up tables over one ontology. Keys are views into the
/// ontology's own texts, positions index its lists, and the flat lists
/// point at entries of `classes` (which stay in place as a node-based map
/// is filled or moved), so an index is only ever made by, and kept inside,
/// the IndexedOntology that owns those texts.
struct OntologyIndex {
    std::unordered_map<std::string_view, ClassEntry> classes;
    std::vector<const ClassEntry*> children;
    std::vector<const ClassEntry*> supers;
    /// Relationship name to the position of its first record.
    std::unordered_map<std::string_view, std::uint32_t> relationships;
    /// Property name to the position of its first record.
    std::unordered_map<std::string_view, std::uint32_t> property_names;
    /// Property name and owner to the position of the first such record.
    std::unordered_map<PropertyKey, std::uint32_t, PropertyKeyHash> properties;
};

/// An ontology and its index under one owner, both immutable.
///
/// The index holds views into the ontology's strings. A short string keeps
/// its bytes inside the string object itself, so moving the ontology (even
/// moving its vectors' elements) would leave those views pointing at the
/// old place. The record therefore can be neither copied nor moved: it is
/// built in place, from an ontology moved into it, and the index is made
/// from the member that then stays where it is for the record's lifetime.
struct IndexedOntology {
    explicit IndexedOntology(Ontology taken);
    IndexedOntology(const IndexedOntology&) = delete;
    IndexedOntology& operator=(const IndexedOntology&) = delete;

    const Ontology ontology;
    const OntologyIndex index;
};

/// The entry of `name`, or nullptr when no class record carries it and no
/// record lists it as a super class.
[[nodiscard]] const ClassEntry* class_entry(const IndexedOntology& indexed, std::string_view name);

/// Whether a class record is named `name`.
[[nodiscard]] bool has_class(const IndexedOntology& indexed, std::string_view name);

/// The first class record named `name`, or nullptr.
[[nodiscard]] const OntologyClass* first_class(const IndexedOntology& indexed, std::string_view name);

/// The first relationship record named `name`, or nullptr.
[[nodiscard]] const Relationship* find_relationship(const IndexedOntology& indexed, std::string_view name);

/// A stretch of one of the index's flat lists.
[[nodiscard]] std::span<const ClassEntry* const> entries_in(const std::vector<const ClassEntry*>& list,
                                                            IndexRange range);

}  // namespace tarnquill::core
