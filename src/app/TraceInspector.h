#pragma once
#include "app/JsonWriter.h"
#include "platform/core/Inspector.h"

// Writes the fields a component lists about itself as members of the JSON object being written.
class TraceInspector : public Inspector {
public:
    explicit TraceInspector(JsonWriter& json) : json_(json) {}

    using Inspector::Field;
    void Field(std::string_view name, bool value) override;
    void Field(std::string_view name, int value) override;
    void Field(std::string_view name, float value) override;
    void Field(std::string_view name, std::string_view value) override;
    void Field(std::string_view name, const Vector3& value) override;
    void BeginObject(std::string_view name) override;
    void EndObject() override;

private:
    JsonWriter& json_;
};
