/*
 * Helpers that put together scene objects for the physics tests. Each shape helper creates a
 * GameObject, places it, adds one collider and returns it without a Rigidbody, so it stays a
 * static collider until a test passes it to Body.
 */
#pragma once
#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

// Builds small physics scenes: a few shapes at given places, with or without bodies.
class PhysicsFixture : public EngineFixture {
protected:
    // The position is set after parenting, and callers with a parent pass a world position. Size
    // is the full edge length: a box of height 1 at y -0.5 has its top at 0.
    static GameObject* Box(const char* name, const Vector3& pos, const Vector3& size,
                           GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Sphere(const char* name, const Vector3& pos, float radius,
                              GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static GameObject* Capsule(const char* name, const Vector3& pos, float radius, float height, int axis) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(axis);
        return go;
    }
    // A square of two triangles facing up, `half` wide, at height y.
    static GameObject* Floor(const char* name, float y, float half) {
        // Corners lie at plus and minus half, so half 5 spans 10 units. The index order makes both
        // triangles face up; reversing it would turn them down.
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, y, 0});
        go->AddComponent<MeshCollider>()->SetMesh(
            {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}}, {0, 1, 2, 0, 2, 3});
        return go;
    }
    // Without gravity the body is still not kinematic; callers set that on the returned body.
    static Rigidbody* Body(GameObject* go, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        return rb;
    }
};
