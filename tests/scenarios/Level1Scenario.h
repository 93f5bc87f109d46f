#pragma once
#include "EngineFixture.h"

class GameObject;

// The gameplay scene loaded headless, with its hero found: the base of the city scenarios.
class Level1Scenario : public EngineFixture {
protected:
    void SetUp() override;

    GameObject* heroObject = nullptr;
};
