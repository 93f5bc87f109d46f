/*
 * Turns the preference entries into the file's text and back, without touching the disk. Encode
 * sorts the values by kind into three JSON sections, hashes that body and stores the hash beside
 * it. Decode goes the other way and stops at the first problem: parse, checksum, format number,
 * then the sections. Both directions hash the same compact dump of the parsed content, so
 * indentation and line breaks never affect the checksum. A result other than Ok carries a reason
 * and no entries.
 */
#include "platform/prefs/PrefsDocument.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/MessageText.h"

using json = nlohmann::json;

namespace {
constexpr const char* kChecksum = "checksum";
constexpr const char* kFormatKey = "format";
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// Bytes that are not UTF-8 become U+FFFD instead of making the write throw.
std::string Dump(const json& j, int indent) {
    return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

// Hashes the compact dump, not the file's bytes. This works because nlohmann::json keeps object
// keys sorted, so a parsed document dumps to the same text that was hashed when it was written.
std::string ChecksumOf(const json& body) {
    std::uint64_t h = 14695981039346656037ull;
    // The bytes must be unsigned: a signed char of 0x80 or above would be sign-extended and flip
    // the upper bits of the hash too.
    for (unsigned char c : Dump(body, -1)) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, zero-padded, and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("fnv1a64:") + hex;
}

// JSON has no NaN or infinity, so those travel as text.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Widening is exact, so the value survives the trip: 0.1f is written as 0.10000000149011612
    // and narrows back to the same float.
    return static_cast<double>(f);
}

// Accepts a number, or one of the three words FloatToJson writes. On false, *out is left as it
// was.
bool FloatFromJson(const json& j, float* out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            *out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            *out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            *out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Narrowing a double beyond the float range is undefined, so 1e39 is refused here instead of
    // being cast.
    if (std::fabs(d) > FLT_MAX) return false;
    *out = static_cast<float>(d);
    return true;
}

PrefsDocument::Decoded Damaged(std::string problem) {
    PrefsDocument::Decoded d;
    d.verdict = PrefsDocument::Verdict::Damaged;
    d.problem = std::move(problem);
    return d;
}

bool AllWhitespace(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return false;
    return true;
}

// Unsigned values are tested first and as unsigned, since a huge one read as int64 could wrap into
// range. 2147483647 and -2147483648 pass; 2147483648 and 1.0 do not.
bool FitsInt32(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= INT32_MAX;
    if (!v.is_number_integer()) return false;
    const auto i = v.get<std::int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

bool AddEntry(PrefsDocument::Entries& entries, const std::string& key, PrefsDocument::Value value,
              std::string* problem) {
    // The three sections share one map, so a key under both "ints" and "floats" is caught here.
    // emplace keeps the first value and reports the clash.
    if (!entries.emplace(key, std::move(value)).second) {
        *problem = "key " + MessageText::Quoted(key) + " is stored twice";
        return false;
    }
    return true;
}

// May leave some entries filled in when it fails; Decode then discards them.
bool ReadSections(const json& doc, PrefsDocument::Entries& entries, std::string* problem) {
    for (const char* section : {kInts, kFloats, kStrings})
        if (!doc.contains(section) || !doc[section].is_object()) {
            *problem = std::string("the \"") + section + "\" section is missing";
            return false;
        }
    for (const auto& [key, v] : doc[kInts].items()) {
        if (!FitsInt32(v)) {
            *problem = "integer " + MessageText::Quoted(key) + " is not a 32-bit integer";
            return false;
        }
        if (!AddEntry(entries, key, v.get<int>(), problem)) return false;
    }
    for (const auto& [key, v] : doc[kFloats].items()) {
        float f = 0;
        if (!FloatFromJson(v, &f)) {
            *problem = "float " + MessageText::Quoted(key) + " is not a 32-bit float";
            return false;
        }
        if (!AddEntry(entries, key, f, problem)) return false;
    }
    for (const auto& [key, v] : doc[kStrings].items()) {
        if (!v.is_string()) {
            *problem = "string " + MessageText::Quoted(key) + " is not text";
            return false;
        }
        if (!AddEntry(entries, key, v.get<std::string>(), problem)) return false;
    }
    return true;
}
} // namespace

std::string PrefsDocument::Encode(const Entries& entries) {
    // All three sections are written even when empty, because ReadSections refuses a file that
    // lacks one.
    json body = {{kFormatKey, kFormat},
                 {kInts, json::object()},
                 {kFloats, json::object()},
                 {kStrings, json::object()}};
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value))
            body[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            body[kFloats][key] = FloatToJson(*f);
        else
            body[kStrings][key] = std::get<std::string>(value);
    }
    // The checksum goes into a copy, so it is computed over a body that does not contain it.
    // Decode erases the key before hashing for the same reason.
    json doc = body;
    doc[kChecksum] = ChecksumOf(body);
    return Dump(doc, 2) + "\n";
}

PrefsDocument::Decoded PrefsDocument::Decode(std::string_view bytes) {
    // Also true for zero bytes, which gives a clearer reason than a parse error would.
    if (AllWhitespace(bytes)) return Damaged("the file is empty");
    json doc;
    std::string problem;
    if (!JsonText::Parse(bytes, doc, problem)) return Damaged("not valid JSON (" + problem + ")");
    if (!doc.is_object()) return Damaged("not a preferences file (no JSON object)");
    // The checksum first: a format number damaged into a higher one must not pass for a file of a
    // newer game, which would be refused instead of replaced by the backup.
    if (!doc.contains(kChecksum) || !doc[kChecksum].is_string()) return Damaged("the checksum is missing");
    const std::string stored = doc[kChecksum].get<std::string>();
    doc.erase(kChecksum);
    if (stored != ChecksumOf(doc)) return Damaged("checksum mismatch (the content was changed or damaged)");
    if (!doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer())
        return Damaged("not a preferences file (no format version)");
    // An unsigned number above INT64_MAX is capped, not converted: wrapped to a negative it would
    // be reported as damaged, while capped it still counts as newer.
    const auto format =
        doc[kFormatKey].is_number_unsigned() && doc[kFormatKey].get<std::uint64_t>() > INT64_MAX
            ? INT64_MAX
            : doc[kFormatKey].get<std::int64_t>();
    if (format > kFormat) {
        Decoded d;
        d.verdict = Verdict::Newer;
        d.problem = "written by a newer version of the game (format " + std::to_string(format) +
                    ", this one reads format " + std::to_string(kFormat) + ")";
        return d;
    }
    if (format < 1) return Damaged("unknown format version " + std::to_string(format));
    Decoded d;
    // Damaged builds a fresh result, so entries read before the failure do not reach the caller.
    if (!ReadSections(doc, d.entries, &d.problem)) return Damaged(d.problem);
    d.verdict = Verdict::Ok;
    return d;
}
