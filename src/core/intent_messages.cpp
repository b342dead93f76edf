#include "core/intent_messages.hpp"

#include <string>

#include "text/escape.hpp"
#include "text/number.hpp"

namespace tarnquill::core::intent_messages {

std::string fill(std::string_view form, std::initializer_list<std::string_view> parts) {
    std::string out;
    out.reserve(form.size() + 32);
    const auto* part = parts.begin();
    for (std::size_t at = 0; at < form.size();) {
        const std::size_t hole = form.find("{}", at);
        if (hole == std::string_view::npos || part == parts.end()) {
            out.append(form.substr(at));
            break;
        }
        out.append(form.substr(at, hole - at));
        out.append(*part++);
        at = hole + 2;
    }
    return out;
}

std::string describe(const json::JsonValue& value) {
    using Kind = json::JsonValue::value_t;
    switch (value.type()) {
        case Kind::null:
        case Kind::discarded:
            return std::string(found_null);
        case Kind::boolean:
            return fill(found_boolean, {value.get<bool>() ? "true" : "false"});
        case Kind::number_integer:
            return fill(found_integer, {std::to_string(value.get<std::int64_t>())});
        case Kind::number_unsigned:
            return fill(found_integer, {std::to_string(value.get<std::uint64_t>())});
        case Kind::number_float:
            return fill(found_float, {text::format_float(value.get<double>())});
        case Kind::string:
            return fill(found_string, {text::quoted(value.get_ref<const std::string&>())});
        case Kind::array:
            return std::string(found_sequence);
        case Kind::object:
            return std::string(found_map);
        case Kind::binary:
            return std::string(found_bytes);
    }
    return std::string(found_null);
}

}  // namespace tarnquill::core::intent_messages
