#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Parses JSON from outside the game (scripts, saves, assets) without letting its shape hurt the
// reader: nesting is limited, so nothing that walks the tree recursively runs out of stack, and a
// number beyond the range of a double is an error with its place instead of an exception that
// no loader expects.
class JsonText {
public:
    static constexpr int kMaxDepth = 100;

    // False with a one-line problem ("number 1e309 at line 1, column 9 is out of range", or the
    // parser's own text for a syntax error) when the text is not usable JSON.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& problem);
};
