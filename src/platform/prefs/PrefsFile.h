#pragma once
#include <functional>
#include <string>

// Whole-file reads and crash-safe replacement of small files: the new bytes go to a temp file in
// the same folder, are synced, and take the old file's name in one rename, so a kill or a full
// disk at any moment leaves either the old file or the new one.
class PrefsFile {
public:
    enum class ReadStatus { Ok, Missing, Error };
    struct ReadResult {
        ReadStatus status = ReadStatus::Error;
        std::string bytes;
        std::string problem;
    };
    static ReadResult Read(const std::string& path);

    // False with the reason when the old file is still the one in place.
    static bool Replace(const std::string& path, const std::string& bytes, std::string* problem);
    // Renames a damaged file to "<path>.damaged-<date>-<time>" so that nothing writes over it.
    static bool SetAside(const std::string& path, std::string* newPath, std::string* problem);
    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }
    static void RemoveIfPresent(const std::string& path);

    // The stages of a replacement, where tests play a crash (the hook exits the process) or a
    // failing disk (the hook returns an errno such as ENOSPC, which the stage then fails with).
    enum class Stage { Write, Sync, Rename, SyncFolder };
    using FaultHook = std::function<int(Stage, const std::string& path)>;
    static void SetFaultHook(FaultHook hook);
};
