/*
 * Maps an optional dialect name to a core dialect by exact comparison, falling back to Cypher25
 * when absent or unrecognized.
 */
#include "python/dialect_name.hpp"

namespace tarnquill::python {

core::Dialect dialect_from_name(std::optional<std::string_view> name) {
    if (!name) return core::Dialect::Cypher25;
    if (*name == "gql") return core::Dialect::Gql;
    if (*name == "cypher5") return core::Dialect::Cypher5;
    return core::Dialect::Cypher25;
}

}  // namespace tarnquill::python
