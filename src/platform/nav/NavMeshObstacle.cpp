/*
 * Registers the obstacle with its scene's NavMesh while enabled; OnDisable clears mesh_, so the
 * destructor removes only one still registered.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"

NavMeshObstacle::~NavMeshObstacle() {
    if (mesh_) mesh_->RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() {
    mesh_ = &gameObject()->scene()->Service<NavMesh>();
    mesh_->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (mesh_) mesh_->RemoveObstacle(this);
    mesh_ = nullptr;
}
