#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/HumanoidRig.h"
#include "platform/core/Color.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class AnimatorController;
class Collider;
class GameObject;
class Image;
class Transform;

// An enemy's body on the shared humanoid rig: the enemies' state machine, a kinematic body, the
// ragdoll bones at rest (kinematic, colliders off) until something frees them, a muzzle at the
// right hand and the web wrap it shows when a web ball catches it.
class EnemyRig {
public:
    struct Look {
        Color color{0.55f, 0.12f, 0.12f, 1};
        Color trim{0.15f, 0.15f, 0.17f, 1};
        float scale = 1;
        // A heavier build at the same height: thicker limbs and body, and wider shoulders and hips.
        float girth = 1;
        float shoulders = 1;
        // Everyday clothes in `color` and `trim` unless a builder dresses the enemy otherwise.
        BodyLook dress = BodyLook::Clothes();
    };
    struct Parts {
        HumanoidRigParts rig;
        Transform* muzzle = nullptr;
        GameObject* web = nullptr;
    };

    // The enemies' state machine, loaded once per run; throws AnimAssetError naming the file.
    static std::shared_ptr<const AnimatorController> Controller();
    // The boss's: his firing state is a punch whose events switch his fists.
    static std::shared_ptr<const AnimatorController> BossController();
    // The boss's heavy build: a head taller than a gunman, broad and thick-limbed, in a long dark
    // coat over a red shirt.
    static Look BossLook();

    // Builds `name` tagged `tag` at `position` facing `yaw`, under `parent` when given. Call inside
    // a construction scope.
    static Parts Build(const std::string& name, const std::string& tag, const Vector3& position, float yaw,
                       const Look& look, GameObject* parent = nullptr);

    // What every enemy body gets on top of a built rig: the kinematic body, the bones at rest, the
    // gun and muzzle, the web wrap.
    static Parts Dress(const HumanoidRigParts& rig, float scale);

    // Fist volumes tagged "TvsPunch" on the right and left hands, off until a punch clip strikes.
    static std::vector<Ref<Collider>> AddFists(const Parts& parts, float scale);

    // The object the mission director counts while the enemy lives.
    static GameObject* AddCountObject(GameObject* enemy);

    // The homing bullet the enemies fire; `web` gives it the look of a web ball.
    static PrefabRef Bullet(bool web);
};
