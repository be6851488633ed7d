#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"

namespace eng {

class Collider;
class Component;
class Object;
class Scene;
class Sequence;

/// Marks an object or component as alive; `Ref`s watch it and read empty once it is gone.
struct LifeToken {};

/// The hooks one component class defines. Only the hooks a class really has are filled in,
/// so a component without `OnFrame` costs nothing per frame.
struct ComponentHooks {
    void (*onLoad)(Component&) = nullptr;
    void (*onStart)(Component&) = nullptr;
    void (*onFrame)(Component&) = nullptr;
    void (*onPhysicsStep)(Component&) = nullptr;
    void (*onTriggerEnter)(Component&, Collider&) = nullptr;
    void (*onTap)(Component&) = nullptr;
    void (*onEnable)(Component&) = nullptr;
    void (*onDisable)(Component&) = nullptr;
};

/// Name and hooks of a component class. Several names may share one C++ class (a family);
/// each name is its own ComponentType.
struct ComponentType {
    std::string name;
    ComponentHooks hooks;
    /// Names the type had before it was renamed, which content still uses; only the
    /// registry's Alias adds to them.
    std::vector<std::string> oldNames;

    /// Whether `n` names this type: its name or one of its old names.
    bool Answers(std::string_view n) const {
        return name == n || std::find(oldNames.begin(), oldNames.end(), n) != oldNames.end();
    }

    /// The hooks class T declares (public, non-virtual `void OnFrame()` and so on).
    template <class T>
    static ComponentHooks HooksOf();
    /// A type for T under its own C++ name, for components added in code.
    template <class T>
    static const ComponentType& Default();
};

/// Base of every behaviour. Hooks are plain public member functions of the derived class,
/// found at compile time: `OnLoad()`, `OnStart()`, `OnFrame()`, `OnPhysicsStep()`,
/// `OnTriggerEnter(Collider&)`, `OnTap()`, `OnEnable()`, `OnDisable()`.
///
/// `OnEnable` runs when a loaded component becomes live (enabled, on an object active in the
/// hierarchy), `OnDisable` when it stops being live. Both are noticed at the start of the
/// frame's start step, before that frame's OnStarts: the first OnEnable comes after OnLoad
/// and before OnStart; a switch off and on again within one frame sends neither; a
/// destroyed component gets no OnDisable.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene* scene() const;
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const { return type_->name; }

    /// A disabled component gets no OnStart, OnFrame or OnPhysicsStep.
    bool enabled = true;

    /// True from OnLoad until the component or its object is destroyed.
    bool loaded() const { return loaded_; }
    bool started() const { return started_; }
    /// False once destroyed or marked for destruction.
    bool alive() const { return !dead_ && !doomed_; }

    /// Runs `sequence` at once up to its first wait; it then belongs to this component.
    /// Does nothing on an inactive object.
    void StartSequence(Sequence sequence);
    /// Ends every sequence this component started.
    void StopAllSequences();

    const std::shared_ptr<LifeToken>& life() const { return life_; }

private:
    friend class Object;
    friend class Scene;
    template <class T>
    friend T& EmptyTarget();

    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool loaded_ = false;
    bool started_ = false;
    bool queuedStart_ = false;
    bool liveNotified_ = false;  // the last of OnEnable/OnDisable sent was OnEnable
    bool doomed_ = false;        // Destroy() called, removed at the end of the frame
    bool dead_ = false;
};

/// A node of the scene tree.
class Object {
public:
    Object(std::string name, Scene* scene);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Transform transform{*this};
    std::string tag = "Untagged";

    const std::string& name() const { return name_; }
    /// Renames; names are unique among siblings, so a clash is refused with an error.
    bool SetName(std::string name);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object. Showing one for the first time loads its components.
    void SetActive(bool active);

    Object* parent() const { return parent_; }
    bool isSceneRoot() const { return parent_ == nullptr && scene_ != nullptr; }
    Scene* scene() const { return scene_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* Child(std::string_view name) const;
    /// Finds a descendant by a relative path ("HUD/Keys"); ".." climbs one level.
    Object* Find(std::string_view relativePath) const;
    /// "/Canvas/HUD/Keys".
    std::string path() const;
    /// True when `ancestor` is this object or one of its parents.
    bool IsUnder(const Object& ancestor) const;

    /// Adds a child; a clashing name gets " (2)", " (3)"… appended, with a warning.
    Object& AddChild(std::string name);
    /// Adds a child whose name the caller knows no sibling has (the scene loader keeps a set
    /// of them), without the scan of every sibling that makes a big level's load quadratic.
    Object& AddUniqueChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), ComponentType::Default<T>());
        return ref;
    }
    /// Adds a component built elsewhere (the scene loader's registry), under `type`.
    Component& AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);
    /// Takes `component` off this object at once, while its scene is still being built (a
    /// prefab instance's override replacing what the prefab added). False, and nothing
    /// done, once the scene or the component has been loaded: live scenes use Destroy().
    bool RemoveBeforeLoad(Component& component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dead_) out.push_back(t);
        return out;
    }
    /// This object's or a descendant's component, depth first, active objects only unless
    /// `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// The first live component registered as `typeName`, or under an old name of it.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// False once destroyed or marked for destruction.
    bool alive() const { return !dead_ && !doomed_; }
    const std::shared_ptr<LifeToken>& life() const { return life_; }

    /// Bumped every time the object leaves the active hierarchy; sequences started before
    /// a deactivation see the change and end.
    uint32_t activationGeneration() const { return activationGen_; }

private:
    friend class Scene;
    friend class Component;
    friend Object& DetachedObject();
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    Scene* scene_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    uint32_t activationGen_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool doomed_ = false;
    bool dead_ = false;
};

std::string DemangledName(const char* mangled);
Object& DetachedObject();

template <class T>
ComponentHooks ComponentType::HooksOf() {
    ComponentHooks h;
    if constexpr (requires(T & t) { t.OnLoad(); })
        h.onLoad = [](Component& c) { static_cast<T&>(c).OnLoad(); };
    if constexpr (requires(T & t) { t.OnStart(); })
        h.onStart = [](Component& c) { static_cast<T&>(c).OnStart(); };
    if constexpr (requires(T & t) { t.OnFrame(); })
        h.onFrame = [](Component& c) { static_cast<T&>(c).OnFrame(); };
    if constexpr (requires(T & t) { t.OnPhysicsStep(); })
        h.onPhysicsStep = [](Component& c) { static_cast<T&>(c).OnPhysicsStep(); };
    if constexpr (requires(T & t, Collider & o) { t.OnTriggerEnter(o); })
        h.onTriggerEnter = [](Component& c, Collider& o) { static_cast<T&>(c).OnTriggerEnter(o); };
    if constexpr (requires(T & t) { t.OnTap(); })
        h.onTap = [](Component& c) { static_cast<T&>(c).OnTap(); };
    if constexpr (requires(T & t) { t.OnEnable(); })
        h.onEnable = [](Component& c) { static_cast<T&>(c).OnEnable(); };
    if constexpr (requires(T & t) { t.OnDisable(); })
        h.onDisable = [](Component& c) { static_cast<T&>(c).OnDisable(); };
    return h;
}

template <class T>
const ComponentType& ComponentType::Default() {
    static const ComponentType type{DemangledName(typeid(T).name()), HooksOf<T>(), {}};
    return type;
}

/// Destroys `object` and its children at the end of this frame.
void Destroy(Object& object);
/// Destroys `object` once `seconds` of scaled time have passed.
void Destroy(Object& object, float seconds);
/// Removes one component at the end of this frame.
void Destroy(Component& component);

}  // namespace eng
