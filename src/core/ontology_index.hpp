// An ontology together with the look-ups the query pipeline makes on it,
// built once when the ontology is taken over. Every look-up then costs in
// proportion to what it reaches, not to the size of the ontology.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/name_table.hpp"
#include "core/ontology.hpp"

namespace tarnquill::core {

/// A stretch of one of the index's flat lists.
struct IndexRange {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
};

/// What the index knows about one name of the class hierarchy: the name of
/// class records, a super class listed by records, an owner of properties,
/// or several of these. Names are known by their entry's position in
/// OntologyIndex::classes, and the flat lists hold such positions, so the
/// walks go from entry to entry without looking names up again.
struct ClassEntry {
    static constexpr std::uint32_t no_record = UINT32_MAX;

    /// Position of the first class record of this name, or no_record.
    std::uint32_t first_record = no_record;
    /// In `children`: the records that list this name as a super class,
    /// in class order (a record listing it twice, twice).
    IndexRange children;
    /// In `supers`: the super classes listed by every record of this name,
    /// record by record in class order; the first `first_record_supers` of
    /// them are those of the first record.
    IndexRange supers;
    std::uint32_t first_record_supers = 0;
    /// In `owned_properties`: the positions of the properties this name
    /// owns, ordered by property name, then by position.
    IndexRange properties;
};

/// The look-up tables over one ontology. Names are views into the
/// ontology's own texts and positions index its lists, so an index is only
/// ever made by, and kept inside, the IndexedOntology that owns them.
struct OntologyIndex {
    NameTable<ClassEntry> classes;
    std::vector<std::uint32_t> children;
    std::vector<std::uint32_t> supers;
    std::vector<std::uint32_t> owned_properties;
    /// Relationship name to the position of its first record.
    NameTable<std::uint32_t> relationships;
    /// Property name to the position of its first record.
    NameTable<std::uint32_t> property_names;
};

/// The ontology an IndexedOntology owns. It is taken over by exchanging
/// contents, which cannot fail part way as a move can, and its constraint
/// values are dismantled before it goes: should indexing fail for want of
/// memory, or the owner be dropped when memory is short, freeing it
/// allocates nothing. Should taking it over fail, the ontology given is
/// left whole, but for its constraint values, which are freed.
class OwnedOntology {
public:
    explicit OwnedOntology(Ontology&& taken);
    OwnedOntology(const OwnedOntology&) = delete;
    OwnedOntology& operator=(const OwnedOntology&) = delete;
    ~OwnedOntology();

    [[nodiscard]] const Ontology& get() const noexcept { return ontology_; }

private:
    Ontology ontology_;
};

/// An ontology and its index under one owner, both immutable.
///
/// The index holds views into the ontology's strings. A short string keeps
/// its bytes inside the string object itself, so moving the ontology (even
/// moving its vectors' elements) would leave those views pointing at the
/// old place. The record therefore can be neither copied nor moved: it is
/// built in place, from an ontology taken over by it, and the index is made
/// from the owned ontology, which then stays where it is for the record's
/// lifetime.
struct IndexedOntology {
    explicit IndexedOntology(Ontology&& taken);
    IndexedOntology(const IndexedOntology&) = delete;
    IndexedOntology& operator=(const IndexedOntology&) = delete;

private:
    OwnedOntology owned_;

public:
    const Ontology& ontology;
    const OntologyIndex index;
};

/// The position of the entry of `name`, or NameTable's `absent` when no
/// record carries, lists or owns that name.
[[nodiscard]] std::uint32_t class_entry(const IndexedOntology& indexed, std::string_view name);

/// Whether a class record is named `name`.
[[nodiscard]] bool has_class(const IndexedOntology& indexed, std::string_view name);

/// The first relationship record named `name`, or nullptr.
[[nodiscard]] const Relationship* find_relationship(const IndexedOntology& indexed, std::string_view name);

/// A stretch of one of the index's flat lists.
[[nodiscard]] std::span<const std::uint32_t> stretch(const std::vector<std::uint32_t>& list, IndexRange range);

}  // namespace tarnquill::core
