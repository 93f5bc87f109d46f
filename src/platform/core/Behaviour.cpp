/*
 * Passes changes of the enabled flag and named handlers on to the owning object, which acts on
 * them.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject()) gameObject()->SetComponentEnabled(*this, value);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject()->activeInHierarchy();
}

void Behaviour::RegisterHandler(const std::string& name, std::function<void()> fn) {
    // The int argument is dropped, so both overloads reach the registry as handlers taking an int.
    gameObject()->RegisterHandler(name, this, [fn = std::move(fn)](int) { fn(); });
}

void Behaviour::RegisterHandler(const std::string& name, std::function<void(int)> fn) {
    gameObject()->RegisterHandler(name, this, std::move(fn));
}
