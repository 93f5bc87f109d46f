/*
 * Builds each trace line in the reused buffer line_ and writes it out in one piece. WriteFrame
 * resolves the selectors to distinct objects, and WriteObject assembles a line for each, with
 * WriteFields and WriteAnimation adding to the same open JSON object. WriteLog makes its shorter
 * line in the same buffer, which holds one line at a time.
 */
#include "app/TraceWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/JsonWriter.h"
#include "app/TraceInspector.h"
#include "platform/core/GameObject.h"

namespace {
// Whole tenths of a millisecond: the manual clock's tiny per-read steps stay out of the trace.
double TraceTime(double t) {
    // 0.2400003 becomes 2400.003, rounds to 2400 and gives 0.24.
    return std::round(t * 1e4) / 1e4;
}
} // namespace

TraceWriter::TraceWriter(std::vector<ObjectSelector> selectors, std::FILE* out)
    : selectors_(std::move(selectors)), out_(out) {
    line_.reserve(1024);
}

void TraceWriter::WriteFrame(int frame, double t) {
    // An object matched by two selectors is written once, at the place of its first match.
    picked_.clear();
    for (const ObjectSelector& s : selectors_) {
        s.Select(matched_, true);
        for (GameObject* obj : matched_)
            if (std::find(picked_.begin(), picked_.end(), obj) == picked_.end()) picked_.push_back(obj);
    }
    for (GameObject* obj : picked_)
        WriteObject(*obj, frame, t);
}

void TraceWriter::WriteLog(int frame, std::string_view line) {
    line_.clear();
    JsonWriter json(line_);
    json.BeginObject();
    json.Key("frame");
    json.Int(frame);
    json.Key("log");
    json.String(line);
    json.EndObject();
    Emit();
}

void TraceWriter::WriteObject(const GameObject& obj, int frame, double t) {
    line_.clear();
    JsonWriter json(line_);
    json.BeginObject();
    json.Key("frame");
    json.Int(frame);
    json.Key("t");
    json.Number(TraceTime(t));
    json.Key("name");
    json.String(obj.name);
    json.Key("tag");
    json.String(obj.tag);
    json.Key("active");
    json.Bool(obj.activeInHierarchy());
    json.Key("pos");
    json.Vector(obj.transform()->position());
    json.Key("euler");
    json.Vector(obj.transform()->eulerAngles());
    // The first component that reports a velocity supplies "vel"; stopping there keeps the key
    // unique.
    for (const auto& c : obj.components()) {
        Vector3 vel;
        if (c->TraceVelocity(vel)) {
            json.Key("vel");
            json.Vector(vel);
            break;
        }
    }
    WriteFields(obj, json);
    WriteAnimation(obj, json);
    json.EndObject();
    Emit();
}

void TraceWriter::WriteFields(const GameObject& obj, JsonWriter& json) {
    json.Key("fields");
    json.BeginObject();
    TraceInspector inspector(json);
    typesWritten_.clear();
    for (const auto& c : obj.components()) {
        // The transform is already in the line as "pos" and "euler".
        if (c.get() == obj.transform()) continue;
        const char* type = c->TypeName();
        // Compares the text, not the pointers. The count is taken before this type is added, so
        // three alike become "Type", "Type[1]" and "Type[2]".
        const auto same = std::count_if(typesWritten_.begin(), typesWritten_.end(),
                                        [type](const char* t) { return std::strcmp(t, type) == 0; });
        typesWritten_.push_back(type);
        if (same == 0)
            json.Key(type);
        else
            json.Key(std::string(type) + "[" + std::to_string(same) + "]");
        json.BeginObject();
        c->Inspect(inspector);
        json.EndObject();
    }
    json.EndObject();
}

void TraceWriter::WriteAnimation(const GameObject& obj, JsonWriter& json) {
    // Whether a component has an animation is known only after asking it, so each attempt goes
    // into its own buffer. A refused attempt is cleared by the next one and never reaches the
    // line.
    for (const auto& c : obj.components()) {
        anim_.clear();
        JsonWriter animJson(anim_);
        animJson.BeginObject();
        TraceInspector inspector(animJson);
        if (!c->InspectAnimation(inspector)) continue;
        animJson.EndObject();
        json.Key("anim");
        json.Raw(anim_);
        return;
    }
}

void TraceWriter::Emit() {
    line_ += '\n';
    // Not flushed here; RunSession flushes the stream after each frame.
    std::fwrite(line_.data(), 1, line_.size(), out_);
}
