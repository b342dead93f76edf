// Key paths of the YAML reader, linked through the callers' stack frames
// and formatted only when a failure needs them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnquill::yaml {

class Path {
public:
    /// The document's root, printed "." and never shown before a message.
    Path() = default;

    /// The value under scalar key `key` (the view must outlive the path).
    [[nodiscard]] Path key(std::string_view key) const { return Path(Kind::Key, this, key, 0); }
    /// Entry `index` of a sequence.
    [[nodiscard]] Path index(std::size_t index) const { return Path(Kind::Index, this, {}, index); }
    /// The value of a key that is an alias or not a scalar.
    [[nodiscard]] Path unknown() const { return Path(Kind::Unknown, this, {}, 0); }

    [[nodiscard]] bool is_root() const { return kind_ == Kind::Root; }

    /// "classes[0].name", ".[0]", "?" or "." for the root.
    void append_to(std::string& out) const;

private:
    enum class Kind { Root, Key, Index, Unknown };

    Path(Kind kind, const Path* parent, std::string_view key, std::size_t index)
        : kind_(kind), parent_(parent), key_(key), index_(index) {}

    Kind kind_ = Kind::Root;
    const Path* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
};

}  // namespace tarnquill::yaml
