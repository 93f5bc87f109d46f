/*
 * Makes text fit on one line by writing control characters as escapes. The public functions share
 * Append and differ in whether quotes and backslashes are escaped as well.
 */
#include "platform/core/MessageText.h"

#include <cstdio>

namespace {
void Append(std::string& out, std::string_view text, bool quotes) {
    for (char c : text) {
        // With quotes false a backslash stays single, so that output cannot be turned back without
        // ambiguity.
        if (quotes && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
}
} // namespace

std::string MessageText::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Append(out, text, true);
    return out;
}

std::string MessageText::OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Append(out, text, false);
    return out;
}

void MessageText::AppendEscaped(std::string& out, std::string_view text) {
    Append(out, text, true);
}

// Inner quotes are escaped first, so a"b becomes "a\"b".
std::string MessageText::Quoted(std::string_view text) {
    return "\"" + Escaped(text) + "\"";
}
