/*
 * Translates between key names and KeyCode values with one shared table, built on first use. Parse
 * and Name scan it in order and take the first exact match, while Caption only reformats the text
 * it is given.
 */
#include "platform/input/KeyNames.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {
using Entry = std::pair<std::string, KeyCode>;

// Relies on KeyCode numbering each run without gaps: A plus 2 must be C.
KeyCode Offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}

std::vector<Entry> BuildTable() {
    std::vector<Entry> t;
    for (int i = 0; i < 26; ++i)
        t.emplace_back(std::string(1, static_cast<char>('a' + i)), Offset(KeyCode::A, i));
    for (int i = 0; i < 10; ++i)
        t.emplace_back(std::string(1, static_cast<char>('0' + i)), Offset(KeyCode::Alpha0, i));
    for (int i = 0; i < 12; ++i)
        t.emplace_back("f" + std::to_string(i + 1), Offset(KeyCode::F1, i));
    for (int i = 0; i < 7; ++i)
        t.emplace_back("mouse " + std::to_string(i), Offset(KeyCode::Mouse0, i));
    const Entry named[] = {
        {"space", KeyCode::Space},
        {"return", KeyCode::Return},
        {"escape", KeyCode::Escape},
        {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace},
        {"delete", KeyCode::Delete},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"left shift", KeyCode::LeftShift},
        {"right shift", KeyCode::RightShift},
        {"left ctrl", KeyCode::LeftControl},
        {"right ctrl", KeyCode::RightControl},
        {"left alt", KeyCode::LeftAlt},
        {"right alt", KeyCode::RightAlt},
    };
    t.insert(t.end(), std::begin(named), std::end(named));
    return t;
}

// The table lives until the program exits, which keeps the views returned by Name valid.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = BuildTable();
    return table;
}
} // namespace

KeyCode KeyNames::Parse(std::string_view name) {
    for (const auto& [n, code] : Table())
        if (n == name) return code;
    return KeyCode::None;
}

// Gives an empty view for a key outside the table.
std::string_view KeyNames::Name(KeyCode key) {
    for (const auto& [n, code] : Table())
        if (code == key) return n;
    return {};
}

std::string KeyNames::Caption(std::string_view name) {
    std::string s(name);
    bool start = true;
    for (char& c : s) {
        // The cast matters because std::toupper is undefined for negative char values.
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The character after a space is raised next, so "left shift" becomes "Left Shift".
        start = c == ' ';
    }
    return s.empty() ? "-" : s;
}
