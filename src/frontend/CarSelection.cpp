/*
 * Lets the player step through a list of colours, previewed on two models. A button press moves
 * currentCarNumber with Wrap and then calls Paint, and OnPlayBtn stores the number before loading
 * the next scene. The stored value is an index into arry1, not a colour.
 */
#include "frontend/CarSelection.h"

#include "missions/ProgressKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
// Each model keeps its own material, so painting one leaves whatever shares its look.
void PaintModel(GameObject* model, const Color& colour) {
    if (!model) return;
    // A model may carry either renderer, both or neither; whichever is there is painted.
    if (auto* figure = model->GetComponent<SkeletonRenderer>()) figure->material.color = colour;
    if (auto* renderer = model->GetComponent<MeshRenderer>()) renderer->material().color = colour;
}
} // namespace

void CarSelection::Awake() {
    RegisterHandler("OnCarChangeBtn", [this](int value) { OnCarChangeBtn(value); });
    RegisterHandler("OnPlayBtn", [this] { OnPlayBtn(); });
    currentCarNumber = 0;
    Paint();
}

// Wrapping by the list's length reaches every colour both ways and never indexes past the list.
int CarSelection::Wrap(int current, int value, int count) {
    if (count <= 0) return 0;
    // The remainder keeps the sign of the left side: with 5 colours, 0 stepped by -1 gives -1,
    // then 4; 4 stepped by +1 gives 0.
    const int stepped = (current + value) % count;
    return stepped < 0 ? stepped + count : stepped;
}

void CarSelection::OnCarChangeBtn(int value) {
    currentCarNumber = Wrap(currentCarNumber, value, static_cast<int>(arry1.size()));
    Paint();
}

void CarSelection::Paint() {
    if (arry1.empty()) return;
    const Color& colour = arry1[static_cast<size_t>(currentCarNumber)];
    PaintModel(truck.get(), colour);
    PaintModel(truck1.get(), colour);
}

void CarSelection::OnPlayBtn() {
    PlayerPrefs::SetInt(ProgressKeys::ColorNumber, currentCarNumber);
    SceneManager::LoadScene("Snow1");
}

void CarSelection::Inspect(Inspector& out) {
    out.Field("currentCarNumber", currentCarNumber);
}
