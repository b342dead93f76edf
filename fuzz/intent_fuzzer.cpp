// Intent JSON through reading, validation and every dialect's emitter,
// against the company ontology of the examples, loaded once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "adapters/detect.hpp"
#include "checks.hpp"
#include "core/build.hpp"
#include "core/intent.hpp"
#include "json/reader.hpp"

using namespace tarnquill;

namespace {

// The function-local static loads the ontology on the first call only, so every later input reuses
// it; a file that fails to load aborts through require.
const core::Ontology& company() {
    static const core::Ontology ontology = [] {
        std::ifstream file(TARNQUILL_FUZZ_ONTOLOGY, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto loaded = adapters::load_ontology(content, TARNQUILL_FUZZ_ONTOLOGY);
        fuzz::require(loaded.has_value(), "the company ontology of the examples loads");
        return std::move(*loaded);
    }();
    return ontology;
}

struct DialectText {
    core::Dialect dialect;
    std::string_view first_line;
};

// Each dialect with the exact first line its query must open with; entry 0 is the reference build
// that the others are compared against.
constexpr std::array<DialectText, 3> kDialects{{
    {core::Dialect::Cypher25, "CYPHER 25\n"},
    {core::Dialect::Cypher5, "CYPHER 5\n"},
    {core::Dialect::Gql, "SESSION SET QUERY LANGUAGE GQL\n"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = json::read_json(std::string_view(reinterpret_cast<const char*>(data), size));
    // Input that is not JSON ends the run with no checks.
    if (!value) return 0;
    const auto intent = core::intent_from_json(std::move(*value));
    if (!intent) {
        fuzz::require_display_text(intent.error().display());
        return 0;
    }

    const auto first = core::build_query(company(), *intent, kDialects[0].dialect);
    if (!first) {
        fuzz::require(first.error().kind == core::ErrorKind::Validation, "a build fails only in validation");
        fuzz::require_display_text(first.error().message());
    } else {
        // A successful build names one parameter per filter, in order: two filters give param_0
        // then param_1.
        fuzz::require(first->params.size() == intent->filter.size(), "one parameter per filter");
        std::size_t index = 0;
        for (const auto& [name, _] : first->params) {
            fuzz::require(name == "param_" + std::to_string(index++), "parameters are named in filter order");
        }
    }
    // The reference dialect is built again here, so its own query text and opening line are
    // checked by the same loop.
    for (const DialectText& expected : kDialects) {
        const auto built = core::build_query(company(), *intent, expected.dialect);
        fuzz::require(built.has_value() == first.has_value(), "every dialect accepts the same intents");
        if (!built) {
            // Reaching this line means `first` also failed, by the check just above, so its error
            // can be read.
            fuzz::require(built.error().detail == first.error().detail, "every dialect fails the same way");
            continue;
        }
        fuzz::require_display_text(built->query);
        fuzz::require(built->query.starts_with(expected.first_line), "a query opens with its dialect's line");
        fuzz::require(built->params == first->params, "every dialect has the same parameters");
    }
    return 0;
}
