#include "json/deep.hpp"

#include <cstddef>
#include <optional>
#include <vector>

#include "json/tree.hpp"

namespace tarnquill::json {

namespace {

using Array = JsonValue::array_t;
using Object = JsonValue::object_t;

// A scalar as it is; a container as an empty one of its kind, to be filled.
JsonValue shallow_copy(const JsonValue& value) {
    if (value.is_array()) return JsonValue::array();
    if (value.is_object()) return JsonValue::object();
    return value;
}

bool is_container(const JsonValue& value) noexcept { return value.is_array() || value.is_object(); }

// One container being copied: where its elements come from, the copy that
// receives them (inside the result, so that it moves no more) and the next
// element to take.
struct CopyFrame {
    const JsonValue* from;
    JsonValue* to;
    std::size_t next_index = 0;
    Object::const_iterator next_entry{};
};

CopyFrame open_copy(const JsonValue& from, JsonValue& to) {
    CopyFrame frame{&from, &to};
    if (const auto* elements = from.get_ptr<const Array*>()) {
        to.get_ptr<Array*>()->reserve(elements->size());
    } else {
        frame.next_entry = from.get_ptr<const Object*>()->begin();
    }
    return frame;
}

// An element copied shallowly into its frame's copy: where it comes from
// and where its copy stands.
struct CopiedElement {
    const JsonValue* source;
    JsonValue* copy;
};

// Copies the frame's next element; none when the frame has no element left.
std::optional<CopiedElement> copy_next(CopyFrame& frame) {
    if (const auto* elements = frame.from->get_ptr<const Array*>()) {
        if (frame.next_index == elements->size()) return std::nullopt;
        const JsonValue& source = (*elements)[frame.next_index++];
        auto& copies = *frame.to->get_ptr<Array*>();
        copies.push_back(shallow_copy(source));
        return CopiedElement{&source, &copies.back()};
    }
    const auto& entries = *frame.from->get_ptr<const Object*>();
    if (frame.next_entry == entries.end()) return std::nullopt;
    const auto& [key, source] = *frame.next_entry++;
    auto& copies = *frame.to->get_ptr<Object*>();
    return CopiedElement{&source, &copies.emplace_hint(copies.end(), key, shallow_copy(source))->second};
}

// Scalars by nlohmann's own rules; containers by kind and size here, their
// contents by the caller.
bool same_shallow(const JsonValue& left, const JsonValue& right) {
    if (const auto* elements = left.get_ptr<const Array*>()) {
        const auto* others = right.get_ptr<const Array*>();
        return others != nullptr && others->size() == elements->size();
    }
    if (const auto* entries = left.get_ptr<const Object*>()) {
        const auto* others = right.get_ptr<const Object*>();
        return others != nullptr && others->size() == entries->size();
    }
    return !is_container(right) && left == right;
}

struct ComparedPair {
    const JsonValue* left;
    const JsonValue* right;
};

}  // namespace

JsonValue deep_copy(const JsonValue& value) {
    Tree copy(shallow_copy(value));
    if (!is_container(value)) return copy.take();
    std::vector<CopyFrame> frames;
    frames.push_back(open_copy(value, *copy));
    while (!frames.empty()) {
        std::optional<CopiedElement> next = copy_next(frames.back());
        if (!next) {
            frames.pop_back();
            continue;
        }
        // The copy of a container is filled before the frame goes on.
        if (is_container(*next->source)) frames.push_back(open_copy(*next->source, *next->copy));
    }
    return copy.take();
}

bool deep_equal(const JsonValue& left, const JsonValue& right) {
    // Pairs still to compare; sizes match for every container pair pushed,
    // so elements pair up by position and entries by order.
    std::vector<ComparedPair> pending{{&left, &right}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (!same_shallow(*a, *b)) return false;
        if (const auto* elements = a->get_ptr<const Array*>()) {
            const auto& others = *b->get_ptr<const Array*>();
            for (std::size_t index = elements->size(); index-- > 0;) {
                pending.push_back({&(*elements)[index], &others[index]});
            }
        } else if (const auto* entries = a->get_ptr<const Object*>()) {
            auto other = b->get_ptr<const Object*>()->begin();
            for (const auto& [key, element] : *entries) {
                if (key != other->first) return false;
                pending.push_back({&element, &other->second});
                ++other;
            }
        }
    }
    return true;
}

}  // namespace tarnquill::json
