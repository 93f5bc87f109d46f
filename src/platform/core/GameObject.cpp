/*
 * Builds, activates and tears down scene objects and their components. Create and Attach put
 * things in place, then RefreshActive compares the wanted state with activeInHierarchy_ and passes
 * changes down the tree. Component callbacks hang on three flags: awoken_ lets Awake run once,
 * live_ pairs OnEnable with OnDisable, and destroyed_ keeps a component out of further callbacks.
 * Callbacks can re-enter these methods, so flags are set before the calls they guard and state is
 * read again afterwards.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

GameObject::~GameObject() = default;

// The parent link is made before RefreshActive, so under an inactive parent the new object stays
// inactive and its components are not awoken yet.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = obj.get();
    obj->transform_ = t.get();
    // The transform goes in directly rather than through Attach, so it holds slot 0 and is awoken
    // later with the others by AwakeAndEnable.
    obj->components_.push_back(std::move(t));
    Scene& scene = parent ? *parent->scene_ : SceneManager::GetActiveScene();
    GameObject* raw = scene.Adopt(std::move(obj));
    if (parent) {
        raw->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(raw->transform_);
    }
    raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // Behaviours join the scene's list even while the object is inactive; the destroy paths take
    // them out again.
    if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->AddBehaviour(b);
    if (!activeInHierarchy_) return;
    if (ConstructionScope::open()) {
        ConstructionScope::Defer(this);
        return;
    }
    // Set before the call: if Awake switches the object off and on, AwakeAndEnable must not awake
    // this component a second time.
    raw->awoken_ = true;
    raw->Awake();
    // Such a switch may already have made the component live, and Awake may have disabled it, so
    // all conditions are tested afresh.
    if (!raw->live_ && !raw->destroyed_ && raw->enabledSelf() && activeInHierarchy_) GoLive(*raw);
}

void GameObject::AwakeAndEnable() {
    // Awake may add components, so walk by index.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        // The reference outlives growth of the vector, since components are held by pointer.
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (!c.live_ && !c.destroyed_ && c.enabledSelf() && activeInHierarchy_) GoLive(c);
    }
}

void GameObject::GoLive(Component& c) {
    // Raised before OnEnable, so disabling the component from inside OnEnable finds it live and
    // gets its matching OnDisable.
    c.live_ = true;
    c.OnEnable();
}

void GameObject::GoDead(Component& c) {
    c.live_ = false;
    c.OnDisable();
}

void GameObject::SetComponentEnabled(Component& c, bool enabled) {
    // Nothing is lost by returning here: AwakeAndEnable reads enabledSelf() when the object
    // becomes active.
    if (!activeInHierarchy_ || !c.awoken_ || c.destroyed_) return;
    if (enabled && !c.live_) GoLive(c);
    if (!enabled && c.live_) GoDead(c);
}

// Sets the object's own wish only. Under an inactive parent, SetActive(true) changes activeSelf_
// but no callback runs until the parent becomes active.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent_;
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // pendingKill_ keeps a destroyed object from being activated again.
    const bool now = activeSelf_ && parentActive && !pendingKill_;
    // An unchanged state also ends the descent, because the children depend on nothing else that
    // changed here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        if (ConstructionScope::open())
            ConstructionScope::Defer(this);
        else
            AwakeAndEnable();
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.live_) GoDead(c);
            // Routines stop for disabled behaviours too, not just for those that were live.
            if (auto* b = dynamic_cast<Behaviour*>(&c)) Routines::StopAll(b);
        }
    }
    // A handler above may have changed our state again; children follow what we are now.
    for (size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->gameObject()->RefreshActive(activeInHierarchy_);
}

// Takes down the children first, then the components from last to first, so the transform in slot
// 0 goes last. The object is unlinked and marked dead, but its memory is not released here.
void GameObject::DestroyNow() {
    if (pendingKill_) return;
    // A copy, because each child erases itself from children_ as it goes.
    auto children = transform_->children_;
    for (Transform* child : children)
        child->gameObject()->DestroyNow();
    for (size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (c.live_) GoDead(c);
        // A component that never ran Awake gets no OnDestroy.
        if (c.awoken_) c.OnDestroy();
        c.destroyed_ = true;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            Routines::StopAll(b);
            scene_->RemoveBehaviour(b);
        }
        c.MarkDead();
    }
    pendingKill_ = true;
    activeInHierarchy_ = false;
    if (Transform* p = transform_->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), transform_), siblings.end());
        transform_->parent_ = nullptr;
    }
    // A SendEvent in progress ends its walk here, as its loop also checks the current size.
    handlers_.clear();
    MarkDead();
    scene_->dirty_ = true;
}

// Removes one component and frees it at once, so the pointer must not be used afterwards. Null, an
// already destroyed component and the transform are left alone.
void GameObject::DestroyComponentNow(Component* c) {
    if (!c || c->destroyed_ || c == transform_) return;
    if (c->live_) GoDead(*c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Routines, the scene's list and the handlers let go of the component before the erase
        // below deletes it.
        Routines::StopAll(b);
        scene_->RemoveBehaviour(b);
    }
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [c](const auto& h) { return h->owner == c; }),
        handlers_.end());
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    ++componentsVersion_;
}

void GameObject::DestroyComponentLater(Component* c) {
    Object::Destroy(c);
}

// Registering a name twice keeps both entries, and both are called. With a null owner the handler
// has no life to check and stays callable until the registry is cleared.
void GameObject::RegisterHandler(const std::string& handlerName, Component* owner,
                                 std::function<void(int)> fn) {
    handlers_.push_back(std::make_shared<const Handler>(
        Handler{handlerName, owner, owner ? owner->life() : nullptr, std::move(fn)}));
}

bool GameObject::SendEvent(std::string_view handlerName, int arg) {
    bool handled = false;
    // A handler may register more; walk by index over the ones present now.
    const size_t n = handlers_.size();
    // Two bounds: n leaves out handlers added during the event, and the current size covers
    // removals. With two handlers, a third registered by the first waits for the next event.
    for (size_t i = 0; i < n && i < handlers_.size(); ++i) {
        // This copy keeps the function alive if the handler removes its own entry.
        std::shared_ptr<const Handler> h = handlers_[i];
        if (h->name != handlerName) continue;
        if (h->ownerLife && !h->ownerLife->alive) continue;
        h->fn(arg);
        handled = true;
    }
    return handled;
}

// Matches the name alone; whether the owner is alive is checked by SendEvent at call time.
bool GameObject::HasHandler(std::string_view handlerName) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h->name == handlerName; });
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : SceneManager::GetActiveScene().objects())
        if (o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* o : SceneManager::GetActiveScene().tagIndex().Tagged(tag))
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

// Replaces the contents of out, so a caller can reuse one vector and its capacity between
// searches.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* o : SceneManager::GetActiveScene().tagIndex().Tagged(tag))
        if (o->activeInHierarchy_) out.push_back(o);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only whole trees carry over; marking a child keeps its root.
    Transform* t = obj->transform_;
    while (t->parent_)
        t = t->parent_;
    // Marking a child leaves the child's own flag as it was.
    t->gameObject()->dontDestroyOnLoad_ = true;
}
