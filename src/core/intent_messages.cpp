/*
 * Renders a found JSON value for the reader's error messages. The switch on its kind gives a fixed
 * word for null, discarded, array, object and binary values. Booleans, integers, floats and
 * strings go to the text/found helpers together with their value.
 */
#include "core/intent_messages.hpp"

#include <string>

#include "text/found.hpp"

namespace tarnquill::core::intent_messages {

std::string describe(const json::JsonValue& value) {
    using Kind = json::JsonValue::value_t;
    switch (value.type()) {
        case Kind::null:
        case Kind::discarded:
            return std::string(found_null);
        case Kind::boolean:
            return text::found_boolean(value.get<bool>());
        case Kind::number_integer:
            // Signed and unsigned integers both become decimal text through to_string, so -1 and
            // 18446744073709551615 each print exactly.
            return text::found_integer(std::to_string(value.get<std::int64_t>()));
        case Kind::number_unsigned:
            return text::found_integer(std::to_string(value.get<std::uint64_t>()));
        case Kind::number_float:
            return text::found_float(value.get<double>());
        case Kind::string:
            return text::found_string(value.get_ref<const std::string&>());
        case Kind::array:
            return std::string(text::found_sequence);
        case Kind::object:
            return std::string(text::found_map);
        case Kind::binary:
            return std::string(found_bytes);
    }
    return std::string(found_null);
}

}  // namespace tarnquill::core::intent_messages
