#pragma once

// Every key the game keeps in the preferences store, spelled exactly as stored. Absent keys read 0,
// so an unwritten key and a stored 0 mean the same thing to every reader.
struct ProgressKeys {
    // int: which of the ten missions the gameplay scene runs; +1 each time the win panel shows.
    static constexpr const char* Levels = "Levels";
    // int: 1 once the main menu has written the audio defaults.
    static constexpr const char* SOundmusic = "SOundmusic";
    // float: volume of "BGSound".
    static constexpr const char* sounvalue = "sounvalue";
    // float: volume of "ButtonSound".
    static constexpr const char* musicvalue = "musicvalue";
    // int: the banked balance the shop spends.
    static constexpr const char* Highscore = "Highscore";
    // int: running score of the last gameplay visit, not banked yet.
    static constexpr const char* CurScore = "CurScore";
    // int: only ever logged by the shop.
    static constexpr const char* TopScore = "TopScore";
    // int: 1 once mission 0 has been won; never cleared, and it bars no replay.
    static constexpr const char* firtlevel = "firtlevel";
    // int: the sword is unlocked when this holds exactly SwordUnlocked.
    static constexpr const char* locks1 = "locks1";
    // int: the pistol is unlocked when this holds exactly PistolUnlocked.
    static constexpr const char* locks2 = "locks2";
    // int: the rifle is unlocked when this holds exactly RifleUnlocked.
    static constexpr const char* lockss3 = "lockss3";
    // int: index of the item last bought.
    static constexpr const char* lock1 = "lock1";
    // int: the colour last chosen.
    static constexpr const char* ColorNumber = "ColorNumber";

    // Each unlock key has its own unlocked value; any other value counts as locked.
    static constexpr int SwordUnlocked = 1;
    static constexpr int PistolUnlocked = 2;
    static constexpr int RifleUnlocked = 3;
};
