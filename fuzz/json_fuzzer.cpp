// The strict JSON reader. What it accepts holds UTF-8 strings and finite
// numbers only, so it writes back as JSON text that reads as the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "json/reader.hpp"

using namespace tarnquill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = json::read_json(text);
    if (!value) {
        fuzz::require_display_text(value.error().display());
        fuzz::require(fuzz::place_within(text, value.error().line, value.error().column),
                      "an error's place lies in the text");
        return 0;
    }
    std::string written;
    try {
        written = value->dump();
    } catch (const nlohmann::json::exception&) {
        fuzz::require(false, "a value read writes as JSON text");
    }
    const auto again = json::read_json(written);
    fuzz::require(again.has_value() && *again == *value, "a value written reads back the same");
    return 0;
}
