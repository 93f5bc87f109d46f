/*
 * Exercises the preference store from lookups in memory to the files it leaves on disk. Tests
 * about lookups use it without opening a folder; those about files call OpenOrFail first and then
 * either read the file through StoredInt, where -1 means no readable file, or close, Restart and
 * open again to read through the store. Delayed writes are driven by advancing the fixture's clock
 * and calling FlushIfDue, or by running frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "PrefsFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

using StoreTest = PrefsFixture;

TEST_F(StoreTest, AbsentKeysReadZeroOrTheGivenDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("sounvalue"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("pad"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Levels", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("sounvalue", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("pad", "none"), "none");
    // Asked after the reads, so it also shows that reading with a default does not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("Levels"));
}

TEST_F(StoreTest, KindsAreSeparateAndKeysCaseSensitive) {
    PlayerPrefs::SetFloat("sounvalue", 0.25f);
    PlayerPrefs::SetInt("SOundmusic", 1);
    // A value of another kind is not converted: the caller's default comes back, as for an absent
    // key.
    EXPECT_EQ(PlayerPrefs::GetInt("sounvalue", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("sounvalue", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("SOundmusic", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("soundmusic"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sounvalue"));

    // A write of another kind replaces the entry, as the engine the game targets does.
    PlayerPrefs::SetInt("sounvalue", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("sounvalue"), 3);
    // The float 0.25 is gone, not hidden behind the integer.
    EXPECT_EQ(PlayerPrefs::GetFloat("sounvalue", -1.0f), -1.0f);

    PlayerPrefs::DeleteKey("sounvalue");
    EXPECT_FALSE(PlayerPrefs::HasKey("sounvalue"));
    EXPECT_TRUE(PlayerPrefs::HasKey("SOundmusic"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("SOundmusic"));
}

// Values are read back with defaults of 7, 7.0 and "?", none of which was stored, so a lost entry
// cannot pass for a saved one.
TEST_F(StoreTest, EveryKindOfValueSurvivesARestart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* key;
        int i;
    } ints[] = {{"Levels", 10}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -1}, {"", 5}};
    // The ends of the float range: 1e-45f becomes the smallest denormal and 3.4028235e38f is the
    // largest finite value. JSON has no number for NaN or the infinities, so they test that the
    // file carries them some other way.
    const struct {
        const char* key;
        float f;
    } floats[] = {{"sounvalue", 0.1f}, {"tiny", 1e-45f}, {"big", 3.4028235e38f}, {"negzero", -0.0f},
                  {"inf", inf},        {"-inf", -inf},   {"nan", nan},           {"musicvalue", 1.0f}};
    const struct {
        const char* key;
        std::string s;
    } strings[] = {{"empty", ""},
                   {"escapes", "quote \" backslash \\ newline \n tab \t nul-free"},
                   {"unicode", "Straße \xe6\x97\xa5\xe6\x9c\xac"},
                   {"long", std::string(20000, 'x')},
                   {"looks like a number", "42"}};

    OpenOrFail();
    for (const auto& c : ints)
        PlayerPrefs::SetInt(c.key, c.i);
    for (const auto& c : floats)
        PlayerPrefs::SetFloat(c.key, c.f);
    for (const auto& c : strings)
        PlayerPrefs::SetString(c.key, c.s);
    PlayerPrefs::Close();
    // Drops the values held in memory, so the reads below depend on the file.
    Restart();
    OpenOrFail();

    for (const auto& c : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.i) << c.key;
    for (const auto& c : floats) {
        const float got = PlayerPrefs::GetFloat(c.key, 7.0f);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct value.
        if (std::isnan(c.f)) {
            EXPECT_TRUE(std::isnan(got)) << c.key;
        } else {
            EXPECT_EQ(got, c.f) << c.key;
        }
        // 0.0f == -0.0f holds, so a lost minus sign would pass the comparison above.
        EXPECT_EQ(std::signbit(got), std::signbit(c.f)) << c.key;
    }
    for (const auto& c : strings)
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "?"), c.s) << c.key;
    // Stored as a float: the kind has to survive the restart along with the value.
    EXPECT_EQ(PlayerPrefs::GetInt("sounvalue", 7), 7);
}

TEST_F(StoreTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    OpenOrFail();
    // The byte 0xff cannot occur in UTF-8. The literal is split because b is a hex digit and would
    // otherwise be read as part of the escape.
    PlayerPrefs::SetString("pad", "a\xff"
                                  "b");
    PlayerPrefs::SetInt("Levels", 3);
    PlayerPrefs::Close();
    Restart();
    OpenOrFail();
    // The three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(PlayerPrefs::GetString("pad"), "a\xef\xbf\xbd"
                                             "b");
    // One bad string must not cost the other entries.
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 3);
}

TEST_F(StoreTest, WritesShortlyAfterTheLastChange) {
    OpenOrFail();
    PlayerPrefs::SetInt("Levels", 1);
    PlayerPrefs::FlushIfDue();
    EXPECT_EQ(StoredInt(Main(), "Levels"), -1);
    clock.Advance(0.3);
    // Starts the quiet time over. The next flush comes 0.6 s after the first change but 0.3 s
    // after this one, so nothing is written; 0.25 s later it is 0.55 s and the file appears.
    PlayerPrefs::SetInt("Levels", 2);
    clock.Advance(0.3);
    PlayerPrefs::FlushIfDue();
    EXPECT_EQ(StoredInt(Main(), "Levels"), -1) << "a change 0.3 s ago is not yet quiet";
    clock.Advance(0.25);
    PlayerPrefs::FlushIfDue();
    EXPECT_EQ(StoredInt(Main(), "Levels"), 2);
}

// A change every 0.2 s never leaves a long enough pause, so a write here has to come from a limit
// on how long changes may wait. The loop stops at the first write, which must come by 2.5 s, that
// is by the twelfth round; the cap of 30 rounds ends it if none comes.
TEST_F(StoreTest, ChangesThatNeverPauseAreStillWrittenEveryFewSeconds) {
    OpenOrFail();
    double t = 0;
    int written = -1;
    for (int i = 1; i <= 30 && written < 0; ++i) {
        PlayerPrefs::SetInt("CurScore", i * 10);
        clock.Advance(0.2);
        t += 0.2;
        PlayerPrefs::FlushIfDue();
        if (StoredInt(Main(), "CurScore") > 0) written = StoredInt(Main(), "CurScore");
    }
    EXPECT_GT(written, 0);
    EXPECT_LE(t, 2.5);
}

TEST_F(StoreTest, TheFrameLoopFlushesAndASceneLoadSavesAtOnce) {
    SceneManager::Register("Level1", 1, [](Scene&) { GameObject::Create("city"); });
    OpenOrFail();

    PlayerPrefs::SetInt("CurScore", 40);
    // FlushIfDue is not called by hand here, so the write seen after 0.6 s in all comes from the
    // running frames.
    RunSeconds(0.2);
    EXPECT_EQ(StoredInt(Main(), "CurScore"), -1);
    RunSeconds(0.4);
    EXPECT_EQ(StoredInt(Main(), "CurScore"), 40);

    PlayerPrefs::SetInt("Levels", 5);
    SceneManager::LoadScene("Level1");
    // One frame is enough after a scene load, while the plain change above was still unwritten
    // after 0.2 s.
    RunFrames(1);
    EXPECT_EQ(StoredInt(Main(), "Levels"), 5);
}

TEST_F(StoreTest, TheBackupHoldsThePreviousGoodFile) {
    OpenOrFail();
    PlayerPrefs::SetInt("Levels", 1);
    PlayerPrefs::Save();
    // The first save has no earlier file to keep. The second moves 1 into the backup, the third
    // replaces that with 2.
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    PlayerPrefs::SetInt("Levels", 2);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("Levels", 3);
    PlayerPrefs::Save();
    EXPECT_EQ(StoredInt(Main(), "Levels"), 3);
    EXPECT_EQ(StoredInt(Backup(), "Levels"), 2);
}

TEST_F(StoreTest, AFolderThatCannotBeCreatedIsRefusedByName) {
    // A regular file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions.
    WriteFile((dir / "plain").string(), "not a folder");
    const std::string wanted = (dir / "plain" / "webcity").string();
    std::string error;
    EXPECT_FALSE(PlayerPrefs::Open(wanted, &error));
    EXPECT_NE(error.find(wanted), std::string::npos) << error;
    // The message must fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    PlayerPrefs::SetInt("Levels", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 2) << "the store keeps working in memory";
}

TEST_F(StoreTest, DefaultFolderFollowsTheDataHomeConvention) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards the
    // pointer only tells whether the variable was set.
    const std::string xdgBefore = savedXdg ? savedXdg : "";
    const char* savedHome = std::getenv("HOME");
    const std::string homeBefore = savedHome ? savedHome : "";
    setenv("HOME", "/home/player", 1);

    const struct {
        // Null means unset. Unset, empty and relative values all fall back to the folder under
        // HOME.
        const char* xdg;
        const char* expected;
    } cases[] = {{"/data/xdg", "/data/xdg/webcity"},
                 {nullptr, "/home/player/.local/share/webcity"},
                 {"", "/home/player/.local/share/webcity"},
                 {"relative/dir", "/home/player/.local/share/webcity"}};
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // EXPECT rather than ASSERT, so a mismatch does not leave before the environment, shared
        // by the whole process, is restored.
        EXPECT_EQ(PlayerPrefs::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }

    if (savedXdg)
        setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome)
        setenv("HOME", homeBefore.c_str(), 1);
    else
        unsetenv("HOME");
}
