#include "missions/ScoreBanking.h"

#include "missions/ProgressKeys.h"
#include "platform/prefs/PlayerPrefs.h"

int ScoreBanking::Bank() {
    const int balance =
        PlayerPrefs::GetInt(ProgressKeys::Highscore) + PlayerPrefs::GetInt(ProgressKeys::CurScore);
    PlayerPrefs::SetInt(ProgressKeys::Highscore, balance);
    PlayerPrefs::SetInt(ProgressKeys::CurScore, 0);
    return balance;
}
