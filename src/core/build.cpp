#include "core/build.hpp"

#include <utility>

#include "core/lower.hpp"
#include "core/validate.hpp"
#include "json/tree.hpp"

namespace tarnquill::core {

static BuildOutput emit(const QueryPlan& plan, ParamMap params, Dialect dialect) {
    switch (dialect) {
        case Dialect::Cypher25: return emit_cypher25(plan, std::move(params));
        case Dialect::Cypher5: return emit_cypher5(plan, std::move(params));
        case Dialect::Gql: return emit_gql(plan, std::move(params));
    }
    return emit_cypher25(plan, std::move(params));
}

// Validation consults `model`, the plain or the indexed ontology; the
// rest of the pipeline reads no ontology at all.
template <typename Model>
static std::expected<BuildOutput, EngineError> build_over(const Model& model, const Ontology& ontology,
                                                          Intent intent, Dialect dialect) {
    // Lowering reads no filter value, so the values move into the
    // parameters instead of being copied.
    auto validated = validate_intent(model, std::move(intent), FilterValues::Moved);
    if (!validated) return std::unexpected(std::move(validated.error()));
    ParamMap params = std::move(validated->params);
    const json::AtExit drop_params([&params]() noexcept { drop_param_values(params); });
    const QueryPlan plan = lower_intent(ontology, std::move(*validated));
    // The text is written before the parameters join it, so that no
    // allocation happens while they travel (the emitters pass them through).
    BuildOutput output = emit(plan, ParamMap(), dialect);
    output.params = std::move(params);
    return output;
}

std::expected<BuildOutput, EngineError> build_query(const Ontology& ontology, Intent intent, Dialect dialect) {
    return build_over(ontology, ontology, std::move(intent), dialect);
}

std::expected<BuildOutput, EngineError> build_query(const IndexedOntology& indexed, Intent intent, Dialect dialect) {
    return build_over(indexed, indexed.ontology, std::move(intent), dialect);
}

}  // namespace tarnquill::core
