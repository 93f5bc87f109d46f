#include "hero/RopeTester.h"

#include "hero/HeroCtrl.h"
#include "hero/RopeFiringMechanic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

// Fired once the scene is built, so the target and the world to hit are there.
void RopeTester::Start() {
    RegisterHandler("FireRoes", [this] { FireRoes(); });
    FireRoes();
}

void RopeTester::FireRoes() {
    if (auto* hero = GetComponent<HeroCtrl>()) hero->SetEnabled(false);
    ropeFiringMechanic = GetComponent<RopeFiringMechanic>();
    if (!ropeFiringMechanic || !TargetEntity) return;
    const Vector3 from = transform()->position();
    ropeFiringMechanic->FireRope(from, Vector3::Normalize(TargetEntity->transform()->position() - from));
}
