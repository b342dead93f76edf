#include "core/validate.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "core/hierarchy.hpp"
#include "core/validation_messages.hpp"
#include "json/deep.hpp"
#include "json/tree.hpp"

namespace tarnquill::core {

namespace messages = validation_messages;

std::string param_name(std::size_t index) {
    std::string name = "param_";
    name += std::to_string(index);
    return name;
}

static bool has_class(const Ontology& ontology, std::string_view name) {
    return std::ranges::any_of(ontology.classes, [name](const OntologyClass& cls) { return cls.name == name; });
}

static const Relationship* find_relationship(const Ontology& ontology, std::string_view name) {
    const auto found = std::ranges::find(ontology.relationships, name, &Relationship::name);
    return found == ontology.relationships.end() ? nullptr : &*found;
}

// The checks below are written once for both forms of the ontology: the
// plain one, scanned at every look-up, and the indexed one. The look-ups
// they make (has_class, find_relationship, is_subclass_of, find_property)
// are overloaded on the form and give the same answers.

// An absent end accepts every class.
template <typename Model>
static bool fits_end(const Model& ontology, std::string_view cls, const std::optional<std::string>& end) {
    return !end || is_subclass_of(ontology, cls, *end);
}

// Whether the start node or one of the first `steps` steps binds `alias`.
static bool bound_before(const Intent& intent, std::size_t steps, std::string_view alias) {
    if (intent.start.alias == alias) return true;
    return std::ranges::any_of(std::span(intent.traverse).first(steps),
                               [alias](const TraverseStep& step) { return step.to.alias == alias; });
}

// The class bound to `alias` by the start node or the first step reaching
// it; nullptr when the pattern does not bind it.
static const std::string* bound_class(const Intent& intent, std::string_view alias) {
    if (intent.start.alias == alias) return &intent.start.class_name;
    for (const TraverseStep& step : intent.traverse) {
        if (step.to.alias == alias) return &step.to.class_name;
    }
    return nullptr;
}

std::expected<std::string, EngineError> class_of_alias(const Intent& intent, std::string_view alias) {
    const std::string* cls = bound_class(intent, alias);
    if (cls == nullptr) return std::unexpected(EngineError::validation(messages::alias_not_found(alias)));
    return *cls;
}

// Checks one step's end classes in the orientation the written pattern
// has: the current class `from` stands at the tail for "out", at the head
// for "in", and at either end for "both". The check on the current class
// comes first, then the target class must exist, then the check on it.
template <typename Model>
static std::optional<std::string> check_step(const Model& ontology, const Relationship& relationship,
                                             const TraverseStep& step, std::string_view from) {
    const std::string_view to = step.to.class_name;
    const std::string& name = relationship.name;
    const auto& tail = relationship.from_class;
    const auto& head = relationship.to_class;
    switch (step.direction) {
        case Direction::Out:
            if (!fits_end(ontology, from, tail)) return messages::does_not_originate(name, from);
            if (!has_class(ontology, to)) return messages::unknown_class(to);
            if (!fits_end(ontology, to, head)) return messages::does_not_target(name, to);
            return std::nullopt;
        case Direction::In:
            if (!fits_end(ontology, from, head)) return messages::does_not_target(name, from);
            if (!has_class(ontology, to)) return messages::unknown_class(to);
            if (!fits_end(ontology, to, tail)) return messages::does_not_originate(name, to);
            return std::nullopt;
        case Direction::Both: {
            const bool from_at_tail = fits_end(ontology, from, tail);
            const bool from_at_head = fits_end(ontology, from, head);
            if (!from_at_tail && !from_at_head) return messages::does_not_originate(name, from);
            if (!has_class(ontology, to)) return messages::unknown_class(to);
            const bool forwards = from_at_tail && fits_end(ontology, to, head);
            const bool backwards = from_at_head && fits_end(ontology, to, tail);
            if (!forwards && !backwards) return messages::does_not_target(name, to);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The aliases bound so far are those of the start node and of the steps
// already checked, so they are read off the intent itself.
template <typename Model>
static std::optional<std::string> check_pattern(const Model& ontology, const Intent& intent) {
    if (!has_class(ontology, intent.start.class_name)) return messages::unknown_class(intent.start.class_name);
    std::string_view current = intent.start.class_name;
    for (std::size_t at = 0; at < intent.traverse.size(); ++at) {
        const TraverseStep& step = intent.traverse[at];
        if (bound_before(intent, at, step.to.alias)) return messages::duplicate_alias(step.to.alias);
        const Relationship* relationship = find_relationship(ontology, step.relationship);
        if (relationship == nullptr) return messages::unknown_relationship(step.relationship);
        if (auto failure = check_step(ontology, *relationship, step, current)) return failure;
        current = step.to.class_name;
    }
    return std::nullopt;
}

// Checked after the whole pattern, so every alias of the pattern is bound.
template <typename Model>
static std::optional<std::string> check_filters(const Model& ontology, const Intent& intent) {
    for (const FilterExpr& filter : intent.filter) {
        const std::string* cls = bound_class(intent, filter.alias);
        if (cls == nullptr) return messages::filter_alias_not_in_pattern(filter.alias);
        if (find_property(ontology, *cls, filter.property) == nullptr) {
            return messages::unknown_property(filter.property, *cls);
        }
    }
    return std::nullopt;
}

template <typename Model>
static std::optional<std::string> check_returns(const Model& ontology, const Intent& intent) {
    if (intent.returns.empty()) return std::string(messages::empty_return);
    for (const ReturnItem& item : intent.returns) {
        const std::string* cls = bound_class(intent, item.alias);
        if (cls == nullptr) return messages::return_alias_not_in_pattern(item.alias);
        if (!item.property) continue;
        if (find_property(ontology, *cls, *item.property) == nullptr) {
            return messages::unknown_property(*item.property, *cls);
        }
    }
    return std::nullopt;
}

template <typename Model>
static std::optional<std::string> first_failure(const Model& ontology, const Intent& intent) {
    if (auto failure = check_pattern(ontology, intent)) return failure;
    if (auto failure = check_filters(ontology, intent)) return failure;
    return check_returns(ontology, intent);
}

template <typename Model>
static std::expected<ValidatedIntent, EngineError> validate_against(const Model& ontology, Intent intent,
                                                                    FilterValues values) {
    // Filter values come from the caller and may be large: whatever of them
    // is still here when the call is left is freed without allocating. What
    // moves into the result has left `intent` and `params`.
    const json::AtExit drop_intent_values([&intent]() noexcept { drop_filter_values(intent); });
    if (auto failure = first_failure(ontology, intent)) {
        return std::unexpected(EngineError::validation(std::move(*failure)));
    }
    ParamMap params;
    const json::AtExit drop_params([&params]() noexcept { drop_param_values(params); });
    // With room for every entry, no insertion allocates while it holds a value.
    params.reserve(intent.filter.size());
    for (std::size_t i = 0; i < intent.filter.size(); ++i) {
        JsonValue& value = intent.filter[i].value;
        params.insert({param_name(i), values == FilterValues::Moved ? std::move(value) : json::deep_copy(value)});
    }
    return ValidatedIntent{std::move(intent), std::move(params)};
}

std::expected<ValidatedIntent, EngineError> validate_intent(const Ontology& ontology, Intent intent,
                                                            FilterValues values) {
    return validate_against(ontology, std::move(intent), values);
}

std::expected<ValidatedIntent, EngineError> validate_intent(const IndexedOntology& indexed, Intent intent,
                                                            FilterValues values) {
    return validate_against(indexed, std::move(intent), values);
}

void drop_param_values(ParamMap& params) noexcept {
    for (auto entry = params.begin(); entry != params.end(); ++entry) json::dismantle(entry.value());
}

}  // namespace tarnquill::core
