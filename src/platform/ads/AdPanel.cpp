/*
 * Builds a full-screen card in code and tracks one panel as the current one. Show creates the
 * object tree, with its canvas disabled if there is a hold; Start then runs a coroutine that waits
 * out the hold, enables the canvas, waits the display time and closes. A scene load requested
 * during the hold brings the canvas up at once.
 */
#include "platform/ads/AdPanel.h"

#include "platform/core/ConstructionScope.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
Ref<AdPanel>& current() {
    // A function-local static is built at first use, so it does not depend on the order of static
    // initialisation.
    static Ref<AdPanel> panel;
    return panel;
}
const bool registered = StaticState::Register([] { current().reset(); });

// Above every game canvas.
constexpr int AdSortingOrder = 1000;

Text* AddText(GameObject* parent, const std::string& name, const std::string& value, int size) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    Text* text = go->AddComponent<Text>();
    text->text = value;
    text->fontSize = size;
    text->alignment = Text::Anchor::MiddleCenter;
    return text;
}
} // namespace

AdPanel* AdPanel::Current() {
    return current().get();
}

void AdPanel::CoverSceneChange() {
    AdPanel* up = Current();
    if (!up || up->hold_ <= 0) return;
    // A coroutine not yet started now skips the hold. One already waiting keeps its original wait,
    // and the full display time follows that.
    up->hold_ = 0;
    up->GetComponent<Canvas>()->SetEnabled(true);
}

bool AdPanel::shown() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->enabled();
}

AdPanel* AdPanel::Show(const HouseCard& card, float holdSeconds) {
    // The static's initialiser runs on the first call only, so the hook is added once however many
    // panels are shown.
    static const bool hooked = (SceneManager::AddLoadRequestHook(CoverSceneChange), true);
    (void)hooked;
    if (AdPanel* up = Current()) up->Close();
    // Asked for with a scene change already on its way: there is no moment left to wait.
    if (SceneManager::loadPending()) holdSeconds = 0;
    ConstructionScope scope;
    GameObject* root = GameObject::Create("AdPanel");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = AdSortingOrder;
    AdPanel* panel = root->AddComponent<AdPanel>();
    panel->hold_ = holdSeconds;

    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = Color{0.08f, 0.1f, 0.16f, 0.96f};
    GameObject* headline = GameObject::Create("HeadlineBox", backdrop);
    headline->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 150}, {1100, 90});
    AddText(headline, "Headline", card.headline, 48);
    float y = 50;
    for (const std::string& line : card.lines) {
        GameObject* row = GameObject::Create("LineBox", backdrop);
        row->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, y}, {1100, 50});
        AddText(row, "Line", line, 30);
        // Rows are 50 high and 56 apart, so their positions run 50, -6, -62.
        y -= 56;
    }

    GameObject* close = GameObject::Create("Close", root);
    close->AddComponent<RectTransform>()->Place({1, 1}, {-70, -50}, {110, 60});
    close->AddComponent<Image>()->color = Color{0.85f, 0.85f, 0.85f, 1};
    close->AddComponent<Button>()->onClick.AddListener([panel] { panel->Close(); });
    AddText(close, "Label", "Close", 24);

    current() = panel;
    // Only the canvas is switched off; the object stays active so that Start can run and time the
    // hold.
    if (holdSeconds > 0) root->GetComponent<Canvas>()->SetEnabled(false);
    return panel;
}

void AdPanel::Start() {
    StartCoroutine(ShowThenClose());
}

Coroutine AdPanel::ShowThenClose() {
    if (hold_ > 0) {
        co_await WaitForSecondsRealtime(hold_);
        GetComponent<Canvas>()->SetEnabled(true);
    }
    co_await WaitForSecondsRealtime(ShownSeconds);
    Close();
}

void AdPanel::Close() {
    // A panel that is no longer the current one must not clear the handle to its successor.
    if (current() == this) current().reset();
    Object::Destroy(gameObject());
}
