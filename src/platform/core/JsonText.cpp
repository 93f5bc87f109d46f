/*
 * Reads JSON in two passes. Scan walks the raw text without recursion and rejects excess depth and
 * overflowing numbers; after that nlohmann builds the tree, and Parse turns its exceptions into a
 * problem text.
 */
#include "platform/core/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
struct Place {
    int line = 1;
    int column = 1;
    std::string Text() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }
};

// Deliberately loose: "1-2e" counts as one token, and its syntax is judged by the parser.
bool NumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Walks the text once outside the parser: brackets deeper than the limit and numbers that do not
// fit a double are reported with their place. Malformed text is left to the parser.
bool Scan(std::string_view text, std::string& problem) {
    Place at;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so \" does not end the string.
            if (c == '\\') {
                ++i;
                at.column += 2;
                continue;
            }
            if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 100 passes; the 101st open bracket fails.
            if (++depth > JsonText::kMaxDepth) {
                problem =
                    "nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels at " + at.Text();
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if ((c >= '0' && c <= '9') || c == '-') {
            size_t end = i;
            while (end < text.size() && NumberChar(text[end]))
                ++end;
            const std::string token(text.substr(i, end - i));
            // strtod leaves errno alone on success, so an older error has to be cleared first.
            errno = 0;
            const double value = std::strtod(token.c_str(), nullptr);
            // ERANGE can also mean underflow, as for 1e-400; only an infinite result is refused.
            if (errno == ERANGE && std::isinf(value)) {
                problem = "number " + token + " at " + at.Text() + " is out of range";
                return false;
            }
            at.column += static_cast<int>(end - i);
            // Stops on the token's last character because the loop adds one; the column has
            // already been moved past the token.
            i = end - 1;
            continue;
        }
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            // Columns count bytes, so a two-byte UTF-8 character advances by two.
            ++at.column;
        }
    }
    return true;
}

// nlohmann's text starts with its own "[json.exception.parse_error.N] " tag.
std::string WithoutTag(const std::string& what) {
    const size_t tagEnd = what.find("] ");
    return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}
} // namespace

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& problem) {
    if (!Scan(text, problem)) return false;
    try {
        // When parsing throws, the assignment is not reached and out keeps its old value.
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        problem = WithoutTag(e.what());
        return false;
    }
}
