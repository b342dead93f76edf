// The method table of the engine class.
#pragma once

#include <Python.h>

namespace tarnquill::python {

/// load, from_bytes, intent_json_schema, build, ontology_json, then the
/// sentinel.
extern PyMethodDef engine_methods[];

}  // namespace tarnquill::python
