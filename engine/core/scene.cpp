/*
 * Drives the scene tree: loads and starts components, calls their hooks, resumes sequences and
 * frees what was destroyed. Until Load has run, showing an object loads nothing. Loading queues a
 * component in pendingStarts_, RunStarts drains that queue, and only started components reach the
 * frame and physics hooks. Destroying goes in two steps: doomed_ when it is asked for, then dead_
 * in ProcessDestroys, which drops the scene's pointers to the dead before it frees them.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {
namespace {
Sequence::Handle g_running{};  // the sequence being resumed right now, if any

template <class F>
void VisitActive(Object& o, const F& f) {
    if (!o.activeInHierarchy()) return;
    f(o);
    // Hooks may add children while we walk: index, never iterators.
    for (size_t i = 0; i < o.children().size(); ++i) VisitActive(*o.children()[i], f);
}
// Leaves out the object it is called with, so a walk from the root never passes the root to `f`.
// It iterates the child lists directly, so `f` must not add or remove children.
void VisitAll(const Object& o, const std::function<void(Object&)>& f) {
    for (const auto& c : o.children()) {
        f(*c);
        VisitAll(*c, f);
    }
}
}  // namespace

namespace detail {
double SceneTimeNow() { return Time::time(); }
int64_t FrameNow() { return Time::frameCount(); }
}  // namespace detail

// Rethrows the current exception only to sort it by type. Nothing escapes to the code that resumed
// the sequence; the coroutine goes on to its final suspend point as after a normal end.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a sequence ended with an exception: ", e.what());
    } catch (...) {
        Log::Error("a sequence ended with an unknown exception");
    }
}

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::make_unique<Object>("", this)) {}

Scene::~Scene() {
    // Sequences go first, while the components their frames may refer to still exist; the
    // extensions go last, so they outlive the tree.
    for (auto& e : sequences_)
        if (e.handle) e.handle.destroy();
    sequences_.clear();
    root_.reset();
    extensions_.clear();
}

Object& Scene::CreateObject(std::string name, Object* parent) {
    return (parent ? *parent : *root_).AddChild(std::move(name));
}

Object* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // A path of nothing but slashes finds nothing rather than the root.
    if (path.empty()) return nullptr;
    Object* o = root_->Find(path);
    // A path with ".." can climb back to the root, which is not handed out.
    return (o && o != root_.get() && o->alive()) ? o : nullptr;
}

Object* Scene::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    // The walk cannot stop early, so `found` keeps the first match, parents before children, and
    // later ones are ignored.
    VisitActive(*root_, [&](Object& o) {
        if (!found && o.tag == tag && o.alive() && &o != root_.get()) found = &o;
    });
    return found;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<Object*> out;
    VisitAll(*root_, [&](Object& o) {
        if (o.tag == tag && o.alive() && (includeInactive || o.activeInHierarchy()))
            out.push_back(&o);
    });
    return out;
}

void Scene::ForEachObject(const std::function<void(Object&)>& visit) const {
    VisitAll(*root_, visit);
}

std::vector<Component*> Scene::AllComponents() const {
    std::vector<Component*> out;
    VisitAll(*root_, [&](Object& o) {
        for (auto& c : o.components())
            if (!c->dead_) out.push_back(c.get());
    });
    return out;
}

// --- loading and starting ----------------------------------------------------------

void Scene::Load() {
    if (loaded_) return;
    // Set before the walk, because ObjectBecameActive returns at once while it is false.
    loaded_ = true;
    ObjectBecameActive(*root_);
}

void Scene::ComponentAdded(Component& c) {
    listsDirty_ = true;
    ++structureVersion_;
    // In a loaded scene a component on an active object gets its OnLoad within this call.
    // Otherwise it waits for Load or for its object to be shown.
    if (loaded_ && c.object().activeInHierarchy()) LoadComponent(c);
}

void Scene::ComponentRemovedBeforeLoad(Component& c) {
    // Listeners, the start queue and the destroy queue must all let go of `c` here. The hook lists
    // may still hold it, so they are marked dirty and rebuilt before their next walk.
    for (auto& l : removalListeners_) l(c);
    std::erase(pendingStarts_, &c);
    std::erase(destroyComponents_, &c);
    listsDirty_ = true;
    ++structureVersion_;
}

void Scene::ObjectBecameActive(Object& o) {
    if (!loaded_) return;
    VisitActive(o, [&](Object& obj) {
        // OnLoad may add components to this same object and move the vector, so each turn reads it
        // afresh by index.
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component& c = *obj.components()[i];
            if (c.dead_ || c.doomed_) continue;
            if (!c.loaded_) {
                LoadComponent(c);
            } else if (!c.started_ && !c.queuedStart_) {
                // This one was loaded earlier but hidden before its OnStart. RunStarts dropped it
                // from the queue, so it has to be queued again.
                c.queuedStart_ = true;
                pendingStarts_.push_back(&c);
            }
        }
    });
}

void Scene::LoadComponent(Component& c) {
    if (c.loaded_) return;
    // Marked loaded and queued before OnLoad runs, so a hook that leads back here, say by hiding
    // and showing its object, cannot load or queue it twice.
    c.loaded_ = true;
    if (!c.queuedStart_) {
        c.queuedStart_ = true;
        pendingStarts_.push_back(&c);
    }
    if (c.type_->hooks.onLoad) c.type_->hooks.onLoad(c);
}

void Scene::RunEnableChanges() {
    if (listsDirty_) RebuildHookLists();
    // A hook may show or hide objects; what it changes is seen next frame, so the walk reads
    // a copy and never a list being rebuilt.
    const std::vector<Component*> list = enableHooks_;
    for (Component* c : list) {
        if (c->dead_) continue;
        const bool live = c->loaded_ && c->enabled && !c->doomed_ && c->object_->activeInHierarchy_;
        if (live == c->liveNotified_) continue;
        // Recorded before the hook runs, and even when the type lacks that hook. A type with only
        // OnDisable must still note that it went live, or the later change would not be seen and
        // its OnDisable would not come.
        c->liveNotified_ = live;
        const auto hook = live ? c->type_->hooks.onEnable : c->type_->hooks.onDisable;
        if (hook) hook(*c);
    }
}

void Scene::RunStarts() {
    RunEnableChanges();
    std::vector<Component*> deferred;
    // An OnStart may create or show objects. What they queue lands in the emptied pendingStarts_
    // while the batch runs, and the next round starts it within the same call.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared before the checks, so a component skipped because its object is hidden can
            // be queued again when the object is next shown.
            c->queuedStart_ = false;
            if (c->dead_ || c->doomed_ || c->started_ || !c->object_->activeInHierarchy_) continue;
            if (!c->enabled) {
                deferred.push_back(c);  // starts on the first frame it is enabled
                continue;
            }
            c->started_ = true;
            if (c->type_->hooks.onStart) c->type_->hooks.onStart(*c);
        }
    }
    // Disabled components go back only after the loop. Put back inside it, they would keep the
    // queue from ever becoming empty.
    for (Component* c : deferred) {
        c->queuedStart_ = true;
        pendingStarts_.push_back(c);
    }
}

// --- per-frame hooks ---------------------------------------------------------------

void Scene::RebuildHookLists() {
    // The lists also hold components that are disabled or on hidden objects. The walks test that
    // state themselves, so showing, hiding and enabling need no rebuild.
    frameHooks_.clear();
    physicsHooks_.clear();
    enableHooks_.clear();
    VisitAll(*root_, [&](Object& o) {
        for (auto& c : o.components()) {
            if (c->dead_) continue;
            if (c->type_->hooks.onFrame) frameHooks_.push_back({c.get(), c->type_->hooks.onFrame});
            if (c->type_->hooks.onPhysicsStep)
                physicsHooks_.push_back({c.get(), c->type_->hooks.onPhysicsStep});
            if (c->type_->hooks.onEnable || c->type_->hooks.onDisable)
                enableHooks_.push_back(c.get());
        }
    });
    listsDirty_ = false;
}

void Scene::RunHookList(const std::vector<HookEntry>& list) {
    // Components added during the walk wait for the next list; destroyed ones stay in
    // memory until the end of the frame, so every pointer here is valid.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].component;
        // Read at the moment of the call, so a hook that hides, disables or destroys a later
        // component in the list stops that one's call in the same walk. Testing started_ keeps
        // OnFrame and OnPhysicsStep from coming before OnStart.
        if (c->started_ && c->enabled && !c->doomed_ && c->object_->activeInHierarchy_)
            list[i].call(*c);
    }
}

// A hook may add components and dirty the lists; they are only rebuilt here, before a
// walk, never during one, so both walks read the members directly.
void Scene::RunPhysicsHooks() {
    if (listsDirty_) RebuildHookLists();
    RunHookList(physicsHooks_);
}

void Scene::RunFrameHooks() {
    if (listsDirty_) RebuildHookLists();
    RunHookList(frameHooks_);
}

void Scene::SendTriggerEnter(Object& target, Collider& other) {
    if (!target.activeInHierarchy() || !target.alive()) return;
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component& c = *target.components()[i];
        // Neither started_ nor enabled is asked for: a loaded component can get this before its
        // OnStart, or while disabled. The target is tested again for each component because a hook
        // may have hidden it.
        if (c.type_->hooks.onTriggerEnter && c.loaded_ && c.alive() && target.activeInHierarchy())
            c.type_->hooks.onTriggerEnter(c, other);
    }
}

void Scene::SendTap(Object& target) {
    if (!target.activeInHierarchy() || !target.alive()) return;
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component& c = *target.components()[i];
        // As with triggers, a tap reaches loaded components that are disabled or not yet started,
        // and stops once a hook hides the target.
        if (c.type_->hooks.onTap && c.loaded_ && c.alive() && target.activeInHierarchy())
            c.type_->hooks.onTap(c);
    }
}

// --- sequences ---------------------------------------------------------------------

void Scene::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return;
    // An index and not a reference, since the sequence may start others and make the vector grow.
    // It stays right because entries are erased only at the end of ResumeSequences, not while a
    // sequence runs.
    const size_t index = sequences_.size();
    sequences_.push_back({h, &owner, owner.object().activationGeneration()});
    // A running sequence may start another. When A starts B, g_running goes from A to B and back
    // to A, so a later stop still sees A as running.
    Sequence::Handle outer = g_running;
    g_running = h;
    h.resume();
    g_running = outer;
    SequenceEntry& e = sequences_[index];
    // A null owner means the sequence was stopped while it ran. It is suspended now and no longer
    // g_running, so this call really destroys it.
    if (h.done() || !e.owner) KillEntry(e);
}

void Scene::KillEntry(SequenceEntry& e) {
    if (e.handle) {
        // Destroying a coroutine that is not suspended is undefined behaviour. The entry only
        // loses its owner here, and whoever resumed it destroys it once resume returns.
        if (e.handle == g_running) {
            e.owner = nullptr;  // it is running: end it when it next suspends
            return;
        }
        e.handle.destroy();
    }
    e.handle = {};
    e.owner = nullptr;
}

void Scene::StopSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e.handle && e.owner == &owner) KillEntry(e);
}

size_t Scene::sequenceCount() const {
    size_t n = 0;
    // Adds one for an entry with both a handle and an owner, so a sequence stopped while still
    // running is not counted.
    for (auto& e : sequences_) n += e.handle && e.owner;
    return n;
}

void Scene::ResumeSequences() {
    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    bool anyEnded = false;
    // The size is read anew each turn, so entries added by a resume are visited in this pass too.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        SequenceEntry* e = &sequences_[i];
        if (!e->handle) {
            anyEnded = true;
            continue;
        }
        Component* owner = e->owner;
        // The generation catches an object hidden and shown again in between: a sequence started
        // at generation 3 ends once the object is at 4, although it is active now.
        if (!owner || !owner->alive() || !owner->object_->alive() ||
            owner->object_->activationGeneration() != e->generation ||
            !owner->object_->activeInHierarchy()) {
            KillEntry(*e);
            anyEnded = true;
            continue;
        }
        auto& p = e->handle.promise();
        // Whatever it waits for, a sequence that suspended in this frame is not resumed before the
        // next one.
        if (frame <= p.suspendedFrame) continue;
        bool due = false;
        switch (p.wait) {
            case Sequence::WaitKind::Time:
                // The small slack absorbs rounding: a wakeAt of 2.0 is already due at 1.9999995
                // and does not slip by a frame.
                due = now + 1e-6 >= p.wakeAt;
                break;
            case Sequence::WaitKind::Frame:
                due = true;
                break;
            case Sequence::WaitKind::Until:
                // A wait without a condition counts as due, so the sequence cannot hang on it.
                due = !p.until || p.until();
                break;
            case Sequence::WaitKind::Answer:
                due = !p.answered || *p.answered;
                break;
            case Sequence::WaitKind::None:
                due = true;
                break;
        }
        if (!due) continue;
        // Cleared before the resume and not after, because the sequence may set new ones at its
        // next wait.
        p.until = nullptr;
        p.answered = nullptr;
        Sequence::Handle h = e->handle;  // not const: the web build's handle resumes non-const
        g_running = h;
        h.resume();
        g_running = {};
        e = &sequences_[i];  // the resume may have started others and moved the vector
        if (h.done() || !e->owner) {
            e->owner = nullptr;
            h.destroy();
            e->handle = {};
            anyEnded = true;
        }
    }
    if (anyEnded)
        sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                        [](const SequenceEntry& e) { return !e.handle; }),
                         sequences_.end());
}

// --- destroying --------------------------------------------------------------------

void Scene::QueueDestroy(Object& o, double atSceneTime) {
    if (o.dead_) return;
    // A time of zero or more only books the destruction: the object stays alive until
    // ProcessDestroys finds the time has come. A negative time means the end of this frame.
    if (atSceneTime >= 0) {
        timedDestroys_.push_back({&o, o.life(), atSceneTime});
        return;
    }
    if (o.doomed_) return;
    // The whole subtree is doomed at once, so alive() turns false throughout while the memory
    // stays until ProcessDestroys.
    std::function<void(Object&)> doom = [&](Object& x) {
        x.doomed_ = true;
        for (auto& c : x.components_) c->doomed_ = true;
        for (auto& ch : x.children_) doom(*ch);
    };
    doom(o);
    timedDestroys_.push_back({&o, o.life(), -1.0});
}

void Scene::QueueDestroy(Component& c) {
    if (c.dead_ || c.doomed_) return;
    c.doomed_ = true;
    destroyComponents_.push_back(&c);
}

void Scene::MarkDead(Object& o) {
    o.dead_ = true;
    for (auto& c : o.components_) c->dead_ = true;
    for (auto& ch : o.children_) MarkDead(*ch);
}

void Scene::ProcessDestroys() {
    if (timedDestroys_.empty() && destroyComponents_.empty()) return;
    const double now = Time::time();
    std::vector<TimedDestroy> due;
    // `i` moves on only when nothing was erased, since an erase shifts the next entry into the
    // same slot.
    for (size_t i = 0; i < timedDestroys_.size();) {
        auto& t = timedDestroys_[i];
        if (t.life.expired()) {
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else if (t.at < 0 || now + 1e-6 >= t.at) {
            due.push_back(t);
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (due.empty() && destroyComponents_.empty()) return;

    std::vector<Object*> objects;
    // If a parent comes before its child in `due`, the child is already dead and is left out.
    // Removing the parent frees both, and handling the child afterwards would touch freed memory.
    for (auto& t : due)
        if (!t.life.expired() && !t.object->dead_) {
            MarkDead(*t.object);
            objects.push_back(t.object);
        }
    std::vector<Component*> components;
    // Comes after the objects, so a component that dies with its object is not removed a second
    // time.
    for (Component* c : destroyComponents_)
        if (!c->dead_) {
            c->dead_ = true;
            components.push_back(c);
        }
    destroyComponents_.clear();

    // Sequences, pending starts and booked destructions let go of the dead here, while dead_ can
    // still be read from them.
    for (auto& e : sequences_)
        if (e.handle && e.owner && e.owner->dead_) KillEntry(e);
    std::erase_if(pendingStarts_, [](Component* c) { return c->dead_; });
    std::erase_if(timedDestroys_,
                  [](const TimedDestroy& t) { return t.life.expired() || t.object->dead_; });

    const auto notify = [&](Component& c) {
        for (auto& l : removalListeners_) l(c);
    };
    std::function<void(Object&)> notifyTree = [&](Object& o) {
        for (auto& c : o.components_) notify(*c);
        for (auto& ch : o.children_) notifyTree(*ch);
    };
    // Listeners are told before anything is freed, so they can still read the component while
    // dropping their own pointers to it.
    for (Component* c : components) notify(*c);
    for (Object* o : objects) notifyTree(*o);

    // Erasing the owning unique_ptr is what frees a component, or below, an object with all its
    // children.
    for (Component* c : components) {
        auto& list = c->object_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (Object* o : objects) {
        auto& siblings = o->parent_->children_;
        std::erase_if(siblings, [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
    }
    // The hook lists still hold raw pointers to what was just freed, so they must be rebuilt
    // before the next walk.
    listsDirty_ = true;
    ++structureVersion_;
}

}  // namespace eng
