/*
 * Runs the launcher with two temporary files as its output streams and reads them back into
 * strings once it returns; TempFolder gives tests a folder of their own on disk.
 */
#include "RunCapture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Launcher.h"
#include "platform/core/StaticState.h"

std::string RunCapture::ReadAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

std::vector<std::string> RunCapture::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

RunCapture RunCapture::Launch(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Each run starts from a fresh process state, as the program does.
    StaticState::ResetAll();
    RunCapture r;
    r.status = Launcher::Run(args, out, err);
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

TempFolder::TempFolder() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one program.
    path_ = std::filesystem::temp_directory_path() /
            ("webcity-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
    const auto p = path_ / name;
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p) << text;
    return p.string();
}
