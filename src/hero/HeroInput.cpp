#include "hero/HeroCtrl.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

// The input flags of this step. Key-down flags stay as sampled until the next step samples again.
void HeroCtrl::SampleInput() {
    doLShift = Input::GetKey(KeyCode::LeftShift);
    mX = doLShift ? 0.0f : Input::GetAxis("Mouse X");
    h = Input::GetAxis("Horizontal");
    v = Input::GetAxis("Vertical");
    doJumpDown = Input::GetButtonDown("Jump");
    doAtk1Down = Input::GetMouseButtonDown(0);
    doAtk1 = Input::GetMouseButton(0);
    doAtk2Down = Input::GetMouseButtonDown(1);
    doAtk2 = Input::GetMouseButton(1);
    doFwd = Input::GetKeyDown(KeyCode::W);
    doBack = Input::GetKeyDown(KeyCode::S);
    doLeft = Input::GetKeyDown(KeyCode::A);
    doRight = Input::GetKeyDown(KeyCode::D);
    doNextWeapon = Input::GetKeyDown(KeyCode::Q);
    // A slow frame runs several steps and each sees the same key-down: one press would select, draw
    // and put away all at once. The weapon key counts in the first step of its frame only.
    if (doNextWeapon) {
        doNextWeapon = weaponKeyFrame != Time::frameCount();
        weaponKeyFrame = Time::frameCount();
    }
    doCombat = Input::GetKeyDown(KeyCode::C);
    doFly = Input::GetKeyDown(KeyCode::Z);
    doClimb = Input::GetKeyDown(KeyCode::E);
    doWalk = Input::GetKeyDown(KeyCode::X);
    doSprint = Input::GetKeyDown(KeyCode::LeftShift);
    doSneak = Input::GetKeyDown(KeyCode::V);
    doDance1 = Input::GetKeyDown(KeyCode::H);
    doDance2 = Input::GetKeyDown(KeyCode::J);
    doDance3 = Input::GetKeyDown(KeyCode::K);
    doPullLever = Input::GetKeyDown(KeyCode::L);
    doPushButton = Input::GetKeyDown(KeyCode::P);
    doThrow = Input::GetKeyDown(KeyCode::G);
    sprintLetGo_ = sprintHold && Input::GetKeyUp(KeyCode::LeftShift);
}
