/*
 * Folds the running score into the stored balance with a saturating add.
 */
#include "missions/ScoreBanking.h"

#include "missions/ProgressKeys.h"
#include "platform/core/Mathf.h"
#include "platform/prefs/PlayerPrefs.h"

int ScoreBanking::Bank() {
    const int balance = Mathf::AddSaturated(PlayerPrefs::GetInt(ProgressKeys::Highscore),
                                            PlayerPrefs::GetInt(ProgressKeys::CurScore));
    PlayerPrefs::SetInt(ProgressKeys::Highscore, balance);
    // With 300 banked and 50 earned, a repeat call adds 0 and returns 350 again.
    PlayerPrefs::SetInt(ProgressKeys::CurScore, 0);
    return balance;
}
