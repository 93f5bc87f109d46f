/*
 * Files each object pointer under its tag and keeps every list sorted by `sceneOrder_`, so both
 * insertion and removal find their place by binary search.
 */
#include "platform/core/TagIndex.h"

#include <algorithm>

#include "platform/core/GameObject.h"

bool TagIndex::Earlier(const GameObject* a, const GameObject* b) {
    return a->sceneOrder_ < b->sceneOrder_;
}

void TagIndex::Add(GameObject* obj, std::string_view tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), std::vector<GameObject*>{}).first;
    std::vector<GameObject*>& list = it->second;
    // Usually lands at the end; an older object retagged late still goes before younger ones, so
    // orders 1, 4 plus 2 give 1, 2, 4.
    list.insert(std::upper_bound(list.begin(), list.end(), obj, Earlier), obj);
}

void TagIndex::Remove(GameObject* obj, std::string_view tag) {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    std::vector<GameObject*>& list = it->second;
    // Finds the object only while its `sceneOrder_` is the one it was added with.
    auto at = std::lower_bound(list.begin(), list.end(), obj, Earlier);
    if (at != list.end() && *at == obj) list.erase(at);
}

const std::vector<GameObject*>& TagIndex::Tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? none : it->second;
}
