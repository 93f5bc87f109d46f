/*
 * Gives each preferences test a temporary folder and the means to look at it from outside the
 * store. SetUp creates the folder after the engine is up, and TearDown removes it after the engine
 * is down. StoredInt decodes a file directly, so it sees what reached the disk and not what
 * PlayerPrefs holds in memory.
 */
#include "PrefsFixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdlib.h>

#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsDocument.h"

void PrefsFixture::SetUp() {
    EngineFixture::SetUp();
    std::string tmpl = (std::filesystem::temp_directory_path() / "webcity-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
}

void PrefsFixture::TearDown() {
    EngineFixture::TearDown();
    std::filesystem::remove_all(dir);
}

void PrefsFixture::OpenOrFail() {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(PlayerPrefs::Open(dir.string(), &error)) << error;
}

void PrefsFixture::Restart() {
    StaticState::ResetAll();
    Debug::StartCapture();
}

int PrefsFixture::StoredInt(const std::string& path, const std::string& key) {
    if (!std::filesystem::exists(path)) return -1;
    PrefsDocument::Decoded doc = PrefsDocument::Decode(ReadFile(path));
    if (doc.verdict != PrefsDocument::Verdict::Ok) return -1;
    auto it = doc.entries.find(key);
    // A readable file without the key gives 0, not -1. An entry of another kind makes std::get
    // throw.
    return it == doc.entries.end() ? 0 : std::get<int>(it->second);
}

std::vector<std::string> PrefsFixture::FilesNamed(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Searching back from position 0 matches only at the start of the name.
        if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
}

bool PrefsFixture::LoggedContaining(const std::string& a, const std::string& b) const {
    // Both texts must occur in the same line.
    for (const std::string& line : Debug::Captured())
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

std::string PrefsFixture::Sealed(const std::string& body) {
    nlohmann::json doc = nlohmann::json::parse(body);
    std::uint64_t h = 14695981039346656037ull;
    // Hashed before the checksum is added. Unsigned bytes keep values above 0x7f from being
    // sign-extended.
    for (unsigned char c : doc.dump())
        h ^= c, h *= 1099511628211ull;
    // Sixteen hex digits and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    doc["checksum"] = std::string("fnv1a64:") + hex;
    return doc.dump(2) + "\n";
}

void PrefsFixture::WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // returning.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string PrefsFixture::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
