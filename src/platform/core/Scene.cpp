/*
 * Owns a scene's objects and calls their behaviours in slot order. Removing a behaviour only
 * empties its slot, so a pass that is walking the list by index stays valid; Compact closes the
 * gaps later and frees dead objects, and must not run inside a pass. New behaviours wait in a
 * pending list until StartPending finds them awake, enabled and active.
 */
#include "platform/core/Scene.h"

#include <algorithm>

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Set first, so code that runs during the teardown can see it.
    unloading_ = true;
    DestroyAll();
    Compact();
    // Cleared after the objects are destroyed, so teardown code can still reach the services.
    services_.clear();
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    obj->sceneOrder_ = nextOrder_++;
    tags_.Add(obj.get(), obj->tag);
    objects_.push_back(std::move(obj));
    return objects_.back().get();
}

// The stored slot lets RemoveBehaviour find the entry without a search.
void Scene::AddBehaviour(Behaviour* b) {
    b->sceneSlot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
}

void Scene::RemoveBehaviour(Behaviour* b) {
    // Empties the slot only if it really holds b, so a stale index cannot drop another behaviour.
    if (b->sceneSlot_ >= 0 && b->sceneSlot_ < static_cast<int>(behaviours_.size()) &&
        behaviours_[static_cast<size_t>(b->sceneSlot_)] == b)
        behaviours_[static_cast<size_t>(b->sceneSlot_)] = nullptr;
    b->sceneSlot_ = -1;
    std::replace(pendingStart_.begin(), pendingStart_.end(), b, static_cast<Behaviour*>(nullptr));
    dirty_ = true;
}

void Scene::StartPending() {
    if (pendingStart_.empty()) return;
    // Behaviours added by a Start call wait for the next call.
    const size_t n = pendingStart_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        if (b->started_) {
            pendingStart_[i] = nullptr;
            continue;
        }
        // Stays in the list and is tried again next time.
        if (!b->awoken_ || !b->enabled_ || !b->gameObject()->activeInHierarchy()) continue;
        // Marked and unlisted before Start runs, since Start may add or remove behaviours and
        // change this list.
        b->started_ = true;
        pendingStart_[i] = nullptr;
        anyStarted = true;
        b->Start();
    }
    if (anyStarted || n != pendingStart_.size())
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                            pendingStart_.end());
}

void Scene::RunFixedUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::RunUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
}

void Scene::RunLateUpdate() {
    ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
}

void Scene::RunOnGUI() {
    ForEachLiveBehaviour([](Behaviour& b) { b.OnGUI(); });
}

void Scene::Compact() {
    if (!dirty_) return;
    // Cleared first, so a removal made by a destructor below marks the scene for another Compact.
    dirty_ = false;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->sceneSlot_ = static_cast<int>(i);
    // Freeing an object may run destructors that reach other objects; take them out first.
    std::vector<std::unique_ptr<GameObject>> dead;
    // The stable partition keeps survivors in their existing order.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return !o->pendingKill(); });
    // Untagged while the objects still exist.
    for (auto it = keep; it != objects_.end(); ++it)
        tags_.Remove(it->get(), (*it)->tag);
    std::move(keep, objects_.end(), std::back_inserter(dead));
    objects_.erase(keep, objects_.end());
    dead.clear();
}

void Scene::DestroyAll() {
    // Begins at the roots and rereads the size each step, so objects added during teardown are
    // visited too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->pendingKill() && !o->transform()->parent()) o->DestroyNow();
    }
}

void Scene::HandOverSurvivors(Scene& next) {
    // Roots are gathered first because the moves below erase from objects_.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o->dontDestroyOnLoad() && !o->pendingKill() && !o->transform()->parent())
            roots.push_back(o.get());
    for (GameObject* root : roots) {
        // The whole tree moves, including children that are not marked themselves, and is listed
        // before any of it changes scene.
        std::vector<GameObject*> tree;
        std::vector<Transform*> stack{root->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            tree.push_back(t->gameObject());
            for (Transform* c : t->children())
                stack.push_back(c);
        }
        for (GameObject* g : tree) {
            auto it = std::find_if(objects_.begin(), objects_.end(),
                                   [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
            std::unique_ptr<GameObject> owned = std::move(*it);
            objects_.erase(it);
            for (auto& c : g->components()) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                    // Must come before the new slot is stored: it uses the old slot and then
                    // resets it to -1.
                    RemoveBehaviour(b);
                    next.behaviours_.push_back(b);
                    b->sceneSlot_ = static_cast<int>(next.behaviours_.size() - 1);
                    // Only behaviours that have not started are queued, so Start does not run
                    // twice.
                    if (!b->started()) next.pendingStart_.push_back(b);
                }
            }
            tags_.Remove(g, g->tag);
            // Gives the object a new order number and tag entry in the next scene.
            next.Adopt(std::move(owned));
        }
    }
}
