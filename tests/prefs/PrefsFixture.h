#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"

// An engine fixture with an empty data folder of its own, removed afterwards.
class PrefsFixture : public EngineFixture {
public:
    void SetUp() override;
    void TearDown() override;

    std::string Main() const { return (dir / "prefs.json").string(); }
    std::string Backup() const { return Main() + ".bak"; }
    void OpenOrFail();
    // Forgets everything in memory as a restart of the app does, keeping the log captured.
    void Restart();
    // The integer a file on disk holds under key, or -1 when the file is missing or unreadable.
    static int StoredInt(const std::string& path, const std::string& key);
    std::vector<std::string> FilesNamed(const std::string& prefix) const;
    bool LoggedContaining(const std::string& a, const std::string& b = "") const;

    static void WriteFile(const std::string& path, const std::string& bytes);
    // A preferences file with `body` (JSON text without a checksum) sealed by its right checksum,
    // the 64-bit FNV-1a of the body's compact text: an intact file of any format.
    static std::string Sealed(const std::string& body);
    static std::string ReadFile(const std::string& path);

    std::filesystem::path dir;
};
