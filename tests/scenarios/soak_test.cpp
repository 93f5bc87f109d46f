#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "missions/ProgressKeys.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// Game seconds the soak plays, spread over the ten missions: shortened by default so the suite
// stays quick; WEBCITY_SOAK_SECONDS=3600 plays the full hour.
double SoakSeconds() {
    const char* text = std::getenv("WEBCITY_SOAK_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 60;
}

// What a player's hands might do: any of the game's keys and buttons, and the look axes.
const char* const kControls[] = {"w", "a", "s", "d", "space",   "left shift", "x",    "v",
                                 "e", "z", "q", "g", "h",       "j",          "k",    "f",
                                 "r", "t", "c", "b", "mouse 0", "mouse 1",    "Jump", "Fire1"};
const char* const kAxes[] = {"Mouse X", "Mouse Y", "Horizontal", "Vertical"};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The gameplay scene headless, mission after mission, under random input from a fixed seed: the
// hero is put on each mission's marker, then the input does what it likes. Nothing may crash, no
// position may stop being a number, and a reload must start from the same scene as the first one.
class SoakScenario : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log of an hour of play would be the largest thing in memory: counted, not kept.
        Debug::StopCapture();
        Debug::SetSink([this](std::string_view) { ++logLines; });
        PlayerPrefs::DeleteAll();
        ContentScenes::RegisterAll();
    }
    void TearDown() override {
        Input::Feed::ReleaseAll();
        Debug::SetSink(nullptr);
        EngineFixture::TearDown();
    }

    void StartMission(int level) {
        PlayerPrefs::SetInt(ProgressKeys::Levels, level);
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        GameObject* hero = GameObject::FindWithTag("Player");
        GameObject* marker = GameObject::FindWithTag("LevelAssign");
        ASSERT_NE(hero, nullptr);
        if (marker) hero->transform()->SetPosition(marker->transform()->position());
    }

    void Fiddle() {
        std::uniform_int_distribution<size_t> control(0, std::size(kControls) - 1);
        std::uniform_int_distribution<size_t> axis(0, std::size(kAxes) - 1);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        std::bernoulli_distribution press(0.5);
        for (int i = 0; i < 3; ++i)
            Input::Feed::ButtonSource("soak", kControls[control(random)], press(random));
        Input::Feed::SetAxisSource("soak", kAxes[axis(random)], value(random));
    }

    // Every active body still somewhere in the world, the hero's included.
    void ExpectFinitePositions(int level, int frame) {
        for (const auto& obj : SceneManager::GetActiveScene().objects()) {
            if (!obj->activeInHierarchy()) continue;
            const Rigidbody* body = obj->GetComponent<Rigidbody>();
            if (!body) continue;
            if (!Finite(obj->transform()->position()) || !Finite(body->velocity())) {
                ADD_FAILURE() << "mission " << level << ", frame " << frame << ": " << obj->name
                              << " left the numbers";
                return;
            }
        }
    }

    std::mt19937 random{20261224};
    long logLines = 0;
};
} // namespace

TEST_F(SoakScenario, RandomInputAcrossAllMissions) {
    const int framesPerMission = static_cast<int>(SoakSeconds() / 10 / clock.frameTime);
    std::uniform_int_distribution<int> hold(5, 50);
    size_t firstObjects = 0;
    for (int level = 0; level <= 10; ++level) {
        // The eleventh round is mission 0 again, after everything else has run.
        StartMission(level % 10);
        if (HasFatalFailure()) return;
        const size_t objects = SceneManager::GetActiveScene().objects().size();
        if (level == 0) firstObjects = objects;
        if (level == 10) {
            EXPECT_EQ(objects, firstObjects) << "a reload starts from the same scene";
            break;
        }
        for (int frame = 0, next = 0; frame < framesPerMission; ++frame) {
            if (frame == next) {
                Fiddle();
                next += hold(random);
            }
            RunFrames(1);
            if (frame % 50 == 0) ExpectFinitePositions(level, frame);
            if (HasFailure()) return;
        }
        Input::Feed::ReleaseAll();
    }
    RecordProperty("frames", Time::frameCount());
    RecordProperty("logLines", static_cast<int>(logLines));
}
