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

}  // namespace

void dismantle(JsonValue& value) noexcept {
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

}  // namespace tarnquill::json
