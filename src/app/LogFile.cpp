/*
 * Truncates the log on opening, then writes and flushes it line by line; until a file is open,
 * Write does nothing.
 */
#include "app/LogFile.h"

#include <cerrno>
#include <cstring>

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::string& dataDir, std::string& error) {
    path_ = dataDir + "/" + kFileName;
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) error = path_ + ": " + std::strerror(errno);
    return file_ != nullptr;
}

void LogFile::Write(std::string_view line) {
    if (!file_) return;
    // The precision bounds the text, as a string_view need not end in a null.
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file_);
}
