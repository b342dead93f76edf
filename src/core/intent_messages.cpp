#include "core/intent_messages.hpp"

#include <string>

#include "text/escape.hpp"
#include "text/format.hpp"
#include "text/number.hpp"

namespace tarnquill::core::intent_messages {

std::string describe(const json::JsonValue& value) {
    using Kind = json::JsonValue::value_t;
    switch (value.type()) {
        case Kind::null:
        case Kind::discarded:
            return std::string(found_null);
        case Kind::boolean:
            return text::fill(found_boolean, {value.get<bool>() ? "true" : "false"});
        case Kind::number_integer:
            return text::fill(found_integer, {std::to_string(value.get<std::int64_t>())});
        case Kind::number_unsigned:
            return text::fill(found_integer, {std::to_string(value.get<std::uint64_t>())});
        case Kind::number_float:
            return text::fill(found_float, {text::format_float(value.get<double>())});
        case Kind::string:
            return text::fill(found_string, {text::quoted(value.get_ref<const std::string&>())});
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
