/*
 * Turns the JSON of a scene or prefab into live objects. BuildObject settles an object's name,
 * expands a prefab by calling itself on the prefab's document, and hands the node to ApplyBody,
 * which sets the parts and goes back to BuildObject for the children. The calls share the stack of
 * prefabs being expanded, the nesting depth and the node that problems are placed at. Bad input is
 * reported through Problem and skipped, so one load can report several mistakes while the rest of
 * the tree is still built.
 */
#include <algorithm>
#include <string>

#include "engine/scene/closest_name.h"
#include "engine/scene/scene_build.h"
#include "engine/scene/visual.h"
#include "engine/ui/rect.h"

namespace eng {
using scenefile::ChildPath;
using scenefile::Stanzas;

// Returns null once a problem is reported, and then no object has been made for this node. A null
// parent means the scene root. The override carries the name chosen for a prefab instance into the
// call that builds the prefab's own document, where it beats the name written there.
Object* SceneLoader::Build::BuildObject(const json& node, Object* parent, const std::string& file,
                                        const std::string* nameOverride) {
    Object& under = parent ? *parent : scene->root();
    if (!node.is_object()) {
        Problem(file, under.path(), "", "expected an object, found " + detail::Describe(node),
                &node);
        return nullptr;
    }
    std::string name;
    if (nameOverride) {
        name = *nameOverride;
    } else if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) {
            Problem(file, under.path(), "name", "expected string, found " + detail::Describe(*it),
                    &*it);
            return nullptr;
        }
        name = it->get<std::string>();
    }

    // This comes before the checks on the name because an instance may leave its name out and take
    // the prefab's. The recursive call runs those checks on the final name.
    if (auto it = node.find("prefab"); it != node.end()) {
        // Where the instance goes; a nameless one (named by its prefab) by its parent.
        auto instance = [&] { return name.empty() ? under.path() : ChildPath(&under, name); };
        if (!it->is_string()) {
            Problem(file, instance(), "prefab",
                    "expected a path \"prefabs/NAME.json\", found " + detail::Describe(*it), &*it);
            return nullptr;
        }
        const std::string path = it->get<std::string>();
        // The stack holds only the prefabs being expanded now, so this limits nesting and not the
        // number of instances in a scene. With the limit already on the stack, one more is
        // refused.
        if (prefabStack.size() >= static_cast<size_t>(kMaxPrefabDepth)) {
            Problem(file, instance(), "prefab",
                    "prefabs placed inside each other more than " +
                        std::to_string(kMaxPrefabDepth) + " deep",
                    &*it);
            return nullptr;
        }
        // A prefab that contains itself, directly or through others, would recurse until the depth
        // limit. With a.json and b.json on the stack and a.json asked for again, the message reads
        // "a.json -> b.json -> a.json".
        if (std::find(prefabStack.begin(), prefabStack.end(), path) != prefabStack.end()) {
            std::string chain;
            for (auto& p : prefabStack) chain += p + " -> ";
            Problem(file, instance(), "prefab", "prefab cycle: " + chain + path, &*it);
            return nullptr;
        }
        std::string error;
        const PrefabFile* loaded = loader.Prefab(path, error);
        if (!loaded) {
            Problem(file, instance(), "prefab", error, &*it);
            return nullptr;
        }
        const json* prefab = &loaded->doc;
        const std::string& label = loaded->label;
        // The recursive call gets a name override and so never looks at the type of the prefab's
        // own name. Checking it here also makes the get of a string below valid.
        if (auto n = prefab->find("name"); n != prefab->end() && !n->is_string()) {
            Problem(label, instance(), "name", "expected string, found " + detail::Describe(*n),
                    &*n);
            return nullptr;
        }
        // The instance's own name wins. If both are empty, the recursive call reports the missing
        // name against the prefab's file.
        if (name.empty())
            if (auto n = prefab->find("name"); n != prefab->end()) name = n->get<std::string>();
        // The path stays on the stack while the prefab's whole subtree is built, so prefabs placed
        // among its children are checked against it too. Popping afterwards lets a sibling use the
        // same prefab again.
        prefabStack.push_back(path);
        Object* obj = BuildObject(*prefab, parent, label, &name);
        prefabStack.pop_back();
        // The instance's keys go on after the prefab's body is complete, so they replace its
        // values. Problems found here belong to the placing file, while those inside the prefab
        // were reported under its label.
        if (obj) ApplyBody(node, *obj, file, true);
        return obj;
    }

    const json* nameAt = &node;
    if (auto n = node.find("name"); n != node.end()) nameAt = &*n;
    if (name.empty()) {
        Problem(file, under.path(), "name", "an object needs a name", &node);
        return nullptr;
    }
    // Names are joined with '/' to form object paths, so these would make a path ambiguous.
    if (name.find('/') != std::string::npos || name == ".." || name == ".") {
        Problem(file, ChildPath(&under, name), "name",
                "a name cannot contain '/' or be \".\" or \"..\"", nameAt);
        return nullptr;
    }
    if (!NameIsFree(under, name)) {
        Problem(file, ChildPath(&under, name), "name",
                "duplicate name: another child of " +
                    (under.parent() ? under.path() : std::string("the scene")) +
                    " is already called \"" + name + "\"",
                nameAt);
        return nullptr;
    }
    // From here on the object exists and is returned even if parts of its body are reported as
    // wrong.
    Object& obj = NewObject(name, under);
    ApplyBody(node, obj, file, false);
    return &obj;
}

// Applies a node's keys to an object that already exists. With isOverride set, the object came
// from a prefab, so components and children that match existing ones are changed in place instead
// of added.
void SceneLoader::Build::ApplyBody(const json& node, Object& obj, const std::string& file,
                                   bool isOverride) {
    // Problems without a value of their own are placed at this object, in this file.
    const json* outer = std::exchange(node_, &node);
    // Building children re-enters this method and changes node_, so the destructor puts the outer
    // node back however the call ends.
    struct Restore {
        const json*& at;
        const json* was;
        ~Restore() { at = was; }
    } restore{node_, outer};
    // One pass over the keys, then the parts in a fixed order: transform, UI rect, visual,
    // other modules' stanzas, components, layout, children, and the active flag last.
    const json *tag = nullptr, *position = nullptr, *rotation = nullptr, *scale = nullptr,
               *rect = nullptr, *visual = nullptr, *components = nullptr, *layout = nullptr,
               *children = nullptr, *active = nullptr;
    // Holds pointers into the node's keys and values, not copies, so the node must stay unchanged
    // until the handlers below have run.
    std::vector<std::pair<const StanzaHandler*, std::pair<const std::string*, const json*>>>
        stanzas;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json* value = &it.value();
        // BuildObject, or the child lookup below for an override, has already used these two.
        if (key == "name" || key == "prefab") continue;
        if (key == "tag")
            tag = value;
        else if (key == "position")
            position = value;
        else if (key == "rotation")
            rotation = value;
        else if (key == "scale")
            scale = value;
        else if (key == "rect")
            rect = value;
        else if (key == "visual")
            visual = value;
        else if (key == "components")
            components = value;
        else if (key == "layout")
            layout = value;
        else if (key == "children")
            children = value;
        else if (key == "active")
            active = value;
        else if (auto h = Stanzas().find(key); h != Stanzas().end())
            stanzas.push_back({&h->second, {&key, value}});
        else
            Problem(file, obj.path(), key,
                    key == "collider" || key == "body"
                        ? "no module handles the \"" + key + "\" stanza in this build"
                        : "unknown key \"" + key + "\"",
                    value);
    }
    if (tag) {
        if (tag->is_string())
            obj.tag = tag->get<std::string>();
        else
            Problem(file, obj.path(), "tag", "expected string, found " + detail::Describe(*tag),
                    tag);
    }
    // Gives false for an absent key as well as a malformed one, and the transform then keeps what
    // it had. An instance that writes only "position" therefore keeps its prefab's rotation and
    // scale.
    auto vec3 = [&](const json* j, const char* key, glm::vec3& out) {
        if (!j) return false;
        if (detail::JsonToVec3(*j, out)) return true;
        Problem(file, obj.path(), key, "expected vec3 [x, y, z], found " + detail::Describe(*j), j);
        return false;
    };
    glm::vec3 v;
    if (vec3(position, "position", v)) obj.transform.localPosition = v;
    if (vec3(rotation, "rotation", v)) obj.transform.SetLocalEulerAngles(v);
    if (vec3(scale, "scale", v)) obj.transform.localScale = v;
    if (rect) ApplyRect(*rect, obj, file);
    if (visual) ApplyVisual(*visual, obj, file);
    for (auto& [handler, kv] : stanzas) {
        std::string error;
        At(&obj, file, *kv.first, kv.second);
        const bool ok = (*handler)(obj, *kv.second, error);
        ClearSite();
        if (!ok)
            Problem(file, obj.path(), *kv.first, error.empty() ? "invalid stanza" : error,
                    kv.second);
    }
    if (components) ApplyComponents(*components, obj, file, isOverride);
    if (layout) ExpandLayout(*layout, obj, file);
    if (children) {
        const json* it = children;
        if (!it->is_array()) {
            // The counter is not reset on entering a prefab, so nesting inside prefabs counts as
            // well. At the limit this object stays, without its children.
            Problem(file, obj.path(), "children",
                    "expected an array of objects, found " + detail::Describe(*it), it);
        } else if (depth >= kMaxObjectDepth) {
            Problem(file, obj.path(), "children",
                    "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep", it);
        } else {
            ++depth;
            for (const json& child : *it) {
                // A child that names an existing one adjusts it: if the prefab has a child "Door",
                // {"name": "Door", "active": false} on the instance switches that door off. A
                // child with its own "prefab" key is always built as new, so reusing an existing
                // name there is reported as a duplicate.
                if (isOverride && child.is_object() && !child.contains("prefab")) {
                    auto n = child.find("name");
                    if (n != child.end() && n->is_string())
                        if (Object* existing = obj.Child(n->get<std::string>())) {
                            ApplyBody(child, *existing, file, true);
                            continue;
                        }
                }
                BuildObject(child, &obj, file, nullptr);
            }
            --depth;
        }
    }
    if (active) {
        if (active->is_boolean())
            obj.SetActive(active->get<bool>());
        else
            Problem(file, obj.path(), "active", "expected bool, found " + detail::Describe(*active),
                    active);
    }
}

// Creates the component and records it in created with its class and its place in the file. The
// record is handed the address of file, so callers must pass a string that outlives its use, not a
// temporary. Returns null for an unknown type, after reporting it.
Component* SceneLoader::Build::AddComponent(const std::string& type, Object& obj,
                                            const std::string& file, const json* entry) {
    const ClassInfo* info = Registry::Get().Find(type);
    if (!info) {
        Problem(file, obj.path(), type,
                "unknown component type \"" + type + "\"" + DidYouMean(type, ComponentNames()),
                entry);
        return nullptr;
    }
    Component* c = Registry::Get().Create(type, obj);
    created.push_back({c, info, &file, PlaceOf(file, entry)});
    return c;
}

// On a plain object each valid entry adds a component, so two entries of one type give two. On an
// override an entry first looks for a component of that type and adds one only if there is none. A
// bad element is skipped and the others still load.
void SceneLoader::Build::ApplyComponents(const json& list, Object& obj, const std::string& file,
                                         bool isOverride) {
    if (!list.is_array()) {
        Problem(file, obj.path(), "components",
                "expected an array of {\"type\": NAME, …}, found " + detail::Describe(list), &list);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // For an entry that is not an object this is only a placeholder, and the test below stops
        // before looking at it.
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            Problem(file, obj.path(), "components",
                    "element " + std::to_string(i) + ": expected {\"type\": NAME, …}", &entry);
            continue;
        }
        const std::string typeName = type->get<std::string>();
        Component* c = isOverride ? obj.GetComponent(typeName) : nullptr;
        if (!c) c = AddComponent(typeName, obj, file, &entry);
        if (!c) continue;
        // The lookup can accept a name that differs from the component's own, and that spelling is
        // noted here.
        if (c->typeName() != typeName) OldName(file, &obj, typeName);
        // Asked of the component and not of the written name, since the two can differ.
        const ClassInfo* info = Registry::Get().Of(*c);
        if (auto e = entry.find("enabled"); e != entry.end()) {
            if (e->is_boolean())
                c->enabled = e->get<bool>();
            else
                Problem(file, obj.path(), typeName + ".enabled",
                        "expected bool, found " + detail::Describe(*e), &*e);
        }
        // Fields may stand beside "type" or inside "fields". The nested ones load second, so a
        // field given in both places is loaded last from "fields". Nothing is skipped there, which
        // lets a component have a field that is itself called "type" or "enabled".
        LoadFields(*c, *info, typeName, entry, obj, file, {"type", "enabled", "fields"});
        if (auto f = entry.find("fields"); f != entry.end()) {
            if (f->is_object())
                LoadFields(*c, *info, typeName, *f, obj, file, {});
            else
                Problem(file, obj.path(), typeName,
                        "fields: expected an object, found " + detail::Describe(*f), &*f);
        }
    }
}

// Loads each key into the field of that name. The written name is the type as the file spells it,
// so messages match what the reader sees there, while info describes the actual class.
void SceneLoader::Build::LoadFields(Component& c, const ClassInfo& info, std::string_view written,
                                    const json& fields, Object& obj, const std::string& file,
                                    std::initializer_list<const char*> skip) {
    for (auto& [key, value] : fields.items()) {
        if (std::find(skip.begin(), skip.end(), std::string_view(key)) != skip.end()) continue;
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            Problem(file, obj.path(), std::string(written) + "." + key,
                    "unknown field \"" + key + "\" of " + std::string(written) +
                        DidYouMean(key, SettableFieldNames(info)),
                    &value);
            continue;
        }
        if (f->state) {
            Problem(
                file, obj.path(), std::string(written) + "." + key,
                "\"" + key + "\" is state the component keeps while it runs; a scene cannot set it",
                &value);
            continue;
        }
        // Called only for fields that passed both checks, and before the value is loaded.
        if (loader.fieldWatcher_) loader.fieldWatcher_({file, obj, info, *f, value});
        // The load below returns nothing that is used here, so the site has to be set first for
        // each field. It is cleared once after the loop, because each call replaces the last.
        At(&obj, file, written, key, &value);
        f->load(c, value, *this);
    }
    ClearSite();
}

// Fills the object's RectTransform, adding one if needed. The shorthands go first, "stretch" and
// then "anchor", and the plain fields follow, so the more specific key has the last word wherever
// it stands in the file.
void SceneLoader::Build::ApplyRect(const json& j, Object& obj, const std::string& file) {
    if (!j.is_object()) {
        Problem(file, obj.path(), "rect", "expected an object, found " + detail::Describe(j), &j);
        return;
    }
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) rt = static_cast<RectTransform*>(AddComponent("RectTransform", obj, file, &j));
    if (!rt) return;
    const ClassInfo* info = Registry::Get().Find("RectTransform");
    // Only true has an effect: false leaves the rectangle as it is and does not undo a stretch set
    // by a prefab.
    if (auto s = j.find("stretch"); s != j.end()) {
        if (!s->is_boolean())
            Problem(file, obj.path(), "rect.stretch",
                    "expected bool, found " + detail::Describe(*s), &*s);
        else if (s->get<bool>())
            rt->Stretch();
    }
    // Sets both anchor corners to one point, so [0.5, 0.5] makes anchorMin and anchorMax equal
    // even when "stretch" was applied just before.
    if (auto a = j.find("anchor"); a != j.end()) {
        glm::vec2 v;
        if (detail::JsonToVec2(*a, v))
            rt->anchorMin = rt->anchorMax = v;
        else
            Problem(file, obj.path(), "rect.anchor",
                    "expected vec2 [x, y], found " + detail::Describe(*a), &*a);
    }
    for (auto& [key, value] : j.items()) {
        if (key == "stretch" || key == "anchor") continue;
        const FieldInfo* f = info->FindField(key);
        if (!f) {
            Problem(file, obj.path(), "rect." + key, "unknown rect key \"" + key + "\"", &value);
            continue;
        }
        At(&obj, file, "rect", key, &value);
        f->load(*rt, value, *this);
    }
    ClearSite();
}

// Fills the object's Visual, adding one if there is none, so a prefab instance can change one key
// and keep the rest.
void SceneLoader::Build::ApplyVisual(const json& j, Object& obj, const std::string& file) {
    if (!j.is_object()) {
        Problem(file, obj.path(), "visual", "expected an object, found " + detail::Describe(j), &j);
        return;
    }
    auto* v = obj.GetComponent<Visual>();
    if (!v) v = static_cast<Visual*>(AddComponent("Visual", obj, file, &j));
    if (!v) return;
    const ClassInfo* info = Registry::Get().Find("Visual");
    for (auto& [key, value] : j.items()) {
        // Scene files write "type" for the field called kind. Problems still use the key as
        // written, such as "visual.type".
        const FieldInfo* f = info->FindField(key == "type" ? "kind" : key);
        if (!f) {
            Problem(file, obj.path(), "visual." + key, "unknown visual key \"" + key + "\"",
                    &value);
            continue;
        }
        At(&obj, file, "visual", key, &value);
        f->load(*v, value, *this);
    }
    ClearSite();
}

}  // namespace eng
