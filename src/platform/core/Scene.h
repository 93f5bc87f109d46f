#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneService.h"
#include "platform/core/TagIndex.h"

// The objects of one loaded scene, the behaviours the frame loop drives, and its services.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // True while the scene is being torn down (its objects are destroyed without game messages).
    bool unloading() const { return unloading_; }

    template <class T> T& Service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) it = services_.emplace(typeid(T), std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }
    template <class T> T* FindService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const TagIndex& tagIndex() const { return tags_; }
    int behaviourCount() const { return static_cast<int>(behaviours_.size()); }

    // Frame loop side: each pass visits the behaviours present when it began.
    void StartPending();
    template <class F> void ForEachLiveBehaviour(F&& f) {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy()) f(*b);
        }
    }
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    // Removes destroyed objects and compacts the behaviour list.
    void Compact();
    void DestroyAll();
    // Moves the objects marked to survive a load into another scene.
    void HandOverSurvivors(Scene& next);

private:
    friend class GameObject;
    friend class GameObjectTag;
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    void AddBehaviour(Behaviour* b);
    void RemoveBehaviour(Behaviour* b);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    TagIndex tags_;
    uint64_t nextOrder_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    bool dirty_ = false;
    bool unloading_ = false;
};
