/*
 * Funnels each lifecycle handler through one helper into a string log held by pointer, so several
 * recorders can share one ordered history, while fixed steps also keep their delta time.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

// Writes "<label>.<handler>" for each handler the engine calls on it.
class Recorder : public Behaviour {
public:
    // Not owned. While it is null nothing is logged, but stepDeltas still fills.
    std::vector<std::string>* log = nullptr;
    std::string label = "r";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        Note("FixedUpdate");
        stepDeltas.push_back(Time::deltaTime());
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::vector<float> stepDeltas;

private:
    void Note(const char* what) {
        if (log) log->push_back(label + "." + what);
    }
};
