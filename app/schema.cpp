/*
 * Turns the registry of reflected component classes into JSON, either as a plain description of
 * one class or as a schema for scene files and prefabs. SceneSchema makes one definition per class
 * through ComponentEntry, Properties and FieldSchema, and ObjectSchema points back at those
 * definitions by class name, so both must work from the same list. The registry has to be filled
 * first, which is why RunSchema builds the game app before it prints.
 */
#include "app/schema.h"

#include <algorithm>

#include "app/setup.h"
#include "engine/scene/field_range.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

namespace karanlik {
using nlohmann::json;
namespace {

// A bound equal to plus or minus kNone is open and gets no key, so a range open at both ends gives
// an empty object. `above` affects the lower bound alone: min 0 with `above` gives
// {"exclusiveMinimum": 0}, while a maximum is inclusive.
json RangeJson(const eng::FieldRange& r) {
    json out = json::object();
    if (r.min != -eng::FieldRange::kNone) out[r.above ? "exclusiveMinimum" : "minimum"] = r.min;
    if (r.max != eng::FieldRange::kNone) out["maximum"] = r.max;
    return out;
}

// Equal minItems and maxItems fix the length, and `number` applies to each element, so a vec3's
// range limits its components one by one.
json Numbers(size_t count, const json& number) {
    return {{"type", "array"}, {"items", number}, {"minItems", count}, {"maxItems", count}};
}

// What a field's value may be in a scene file, by the type name the reflector gives it;
// a type this does not know is left open.
json FieldSchema(const eng::FieldInfo& f) {
    // The range is merged in here once; floats, ints, vectors and float arrays are built from
    // `number` and so inherit it.
    json number = {{"type", "number"}};
    if (f.range) number.update(RangeJson(*f.range));
    const std::string& t = f.typeName;
    json out = json::object();
    // The order decides: a list of choices wins over a reference, and a reference over the type
    // name.
    if (!f.choices.empty())
        out = {{"enum", f.choices}};
    else if (f.reference)
        out = t.rfind("array of", 0) == 0
                  ? json{{"type", "array"}, {"items", {{"type", {"string", "null"}}}}}
                  : json{{"type", {"string", "null"}}};
    else if (t == "float" || t == "seconds")
        out = number;
    else if (t == "int")
        out = number, out["type"] = "integer";
    else if (t == "bool")
        out = {{"type", "boolean"}};
    else if (t == "vec2")
        out = Numbers(2, number);
    else if (t == "vec3")
        out = Numbers(3, number);
    else if (t == "colour")
        out = {{"anyOf",
                {{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                 {{"type", "array"},
                  {"items", {{"type", "number"}}},
                  {"minItems", 3},
                  {"maxItems", 4}}}}};
    else if (t == "array of float")
        out = {{"type", "array"}, {"items", number}};
    else if (t == "array of string" || t == "array of bindings")
        out = {{"type", "array"}, {"items", {{"type", "string"}}}};
    else if (t == "string" || t.find("name") != std::string::npos)
        out = {{"type", "string"}};
    // Added after the type is settled, so a type matched by no branch above ends up with a
    // description and no constraint, and accepts any value.
    std::string description = t;
    if (!f.unit.empty()) description += ", " + f.unit;
    if (f.range) description += ", " + f.range->Text();
    out["description"] = description;
    return out;
}

// The fields a scene may set on `c`, as schema properties.
json Properties(const eng::ClassInfo& c) {
    json props = json::object();
    // The callers forbid additional properties, so a state field left out here makes a scene that
    // sets it fail validation.
    for (const eng::FieldInfo& f : c.fields)
        if (!f.state) props[f.name] = FieldSchema(f);
    return props;
}

json ComponentEntry(const eng::ClassInfo& c) {
    json props = Properties(c);
    // Set after the reflected fields, so `type` and `enabled` replace fields of the same name.
    props["type"] = {{"const", c.name}};
    props["enabled"] = {{"type", "boolean"}};
    // A field may stand beside `type` or inside `fields`; both places get the same properties.
    props["fields"] = {
        {"type", "object"}, {"properties", Properties(c)}, {"additionalProperties", false}};
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

json ObjectSchema(const std::vector<const eng::ClassInfo*>& all) {
    const json vec3 = Numbers(3, {{"type", "number"}});
    json components = {{"type", "object"}, {"required", {"type"}}};
    json names = json::array(), cases = json::array();
    // Each class adds a condition on `type`: for a class named Door, {"type": "Door"} must also
    // match #/definitions/component/Door. For other types that condition fails and asks nothing,
    // so the cases can sit together in one allOf.
    for (const eng::ClassInfo* c : all) {
        names.push_back(c->name);
        cases.push_back({{"if", {{"properties", {{"type", {{"const", c->name}}}}}}},
                         {"then", {{"$ref", "#/definitions/component/" + c->name}}}});
    }
    // The enum catches an unknown type, which would match none of the conditions and so pass
    // unchecked.
    components["properties"] = {{"type", {{"enum", names}}}};
    components["allOf"] = cases;

    // If the registry lacks the class, the stanza keeps no properties and accepts only an empty
    // object.
    json rect = {{"type", "object"}, {"additionalProperties", false}};
    json visual = rect;
    if (const auto* r = eng::Registry::Get().Find("RectTransform")) {
        rect["properties"] = Properties(*r);
        rect["properties"]["stretch"] = {{"type", "boolean"}};
        rect["properties"]["anchor"] = Numbers(2, {{"type", "number"}});
    }
    if (const auto* v = eng::Registry::Get().Find("Visual")) {
        visual["properties"] = Properties(*v);
        // The visual's `kind` may also be written as `type`, with the same schema.
        if (visual["properties"].contains("kind"))
            visual["properties"]["type"] = visual["properties"]["kind"];
    }
    json props = {
        {"name", {{"type", "string"}}},
        {"tag", {{"type", "string"}}},
        {"active", {{"type", "boolean"}}},
        {"prefab", {{"type", "string"}, {"pattern", "^prefabs/.+\\.json$"}}},
        {"position", vec3},
        {"rotation", vec3},
        {"scale", vec3},
        {"rect", rect},
        {"visual", visual},
        {"components", {{"type", "array"}, {"items", components}}},
        {"layout",
         {{"type", "object"},
          {"required", {"rows"}},
          {"properties",
           {{"cell", {{"type", "number"}, {"exclusiveMinimum", 0}}},
            {"wallHeight", {{"type", "number"}}},
            {"rows", {{"type", "array"}, {"items", {{"type", "string"}}}}},
            {"legend", {{"type", "object"}}}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}},
    };
    // A stanza is checked only for being an object. Without its key here, the closed property list
    // below would reject it.
    for (const std::string& key : eng::SceneLoader::StanzaKeys())
        props[key] = {{"type", "object"}, {"description", "the " + key + " stanza"}};
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

}  // namespace

json ComponentJson(const eng::ClassInfo& c) {
    json fields = json::array(), statics = json::array(), handlers = json::array();
    for (const eng::FieldInfo& f : c.fields) {
        json field = {
            {"name", f.name}, {"type", f.typeName}, {"kind", f.state ? "state" : "configuration"}};
        // Present for reference fields alone, so a missing key differs from `required: false`.
        if (f.reference) field["required"] = f.required;
        if (!f.choices.empty()) field["choices"] = f.choices;
        if (!f.unit.empty()) field["unit"] = f.unit;
        if (f.range) {
            field["range"] = RangeJson(*f.range);
            field["range"]["text"] = f.range->Text();
        }
        fields.push_back(field);
    }
    for (const eng::StaticInfo& s : c.statics)
        statics.push_back({{"name", s.name}, {"type", s.typeName}});
    for (const eng::HandlerInfo& h : c.handlers)
        handlers.push_back(
            {{"name", h.name}, {"takesValue", h.takesFloat}, {"static", h.isStatic}});
    return {{"name", c.name}, {"fields", fields}, {"statics", statics}, {"handlers", handlers}};
}

json SceneSchema() {
    std::vector<const eng::ClassInfo*> all = eng::Registry::Get().All();
    // The type enum and the if/then cases are arrays that keep this order; sorting by name makes
    // the output independent of the order the registry returns.
    std::sort(all.begin(), all.end(),
              [](const eng::ClassInfo* a, const eng::ClassInfo* b) { return a->name < b->name; });
    json perComponent = json::object();
    for (const eng::ClassInfo* c : all) perComponent[c->name] = ComponentEntry(*c);
    // A stand-alone field of type "colour" gives the settings the same colour schema that
    // component fields get.
    eng::FieldInfo colourField;
    colourField.typeName = "colour";
    const json colour = FieldSchema(colourField);
    const json settings = {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties",
         {{"ambient", colour},
          {"fogColor", colour},
          {"background", colour},
          {"fogDensity", {{"type", "number"}, {"minimum", 0}}},
          {"music", {{"type", "string"}}},
          {"navCellSize", {{"type", "number"}, {"minimum", 0.05}, {"maximum", 2}}},
          {"navFromAgents", {{"type", "boolean"}}}}}};
    const json scene = {
        {"type", "object"},
        {"additionalProperties", false},
        {"properties",
         {{"format", {{"const", 1}}},
          {"settings", settings},
          {"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}}}}};
    return {{"$schema", "http://json-schema.org/draft-07/schema#"},
            {"title", "Karanlık scene file or prefab"},
            {"description",
             "A scene (content/scenes/NAME.json: format, settings, objects) or a "
             "prefab (content/prefabs/NAME.json: one object). Comments are allowed."},
            {"anyOf", {{{"$ref", "#/definitions/scene"}}, {{"$ref", "#/definitions/object"}}}},
            {"definitions",
             {{"scene", scene}, {"object", ObjectSchema(all)}, {"component", perComponent}}}};
}

int RunSchema(std::ostream& out) {
    auto app = MakeGameApp();  // registers every component and stanza the game knows
    out << SceneSchema().dump(2) << "\n";
    return 0;
}

}  // namespace karanlik
