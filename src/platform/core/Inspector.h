/*
 * Lets components report their values without knowing who reads them. A reader implements the pure
 * virtual functions, and the remaining overloads convert their value and forward to those.
 */
#pragma once
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class Object;

// Receives the fields a component lists about itself (developer overlay, --trace).
class Inspector {
public:
    virtual ~Inspector() = default;
    // An override of Field in a subclass hides the forwarding overloads there, so call through an
    // Inspector reference.
    virtual void Field(std::string_view name, bool value) = 0;
    virtual void Field(std::string_view name, int value) = 0;
    virtual void Field(std::string_view name, float value) = 0;
    virtual void Field(std::string_view name, std::string_view value) = 0;
    virtual void Field(std::string_view name, const Vector3& value) = 0;
    virtual void BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;

    void Field(std::string_view name, double value) { Field(name, static_cast<float>(value)); }
    // Without this overload a string literal would pick the bool version, since pointer to bool is
    // a built-in conversion and string_view is not.
    void Field(std::string_view name, const char* value) { Field(name, std::string_view(value)); }
    void Field(std::string_view name, const Quaternion& value) { Field(name, value.eulerAngles()); }
    // A reference reads as the target's name, or "" when absent.
    void FieldRef(std::string_view name, const Object* target);
    template <class E> void FieldEnum(std::string_view name, E value) {
        Field(name, static_cast<int>(value));
    }
};
