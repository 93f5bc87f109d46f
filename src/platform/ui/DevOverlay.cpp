/*
 * Draws a developer window with ImGui: frame times, counts, a filterable list of scene objects and
 * the fields of the inspected one. It works from one static State, where a pick in the world, a
 * click in the list and Inspect() set the same reference. Draw handles the pick before it builds
 * the window, so a new choice shows in the same frame. It issues ImGui calls, so it belongs
 * between ImGui's NewFrame and Render.
 */
#include "platform/ui/DevOverlay.h"

#include <imgui.h>

#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/ui/Screen.h"

namespace {
struct Counter {
    std::string name;
    std::function<int()> count;
};

struct State {
    bool visible = false;
    std::vector<Counter> counters;
    std::function<GameObject*(const Vector2&)> picker;
    Ref<GameObject> inspected;
    char filter[64] = {};
    float smoothedFrameMs = 0;
};
State& S() {
    static State s;
    return s;
}
// The variable exists for its initialiser, which registers Reset during static initialisation. S()
// builds the state on first use, so the order of static initialisers does not matter to it.
const bool registered = StaticState::Register([] { DevOverlay::Reset(); });

// Writes a component's fields as rows of the overlay.
class OverlayInspector : public Inspector {
public:
    void Field(std::string_view name, bool value) override { Row(name, "%s", value ? "true" : "false"); }
    void Field(std::string_view name, int value) override { Row(name, "%d", value); }
    void Field(std::string_view name, float value) override { Row(name, "%.3f", value); }
    void Field(std::string_view name, std::string_view value) override {
        Row(name, "\"%.*s\"", static_cast<int>(value.size()), value.data());
    }
    void Field(std::string_view name, const Vector3& v) override {
        Row(name, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    }
    void BeginObject(std::string_view name) override {
        ImGui::Text("%.*s", static_cast<int>(name.size()), name.data());
        ImGui::Indent();
    }
    void EndObject() override { ImGui::Unindent(); }

private:
    // A string_view need not end in a null, so names are printed with an explicit length. Values
    // are placed at the same x, 180, whatever the name's length.
    template <class... A> void Row(std::string_view name, const char* format, A... values) {
        ImGui::Text("%.*s:", static_cast<int>(name.size()), name.data());
        ImGui::SameLine(180);
        ImGui::Text(format, values...);
    }
};

void DrawTimes() {
    State& s = S();
    const float frameMs = Time::unscaledDeltaTime() * 1000.0f;
    // Zero means no frame yet and takes the first time as it is. Later frames weigh 5%: an average
    // of 16 ms followed by a 36 ms frame gives 15.2 + 1.8 = 17 ms.
    s.smoothedFrameMs = s.smoothedFrameMs <= 0 ? frameMs : s.smoothedFrameMs * 0.95f + frameMs * 0.05f;
    ImGui::Text("frame   %6.2f ms (%5.1f fps)", s.smoothedFrameMs,
                s.smoothedFrameMs > 0 ? 1000.0f / s.smoothedFrameMs : 0);
    ImGui::Text("physics %6.2f ms, %d steps", FrameLoop::physicsTimeLastFrame() * 1000.0,
                FrameLoop::stepsLastFrame());
    ImGui::Text("time scale %.2f", Time::timeScale);
}

void DrawCounts(Scene& scene) {
    ImGui::Text("scene \"%s\": %d objects, %d behaviours", scene.name().c_str(),
                static_cast<int>(scene.objects().size()), scene.behaviourCount());
    for (const Counter& c : S().counters)
        ImGui::Text("%s: %d", c.name.c_str(), c.count());
}

void DrawObjectList(Scene& scene) {
    State& s = S();
    ImGui::InputText("filter", s.filter, sizeof s.filter);
    ImGui::BeginChild("objects", {0, 160}, true);
    for (const auto& obj : scene.objects()) {
        if (obj->pendingKill()) continue;
        // A case-sensitive substring match; an empty filter lets every name through.
        if (s.filter[0] && obj->name.find(s.filter) == std::string::npos) continue;
        // The object's address tells rows with equal names apart for ImGui.
        ImGui::PushID(obj.get());
        if (ImGui::Selectable(obj->name.c_str(), s.inspected == obj.get())) s.inspected = obj.get();
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void DrawInspected() {
    GameObject* obj = S().inspected.get();
    if (!obj) {
        ImGui::TextUnformatted("ctrl+click an object or pick one above");
        return;
    }
    const Vector3 p = obj->transform()->position();
    ImGui::Text("%s  tag %s  layer %d  %s", obj->name.c_str(), obj->tag.c_str(), obj->layer,
                obj->activeInHierarchy() ? "active" : "inactive");
    ImGui::Text("position (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    OverlayInspector inspector;
    for (const auto& c : obj->components()) {
        if (!c->alive()) continue;
        // Two components of one type can have the same header text, so the address keeps their
        // open states separate.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            c->Inspect(inspector);
            c->InspectAnimation(inspector);
        }
        ImGui::PopID();
    }
}

void PickUnderMouse() {
    const ImGuiIO& io = ImGui::GetIO();
    State& s = S();
    // WantCaptureMouse keeps a click on an ImGui window from picking the world behind it.
    if (!s.picker || !io.KeyCtrl || !ImGui::IsMouseClicked(0) || io.WantCaptureMouse) return;
    // ImGui counts y down from the top, the picker up from the bottom: at height 720, a mouse y of
    // 100 becomes 620.
    const Vector2 screen{io.MousePos.x, static_cast<float>(Screen::height()) - io.MousePos.y};
    // A click that hits nothing keeps the current selection.
    if (GameObject* hit = s.picker(screen)) s.inspected = hit;
}
} // namespace

bool DevOverlay::visible() {
    return S().visible;
}

void DevOverlay::SetVisible(bool visible) {
    S().visible = visible;
}

void DevOverlay::AddCounter(std::string name, std::function<int()> count) {
    S().counters.push_back({std::move(name), std::move(count)});
}

void DevOverlay::SetPicker(std::function<GameObject*(const Vector2&)> picker) {
    S().picker = std::move(picker);
}

void DevOverlay::Inspect(GameObject* obj) {
    S().inspected = obj;
}

GameObject* DevOverlay::inspected() {
    return S().inspected.get();
}

bool DevOverlay::Draw() {
    if (!S().visible) return false;
    Scene& scene = SceneManager::GetActiveScene();
    PickUnderMouse();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool open = true;
    // ImGui wants End after Begin even when the window is collapsed, so the result of Begin is not
    // tested.
    ImGui::Begin("Developer (F1)", &open);
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows);
    DrawTimes();
    ImGui::Separator();
    DrawCounts(scene);
    ImGui::Separator();
    DrawObjectList(scene);
    DrawInspected();
    ImGui::End();
    // The close button clears `open`; drawing stops from the next call.
    if (!open) S().visible = false;
    return hovered;
}

void DevOverlay::Reset() {
    // Counters and the picker are wiring installed once per run; the rest is per-run state.
    State& s = S();
    s.visible = false;
    s.inspected.reset();
    s.filter[0] = '\0';
    s.smoothedFrameMs = 0;
}
