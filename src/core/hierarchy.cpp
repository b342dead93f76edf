#include "core/hierarchy.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tarnquill::core {

// Both walks are depth-first with an explicit stack, and a name is pushed
// at most once, so cycles end the walk. Each call first indexes the class
// list (children by super-class name, first record by name) so that a walk
// costs time linear in the ontology instead of one full scan per visited
// name; the index is local to the call and visits records in list order,
// so the results are those of scanning the list afresh at every step.

using NameSet = std::unordered_set<std::string_view>;

static bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// For each super-class name, the records that list it, in list order. A
// record that lists a name twice appears twice; the walk's found-set skips
// the repeat, as a scan would.
static std::unordered_map<std::string_view, std::vector<const OntologyClass*>> children_by_super(
    const Ontology& ontology) {
    std::unordered_map<std::string_view, std::vector<const OntologyClass*>> children;
    for (const OntologyClass& cls : ontology.classes) {
        for (const std::string& super : cls.super_classes) children[super].push_back(&cls);
    }
    return children;
}

std::vector<std::string> descendants(const Ontology& ontology, std::string_view name) {
    const auto children = children_by_super(ontology);
    std::vector<std::string> result{std::string(name)};
    NameSet found{name};
    std::vector<std::string_view> stack{name};
    while (!stack.empty()) {
        const std::string_view current = stack.back();
        stack.pop_back();
        const auto entry = children.find(current);
        if (entry == children.end()) continue;
        for (const OntologyClass* child : entry->second) {
            if (!found.insert(child->name).second) continue;
            result.push_back(child->name);
            stack.push_back(child->name);
        }
    }
    return result;
}

// Walks upwards and calls `visit` with each name reached, `name` first.
template <typename Visit>
static void walk_ancestors(const Ontology& ontology, std::string_view name, Visit&& visit) {
    std::unordered_map<std::string_view, const OntologyClass*> first_named;
    first_named.reserve(ontology.classes.size());
    for (const OntologyClass& cls : ontology.classes) first_named.emplace(cls.name, &cls);

    NameSet found{name};
    std::vector<std::string_view> stack{name};
    visit(name);
    while (!stack.empty()) {
        const std::string_view current = stack.back();
        stack.pop_back();
        const auto entry = first_named.find(current);
        if (entry == first_named.end()) continue;
        for (const std::string& super : entry->second->super_classes) {
            if (!found.insert(super).second) continue;
            visit(super);
            stack.push_back(super);
        }
    }
}

std::vector<std::string> ancestors(const Ontology& ontology, std::string_view name) {
    std::vector<std::string> result;
    walk_ancestors(ontology, name, [&](std::string_view reached) { result.emplace_back(reached); });
    return result;
}

bool is_subclass_of(const Ontology& ontology, std::string_view sub, std::string_view super) {
    if (sub == super) return true;
    return contains(descendants(ontology, super), sub);
}

const Property* find_property(const Ontology& ontology, std::string_view cls, std::string_view property) {
    NameSet lineage;
    walk_ancestors(ontology, cls, [&](std::string_view reached) { lineage.insert(reached); });
    for (const Property& candidate : ontology.properties) {
        if (candidate.name == property && lineage.contains(candidate.owner_class)) return &candidate;
    }
    return nullptr;
}

}  // namespace tarnquill::core
