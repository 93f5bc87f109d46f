#include "missions/UIManager.h"

#include "adversaries/ZombieSpawn.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace {
// A missing clip makes its wait step do nothing; a missing camera makes its switch do nothing.
float LengthOf(const std::shared_ptr<const AnimationClip>& clip) {
    return clip ? clip->length : 0.0f;
}

void Switch(const Ref<GameObject>& shot, bool on) {
    if (shot) shot->SetActive(on);
}

Ref<GameObject> Element(const std::vector<Ref<GameObject>>& shots, size_t i) {
    return i < shots.size() ? shots[i] : Ref<GameObject>();
}
} // namespace

void UIManager::StartCutscene(int levelIndex) {
    switch (levelIndex) {
    case 1:
        StartCoroutine(cameraoff());
        break;
    case 2:
        StartCoroutine(thirdcutscen());
        break;
    case 3:
        StartCoroutine(fourcutscen());
        break;
    case 4:
        StartCoroutine(fivecutscen());
        break;
    case 5:
        StartCoroutine(sixcutscen());
        break;
    case 6:
        StartCoroutine(sevencutscen());
        break;
    case 7:
        StartCoroutine(Eightcutscen());
        break;
    case 8:
        StartCoroutine(ninecutscen());
        break;
    case 9:
        StartCoroutine(tenthcutscen());
        break;
    default:
        break;
    }
}

Coroutine UIManager::cameraoff() {
    co_await WaitForSeconds(LengthOf(cameraanim));
    Switch(secondCamera, false);
    ShowObjective(1);
}

Coroutine UIManager::thirdcutscen() {
    co_await WaitForSeconds(2.5f);
    Switch(secondCamera1, false);
    Switch(secondCamera2, true);
    co_await WaitForSeconds(3.5f);
    Switch(secondCamera1, false);
    Switch(secondCamera2, false);
    ShowObjective(2);
}

Coroutine UIManager::fourcutscen() {
    co_await WaitForSeconds(LengthOf(cameraanim));
    Switch(secondCamera3, false);
    ShowObjective(3);
}

Coroutine UIManager::fivecutscen() {
    co_await WaitForSeconds(6.0f);
    Switch(fivelevecutsce, false);
    ShowObjective(4);
}

Coroutine UIManager::sixcutscen() {
    co_await WaitForSeconds(3.0f);
    Switch(Element(sixlevecutsce, 0), false);
    Switch(Element(sixlevecutsce, 1), true);
    co_await WaitForSeconds(3.5f);
    Switch(Element(sixlevecutsce, 0), false);
    Switch(Element(sixlevecutsce, 1), false);
    ShowObjective(5);
}

Coroutine UIManager::sevencutscen() {
    co_await WaitForSeconds(LengthOf(cameraanim2));
    Switch(secondCamera4, false);
    ShowObjective(6);
}

Coroutine UIManager::Eightcutscen() {
    co_await WaitForSeconds(LengthOf(cameraanim3));
    Switch(eightlevelcamera, false);
    if (spawn) spawn->SetEnabled(true);
    ShowObjective(7);
}

Coroutine UIManager::ninecutscen() {
    co_await WaitForSeconds(LengthOf(cameraanim4));
    Switch(ninelevelcamera, false);
    ShowObjective(8);
}

Coroutine UIManager::tenthcutscen() {
    co_await WaitForSeconds(LengthOf(cameraanim5));
    Switch(tenthlevelcamera, false);
    ShowObjective(9);
}

// A mission won while its cut-scene still ran has no objective left to give.
void UIManager::ShowObjective(int levelIndex) {
    if (!missionWon()) DilogueBoxon(ObjectiveTexts[levelIndex]);
}

// Runs on whichever behaviour started it; reads the director only after the wait, through a weak
// handle, since a scene reload may have replaced it by then. The objective still up in the dialogue
// box is done with.
Coroutine UIManager::youwon() {
    Ref<UIManager> director(this);
    co_await WaitForSeconds(3.0f);
    if (!director || !director->Youwon) co_return;
    if (director->Diloguebox) director->Diloguebox->SetActive(false);
    director->Youwon->SetActive(true);
}

Coroutine UIManager::WaitForNextFrame() {
    for (;;) {
        co_await EndOfFrame();
        HoldFrameToSchedule();
    }
}

// The schedule only ever advances by one period per frame and is never reset: after a hitch the
// following frames run unheld until it has caught up with real time. The clock sleeps to the
// deadline itself, precisely, so the wait costs no processor time to speak of.
void UIManager::HoldFrameToSchedule() {
    currentFrameTime += 1.0 / Rate;
    Clock::Current().SleepUntil(currentFrameTime);
}
