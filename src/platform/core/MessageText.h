#pragma once
#include <string>
#include <string_view>

// Text that came from outside (a scene name, a key, a file name) put into a one-line message: in
// double quotes, with quotes, backslashes and control characters escaped as JSON writes them, so
// a newline in the input cannot split the line or forge a second one.
class MessageText {
public:
    static std::string Quoted(std::string_view text);
    // The text with quotes, backslashes and control characters escaped, without quotes round it.
    static std::string Escaped(std::string_view text);
    // Only the control characters escaped: a message already built stays as it reads, on one line.
    static std::string OneLine(std::string_view text);
    // Appends `text` escaped as a JSON string's content (what Escaped returns), without a copy.
    static void AppendEscaped(std::string& out, std::string_view text);
};
