/*
 * Starts the director's win sequence on touching a FinishPoint, and does nothing while no
 * UIManager exists.
 */
#include "traffic/Vehicle.h"

#include "missions/UIManager.h"
#include "platform/physics/Collider.h"

void Vehicle::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("FinishPoint") || !UIManager::_instance) return;
    StartCoroutine(UIManager::_instance->youwon());
}
