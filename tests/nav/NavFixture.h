#pragma once
#include <string>

#include "EngineFixture.h"
#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshArea.h"

class GameObject;
class NavMeshAgent;

// A small walled yard: a 30 x 30 floor with its top at y = 0, a wall across the middle with a gap
// at its east end, and a tall block (its roof out of reach) in the south-west.
class NavFixture : public EngineFixture {
protected:
    GameObject* Box(const std::string& name, const Vector3& center, const Vector3& size,
                    int area = NavMeshArea::Walkable);
    void BuildYard();
    NavMeshAgent* Agent(const Vector3& at, float speed = 3);
    // Runs frames until `done` or the time is up; true when done.
    template <class F> bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / clock.frameTime); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
};
