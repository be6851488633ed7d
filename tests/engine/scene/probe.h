/*
 * Supplies the component types and stanza handlers that scene-loading tests work with, and
 * registers them under string names. Each type's Reflect lists the fields that can be set by name,
 * and Probe also lists methods that can be called by name. RegisterProbes passes the types to the
 * registry and the stanza functions to SceneLoader, so it must run before a scene that uses those
 * names is loaded.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"

// A component with a field of every kind, for the loader's tests.
class Probe : public eng::Component {
public:
    bool b = false;
    int32_t i = 0;
    float f = 0;
    std::string s;
    glm::vec3 v{0.0f};
    eng::Color col;
    std::string mode = "a";
    eng::Ref<eng::Object> obj;
    eng::Ref<eng::Transform> tr;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::AudioSource> src;
    eng::ClipName clip;
    eng::PictureName pic;
    std::vector<eng::Ref<eng::Object>> objs;
    std::vector<float> floats;
    // Filled by the handlers below in the order they run and left out of Reflect, so a test can
    // check which handler fired, how often and with what argument.
    std::vector<std::string> calls;

    static void Reflect(eng::Reflector<Probe>& r) {
        // optional() and required() qualify the field named just before them, so a field moved
        // within the chain must take its qualifier along.
        r.field("b", &Probe::b)
            .field("i", &Probe::i)
            .field("f", &Probe::f)
            .field("s", &Probe::s)
            .field("v", &Probe::v)
            .field("col", &Probe::col)
            .field("mode", &Probe::mode, {"a", "b"})
            .field("obj", &Probe::obj)
            .optional()
            .field("tr", &Probe::tr)
            .optional()
            .field("text", &Probe::text)
            .optional()
            .field("src", &Probe::src)
            .optional()
            .field("clip", &Probe::clip)
            .field("pic", &Probe::pic)
            .field("objs", &Probe::objs)
            .optional()
            .field("floats", &Probe::floats)
            .handler("Tik", &Probe::Tik)
            .handler("Tik2", &Probe::Tik2)
            .handler("Deger", &Probe::Deger);
    }
    void Tik() { calls.push_back("Tik"); }
    void Tik2() { calls.push_back("Tik2"); }
    // std::to_string prints a float with six decimals, so Deger(0.5f) records "Deger 0.500000".
    void Deger(float value) { calls.push_back("Deger " + std::to_string(value)); }
};

// A component whose reference the scene must fill.
class Needy : public eng::Component {
public:
    eng::Ref<eng::Object> must;
    static void Reflect(eng::Reflector<Needy>& r) { r.field("must", &Needy::must).required(); }
};

// One behaviour under two names, each with its own clip.
class Door : public eng::Component {
public:
    eng::ClipName levo;
    // Not in Reflect, so scene data cannot set it; the function given to RegisterFamily does. A
    // "kapi2" gets "k2" and a "kapi3" gets "k3".
    std::string anim;
    static void Reflect(eng::Reflector<Door>& r) { r.field("levo", &Door::levo); }
};

// Reads its JSON without checking the type, as a careless game component might.
class Careless : public eng::Component {
public:
    std::string label;
    static void Reflect(eng::Reflector<Careless>& r) {
        r.custom(
            "label", "string",
            [](Careless& c, const nlohmann::json& j, eng::FieldContext&) {
                // get throws a type_error when the value is not a string, for example 5, so this
                // reader fails by exception and not through the context.
                c.label = j.get<std::string>();
            },
            [](const Careless& c) { return nlohmann::json(c.label); });
    }
};

inline void RegisterProbes() {
    eng::RegisterEngineComponents();
    auto& reg = eng::Registry::Get();
    reg.Register<Probe>("Probe");
    reg.Register<Needy>("Needy");
    reg.RegisterFamily<Door>("kapi2", [](Door& d) { d.anim = "k2"; });
    reg.RegisterFamily<Door>("kapi3", [](Door& d) { d.anim = "k3"; });
    eng::SceneLoader::RegisterStanza(
        "testStanza", [](eng::Object& o, const nlohmann::json& j, std::string& error) {
            // Testing the type first turns a wrong value into a false return with a message, where
            // get would throw.
            if (!j.is_string()) {
                error = "bad stanza";
                return false;
            }
            o.tag = j.get<std::string>();
            return true;
        });
    reg.Register<Careless>("Careless");
    eng::SceneLoader::RegisterStanza("carelessStanza",
                                     [](eng::Object& o, const nlohmann::json& j, std::string&) {
                                         // The error string is left unnamed because this handler
                                         // never fills it: a value that is not a string leaves by
                                         // exception.
                                         o.tag = j.get<std::string>();
                                         return true;
                                     });
}

inline std::string FixtureRoot() {
    return std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes";
}
