// The house advert that shows after a won mission: what each weapon costs, which the balance buys
// now and which the player owns.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "content/HouseCards.h"
#include "missions/ProgressKeys.h"
#include "platform/ads/AdPanel.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
using HouseCardsTest = EngineFixture;
} // namespace

// Each row stores a banked score, an earned score and perhaps the sword, then compares the whole
// list of lines, so order and wording count too. In the second row 120 + 40 = 160 covers the
// pistol at 150 but not the rifle at 300. In the third, 60 would cover the sword's 50, yet being
// owned it reads as yours rather than for sale.
TEST_F(HouseCardsTest, PricesWhatTheBalanceBuysAndWhatIsOwned) {
    const struct {
        const char* what;
        int banked, earned;
        bool swordOwned;
        std::vector<std::string> lines;
    } rows[] = {
        {"nothing yet",
         0,
         30,
         false,
         {"Sword: 50 points", "Pistol: 150 points", "Rifle: 300 points", "Your balance: 30 points"}},
        {"banked and earned points add up",
         120,
         40,
         false,
         {"Sword: 50 points, yours to buy now", "Pistol: 150 points, yours to buy now", "Rifle: 300 points",
          "Your balance: 160 points"}},
        {"the sword bought",
         60,
         0,
         true,
         {"Sword: yours", "Pistol: 150 points", "Rifle: 300 points", "Your balance: 60 points"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the previous row's values; the sword's key is written only when owned, so it
        // would otherwise carry over.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(ProgressKeys::Highscore, row.banked);
        PlayerPrefs::SetInt(ProgressKeys::CurScore, row.earned);
        if (row.swordOwned) PlayerPrefs::SetInt(ProgressKeys::locks1, ProgressKeys::SwordUnlocked);
        const HouseCard card = HouseCards::Current();
        EXPECT_EQ(card.headline, "The weapon shop");
        EXPECT_EQ(card.lines, row.lines);
    }
}
