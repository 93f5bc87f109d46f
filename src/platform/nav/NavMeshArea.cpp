/*
 * Hands the component's area id to the inspector under "area".
 */
#include "platform/nav/NavMeshArea.h"

#include "platform/core/Inspector.h"

void NavMeshArea::Inspect(Inspector& in) {
    in.Field("area", area);
}
