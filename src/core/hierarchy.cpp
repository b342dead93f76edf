#include "core/hierarchy.hpp"

#include <algorithm>

namespace tarnquill::core {

static bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

static const OntologyClass* first_class_named(const Ontology& ontology, std::string_view name) {
    for (const OntologyClass& cls : ontology.classes) {
        if (cls.name == name) return &cls;
    }
    return nullptr;
}

// Both walks keep an explicit stack and a result list that doubles as the
// visited set, so a name is pushed at most once and cycles end the walk.
std::vector<std::string> descendants(const Ontology& ontology, std::string_view name) {
    std::vector<std::string> result{std::string(name)};
    std::vector<std::string> stack{std::string(name)};
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        for (const OntologyClass& cls : ontology.classes) {
            if (!contains(cls.super_classes, current) || contains(result, cls.name)) continue;
            result.push_back(cls.name);
            stack.push_back(cls.name);
        }
    }
    return result;
}

std::vector<std::string> ancestors(const Ontology& ontology, std::string_view name) {
    std::vector<std::string> result{std::string(name)};
    std::vector<std::string> stack{std::string(name)};
    while (!stack.empty()) {
        const std::string current = std::move(stack.back());
        stack.pop_back();
        const OntologyClass* cls = first_class_named(ontology, current);
        if (cls == nullptr) continue;
        for (const std::string& super : cls->super_classes) {
            if (contains(result, super)) continue;
            result.push_back(super);
            stack.push_back(super);
        }
    }
    return result;
}

bool is_subclass_of(const Ontology& ontology, std::string_view sub, std::string_view super) {
    if (sub == super) return true;
    return contains(descendants(ontology, super), sub);
}

const Property* find_property(const Ontology& ontology, std::string_view cls, std::string_view property) {
    const std::vector<std::string> lineage = ancestors(ontology, cls);
    for (const Property& candidate : ontology.properties) {
        if (candidate.name == property && contains(lineage, candidate.owner_class)) return &candidate;
    }
    return nullptr;
}

}  // namespace tarnquill::core
