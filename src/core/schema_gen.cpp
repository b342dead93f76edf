#include "core/schema_gen.hpp"

#include <array>
#include <initializer_list>
#include <string_view>

#include "core/intent.hpp"

namespace tarnquill::core {

namespace {

// How the intent reader treats a field whose key is absent. It decides
// whether the field is listed in "required", admits null, or carries a
// "default".
enum class Presence { Required, Optional, Defaulted };

// One field of an intent record, in the record's declaration order.
struct Field {
    std::string_view key;
    JsonValue schema;  // the schema of the value itself, before presence
    Presence presence = Presence::Required;
    JsonValue default_value = nullptr;  // written as "default" when Defaulted
};

}  // namespace

static constexpr std::string_view kMetaSchema = "https://json-schema.org/draft/2020-12/schema";
static constexpr std::string_view kDefsPrefix = "#/$defs/";

static JsonValue text_schema() { return {{"type", "string"}}; }

static JsonValue boolean_schema() { return {{"type", "boolean"}}; }

static JsonValue uint32_schema() {
    return {{"format", "uint32"}, {"minimum", json::from_integer(0)}, {"type", "integer"}};
}

// A field that holds any JSON value, null included.
static JsonValue any_value_schema() { return JsonValue(true); }

static JsonValue ref_schema(std::string_view definition) {
    std::string target(kDefsPrefix);
    target += definition;
    return {{"$ref", std::move(target)}};
}

static JsonValue list_schema(JsonValue item) { return {{"items", std::move(item)}, {"type", "array"}}; }

// An enumeration of plain words, in enumerator order, spelled as the
// intent reader expects them.
template <typename Enum, std::size_t N>
static JsonValue word_enum_schema(const std::array<Enum, N>& all) {
    JsonValue words = JsonValue::array();
    for (Enum value : all) words.push_back(to_text(value));
    return {{"enum", std::move(words)}, {"type", "string"}};
}

// An optional field admits null: a single "type" gains "null", a reference
// becomes a choice between it and null.
static JsonValue nullable(JsonValue schema) {
    auto type = schema.find("type");
    if (type != schema.end() && type->is_string()) {
        *type = JsonValue::array({std::move(*type), "null"});
        return schema;
    }
    if (schema.contains("$ref")) {
        return {{"anyOf", JsonValue::array({std::move(schema), {{"type", "null"}}})}};
    }
    return schema;
}

static JsonValue field_schema(Field field) {
    switch (field.presence) {
        case Presence::Required: return std::move(field.schema);
        case Presence::Optional: return nullable(std::move(field.schema));
        case Presence::Defaulted:
            field.schema["default"] = std::move(field.default_value);
            return std::move(field.schema);
    }
    return std::move(field.schema);
}

// "required" lists the fields in declaration order that have neither a
// default nor an absent value.
static JsonValue record_schema(std::initializer_list<Field> fields) {
    JsonValue properties = JsonValue::object();
    JsonValue required = JsonValue::array();
    for (const Field& field : fields) {
        if (field.presence == Presence::Required) required.push_back(field.key);
        properties[std::string(field.key)] = field_schema(field);
    }
    return {{"properties", std::move(properties)}, {"required", std::move(required)}, {"type", "object"}};
}

static Field optional_field(std::string_view key, JsonValue schema) {
    return {.key = key, .schema = std::move(schema), .presence = Presence::Optional};
}

static Field defaulted_field(std::string_view key, JsonValue schema, JsonValue default_value) {
    return {.key = key, .schema = std::move(schema), .presence = Presence::Defaulted,
            .default_value = std::move(default_value)};
}

// The class and relationship fields are plain texts here; their "enum"
// lists come from the ontology afterwards.
static JsonValue definitions() {
    JsonValue defs = JsonValue::object();
    defs["AggregateFn"] = word_enum_schema(std::array{AggregateFn::Count, AggregateFn::Collect});
    defs["Direction"] = word_enum_schema(std::array{Direction::Out, Direction::In, Direction::Both});
    defs["FilterOp"] = word_enum_schema(std::array{FilterOp::Eq, FilterOp::Neq, FilterOp::Lt, FilterOp::Lte,
                                                   FilterOp::Gt, FilterOp::Gte, FilterOp::In, FilterOp::Contains});
    defs["NodeRef"] = record_schema({
        {.key = "class", .schema = text_schema()},
        {.key = "alias", .schema = text_schema()},
    });
    defs["TraverseStep"] = record_schema({
        {.key = "relationship", .schema = text_schema()},
        {.key = "direction", .schema = ref_schema("Direction")},
        {.key = "to", .schema = ref_schema("NodeRef")},
        optional_field("min_hops", uint32_schema()),
        optional_field("max_hops", uint32_schema()),
    });
    defs["FilterExpr"] = record_schema({
        {.key = "alias", .schema = text_schema()},
        {.key = "property", .schema = text_schema()},
        {.key = "op", .schema = ref_schema("FilterOp")},
        {.key = "value", .schema = any_value_schema()},
    });
    defs["ReturnItem"] = record_schema({
        {.key = "alias", .schema = text_schema()},
        optional_field("property", text_schema()),
        optional_field("aggregate", ref_schema("AggregateFn")),
        optional_field("as_name", text_schema()),
    });
    defs["OrderBy"] = record_schema({
        {.key = "alias", .schema = text_schema()},
        optional_field("property", text_schema()),
        defaulted_field("descending", boolean_schema(), false),
    });
    return defs;
}

static JsonValue intent_document() {
    JsonValue root = record_schema({
        {.key = "start", .schema = ref_schema("NodeRef")},
        defaulted_field("traverse", list_schema(ref_schema("TraverseStep")), JsonValue::array()),
        defaulted_field("filter", list_schema(ref_schema("FilterExpr")), JsonValue::array()),
        {.key = "return", .schema = list_schema(ref_schema("ReturnItem"))},
        optional_field("order_by", ref_schema("OrderBy")),
        optional_field("limit", uint32_schema()),
        optional_field("skip", uint32_schema()),
        defaulted_field("optional", boolean_schema(), false),
    });
    root["title"] = "Intent";
    root["$schema"] = kMetaSchema;
    root["$defs"] = definitions();
    return root;
}

// The member `key` of `value`, or null when `value` is not an object or
// has no such member.
static JsonValue* member(JsonValue* value, std::string_view key) {
    if (value == nullptr || !value->is_object()) return nullptr;
    auto found = value->find(key);
    if (found == value->end()) return nullptr;
    return &*found;
}

static void set_enum_if_object(JsonValue* place, const JsonValue& names) {
    if (place != nullptr && place->is_object()) (*place)["enum"] = names;
}

void set_class_enum(JsonValue& schema, const std::vector<std::string>& class_names) {
    JsonValue* class_field = member(member(&schema, "properties"), "class");
    if (class_field == nullptr || !class_field->is_object()) return;
    (*class_field)["enum"] = class_names;
}

JsonValue generate_intent_schema(const Ontology& ontology) {
    JsonValue document = intent_document();

    std::vector<std::string> class_names;
    class_names.reserve(ontology.classes.size());
    for (const OntologyClass& cls : ontology.classes) class_names.push_back(cls.name);
    JsonValue relationship_names = JsonValue::array();
    for (const Relationship& relationship : ontology.relationships) relationship_names.push_back(relationship.name);

    // The names go wherever a node's class or a step's relationship is
    // described: in the definitions, and in a start node or step written in
    // place. The records here are always referred to, so only the
    // definitions receive them.
    if (JsonValue* defs = member(&document, "$defs")) {
        if (JsonValue* node_ref = member(defs, "NodeRef")) set_class_enum(*node_ref, class_names);
        set_enum_if_object(member(member(member(defs, "TraverseStep"), "properties"), "relationship"),
                           relationship_names);
    }
    if (JsonValue* properties = member(&document, "properties")) {
        if (JsonValue* start = member(properties, "start")) set_class_enum(*start, class_names);
        if (JsonValue* step = member(member(member(properties, "traverse"), "items"), "properties")) {
            set_enum_if_object(member(step, "relationship"), relationship_names);
            if (JsonValue* to = member(step, "to")) set_class_enum(*to, class_names);
        }
    }
    return document;
}

}  // namespace tarnquill::core
