/*
 * Reports the run as lost whenever its panel becomes enabled.
 */
#include "missions/YouloseAd.h"

#include "platform/core/RunOutcome.h"

void YouloseAd::OnEnable() {
    RunOutcome::Report("lost");
}
