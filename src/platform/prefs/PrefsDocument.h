#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// The preferences file's content: versioned JSON with a checksum over everything else in it, so a
// torn, truncated or hand-damaged file is told apart from a good one.
class PrefsDocument {
public:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    static constexpr int kFormat = 1;

    enum class Verdict { Ok, Damaged, Newer };
    struct Decoded {
        Verdict verdict = Verdict::Damaged;
        Entries entries;
        // What is wrong, for the log: "the file is empty", "checksum mismatch", ...
        std::string problem;
    };

    static std::string Encode(const Entries& entries);
    static Decoded Decode(std::string_view bytes);
};
