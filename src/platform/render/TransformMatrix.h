#pragma once
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Transform.h"

// The renderer's matrix of a placement: translate, rotate, then scale.
inline glm::mat4 TransformMatrix(const Vector3& p, const Quaternion& q, const Vector3& s) {
    return glm::scale(glm::translate(glm::mat4(1.0f), {p.x, p.y, p.z}) *
                          glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)),
                      {s.x, s.y, s.z});
}

inline glm::mat4 WorldMatrix(const Transform& t) {
    return TransformMatrix(t.position(), t.rotation(), t.lossyScale());
}

inline glm::mat4 LocalMatrix(const Transform& t) {
    return TransformMatrix(t.localPosition(), t.localRotation(), t.localScale());
}

// The squares of how much a matrix stretches each of its axes.
inline glm::vec3 SquaredAxisScales(const glm::mat4& m) {
    return {glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
            glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))};
}
