// The preferences file as it comes off the disk: whatever the bytes, Decode gives a verdict, and
// what it accepts writes back to a file that decodes to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/PrefsDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PrefsDocument::Decoded doc = PrefsDocument::Decode({reinterpret_cast<const char*>(data), size});
    if (doc.verdict != PrefsDocument::Verdict::Ok) return 0;
    const std::string again = PrefsDocument::Encode(doc.entries);
    const PrefsDocument::Decoded back = PrefsDocument::Decode(again);
    if (back.verdict != PrefsDocument::Verdict::Ok || PrefsDocument::Encode(back.entries) != again)
        std::abort();
    return 0;
}
