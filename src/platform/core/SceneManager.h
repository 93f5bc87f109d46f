#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Scene;

// Scenes are C++ builders registered under a name and a build index. A load replaces the current
// scene at the end of the frame; only objects marked to survive carry over.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, int buildIndex, Builder build);
    static bool Has(std::string_view name);
    static bool Has(int buildIndex);
    static std::vector<std::string> Names();

    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Replaces the scene at once (start of a run, tests); false when the name is unknown.
    static bool LoadNow(std::string_view name);
    static bool LoadNow(int buildIndex);

    static Scene& GetActiveScene();
    static bool loadPending();
    // Run before every load (the preferences store flushes here).
    static void AddBeforeLoadHook(std::function<void()> hook);
    // Run when a load is asked for, while the outgoing scene still has its last frame to draw.
    static void AddLoadRequestHook(std::function<void()> hook);

    // Frame loop side.
    static void ProcessPendingLoad();
    // Tears down the active scene and leaves an empty one (tests).
    static void Reset();
};
