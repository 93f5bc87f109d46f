#pragma once
#include <string>

class FrameCapture;

// Writes a captured frame as a PNG file.
class PngWriter {
public:
    // False with a message naming the file in `error`.
    static bool Write(const std::string& path, const FrameCapture& frame, std::string& error);
};
