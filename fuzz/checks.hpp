// What the fuzz targets check besides "no crash": properties that hold
// for every input. A broken check aborts, so libFuzzer keeps the input
// as a crash and prints the check's text before the stack.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <string_view>

#include "core/error.hpp"
#include "core/ontology.hpp"
#include "text/utf8.hpp"

namespace tarnquill::fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// A text meant for a person (an error's display text, a query) reaches
/// Python as a str, so it must be UTF-8, and it must say something.
inline void require_display_text(std::string_view text) {
    require(!text.empty(), "a display text is not empty");
    require(text::is_valid_utf8(text), "a display text is UTF-8");
}

/// Whether a reported place (line from 1, byte column on that line) lies
/// in `text` or just past the end of its line.
[[nodiscard]] inline bool place_within(std::string_view text, std::size_t line, std::size_t column) {
    if (line == 0) return false;
    std::size_t line_start = 0;
    for (std::size_t seen = 1; seen < line; ++seen) {
        const std::size_t newline = text.find('\n', line_start);
        if (newline == std::string_view::npos) return false;
        line_start = newline + 1;
    }
    const std::size_t line_end = std::min(text.find('\n', line_start), text.size());
    return column <= line_end - line_start + 1;
}

/// What any loader returns: an error with a display text, or an ontology
/// whose texts are all UTF-8, which is what lets its JSON form be written.
inline void check_loaded(const std::expected<core::Ontology, core::EngineError>& loaded) {
    if (!loaded) {
        require(!loaded.error().detail.empty(), "a loader's error has a detail");
        require_display_text(loaded.error().message());
        return;
    }
    try {
        (void)core::ontology_to_json(*loaded).dump();
    } catch (const nlohmann::json::exception&) {
        require(false, "every text of a loaded ontology is UTF-8");
    }
}

}  // namespace tarnquill::fuzz
