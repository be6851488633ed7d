#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace eng {

/// A loaded scene: the object tree, its components' lifecycle, their sequences and the
/// destroys due. The App drives it one frame at a time; the order of one frame is:
///   1. a pending scene load is applied   2. input (UI events, then taps)
///   3. OnEnable / OnDisable of components whose liveness changed, then pending OnStarts
///                                        4. physics steps (OnPhysicsStep, bodies, triggers)
///   5. OnFrame in scene order
///   6. the platform's results are delivered (ad loads and shows, the store's review flow:
///      their callbacks run, waiting answers arrive); then sequences resume whose wait has
///      elapsed or whose answer has arrived
///   7. navigation agents move            8. destroys due this frame are carried out
///   9. the front end renders
/// Adding components or destroying during a hook is safe: lists are rebuilt between steps.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    /// The invisible root; the scene's top-level objects are its children.
    Object& root() { return *root_; }
    const Object& root() const { return *root_; }
    /// A new object under `parent` (the root when null).
    Object& CreateObject(std::string name, Object* parent = nullptr);

    /// "/Canvas/HUD/Keys"; also accepts a path without the leading slash.
    Object* Find(std::string_view path) const;
    /// The first object in scene order that is active in the hierarchy and has `tag`.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    /// Every object, parents before children, in file order.
    void ForEachObject(const std::function<void(Object&)>& visit) const;
    /// Every live component in scene order.
    std::vector<Component*> AllComponents() const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = true) const {
        std::vector<T*> out;
        for (Component* c : AllComponents())
            if (auto* t = dynamic_cast<T*>(c);
                t && (includeInactive || c->object().activeInHierarchy()))
                out.push_back(t);
        return out;
    }
    /// Every live component of type T in scene order, hidden ones included, kept between
    /// frames until a component is added or removed (per-frame walks over a type use this).
    template <class T>
    std::shared_ptr<const std::vector<T*>> ComponentsOfType() {
        auto& cache = typeCaches_[std::type_index(typeid(T))];
        if (!cache.list || cache.version != structureVersion_) {
            cache.list = std::make_shared<const std::vector<T*>>(FindComponents<T>(true));
            cache.version = structureVersion_;
        }
        return std::static_pointer_cast<const std::vector<T*>>(cache.list);
    }

    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        auto all = FindComponents<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    /// Per-scene state of an engine module (physics world, navigation mesh, canvas…),
    /// created on first use and dropped with the scene.
    template <class T>
    T& Extension() {
        auto& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }
    template <class T>
    T* FindExtension() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Called for each component just before it is freed (engine modules forget it).
    void OnComponentRemoved(std::function<void(Component&)> listener) {
        removalListeners_.push_back(std::move(listener));
    }

    // --- lifecycle, driven by the App -------------------------------------------------
    /// Runs OnLoad for every component of every active object, in file order.
    void Load();
    bool isLoaded() const { return loaded_; }
    /// Frame step 3: OnEnable/OnDisable where a component's liveness changed, then OnStarts.
    void RunStarts();
    void RunPhysicsHooks();
    void RunFrameHooks();
    void ResumeSequences();
    void ProcessDestroys();

    /// Sends OnTriggerEnter(other) to the components of `target` (active objects only).
    void SendTriggerEnter(Object& target, Collider& other);
    /// Sends OnTap() to the components of `target` (active objects only).
    void SendTap(Object& target);

    // Used by Object, Component and Destroy().
    void ComponentAdded(Component& c);
    void ComponentRemovedBeforeLoad(Component& c);
    void ObjectBecameActive(Object& o);
    void StartSequence(Component& owner, Sequence sequence);
    void StopSequences(const Component& owner);
    void QueueDestroy(Object& o, double atSceneTime);
    void QueueDestroy(Component& c);
    size_t sequenceCount() const;

private:
    struct SequenceEntry {
        Sequence::Handle handle;
        Component* owner;
        uint32_t generation;
    };
    struct HookEntry {
        Component* component;
        void (*call)(Component&);
    };
    struct TimedDestroy {
        Object* object;
        std::weak_ptr<LifeToken> life;
        double at;
    };

    void LoadComponent(Component& c);
    void RebuildHookLists();
    void RunHookList(const std::vector<HookEntry>& list);
    void RunEnableChanges();
    void KillEntry(SequenceEntry& e);
    void Free(Object& o);
    void MarkDead(Object& o);

    std::string name_;
    std::unique_ptr<Object> root_;
    bool loaded_ = false;
    bool listsDirty_ = true;
    std::vector<HookEntry> frameHooks_;
    std::vector<HookEntry> physicsHooks_;
    std::vector<Component*> enableHooks_;  // components with OnEnable or OnDisable
    std::vector<Component*> pendingStarts_;
    std::vector<SequenceEntry> sequences_;
    std::vector<Object*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::function<void(Component&)>> removalListeners_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
    struct TypeCache {
        uint64_t version = 0;
        std::shared_ptr<const void> list;
    };
    std::unordered_map<std::type_index, TypeCache> typeCaches_;
    uint64_t structureVersion_ = 1;  // bumped whenever a component is added or removed
};

}  // namespace eng
