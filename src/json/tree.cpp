#include "json/tree.hpp"

namespace tarnquill::json {

namespace {

bool has_children(const JsonValue& value) noexcept {
    if (const auto* array = value.get_ptr<const JsonValue::array_t*>()) return !array->empty();
    if (const auto* object = value.get_ptr<const JsonValue::object_t*>()) return !object->empty();
    return false;
}

// The slot of a container with children through which the walk goes down
// next: an array's last element, an object's first value. While the walk is
// below it, that slot holds the chain back up, so no stack is needed.
JsonValue& descent_slot(JsonValue& container) noexcept {
    if (auto* array = container.get_ptr<JsonValue::array_t*>()) return array->back();
    return container.get_ptr<JsonValue::object_t*>()->begin()->second;
}

// Removing the slot frees a scalar or an empty container, or a value
// already moved out: none of them allocates. A map node is freed as it is.
void drop_descent_slot(JsonValue& container) noexcept {
    if (auto* array = container.get_ptr<JsonValue::array_t*>()) {
        array->pop_back();
        return;
    }
    auto* object = container.get_ptr<JsonValue::object_t*>();
    object->erase(object->begin());
}

// The walk for any depth: it keeps no stack of its own, threading the way
// back up through the containers it went down into.
void dismantle_by_chain(JsonValue& value) noexcept {
    JsonValue current = std::move(value);
    // The containers above `current`, innermost first: each one keeps the
    // next one up in its descent slot; null above the top.
    JsonValue chain;
    while (true) {
        if (has_children(current)) {
            JsonValue& slot = descent_slot(current);
            if (!has_children(slot)) {
                drop_descent_slot(current);
                continue;
            }
            JsonValue child = std::move(slot);
            slot = std::move(chain);
            chain = std::move(current);
            current = std::move(child);
            continue;
        }
        // `current` has nothing left below it; freeing it allocates nothing.
        if (chain.is_null()) return;
        JsonValue parent = std::move(chain);
        JsonValue& slot = descent_slot(parent);
        chain = std::move(slot);
        drop_descent_slot(parent);
        current = std::move(parent);
    }
}

// Nesting up to this depth is freed by recursion, which moves nothing and
// clears each container in one go; the call stack it takes stays small.
constexpr int max_recursive_depth = 32;

// Empties the container `value` (which has children): first every child
// container, then the container itself, whose entries are then all scalars
// or empty containers and free without allocating.
void empty_container(JsonValue& value, int depth) noexcept {
    const auto empty_child = [depth](JsonValue& child) noexcept {
        if (!has_children(child)) return;
        if (depth == max_recursive_depth) {
            dismantle_by_chain(child);
        } else {
            empty_container(child, depth + 1);
        }
    };
    if (auto* array = value.get_ptr<JsonValue::array_t*>()) {
        for (JsonValue& element : *array) empty_child(element);
        array->clear();
        return;
    }
    auto* object = value.get_ptr<JsonValue::object_t*>();
    for (auto& entry : *object) empty_child(entry.second);
    object->clear();
}

}  // namespace

void dismantle(JsonValue& value) noexcept {
    if (has_children(value)) empty_container(value, 0);
    // A scalar or an empty container.
    value = nullptr;
}

}  // namespace tarnquill::json
