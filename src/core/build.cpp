#include "core/build.hpp"

#include <utility>

#include "core/lower.hpp"
#include "core/validate.hpp"

namespace tarnquill::core {

static BuildOutput emit(const QueryPlan& plan, ParamMap params, Dialect dialect) {
    switch (dialect) {
        case Dialect::Cypher25: return emit_cypher25(plan, std::move(params));
        case Dialect::Cypher5: return emit_cypher5(plan, std::move(params));
        case Dialect::Gql: return emit_gql(plan, std::move(params));
    }
    return emit_cypher25(plan, std::move(params));
}

std::expected<BuildOutput, EngineError> build_query(const Ontology& ontology, Intent intent, Dialect dialect) {
    auto validated = validate_intent(ontology, std::move(intent));
    if (!validated) return std::unexpected(std::move(validated.error()));
    ParamMap params = std::move(validated->params);
    const QueryPlan plan = lower_intent(ontology, std::move(*validated));
    return emit(plan, std::move(params), dialect);
}

}  // namespace tarnquill::core
