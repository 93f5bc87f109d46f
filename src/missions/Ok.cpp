/*
 * Hides the assigned panel when the object's "Off" handler is invoked.
 */
#include "missions/Ok.h"

#include "platform/core/GameObject.h"

void Ok::Awake() {
    RegisterHandler("Off", [this] { Off(); });
}

void Ok::Off() {
    if (Panel) Panel->SetActive(false);
}
