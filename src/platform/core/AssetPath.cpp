/*
 * Finds the asset folder by testing three places relative to the executable's folder, and keeps
 * the answer for the life of the process.
 */
#include "platform/core/AssetPath.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "BuildSettings.h"

namespace fs = std::filesystem;

namespace {
std::string ProgramDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link can't be read, the working directory stands in for the program's folder.
    return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}
} // namespace

std::string AssetPath::Find(const std::string& programDir) {
    const fs::path dir(programDir);
    const std::array<fs::path, 3> candidates = {dir / "assets", dir / WEBCITY_INSTALLED_ASSETS,
                                                dir / ".." / "assets"};
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    }
    return candidates.front().string();
}

const std::string& AssetPath::Root() {
    static const std::string root = Find(ProgramDir());
    return root;
}

std::string AssetPath::Resolve(std::string_view relative) {
    // An absolute `relative` replaces the root, as path's operator/ does.
    return (fs::path(Root()) / relative).string();
}
