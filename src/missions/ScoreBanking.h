#pragma once

// Moves the score earned in play ("CurScore") into the banked balance ("Highscore"). The main menu
// and the shop call it when they start; a second call banks nothing more.
class ScoreBanking {
public:
    // Returns the balance after banking.
    static int Bank();
};
