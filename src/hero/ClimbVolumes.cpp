#include "hero/ClimbVolumes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"

void ClimbVolumes::SetEnabled(bool enabled) {
    const std::vector<GameObject*>& tagged = SceneManager::GetActiveScene().tagIndex().Tagged("Climb");
    if (tagged != objects_) Refresh(tagged);
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* volume = objects_[i];
        if (!volume->activeInHierarchy()) continue;
        BoxCollider* box = boxes_[i].get();
        if (!box) {
            box = volume->GetComponent<BoxCollider>();
            boxes_[i] = box;
        }
        if (box) box->SetEnabled(enabled);
    }
}

// A tagged object stays in the index until it is gone, so the pointers kept are live objects.
void ClimbVolumes::Refresh(const std::vector<GameObject*>& tagged) {
    objects_ = tagged;
    boxes_.assign(objects_.size(), nullptr);
}
