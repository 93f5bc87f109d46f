#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Runs the launcher in this process, from a fresh process state, with its output captured.
struct RunCapture {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;

    static RunCapture Launch(const std::vector<std::string>& args);
    // All that was written to a captured stream, from its start; the stream is closed.
    static std::string ReadAll(std::FILE* f);
};

// A fresh folder under the system's temp folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};
