/*
 * Builds test scenes from scaled box colliders, bakes them into a mesh, and places agents on it;
 * boxes must exist before the bake.
 */
#include "NavFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

GameObject* NavFixture::Box(const std::string& name, const Vector3& center, const Vector3& size, int area) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(center);
    g->transform()->SetLocalScale(size);
    g->AddComponent<BoxCollider>();
    if (area != NavMeshArea::Walkable) g->AddComponent<NavMeshArea>()->area = area;
    return g;
}

void NavFixture::BuildYard() {
    Box("Floor", {0, -0.5f, 0}, {30, 1, 30});
    // The wall spans x from -15 to 9 on a floor ending at 15, so the gap is 6 wide.
    Box("Wall", {-3, 1, 0}, {24, 2, 0.5f}, NavMeshArea::NotWalkable);
    Box("Tower", {-9, 3, -9}, {4, 6, 4}, NavMeshArea::NotWalkable);
    NavMesh::Bake();
}

NavMeshAgent* NavFixture::Agent(const Vector3& at, float speed) {
    GameObject* g = GameObject::Create("Walker");
    g->transform()->SetPosition(at);
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    // One frame passes so that callers can check at once whether the agent joined the mesh.
    RunFrames(1);
    return agent;
}
