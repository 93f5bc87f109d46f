#pragma once
#include <string>
#include <string_view>

// Where the game's asset files are, found from the running program's own location so that a
// moved or installed build finds them: "assets" beside the program (the build tree), then the
// installed layout's path from the program's folder ("../share/webcity/assets"), then "../assets"
// (test and benchmark programs one folder down in the build tree).
class AssetPath {
public:
    // The asset folder; the first candidate when none exists, so a missing file is reported
    // under a path the player can check.
    static const std::string& Root();
    // `relative` ("anim/hero/baseC.json") under the asset folder.
    static std::string Resolve(std::string_view relative);
    // The candidates, in order, for a program in `programDir`.
    static std::string Find(const std::string& programDir);
};
