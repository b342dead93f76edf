#include "core/schema_gen.hpp"

#include <array>
#include <initializer_list>
#include <string_view>

#include "core/intent.hpp"
#include "json/tree.hpp"

namespace tarnquill::core {

namespace {

// How the intent reader treats a field whose key is absent. It decides
// whether the field is listed in "required", admits null, or carries a
// "default".
enum class Presence { Required, Optional, Defaulted };

// What a field holds, and so the schema of its value.
enum class ValueKind { Text, Boolean, Uint32, AnyValue, Ref, ListOfRefs };

// The default of a defaulted field, as the intent reader declares it.
enum class DefaultValue { None, False, EmptyList };

// One field of an intent record, in the record's declaration order.
struct Field {
    std::string_view key;
    ValueKind kind;
    std::string_view definition = {};  // for Ref and ListOfRefs
    Presence presence = Presence::Required;
    DefaultValue default_value = DefaultValue::None;
};

}  // namespace

static constexpr std::string_view kMetaSchema = "https://json-schema.org/draft/2020-12/schema";
static constexpr std::string_view kDefsPrefix = "#/$defs/";

// The document is written in place: every container is put into the tree
// empty and filled there, and only scalars stand on their own, so that an
// allocation failing anywhere leaves nothing outside the tree (which is
// dismantled) that would have to allocate to be freed.

static JsonValue& put_object(JsonValue& object, std::string_view key) {
    JsonValue& slot = object[std::string(key)];
    slot = JsonValue::object();
    return slot;
}

static JsonValue& put_array(JsonValue& object, std::string_view key) {
    JsonValue& slot = object[std::string(key)];
    slot = JsonValue::array();
    return slot;
}

static JsonValue& append_object(JsonValue& array) {
    array.push_back(JsonValue::object());
    return array.back();
}

static void put_ref(JsonValue& schema, std::string_view definition) {
    std::string target(kDefsPrefix);
    target += definition;
    schema["$ref"] = std::move(target);
}

static void write_value_schema(JsonValue& schema, const Field& field) {
    switch (field.kind) {
        case ValueKind::Text: schema["type"] = "string"; return;
        case ValueKind::Boolean: schema["type"] = "boolean"; return;
        case ValueKind::Uint32:
            schema["format"] = "uint32";
            schema["minimum"] = json::from_integer(0);
            schema["type"] = "integer";
            return;
        // A field that holds any JSON value, null included.
        case ValueKind::AnyValue: schema = JsonValue(true); return;
        case ValueKind::Ref: put_ref(schema, field.definition); return;
        case ValueKind::ListOfRefs:
            put_ref(put_object(schema, "items"), field.definition);
            schema["type"] = "array";
            return;
    }
}

// An optional field admits null: a single "type" gains "null", a reference
// becomes a choice between it and null.
static void admit_null(JsonValue& schema) {
    if (!schema.is_object()) return;
    auto type = schema.find("type");
    if (type != schema.end() && type->is_string()) {
        JsonValue word = std::move(*type);
        *type = JsonValue::array();
        type->push_back(std::move(word));
        type->push_back("null");
        return;
    }
    auto reference = schema.find("$ref");
    if (reference == schema.end()) return;
    JsonValue target = std::move(*reference);
    schema.erase(reference);
    JsonValue& choices = put_array(schema, "anyOf");
    append_object(choices)["$ref"] = std::move(target);
    append_object(choices)["type"] = "null";
}

static void write_field_schema(JsonValue& schema, const Field& field) {
    write_value_schema(schema, field);
    switch (field.presence) {
        case Presence::Required: return;
        case Presence::Optional: admit_null(schema); return;
        case Presence::Defaulted:
            if (field.default_value == DefaultValue::False) schema["default"] = false;
            if (field.default_value == DefaultValue::EmptyList) schema["default"] = JsonValue::array();
            return;
    }
}

// "required" lists the fields in declaration order that have neither a
// default nor an absent value.
static void write_record_schema(JsonValue& schema, std::initializer_list<Field> fields) {
    JsonValue& properties = put_object(schema, "properties");
    JsonValue& required = put_array(schema, "required");
    for (const Field& field : fields) {
        if (field.presence == Presence::Required) required.push_back(field.key);
        write_field_schema(put_object(properties, field.key), field);
    }
    schema["type"] = "object";
}

// An enumeration of plain words, in enumerator order, spelled as the
// intent reader expects them.
template <typename Enum, std::size_t N>
static void write_word_enum_schema(JsonValue& schema, const std::array<Enum, N>& all) {
    JsonValue& words = put_array(schema, "enum");
    for (Enum value : all) words.push_back(to_text(value));
    schema["type"] = "string";
}

static Field text_field(std::string_view key, Presence presence = Presence::Required) {
    return {.key = key, .kind = ValueKind::Text, .presence = presence};
}

static Field ref_field(std::string_view key, std::string_view definition, Presence presence = Presence::Required) {
    return {.key = key, .kind = ValueKind::Ref, .definition = definition, .presence = presence};
}

static Field uint32_field(std::string_view key) {
    return {.key = key, .kind = ValueKind::Uint32, .presence = Presence::Optional};
}

static Field false_by_default(std::string_view key) {
    return {.key = key, .kind = ValueKind::Boolean, .presence = Presence::Defaulted,
            .default_value = DefaultValue::False};
}

static Field empty_list_by_default(std::string_view key, std::string_view definition) {
    return {.key = key, .kind = ValueKind::ListOfRefs, .definition = definition, .presence = Presence::Defaulted,
            .default_value = DefaultValue::EmptyList};
}

// The class and relationship fields are plain texts here; their "enum"
// lists come from the ontology afterwards.
static void write_definitions(JsonValue& defs) {
    write_word_enum_schema(put_object(defs, "AggregateFn"), std::array{AggregateFn::Count, AggregateFn::Collect});
    write_word_enum_schema(put_object(defs, "Direction"), std::array{Direction::Out, Direction::In, Direction::Both});
    write_word_enum_schema(put_object(defs, "FilterOp"),
                           std::array{FilterOp::Eq, FilterOp::Neq, FilterOp::Lt, FilterOp::Lte, FilterOp::Gt,
                                      FilterOp::Gte, FilterOp::In, FilterOp::Contains});
    write_record_schema(put_object(defs, "NodeRef"), {text_field("class"), text_field("alias")});
    write_record_schema(put_object(defs, "TraverseStep"), {
        text_field("relationship"),
        ref_field("direction", "Direction"),
        ref_field("to", "NodeRef"),
        uint32_field("min_hops"),
        uint32_field("max_hops"),
    });
    write_record_schema(put_object(defs, "FilterExpr"), {
        text_field("alias"),
        text_field("property"),
        ref_field("op", "FilterOp"),
        {.key = "value", .kind = ValueKind::AnyValue},
    });
    write_record_schema(put_object(defs, "ReturnItem"), {
        text_field("alias"),
        text_field("property", Presence::Optional),
        ref_field("aggregate", "AggregateFn", Presence::Optional),
        text_field("as_name", Presence::Optional),
    });
    write_record_schema(put_object(defs, "OrderBy"), {
        text_field("alias"),
        text_field("property", Presence::Optional),
        false_by_default("descending"),
    });
}

static void write_intent_document(JsonValue& root) {
    write_record_schema(root, {
        ref_field("start", "NodeRef"),
        empty_list_by_default("traverse", "TraverseStep"),
        empty_list_by_default("filter", "FilterExpr"),
        {.key = "return", .kind = ValueKind::ListOfRefs, .definition = "ReturnItem"},
        ref_field("order_by", "OrderBy", Presence::Optional),
        uint32_field("limit"),
        uint32_field("skip"),
        false_by_default("optional"),
    });
    root["title"] = "Intent";
    root["$schema"] = kMetaSchema;
    write_definitions(put_object(root, "$defs"));
}

// The member `key` of `value`, or null when `value` is not an object or
// has no such member.
static JsonValue* member(JsonValue* value, std::string_view key) {
    if (value == nullptr || !value->is_object()) return nullptr;
    auto found = value->find(key);
    if (found == value->end()) return nullptr;
    return &*found;
}

// Sets "enum" of an object to the names, filling the list in place.
static void set_enum(JsonValue& object, const std::vector<std::string>& names) {
    JsonValue& list = object["enum"];
    json::dismantle(list);
    list = JsonValue::array();
    list.get_ptr<JsonValue::array_t*>()->reserve(names.size());
    for (const std::string& name : names) list.push_back(name);
}

static void set_enum_if_object(JsonValue* place, const std::vector<std::string>& names) {
    if (place != nullptr && place->is_object()) set_enum(*place, names);
}

void set_class_enum(JsonValue& schema, const std::vector<std::string>& class_names) {
    JsonValue* class_field = member(member(&schema, "properties"), "class");
    if (class_field == nullptr || !class_field->is_object()) return;
    set_enum(*class_field, class_names);
}

JsonValue generate_intent_schema(const Ontology& ontology) {
    json::Tree tree(JsonValue::object());
    JsonValue* document = &*tree;
    write_intent_document(*document);

    std::vector<std::string> class_names;
    class_names.reserve(ontology.classes.size());
    for (const OntologyClass& cls : ontology.classes) class_names.push_back(cls.name);
    std::vector<std::string> relationship_names;
    relationship_names.reserve(ontology.relationships.size());
    for (const Relationship& relationship : ontology.relationships) relationship_names.push_back(relationship.name);

    // The names go wherever a node's class or a step's relationship is
    // described: in the definitions, and in a start node or step written in
    // place. The records here are always referred to, so only the
    // definitions receive them.
    if (JsonValue* defs = member(document, "$defs")) {
        if (JsonValue* node_ref = member(defs, "NodeRef")) set_class_enum(*node_ref, class_names);
        set_enum_if_object(member(member(member(defs, "TraverseStep"), "properties"), "relationship"),
                           relationship_names);
    }
    if (JsonValue* properties = member(document, "properties")) {
        if (JsonValue* start = member(properties, "start")) set_class_enum(*start, class_names);
        if (JsonValue* step = member(member(member(properties, "traverse"), "items"), "properties")) {
            set_enum_if_object(member(step, "relationship"), relationship_names);
            if (JsonValue* to = member(step, "to")) set_class_enum(*to, class_names);
        }
    }
    return tree.take();
}

}  // namespace tarnquill::core
