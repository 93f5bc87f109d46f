#include "frontend/DataImplementation.h"

#include "frontend/DataHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

// 0 (no holder yet) shows the first variant; a number outside 0..4 leaves them as built.
void DataImplementation::Awake() {
    carSelected = DataHandler::carSel;
    if (carSelected < 0 || carSelected > 4) return;
    const size_t shown = carSelected == 0 ? 0 : static_cast<size_t>(carSelected - 1);
    for (size_t i = 0; i < Bikes.size(); ++i)
        if (Bikes[i]) Bikes[i]->SetActive(i == shown);
}

void DataImplementation::Inspect(Inspector& out) {
    out.Field("carSelected", carSelected);
}
