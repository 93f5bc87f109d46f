#include "frontend/DataHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"

namespace {
const bool registered = StaticState::Register([] {
    DataHandler::_instance.reset();
    DataHandler::carSel = 0;
});
} // namespace

void DataHandler::Awake() {
    RegisterHandler("selectCar", [this](int a) { selectCar(a); });
    GameObject::DontDestroyOnLoad(gameObject());
}

// A holder loaded again with its scene would reset the choice the first one keeps, so it goes.
void DataHandler::Start() {
    if (_instance && _instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    carSel = 1;
}

void DataHandler::selectCar(int a) {
    carSel = a;
}
