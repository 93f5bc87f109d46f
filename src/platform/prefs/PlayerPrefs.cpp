/*
 * Keeps the preferences in one map in memory and mirrors it to a main file and a backup. Open
 * reads the main file, turns to the backup if that did not load, and only then attaches the store.
 * Setters change the map at once and, while attached, mark it dirty; FlushIfDue writes once the
 * changes have paused, and Save writes without waiting. Everything shares the single Store without
 * a lock, so calls must not overlap between threads.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PrefsDocument.h"
#include "platform/prefs/PrefsFile.h"

namespace {
// A write follows this long after the last change, but changes that never pause are still written
// this often, and a failed write is retried after a pause so a full disk is not hammered.
constexpr double kQuietSeconds = 0.5;
constexpr double kLongestDelay = 2.0;
constexpr double kRetrySeconds = 5.0;

// While attached is false the map still answers reads and takes changes, but nothing is written to
// disk.
struct Store {
    PrefsDocument::Entries entries;
    bool attached = false;
    std::string mainPath;
    std::string backupPath;
    // What the two files hold, as far as this process knows.
    std::optional<std::string> mainOnDisk;
    // Empty also when the backup was not looked at: Open skips it if the main file loads, so the
    // first save with new content writes the backup again.
    std::optional<std::string> backupOnDisk;
    bool dirty = false;
    double firstChange = 0;
    double lastChange = 0;
    double retryAt = 0;
    // The last write failure, so a disk that stays full is reported once.
    std::string lastFailure;
};

Store& S() {
    static Store s;
    return s;
}

// Running this drops unsaved changes and detaches the store without a write.
const bool registered = StaticState::Register([] { S() = Store{}; });

void MarkChanged() {
    Store& s = S();
    if (!s.attached) return;
    const double now = Clock::Current().Now();
    // Later changes leave firstChange alone, so a steady stream of them cannot push the longest
    // delay further away.
    if (!s.dirty) s.firstChange = now;
    s.dirty = true;
    s.lastChange = now;
}

template <class T> void Put(const std::string& key, T value) {
    auto& entries = S().entries;
    auto it = entries.find(key);
    if (it != entries.end()) {
        // An equal value of the same type is no change and causes no write. A value of another
        // type replaces the entry: after SetFloat on a key that held an int, GetInt returns its
        // default.
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        entries.emplace(key, std::move(value));
    }
    MarkChanged();
}

// Null both for a missing key and for one that holds another type; nothing is converted. The
// pointer is into the map, so it must be used before the entry changes.
template <class T> const T* Find(const std::string& key) {
    auto& entries = S().entries;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void ReportWriteFailure(const std::string& path, const std::string& problem) {
    Store& s = S();
    s.retryAt = Clock::Current().Now() + kRetrySeconds;
    const std::string failure = path + ": " + problem;
    if (failure != s.lastFailure) Debug::LogError("PlayerPrefs: cannot save " + failure);
    s.lastFailure = failure;
}

// The file in place before this write becomes the backup, then the new content replaces it.
void WriteNow() {
    Store& s = S();
    const std::string bytes = PrefsDocument::Encode(s.entries);
    std::string problem;
    // Changes that cancel out, such as 1 to 2 and back to 1, leave the same bytes and touch
    // neither file.
    if (s.mainOnDisk != bytes) {
        // The backup goes first, so a failure here leaves the main file as it was and the store
        // dirty. If no main file was loaded there is nothing to preserve, and a backup that was
        // just loaded is not overwritten.
        if (s.mainOnDisk && s.backupOnDisk != s.mainOnDisk) {
            if (!PrefsFile::Replace(s.backupPath, *s.mainOnDisk, &problem))
                return ReportWriteFailure(s.backupPath, problem);
            // Recorded before the main write, so a retry after that write fails does not write the
            // backup again.
            s.backupOnDisk = s.mainOnDisk;
        }
        if (!PrefsFile::Replace(s.mainPath, bytes, &problem)) return ReportWriteFailure(s.mainPath, problem);
        s.mainOnDisk = bytes;
    }
    s.dirty = false;
    if (!s.lastFailure.empty()) Debug::Log("PlayerPrefs: saved " + s.mainPath + " again");
    s.lastFailure.clear();
}

// Absent and SetAside let Open go on to the backup; Refused ends the opening, so that a file which
// could not be handled is not overwritten later.
enum class Load { Loaded, Absent, SetAside, Refused };

// Reads one of the two files into the store. Refused leaves the reason in *error.
Load LoadFile(const std::string& path, std::optional<std::string>& onDisk, std::string* error) {
    Store& s = S();
    PrefsFile::ReadResult read = PrefsFile::Read(path);
    if (read.status == PrefsFile::ReadStatus::Missing) return Load::Absent;
    if (read.status == PrefsFile::ReadStatus::Error) {
        *error = path + ": cannot read the file (" + read.problem + ")";
        return Load::Refused;
    }
    PrefsDocument::Decoded doc = PrefsDocument::Decode(read.bytes);
    if (doc.verdict == PrefsDocument::Verdict::Newer) {
        *error = path + ": " + doc.problem + "; it is left untouched";
        return Load::Refused;
    }
    if (doc.verdict == PrefsDocument::Verdict::Ok) {
        s.entries = std::move(doc.entries);
        onDisk = std::move(read.bytes);
        return Load::Loaded;
    }
    std::string aside, problem;
    // Content that does not decode is moved away before any save can replace it. If it cannot be
    // moved, the open is refused.
    if (!PrefsFile::SetAside(path, &aside, &problem)) {
        *error = path + ": " + doc.problem + ", and it cannot be set aside (" + problem + ")";
        return Load::Refused;
    }
    Debug::LogError("PlayerPrefs: " + path + ": " + doc.problem + "; set aside as " + aside);
    return Load::SetAside;
}

// Leaves the store working in memory only, with later changes not marked for writing.
bool Refuse(std::string* error, const std::string& reason) {
    Store& s = S();
    s.attached = false;
    s.dirty = false;
    if (error) *error = reason;
    return false;
}

bool PrepareFolder(const std::string& dir, std::string* reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        *reason = dir + ": cannot create the folder (" + ec.message() + ")";
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        *reason = dir + ": not a folder";
        return false;
    }
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        *reason = dir + ": the folder cannot be read and written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
    const int* v = Find<int>(key);
    return v ? *v : def;
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float def) {
    const float* v = Find<float>(key);
    return v ? *v : def;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : def;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().entries.count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (S().entries.erase(key)) MarkChanged();
}
void PlayerPrefs::DeleteAll() {
    if (S().entries.empty()) return;
    S().entries.clear();
    MarkChanged();
}

void PlayerPrefs::Save() {
    // Ignores both the quiet time and the retry pause, so an explicit save tries the disk even
    // just after a failure.
    if (S().attached && S().dirty) WriteNow();
}

void PlayerPrefs::FlushIfDue() {
    Store& s = S();
    if (!s.attached || !s.dirty) return;
    // With changes every 0.4 s from 10.0, the quiet time never runs out and the write falls due at
    // 12.0. If it fails then, retryAt moves the next try to 17.0.
    const double due =
        std::max(std::min(s.lastChange + kQuietSeconds, s.firstChange + kLongestDelay), s.retryAt);
    if (Clock::Current().Now() >= due) WriteNow();
}

void PlayerPrefs::Close() {
    // The save must come before detaching, which would make it do nothing. Entries and the last
    // failure stay readable afterwards.
    Save();
    S().attached = false;
    S().mainPath.clear();
}

const std::string& PlayerPrefs::filePath() {
    return S().mainPath;
}

const std::string& PlayerPrefs::saveFailure() {
    return S().lastFailure;
}

std::string PlayerPrefs::DefaultDataDir() {
    // Relative values are to be ignored, as the base-directory convention says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/webcity";
    return HomeDir() + "/.local/share/webcity";
}

bool PlayerPrefs::Open(const std::string& dataDir, std::string* error) {
    // Pending changes go to the old folder before the store is reset for the new one.
    Close();
    Store& s = S();
    s = Store{};
    std::string reason;
    if (!PrepareFolder(dataDir, &reason)) return Refuse(error, reason);
    const std::string main = (std::filesystem::path(dataDir) / "prefs.json").string();
    const std::string backup = main + ".bak";
    // A temp file is what a write cut short leaves; the file it was meant to replace is intact.
    PrefsFile::RemoveIfPresent(PrefsFile::TempPathFor(main));
    PrefsFile::RemoveIfPresent(PrefsFile::TempPathFor(backup));

    const Load fromMain = LoadFile(main, s.mainOnDisk, &reason);
    if (fromMain == Load::Refused) return Refuse(error, reason);
    if (fromMain != Load::Loaded) {
        const Load fromBackup = LoadFile(backup, s.backupOnDisk, &reason);
        if (fromBackup == Load::Refused) return Refuse(error, reason);
        if (fromBackup == Load::Loaded) {
            Debug::LogWarning("PlayerPrefs: loaded the backup " + backup);
            // Put a main file back in place now rather than leaning on the backup next time.
            s.dirty = true;
        } else if (fromMain == Load::SetAside) {
            Debug::LogWarning("PlayerPrefs: no usable backup; starting with empty preferences");
        }
    }
    s.attached = true;
    s.mainPath = main;
    s.backupPath = backup;
    // Writes only if the backup was loaded. A failure here does not fail Open: the store stays
    // dirty and FlushIfDue tries again after the retry pause.
    Save();
    return true;
}
