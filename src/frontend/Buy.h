#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

// The shop's till: banks the last visit's points when the shop opens, shows the price or the play
// button of the item on display, sells it for balance points by writing its unlock key, and adds
// 50 points per rewarded video.
class Buy : public Behaviour {
public:
    static constexpr int kVideoReward = 50;

    // The price tag.
    Ref<GameObject> Amoutimage;
    // Shown for an unlocked item.
    Ref<GameObject> Playbtn;
    // Switched off by a purchase.
    Ref<GameObject> Bought;
    // The not-enough-points message.
    Ref<GameObject> NotBought;
    // Shown for a locked item.
    Ref<GameObject> Buybtn1;
    // The same three items as the carousel's.
    std::vector<Ref<GameObject>> Bikes;
    // The balance.
    Ref<Text> scoretext;
    // The price of the item on display.
    Ref<Text> scoretext1;
    std::vector<int> price;

    void Awake() override;
    void Update() override;
    void Inspect(Inspector& out) override;

    void Buy1();
    void Watchvideo();
    Coroutine notbroughtoff();

    int balance() const { return score; }
    // Item i's unlock key holds its own value.
    static bool Unlocked(int item);

private:
    bool Shown(int item) const;
    int PriceOf(int item) const;
    void ShowItem(int item);

    int score = 0;
    int shownPrice_ = -1;
};
