// Freeing a JSON tree without allocating. nlohmann's own destructor moves
// the children of a non-empty array or object into a newly reserved vector
// before it frees them, so dropping a large tree while memory is exhausted
// (on the way out of a failed allocation, or after the interpreter ran out)
// would end the process inside a destructor that must not throw.
#pragma once

#include <utility>

#include "json/value.hpp"

namespace tarnquill::json {

/// Frees every array and object inside `value`, the deepest first, and
/// leaves `value` null. Never allocates and never throws; linear in the
/// number of values, and its call stack bounded, whatever their depth.
void dismantle(JsonValue& value) noexcept;

/// Owns a JSON value and dismantles it when it goes, however the scope that
/// holds it is left. For the trees that may be large: a converted intent,
/// the parameters, a result on its way to the interpreter.
class Tree {
public:
    Tree() noexcept = default;
    explicit Tree(JsonValue&& value) noexcept : value_(std::move(value)) {}
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    Tree(Tree&& other) noexcept : value_(std::move(other.value_)) {}
    Tree& operator=(Tree&& other) noexcept {
        dismantle(value_);
        value_ = std::move(other.value_);
        return *this;
    }
    ~Tree() { dismantle(value_); }

    [[nodiscard]] JsonValue& operator*() noexcept { return value_; }
    [[nodiscard]] const JsonValue& operator*() const noexcept { return value_; }
    [[nodiscard]] JsonValue* operator->() noexcept { return &value_; }
    [[nodiscard]] const JsonValue* operator->() const noexcept { return &value_; }

    /// Hands the value over and leaves the tree holding null.
    [[nodiscard]] JsonValue take() noexcept { return std::move(value_); }

private:
    JsonValue value_;
};

/// Runs `action` when it goes, however the scope that holds it is left: for
/// a record that holds JSON trees of a caller's (an intent's filter values,
/// the parameters), so that a failure drops them without allocating.
template <class Action>
class AtExit {
public:
    explicit AtExit(Action action) noexcept : action_(std::move(action)) {}
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;
    ~AtExit() { action_(); }

private:
    Action action_;
};

}  // namespace tarnquill::json
