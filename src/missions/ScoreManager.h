#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

// Counts the points of one visit to the gameplay scene and keeps "CurScore" equal to them, so the
// menu or the shop can bank them later.
class ScoreManager : public Behaviour {
public:
    static inline Ref<ScoreManager> _instance;
    Ref<Text> ScoreText;

    void Awake() override;
    void Inspect(Inspector& out) override;

    void ScorAddUpdate(int a);
    int score() const { return Score; }

private:
    int Score = 0;
};
