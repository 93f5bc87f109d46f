/*
 * Writes each listed field as a key and its value through the shared JsonWriter, so it lands in
 * whichever object is open there. The caller opens and closes the outermost object; BeginObject
 * and EndObject nest further ones and must pair up.
 */
#include "app/TraceInspector.h"

void TraceInspector::Field(std::string_view name, bool value) {
    json_.Key(name);
    json_.Bool(value);
}
void TraceInspector::Field(std::string_view name, int value) {
    json_.Key(name);
    json_.Int(value);
}
void TraceInspector::Field(std::string_view name, float value) {
    json_.Key(name);
    json_.Number(value);
}
void TraceInspector::Field(std::string_view name, std::string_view value) {
    json_.Key(name);
    json_.String(value);
}
void TraceInspector::Field(std::string_view name, const Vector3& value) {
    json_.Key(name);
    json_.Vector(value);
}
void TraceInspector::BeginObject(std::string_view name) {
    json_.Key(name);
    json_.BeginObject();
}
void TraceInspector::EndObject() {
    json_.EndObject();
}
