/*
 * Keeps the registered scene builders and the one active scene, and swaps scenes. LoadScene only
 * records a request, which ProcessPendingLoad carries out later, while LoadNow swaps at once. Both
 * end in Replace, which moves surviving objects across, frees the old scene and then builds the
 * new one.
 */
#include "platform/core/SceneManager.h"

#include <map>
#include <memory>
#include <optional>

#include "platform/core/ConstructionScope.h"
#include "platform/core/Debug.h"
#include "platform/core/DestroyQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/StaticState.h"

namespace {
struct Entry {
    std::string name;
    int buildIndex;
    SceneManager::Builder build;
};

struct SceneState {
    std::vector<Entry> registry;
    std::unique_ptr<Scene> active;
    // Index into registry. It stays valid because entries are replaced in place and not erased.
    std::optional<size_t> pending;
    std::vector<std::function<void()>> beforeLoad;
    std::vector<std::function<void()>> loadRequested;
};

SceneState& S() {
    static SceneState s;
    return s;
}

std::optional<size_t> IndexOf(std::string_view name) {
    auto& r = S().registry;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].name == name) return i;
    return std::nullopt;
}

std::optional<size_t> IndexOf(int buildIndex) {
    auto& r = S().registry;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].buildIndex == buildIndex) return i;
    return std::nullopt;
}

void Replace(size_t entry) {
    for (auto& hook : S().beforeLoad)
        hook();
    // Looked up after the hooks, since a hook that registers a scene could move the entries.
    const Entry& e = S().registry[entry];
    auto next = std::make_unique<Scene>(e.name, e.buildIndex);
    std::unique_ptr<Scene> old = std::move(S().active);
    // Survivors must leave before the old scene is freed with everything it still owns.
    if (old) old->HandOverSurvivors(*next);
    // The new scene becomes active before the old one is freed, so destructors that ask for the
    // active scene get the new one.
    S().active = std::move(next);
    old.reset();
    // Drops destructions queued before the swap, ahead of any the builder may queue.
    DestroyQueue::Clear();
    ConstructionScope scope;
    e.build(*S().active);
}

void Request(size_t entry) {
    // A later request overwrites an earlier one. It is set before the hooks run, so they see
    // loadPending as true.
    S().pending = entry;
    for (auto& hook : S().loadRequested)
        hook();
}

const bool registered = StaticState::Register([] { SceneManager::Reset(); });
} // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder build) {
    auto& r = S().registry;
    for (auto& e : r)
        if (e.name == name) {
            // Registering a name again replaces its entry and keeps its position.
            e = {std::move(name), buildIndex, std::move(build)};
            return;
        }
    r.push_back({std::move(name), buildIndex, std::move(build)});
}

bool SceneManager::Has(std::string_view name) {
    return IndexOf(name).has_value();
}
bool SceneManager::Has(int buildIndex) {
    return IndexOf(buildIndex).has_value();
}

std::vector<std::string> SceneManager::Names() {
    // Sorts by build index: scenes registered as 2, 0, 1 come out as 0, 1, 2. When two share an
    // index, the later entry wins.
    std::map<int, std::string> byIndex;
    for (auto& e : S().registry)
        byIndex[e.buildIndex] = e.name;
    std::vector<std::string> out;
    for (auto& [i, n] : byIndex)
        out.push_back(n);
    return out;
}

void SceneManager::LoadScene(std::string_view name) {
    if (auto i = IndexOf(name))
        Request(*i);
    else
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
}

void SceneManager::LoadScene(int buildIndex) {
    if (auto i = IndexOf(buildIndex))
        Request(*i);
    else
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
}

bool SceneManager::LoadNow(std::string_view name) {
    auto i = IndexOf(name);
    if (!i) return false;
    // An immediate load cancels a waiting request. Clearing it before Replace keeps a request made
    // by the builder itself.
    S().pending.reset();
    Replace(*i);
    return true;
}

bool SceneManager::LoadNow(int buildIndex) {
    auto i = IndexOf(buildIndex);
    if (!i) return false;
    S().pending.reset();
    Replace(*i);
    return true;
}

// Creates an empty scene when there is none. The reference holds only until the next swap or
// reset.
Scene& SceneManager::GetActiveScene() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled", -1);
    return *S().active;
}

bool SceneManager::loadPending() {
    return S().pending.has_value();
}

void SceneManager::AddBeforeLoadHook(std::function<void()> hook) {
    S().beforeLoad.push_back(std::move(hook));
}

void SceneManager::AddLoadRequestHook(std::function<void()> hook) {
    S().loadRequested.push_back(std::move(hook));
}

void SceneManager::ProcessPendingLoad() {
    if (!S().pending) return;
    size_t i = *S().pending;
    // Cleared before the swap, so a load requested while the scene is built waits for the next
    // call instead of being lost.
    S().pending.reset();
    Replace(i);
}

// The registry and hooks are kept, so scenes need not be registered again.
void SceneManager::Reset() {
    S().pending.reset();
    S().active.reset();
    S().active = std::make_unique<Scene>("Untitled", -1);
}
