// The JSON Schema (draft 2020-12) of an intent's object form, with the
// class and relationship names of one ontology as the allowed values.
#pragma once

#include <string>
#include <vector>

#include "core/ontology.hpp"
#include "json/value.hpp"

namespace tarnquill::core {

/// The whole schema document for `ontology`. Only the class names and the
/// relationship names are read (in list order, repeats kept); everything
/// else in the document is fixed. Never fails; each call builds anew.
[[nodiscard]] JsonValue generate_intent_schema(const Ontology& ontology);

/// Sets `schema`."properties"."class"."enum" to `class_names` when
/// "properties" and "class" are objects; otherwise leaves `schema` as it is.
void set_class_enum(JsonValue& schema, const std::vector<std::string>& class_names);

}  // namespace tarnquill::core
