#pragma once
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

class GameObject;
class Mesh;

// A drawn shape of a built object: a child with a mesh in one colour, placed and sized in its
// parent's frame. Scenery, props and vehicles are put together from these.
class ShapePart {
public:
    static GameObject* Add(const std::string& name, GameObject* parent,
                           const std::shared_ptr<const Mesh>& mesh, const Color& color,
                           const Vector3& localPosition, const Vector3& scale);
};
