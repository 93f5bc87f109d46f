/*
 * Checks that saved preferences survive what a kill, a disk fault or damaged files leave in the
 * folder. Each row of the case table arranges one such state; the parameterized test first builds
 * a known pair of main and backup, applies the row, opens the store again and compares the value,
 * the files and the log with the row. Restart() stands between these steps, so that the values
 * read come from the files and not from memory. Two further tests cover the wording of a refusal
 * and the retry after a failing disk. Faults enter through PrefsFile's hook, which sees the stage
 * and path of a save.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <unistd.h>

#include "PrefsFixture.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/ui/SaveNotice.h"

// Declared ahead because the table's arrange functions take the fixture, while the fixture needs
// RecoveryCase as its parameter type.
class RecoveryTest;

namespace {
using Stage = PrefsFile::Stage;

// One row: how the folder is spoilt, and what the next Open must make of it.
struct RecoveryCase {
    const char* name;
    // Leaves the folder as a crash, a fault or damage would; main holds Levels 2, backup Levels 1.
    std::function<void(RecoveryTest&)> arrange;
    // False means that Open refuses the folder, and the files in it must then stay as they are.
    bool opens;
    // Tells which file won: 2 is the old main, 3 a save that got through, 1 the backup, and 0 no
    // readable value or a refused store.
    int levels;
    bool setAside;
    // Text the log must contain, or nullptr where the row checks none.
    const char* logged;
};
} // namespace

class RecoveryTest : public PrefsFixture, public ::testing::WithParamInterface<RecoveryCase> {
public:
    // The next save of main dies at the stage, as a kill of the process would.
    void KillDuringSave(Stage at) {
        // The save runs in a child process, so its hook, its new value and its exit never touch
        // the test's own process; only the files carry over. The exit code tells the outcomes
        // apart: 0 is the kill at the wanted stage, 2 a failed Open, 1 a Save that returned
        // without being killed.
        EXPECT_EXIT(
            {
                std::string error;
                if (!PlayerPrefs::Open(dir.string(), &error)) _exit(2);
                PlayerPrefs::SetInt("Levels", 3);
                PrefsFile::SetFaultHook([at, this](Stage s, const std::string& path) {
                    // Other paths, such as the backup's, pass through with 0, which means no
                    // fault.
                    if (s == at && path == Main()) _exit(0);
                    return 0;
                });
                PlayerPrefs::Save();
                _exit(1);
            },
            ::testing::ExitedWithCode(0), "");
        // SyncFolder follows the rename, when the temp file has already become main. At the
        // earlier stages the file must still lie there, or the later check that Open clears it
        // away would prove nothing.
        if (at != Stage::SyncFolder) {
            EXPECT_FALSE(FilesNamed("prefs.json.tmp").empty()) << "the kill leaves its temp file behind";
        }
    }

    void FailSavesOfMain(int err) {
        // A non-zero return makes the stage fail with that errno, so ENOSPC is logged as "No space
        // left on device".
        PrefsFile::SetFaultHook([err, this](Stage s, const std::string& path) {
            return s == Stage::Write && path == Main() ? err : 0;
        });
    }

    // Fails if the text is absent, so a changed file layout cannot quietly turn a damage case into
    // one without damage. Only the first occurrence is replaced.
    void ReplaceInMain(const std::string& from, const std::string& to) {
        std::string bytes = ReadFile(Main());
        const auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos);
        WriteFile(Main(), bytes.replace(at, from.size(), to));
    }
};

namespace {
const RecoveryCase kCases[] = {
    {"KillWhileWritingTheTempFile", [](RecoveryTest& t) { t.KillDuringSave(Stage::Write); }, true, 2, false,
     nullptr},
    {"KillBeforeRename", [](RecoveryTest& t) { t.KillDuringSave(Stage::Rename); }, true, 2, false, nullptr},
    {"KillAfterRename", [](RecoveryTest& t) { t.KillDuringSave(Stage::SyncFolder); }, true, 3, false,
     nullptr},
    {"FullDisk",
     [](RecoveryTest& t) {
         // Here the save fails without a kill: memory holds 3 while main keeps 2. The restart in
         // the test body drops the 3, and Open must then find 2.
         t.OpenOrFail();
         PlayerPrefs::SetInt("Levels", 3);
         t.FailSavesOfMain(ENOSPC);
         PlayerPrefs::Save();
         EXPECT_TRUE(t.LoggedContaining(t.Main(), "No space left on device"));
         EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 3) << "memory keeps the value the disk refused";
     },
     true, 2, false, nullptr},
    {"EmptyMainFile", [](RecoveryTest& t) { RecoveryTest::WriteFile(t.Main(), ""); }, true, 1, true, "empty"},
    {"TruncatedMainFile",
     [](RecoveryTest& t) {
         // Half of the bytes leave the JSON unfinished, so the row expects a parse error, not a
         // checksum mismatch.
         const std::string bytes = RecoveryTest::ReadFile(t.Main());
         RecoveryTest::WriteFile(t.Main(), bytes.substr(0, bytes.size() / 2));
     },
     true, 1, true, "not valid JSON"},
    {"ChecksumMismatch", [](RecoveryTest& t) { t.ReplaceInMain("\"Levels\": 2", "\"Levels\": 9"); }, true, 1,
     true, "checksum mismatch"},
    {"MainMissing", [](RecoveryTest& t) { std::filesystem::remove(t.Main()); }, true, 1, false, "backup"},
    {"MainAndBackupDamaged",
     [](RecoveryTest& t) {
         // Main breaks off inside a key and the backup is nothing but zero bytes, yet Open must
         // still succeed, with Levels at 0.
         RecoveryTest::WriteFile(t.Main(), "{\"format\": 1, \"ints\": {\"Lev");
         RecoveryTest::WriteFile(t.Backup(), std::string(64, '\0'));
     },
     true, 0, true, "no usable backup"},
    // Damage that once made the game refuse to start, or crash on every start: each is a damaged
    // file now, set aside for the backup.
    {"FormatNumberDamaged", [](RecoveryTest& t) { t.ReplaceInMain("\"format\": 1", "\"format\": 2"); }, true,
     1, true, "checksum mismatch"},
    {"NumberBeyondDoubleRange",
     [](RecoveryTest& t) { t.ReplaceInMain("\"Levels\": 2", "\"Levels\": 1e309"); }, true, 1, true,
     "number 1e309 at line"},
    {"NestedTooDeep",
     [](RecoveryTest& t) {
         // Nesting this deep could exhaust the stack of a parser that recurses without a limit.
         RecoveryTest::WriteFile(t.Main(), "{\"format\": 1, \"ints\": " + std::string(100000, '[') +
                                               std::string(100000, ']') + "}");
     },
     true, 1, true, "nested deeper than"},
    {"NewerFormatVersion",
     [](RecoveryTest& t) {
         // The same format number as in FormatNumberDamaged, but passed through Sealed(), so it
         // counts as a genuine newer file: refused, not replaced by the backup.
         RecoveryTest::WriteFile(t.Main(),
                                 RecoveryTest::Sealed(R"({"format": 2, "ints": {"Levels": 2}, "floats": {},
                                                                  "strings": {}})"));
     },
     false, 0, false, nullptr},
    {"MainIsAFolder",
     [](RecoveryTest& t) {
         std::filesystem::remove(t.Main());
         std::filesystem::create_directory(t.Main());
     },
     false, 0, false, nullptr},
};
} // namespace

TEST_P(RecoveryTest, LeavesTheOldFileOrTheNewOneAndNeverLosesRealData) {
    const RecoveryCase& c = GetParam();
    OpenOrFail();
    // The first save puts 1 in main; Close then saves 2 there and leaves the 1 in the backup. The
    // two values differ so that each case can tell which file was read.
    PlayerPrefs::SetInt("Levels", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("Levels", 2);
    PlayerPrefs::Close();
    ASSERT_EQ(StoredInt(Main(), "Levels"), 2);
    ASSERT_EQ(StoredInt(Backup(), "Levels"), 1);
    Restart();

    c.arrange(*this);
    Restart();
    // Taken after the damage but before Open, so a file that was set aside or refused can be
    // compared byte for byte with what Open found.
    const bool mainWasFile = std::filesystem::is_regular_file(Main());
    const std::string before = mainWasFile ? ReadFile(Main()) : "";

    std::string error;
    EXPECT_EQ(PlayerPrefs::Open(dir.string(), &error), c.opens) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), c.levels);
    EXPECT_TRUE(FilesNamed("prefs.json.tmp").empty()) << "a stray temp file is cleared away";
    EXPECT_TRUE(FilesNamed("prefs.json.bak.tmp").empty());
    const auto aside = FilesNamed("prefs.json.damaged-");
    EXPECT_EQ(!aside.empty(), c.setAside);
    if (c.setAside) {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile((dir / aside[0]).string()), before) << "the damaged file is kept as it was";
        EXPECT_TRUE(LoggedContaining(Main()));
    }
    if (c.logged) {
        EXPECT_TRUE(LoggedContaining(c.logged)) << c.logged;
    }

    // Also done after a refusal: setting a value and closing must then leave the refused main and
    // the backup alone. After a successful Open the 9 must come back from disk.
    PlayerPrefs::SetInt("Levels", 9);
    PlayerPrefs::Close();
    if (c.opens) {
        Restart();
        OpenOrFail();
        EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 9) << "the store works again after recovery";
    } else {
        EXPECT_NE(error.find(Main()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        if (mainWasFile) {
            EXPECT_EQ(ReadFile(Main()), before) << "a refused file is never written over";
        }
        EXPECT_EQ(StoredInt(Backup(), "Levels"), 1);
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Prefs, RecoveryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFixture, NewerFormatIsRefusedWithAClearReason) {
    WriteFile(Main(), Sealed(R"({"format": 7, "ints": {}, "floats": {}, "strings": {}})"));
    std::string error;
    EXPECT_FALSE(PlayerPrefs::Open(dir.string(), &error));
    EXPECT_NE(error.find("newer version"), std::string::npos) << error;
    EXPECT_NE(error.find("format 7"), std::string::npos) << error;
}

TEST_F(PrefsFixture, AFailingDiskIsReportedOnceAndTheChangeWrittenWhenItRecovers) {
    OpenOrFail();
    PlayerPrefs::SetInt("Levels", 4);
    PlayerPrefs::Save();
    PrefsFile::SetFaultHook(
        [](PrefsFile::Stage s, const std::string&) { return s == Stage::Sync ? EIO : 0; });
    PlayerPrefs::SetInt("Levels", 5);
    // Gives the store five chances to fail over 15 seconds, though only one message may be logged.
    for (int i = 0; i < 5; ++i) {
        clock.Advance(3.0);
        PlayerPrefs::FlushIfDue();
    }
    // The failure may be met while saving the backup or main, so both counts are added and must
    // give one in all.
    EXPECT_EQ(Debug::CountOf("PlayerPrefs: cannot save " + Backup() + ": Input/output error") +
                  Debug::CountOf("PlayerPrefs: cannot save " + Main() + ": Input/output error"),
              1);
    EXPECT_EQ(StoredInt(Main(), "Levels"), 4);
    EXPECT_TRUE(FilesNamed("prefs.json.tmp").empty());
    EXPECT_EQ(SaveNotice::Text(), "Progress could not be saved (Input/output error). Trying again...")
        << "the player is told on screen, not only the log";

    // No further SetInt is needed: the pending 5 is written once the retry falls due, the 4 moves
    // to the backup and the notice goes away.
    PrefsFile::SetFaultHook(nullptr);
    clock.Advance(6.0);
    PlayerPrefs::FlushIfDue();
    EXPECT_EQ(StoredInt(Main(), "Levels"), 5);
    EXPECT_EQ(StoredInt(Backup(), "Levels"), 4);
    EXPECT_EQ(SaveNotice::Text(), "");
}
