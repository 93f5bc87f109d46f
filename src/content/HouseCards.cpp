#include "content/HouseCards.h"

#include <string>

#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/prefs/PlayerPrefs.h"

void HouseCards::Install() {
    AdService::SetHouseCard(Current);
}

HouseCard HouseCards::Current() {
    struct Ware {
        const char* name;
        const char* key;
        int unlocked;
    };
    static constexpr Ware wares[] = {
        {"Sword", ProgressKeys::locks1, ProgressKeys::SwordUnlocked},
        {"Pistol", ProgressKeys::locks2, ProgressKeys::PistolUnlocked},
        {"Rifle", ProgressKeys::lockss3, ProgressKeys::RifleUnlocked},
    };
    HouseCard card{"The weapon shop", {}};
    for (const Ware& w : wares)
        card.lines.push_back(std::string(w.name) + (PlayerPrefs::GetInt(w.key) == w.unlocked
                                                        ? ": yours"
                                                        : ": waiting in the shop"));
    const int balance =
        PlayerPrefs::GetInt(ProgressKeys::Highscore) + PlayerPrefs::GetInt(ProgressKeys::CurScore);
    card.lines.push_back("Your balance: " + std::to_string(balance) + " points");
    return card;
}
