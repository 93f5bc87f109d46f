#include "content/HouseCards.h"

#include <iterator>
#include <string>

#include "content/frontend/ShopScene.h"
#include "missions/ProgressKeys.h"
#include "platform/ads/AdService.h"
#include "platform/prefs/PlayerPrefs.h"

void HouseCards::Install() {
    AdService::SetHouseCard(Current);
}

// What each weapon costs and whether the balance buys it now: the card is worth a look only if it
// tells the player something he can act on.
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
    const int balance =
        PlayerPrefs::GetInt(ProgressKeys::Highscore) + PlayerPrefs::GetInt(ProgressKeys::CurScore);
    HouseCard card{"The weapon shop", {}};
    for (size_t i = 0; i < std::size(wares); ++i) {
        const Ware& w = wares[i];
        const int price = ShopScene::kPrices[i];
        std::string line = w.name;
        if (PlayerPrefs::GetInt(w.key) == w.unlocked)
            line += ": yours";
        else
            line += ": " + std::to_string(price) + " points" + (balance >= price ? ", yours to buy now" : "");
        card.lines.push_back(line);
    }
    card.lines.push_back("Your balance: " + std::to_string(balance) + " points");
    return card;
}
