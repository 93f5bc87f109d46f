#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/ObjectSelector.h"

class GameObject;
class JsonWriter;

// The --trace output: after each frame one JSON line per selected object (active or not), and the
// log lines of the run, on one stream so that outside tools can follow a run:
//   {"frame": 12, "t": 0.24, "name": "Hero", "tag": "Player", "active": true, "pos": [x, y, z],
//    "euler": [x, y, z], "vel": [x, y, z], "fields": {"HeroCtrl": {...}}, "anim": {...}}
//   {"frame": 12, "log": "increasestamina"}
// "vel" comes only from a component with a velocity (a rigid body), "anim" only from one with an
// animation state (an animator). "fields" holds every component but the transform, by type name;
// a second component of the same type is listed as "Type[1]".
class TraceWriter {
public:
    TraceWriter(std::vector<ObjectSelector> selectors, std::FILE* out);

    // `t`: seconds of unscaled time since the run started.
    void WriteFrame(int frame, double t);
    void WriteLog(int frame, std::string_view line);

private:
    void WriteObject(const GameObject& obj, int frame, double t);
    void WriteFields(const GameObject& obj, JsonWriter& json);
    void WriteAnimation(const GameObject& obj, JsonWriter& json);
    void Emit();

    std::vector<ObjectSelector> selectors_;
    std::FILE* out_;
    std::string line_;
    std::string anim_;
    std::vector<GameObject*> matched_;
    std::vector<GameObject*> picked_;
    std::vector<const char*> typesWritten_;
};
