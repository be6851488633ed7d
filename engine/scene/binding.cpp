/*
 * Turns the "/Path:Type.handler" texts of a scene file into bindings and calls them. LoadBindings
 * checks the type and the handler against the registry at once, but defers finding the target,
 * because the path may name an object that is not built yet. Until that deferred step has run, a
 * binding to a component has no target, and Invoke only logs an error. BindingsToJson writes back
 * the text as it was read, so saving does not depend on what was resolved.
 */
#include "engine/scene/binding.h"

#include "engine/core/log.h"
#include "engine/scene/closest_name.h"
#include "engine/scene/reflect.h"

namespace eng {

void Binding::Invoke(float value) const {
    if (!handler) return;
    if (handler->isStatic) {
        handler->call(nullptr, value);
        return;
    }
    Object* o = target.get();
    // The component is looked up by type name on each call, so one that has gone since loading is
    // noticed here instead of being called.
    Component* c = o ? o->GetComponent(typeName) : nullptr;
    if (!c) {
        Log::Error("binding ", text, ": its target is gone; nothing done");
        return;
    }
    handler->call(c, value);
}

bool ParseBinding(const std::string& text, std::string& path, std::string& type,
                  std::string& handler) {
    // The last colon splits off the path, so a path may hold colons itself: "/A:B:Door.Open" gives
    // "/A:B", "Door" and "Open".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const auto dot = text.find('.', colon);
    // Refuses an empty type ("/A:.Open") and an empty handler ("/A:Door.").
    if (dot == std::string::npos || dot == colon + 1 || dot + 1 == text.size()) return false;
    path = text.substr(0, colon);
    type = text.substr(colon + 1, dot - colon - 1);
    handler = text.substr(dot + 1);
    return true;
}

void LoadBindings(std::vector<Binding>& out, const json& j, FieldContext& ctx, bool valueArg) {
    out.clear();
    if (!j.is_array()) {
        ctx.Error("expected an array of bindings \"/Path:Type.handler\", found " +
                  detail::Describe(j));
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        std::string path, type, handler;
        if (!j[i].is_string() || !ParseBinding(j[i].get<std::string>(), path, type, handler)) {
            ctx.Error("element " + std::to_string(i) +
                      ": expected a binding \"/Path:Type.handler\", found " +
                      detail::Describe(j[i]));
            continue;
        }
        const ClassInfo* info = Registry::Get().Find(type);
        if (!info) {
            ctx.Error("binding " + j[i].get<std::string>() + ": unknown component type \"" + type +
                      "\"" + DidYouMean(type, ComponentNames()));
            continue;
        }
        ctx.OldName(type);
        const HandlerInfo* h = info->FindHandler(handler);
        if (!h) {
            ctx.Error("binding " + j[i].get<std::string>() + ": " + type + " has no handler \"" +
                      handler + "\"" + DidYouMean(handler, HandlerNames(*info)));
            continue;
        }
        if (h->takesFloat && !valueArg) {
            ctx.Error("binding " + j[i].get<std::string>() + ": " + type + "." + handler +
                      " takes a value; a button passes none");
            continue;
        }
        const std::string text = j[i].get<std::string>();
        // Keeps the registry's name for the type, which Invoke looks up, and an empty target for
        // the deferred step to fill.
        out.push_back({text, {}, info->name, h});
        const size_t at = out.size() - 1;
        // Captures an index because later push_backs can move the elements; `out` and `ctx` are
        // captured by reference and must outlive the deferred call.
        ctx.Defer([&out, at, text, path, type, &ctx] {
            if (at >= out.size() || out[at].text != text) return;  // overridden since
            Object* o = ctx.Resolve(path);
            if (!o)
                return ctx.Error("binding " + out[at].text + ": unresolved reference \"" + path +
                                 "\"");
            // A static handler needs no component on the object, but its path must still resolve.
            if (!out[at].handler->isStatic && !o->GetComponent(type))
                return ctx.Error("binding " + out[at].text + ": \"" + path + "\" has no " + type);
            out[at].target.Reset(o);
        });
    }
}

json BindingsToJson(const std::vector<Binding>& bindings) {
    json out = json::array();
    for (auto& b : bindings) out.push_back(b.text);
    return out;
}

}  // namespace eng
