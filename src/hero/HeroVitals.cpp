#include <string>

#include "hero/HeroCtrl.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

// Nothing marks the hero as dead: every lethal hit plays the death again and restarts both routines,
// which end in the same pause and panel.
void HeroCtrl::Health(int a) {
    CurrentHealth -= a;
    if (CurrentHealth > 0) return;
    Debug::Log("PlayerDie");
    if (this->a) this->a->Play("Death From The Back");
    StartCoroutine(playercollider());
    if (rb) rb->SetIsKinematic(false);
    StartCoroutine(yOulose());
}

// Lying down, the body's capsule is raised off the ground.
Coroutine HeroCtrl::playercollider() {
    co_await WaitForSeconds(0.5f);
    if (col) col->SetCenter(Vector3(0, 1.7f, 0));
}

// A mission already won stays won: the gunmen left standing may still kill him behind the win
// panel, and the lose panel over it would send the player on to the next mission as a failure.
Coroutine HeroCtrl::yOulose() {
    co_await WaitForSeconds(2);
    if (UIManager::_instance && UIManager::_instance->missionWon()) co_return;
    Time::timeScale = 0;
    if (youlose) youlose->SetActive(true);
}

// Stamina is the fill of the stamina bar: a sprint drains it, and once it is spent it refills to full
// before the next sprint may start.
void HeroCtrl::ApplyStamina(float dt) {
    if (staima || !stamina) return;
    Image& bar = *stamina;
    if (staminaincrease) bar.SetFillAmount(bar.fillAmount() - 0.17f * dt);
    if (bar.fillAmount() <= 0.002f) {
        if (a) a->SetBool("Sprinting", false);
        Debug::Log("increasestamina");
        staminaincrease = false;
        staminaincrease1 = false;
        animSpeed = 1.6f;
        moveSpeed = 1.7f;
        bar.SetFillAmount(bar.fillAmount() + 0.1f * dt);
    } else if (!staminaincrease1) {
        bar.SetFillAmount(bar.fillAmount() + 0.1f * dt);
    }
    if (bar.fillAmount() >= 1) staminaincrease1 = staima = staminaincrease = true;
}

void HeroCtrl::sprint() {
    if (!staima) return;
    if (a) {
        a->SetBool("Sprinting", true);
        a->SetBool("Walking", false);
        a->SetBool("Sneaking", false);
    }
    staima = false;
    animSpeed = 1.2f;
    moveSpeed = 1.3f;
}

void HeroCtrl::StartDance1() {
    StartCoroutine(danceoff());
    dances = false;
    if (count == 0) count = 1;
    a->SetBool("Dance", true);
    a->SetInteger("RandomM", count);
    Debug::Log(std::to_string(count));
    count = count % 3 + 1;
}

Coroutine HeroCtrl::danceoff() {
    co_await WaitForSeconds(4);
    dances = true;
}
