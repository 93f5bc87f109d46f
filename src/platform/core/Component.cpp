#include "platform/core/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/core/GameObject.h"

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

const char* Component::TypeName() const {
    if (!typeName_) {
        // Demangled once per component; the string lives as long as the process.
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        typeName_ = status == 0 && demangled ? demangled : typeid(*this).name();
    }
    return typeName_;
}
