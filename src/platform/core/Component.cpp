/*
 * Answers name, tag and transform from the owning object, so gameObject_ must be set before those
 * calls. The readable type name needs no owner.
 */
#include "platform/core/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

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
        // Demangled once per type; components of a type share the text, which lives as long as the process.
        static std::unordered_map<std::type_index, std::string> names;
        // typeid sees the dynamic type, so each subclass gets its own entry.
        auto [it, added] = names.try_emplace(typeid(*this));
        if (added) {
            int status = 0;
            char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
            it->second = status == 0 && demangled ? demangled : typeid(*this).name();
            // __cxa_demangle allocates with malloc, so the result is freed here; freeing null does
            // nothing.
            std::free(demangled);
        }
        // The pointer can be kept because unordered_map doesn't move its elements when it
        // rehashes.
        typeName_ = it->second.c_str();
    }
    return typeName_;
}
