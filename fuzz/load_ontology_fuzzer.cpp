// The loaders' one entry with a file-name hint. The input's first line is
// the hint (an empty first line gives none) and the rest the document, so
// mutations reach every detector by the hint as well as by the content.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "adapters/detect.hpp"
#include "checks.hpp"

using namespace tarnquill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<std::string_view> hint;
    std::string_view content = input;
    if (const std::size_t newline = input.find('\n'); newline != std::string_view::npos) {
        if (newline > 0) hint = input.substr(0, newline);
        content = input.substr(newline + 1);
    }

    const auto loaded = adapters::load_ontology(content, hint);
    fuzz::check_loaded(loaded);
    const bool undetected = !loaded && loaded.error().kind == core::ErrorKind::UnsupportedFormat;
    fuzz::require(undetected == !adapters::detected_format(content, hint).has_value(),
                  "a document is refused as undetected exactly when no detector accepts it");
    return 0;
}
