#include "hero/HeroCtrl.h"

// The rope swing and the vehicle kit switch the controller off; a wall run plays its own states.
float HeroCtrl::CameraPullBack() const {
    if (!enabled()) return 1;
    return st.IsTag("WallRun") ? 1.0f : 0.0f;
}
