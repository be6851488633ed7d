/*
 * Turns a parsed selector into the objects it names in the loaded scene. SelectObjects settles
 * `$`, paths, tags and names directly; a component selector first has its components narrowed by
 * ChooseComponents, and then either FollowReference reads a field of them or their owners are
 * collected. Failures travel in the Selection as text, with `nothing` telling plain absence from a
 * selector that cannot be resolved. When a single object is wanted, a tag, name or field condition
 * takes the first match, while a bare type or a reference with several results is reported as
 * ambiguous. The pointers returned are not owned here and last only as long as their objects.
 */
#include "app/runner_selectors.h"

#include <algorithm>

#include "app/runner_values.h"
#include "engine/scene/reflect.h"

namespace karanlik {
namespace {

Selection SelectionError(std::string e) { return {{}, std::move(e), false}; }
Selection NothingSelected(std::string e) { return {{}, std::move(e), true}; }

// Both are tested because either can be gone while the other is still reachable. Activity is not
// tested, so components on inactive objects are found, unlike with @tag and @name.
bool IsLiveComponent(const eng::Component& c) { return c.alive() && c.object().alive(); }

// Keeps the scene's own order, which is the order that @Type#N counts in.
std::vector<eng::Component*> LiveComponents(eng::Scene& scene, const std::string& type) {
    std::vector<eng::Component*> out;
    for (eng::Component* c : scene.AllComponents())
        if (c->type().Answers(type) && IsLiveComponent(*c)) out.push_back(c);
    return out;
}

/// @tag:TAG and @name:NAME: active objects only.
Selection SelectTagOrName(eng::Scene& scene, const Selector& s, bool one) {
    Selection sel;
    const bool byTag = s.kind == Selector::Kind::Tag;
    scene.ForEachObject([&](eng::Object& o) {
        if (o.alive() && o.activeInHierarchy() && (byTag ? o.tag == s.text : o.name() == s.text))
            sel.objects.push_back(&o);
    });
    // The empty case is settled first, so begin() + 1 below is a valid position; with a single
    // match the erase removes nothing.
    if (sel.objects.empty()) {
        sel.error = s.source + " matches no active object";
        sel.nothing = true;
    } else if (one)
        sel.objects.erase(sel.objects.begin() + 1, sel.objects.end());
    return sel;
}

/// @Type, @Type#N, @Type[field=value]: the components chosen; an error leaves `comps` alone.
Selection ChooseComponents(eng::Scene& scene, const Selector& s, bool one,
                           std::vector<eng::Component*>& comps) {
    // The list is filled before the checks, so after an error it holds candidates, not a choice.
    // Read it only when the returned error is empty.
    comps = LiveComponents(scene, s.text);
    if (comps.empty()) {
        // With no live component, the registry tells a misspelled type from a known one that is
        // merely absent now; only the latter sets `nothing`.
        if (!eng::Registry::Get().Find(s.text))
            return SelectionError(s.source + ": unknown component type " + s.text);
        return NothingSelected(s.source + ": no live " + s.text + " in scene \"" + scene.name() +
                               "\"");
    }
    // N counts from 1, and 0 means it was not given: @Door#2 takes comps[1]. A number past the end
    // counts as absence.
    if (s.nth > 0) {
        if (s.nth > static_cast<int>(comps.size()))
            return NothingSelected(s.source + ": there are only " + std::to_string(comps.size()) +
                                   " live " + s.text);
        comps = {comps[s.nth - 1]};
    } else if (s.whereValue) {
        std::vector<eng::Component*> matched;
        for (eng::Component* c : comps) {
            // The class is looked up for each component, and one without the field ends the search
            // with an error, so a misspelled field is not mistaken for a value that nothing has.
            const eng::ClassInfo* info = eng::Registry::Get().Of(*c);
            const eng::FieldInfo* f = info ? info->FindField(s.whereField) : nullptr;
            if (!f)
                return SelectionError(s.source + ": " + s.text + " has no field " + s.whereField);
            if (TokenMatches(f->get(*c), *s.whereValue, std::nullopt)) matched.push_back(c);
        }
        if (matched.empty())
            return NothingSelected(
                s.source + ": no " + s.text + " has " + s.whereField + " = " +
                (s.whereValue->quoted ? Quote(s.whereValue->text) : s.whereValue->text));
        if (one) matched.erase(matched.begin() + 1, matched.end());
        comps = matched;
    } else if (one && comps.size() > 1) {
        // The hint keeps the "@" and the type alone: for @Door.target, 1 + 4 characters give
        // "@Door", and with three live ones it suggests "@Door#1 … #3".
        return SelectionError(s.source + " is ambiguous: " + std::to_string(comps.size()) +
                              " live " + s.text + " (use " + s.source.substr(0, 1 + s.text.size()) +
                              "#1 … #" + std::to_string(comps.size()) + ")");
    }
    return {};
}

/// ….field and ….field[N]: the live objects the chosen components' reference field holds.
Selection FollowReference(const Selector& s, bool one, const std::vector<eng::Component*>& comps) {
    Selection sel;
    for (eng::Component* c : comps) {
        const eng::ClassInfo* info = eng::Registry::Get().Of(*c);
        const eng::FieldInfo* f = info ? info->FindField(s.field) : nullptr;
        if (!f) return SelectionError(s.source + ": " + s.text + " has no field " + s.field);
        if (!f->reference || !f->targets)
            return SelectionError(s.source + ": " + s.text + "." + s.field + " is not a reference");
        std::vector<eng::Object*> targets = f->targets(*c);
        // The index counts from 0, unlike #N, and a negative one means none was written. It is
        // checked for each component, so one list that is too short fails the whole selection.
        if (s.index >= 0) {
            if (s.index >= static_cast<int>(targets.size()))
                return SelectionError(s.source + ": " + s.text + "." + s.field + " has " +
                                      std::to_string(targets.size()) + " elements");
            targets = {targets[s.index]};
        }
        for (eng::Object* o : targets)
            if (o && o->alive()) sel.objects.push_back(o);
    }
    if (sel.objects.empty())
        return NothingSelected(s.source + " refers to nothing (empty reference)");
    if (one && sel.objects.size() > 1)
        return SelectionError(s.source + " refers to " + std::to_string(sel.objects.size()) +
                              " objects (use " + s.source + "[N])");
    return sel;
}

}  // namespace

Selection SelectObjects(eng::Scene* scene, eng::Object* current, const Selector& s, bool one) {
    // Handled before the scene test, as `$` needs only the current object.
    if (s.kind == Selector::Kind::Current) {
        if (!current || !current->alive()) return SelectionError("$ is gone (destroyed)");
        return {{current}, ""};
    }
    if (!scene) return SelectionError(s.source + ": no scene is loaded");
    if (s.kind == Selector::Kind::Path) {
        eng::Object* o = scene->Find(s.text);
        if (!o) return NothingSelected("no object at " + s.text);
        return {{o}, ""};
    }
    if (s.kind == Selector::Kind::Tag || s.kind == Selector::Kind::Name)
        return SelectTagOrName(*scene, s, one);
    std::vector<eng::Component*> comps;
    if (Selection chosen = ChooseComponents(*scene, s, one, comps); !chosen.error.empty())
        return chosen;
    if (!s.field.empty()) return FollowReference(s, one, comps);
    Selection sel;
    // An object with two matching components is listed once, at its first place. When one object
    // is wanted, ChooseComponents has already left a single component.
    for (eng::Component* c : comps)
        if (std::find(sel.objects.begin(), sel.objects.end(), &c->object()) == sel.objects.end())
            sel.objects.push_back(&c->object());
    return sel;
}

}  // namespace karanlik
