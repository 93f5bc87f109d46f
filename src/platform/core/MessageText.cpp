#include "platform/core/MessageText.h"

#include <cstdio>

namespace {
void AppendEscaped(std::string& out, std::string_view text, bool quotes) {
    for (char c : text) {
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
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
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
    AppendEscaped(out, text, true);
    return out;
}

std::string MessageText::OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text, false);
    return out;
}

std::string MessageText::Quoted(std::string_view text) {
    return "\"" + Escaped(text) + "\"";
}
