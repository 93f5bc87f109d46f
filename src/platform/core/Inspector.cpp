/*
 * Reduces a reference to one text field, testing for null and dead targets before any name is
 * read; an object of another kind shows as "?".
 */
#include "platform/core/Inspector.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

void Inspector::FieldRef(std::string_view name, const Object* target) {
    if (!target || !target->alive()) {
        Field(name, std::string_view());
    } else if (auto* go = dynamic_cast<const GameObject*>(target)) {
        Field(name, std::string_view(go->name));
    } else if (auto* c = dynamic_cast<const Component*>(target)) {
        Field(name, std::string_view(c->name()));
    } else {
        Field(name, std::string_view("?"));
    }
}
