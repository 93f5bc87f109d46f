/*
 * Hands a destruction request to the destroy queue and ignores null.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/core/DestroyQueue.h"

void Object::Destroy(Object* obj, float delay) {
    if (obj) DestroyQueue::Add(obj, delay);
}
