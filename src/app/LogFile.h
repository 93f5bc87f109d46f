#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// The game's log of a windowed run: one file in the data folder, started afresh each run and
// flushed line by line, so what a crash was preceded by is on disk.
class LogFile {
public:
    static constexpr const char* kFileName = "webcity.log";

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // False with `error` naming the file and the reason when it cannot be written.
    bool Open(const std::string& dataDir, std::string& error);
    void Write(std::string_view line);
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};
