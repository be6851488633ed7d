/*
 * Keeps the tree of named objects and the components they own, and tells the scene when something
 * is added, becomes active or is to be destroyed. Parents own their children through unique_ptr,
 * while parent and scene links are plain pointers. Whether an object is active in the hierarchy is
 * cached and pushed down the tree whenever a flag above it changes. Destroy only queues work with
 * the scene; lookups by name or type pass over whatever is already marked dead.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

// Gives "Camera" for eng::Camera. A template name keeps its namespaces, since its last "::" may
// lie inside the arguments. When demangling fails, the mangled name itself is used. The demangler
// allocates with malloc, hence the free, which accepts null.
std::string DemangledName(const char* mangled) {
    int status = 0;
    char* raw = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : mangled;
    std::free(raw);
    // Drop namespaces: components are known by their class name.
    if (auto colon = name.rfind("::");
        colon != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

void LogEmptyRef(const std::type_info& type) {
    Log::Error("call through an empty reference to ", DemangledName(type.name()), "; nothing done");
}

void LogEmptyRefField(const std::type_info& type, const Component& owner, const char* field,
                      int index) {
    const std::string slot =
        index < 0 ? std::string(field) : std::string(field) + "[" + std::to_string(index) + "]";
    Log::Error(owner.object().path(), ": ", owner.typeName(), ".", slot,
               " is empty: call through it to ", DemangledName(type.name()),
               " ignored (logged once)");
}

Object& DetachedObject() {
    // Held by a pointer that is never deleted, so the reference stays valid even while other
    // statics are destroyed at exit. Having no scene, the object makes StartSequence return early
    // and Destroy refuse it.
    static Object* detached = [] {
        static Object o("(empty reference)", nullptr);
        o.activeSelf_ = false;
        o.activeInHierarchy_ = false;
        return &o;
    }();
    return *detached;
}

// --- Component ---------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform; }
Scene* Component::scene() const { return object_->scene(); }

void Component::StartSequence(Sequence sequence) {
    Scene* s = scene();
    if (!s || !object_->activeInHierarchy() || !alive()) return;
    s->StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (Scene* s = scene()) s->StopSequences(*this);
}

// --- Object ------------------------------------------------------------------------

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    activeInHierarchy_ = scene != nullptr;  // the scene root is always active
}

Object::~Object() = default;

bool Object::SetName(std::string name) {
    // Child passes over dead siblings, so a name is free again once its holder is marked dead.
    // Renaming an object to its present name is allowed.
    if (parent_ && parent_->Child(name) && parent_->Child(name) != this) {
        Log::Error("cannot rename ", path(), " to \"", name, "\": a sibling already has that name");
        return false;
    }
    name_ = std::move(name);
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!parent_) return;
    const bool was = activeInHierarchy_;
    UpdateActiveInHierarchy(parent_->activeInHierarchy_);
    // Called after the whole subtree has its new flags, and for this object alone, even when
    // descendants became active with it. An object switched on under an inactive parent is not
    // reported.
    if (!was && activeInHierarchy_ && scene_) scene_->ObjectBecameActive(*this);
}

void Object::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // A child's state depends only on its parent's state and its own flag, so when this one is
    // unchanged nothing below can change and the walk stops.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Counts the times this object went inactive, so comparing an earlier number with the present
    // one shows whether it was switched off in between, even if it is active again.
    if (!now) ++activationGen_;
    for (auto& child : children_) child->UpdateActiveInHierarchy(now);
}

Object* Object::Child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->dead_) return c.get();
    return nullptr;
}

// Walks one part at a time: "../Door//Handle" goes up to the parent, down to Door, skips the empty
// part and ends at Handle. A leading slash is skipped too, so the path still starts here. An empty
// path gives this object; a missing child or a step above the root gives null.
Object* Object::Find(std::string_view relativePath) const {
    const Object* at = this;
    while (!relativePath.empty() && at) {
        const auto slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        if (part == "..") {
            at = at->parent_;
        } else if (!part.empty() && part != ".") {
            at = at->Child(part);
        }
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    if (!parent_) return "";
    return parent_->path() + "/" + name_;
}

bool Object::IsUnder(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Object& Object::AddChild(std::string name) {
    if (Child(name)) {
        std::string unique;
        // A second "Lamp" becomes "Lamp (2)", or "Lamp (3)" if that is taken as well.
        for (int n = 2;; ++n) {
            unique = name + " (" + std::to_string(n) + ")";
            if (!Child(unique)) break;
        }
        Log::Warning("two objects named \"", name, "\" under ", parent_ ? path() : "/",
                     "; the second is called \"", unique, "\"");
        name = unique;
    }
    return AddUniqueChild(std::move(name));
}

Object& Object::AddUniqueChild(std::string name) {
    auto child = std::make_unique<Object>(std::move(name), scene_);
    child->parent_ = this;
    // The constructor marks an object with a scene as active. Clearing that first means a child
    // under an inactive parent does not count as having been switched off, which would raise
    // activationGen_.
    child->activeInHierarchy_ = false;
    child->UpdateActiveInHierarchy(activeInHierarchy_);
    Object& ref = *child;
    children_.push_back(std::move(child));
    if (ref.activeInHierarchy_ && scene_ && scene_->isLoaded()) scene_->ObjectBecameActive(ref);
    return ref;
}

Component& Object::AttachComponent(std::unique_ptr<Component> component,
                                   const ComponentType& type) {
    // The owner, the type and the place in components_ are all set before the scene hears of the
    // component, so ComponentAdded can rely on them.
    component->object_ = this;
    component->type_ = &type;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (scene_) scene_->ComponentAdded(ref);
    return ref;
}

bool Object::RemoveBeforeLoad(Component& component) {
    if (component.object_ != this || component.loaded_ || (scene_ && scene_->isLoaded()))
        return false;
    auto it =
        std::find_if(components_.begin(), components_.end(),
                     [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it == components_.end()) return false;
    // Taken out of the list but kept alive until the return, so the scene can drop its record
    // while the component still exists.
    std::unique_ptr<Component> gone = std::move(*it);
    components_.erase(it);
    if (scene_) scene_->ComponentRemovedBeforeLoad(*gone);
    return true;
}

Component* Object::GetComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->dead_ && c->type_->Answers(typeName)) return c.get();
    return nullptr;
}

// --- Destroy -----------------------------------------------------------------------

void Destroy(Object& object) {
    if (!object.scene() || object.isSceneRoot()) {
        Log::Error("Destroy: ", object.path().empty() ? object.name() : object.path(),
                   " cannot be destroyed");
        return;
    }
    object.scene()->QueueDestroy(object, -1.0);
}

void Destroy(Object& object, float seconds) {
    if (!object.scene() || object.isSceneRoot()) {
        Log::Error("Destroy: ", object.name(), " cannot be destroyed");
        return;
    }
    // The scene gets a point in time, not a delay: 3 seconds asked for at time 12 is queued for
    // 15. Zero or less passes -1, the same as Destroy without a delay.
    object.scene()->QueueDestroy(object, seconds <= 0 ? -1.0 : Time::time() + seconds);
}

void Destroy(Component& component) {
    if (!component.scene()) return;
    component.scene()->QueueDestroy(component);
}

}  // namespace eng
