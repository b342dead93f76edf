// The fixed SKOS skeleton added to a vocabulary read from Turtle.
#pragma once

#include "core/ontology.hpp"

namespace tarnquill::adapters {

/// Adds the class Concept when the ontology has no class, then each of the
/// relationships broader, narrower and related (Concept to Concept) that
/// the ontology has no relationship of that exact name for.
void add_skos_skeleton(core::Ontology& ontology);

}  // namespace tarnquill::adapters
