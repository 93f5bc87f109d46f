/*
 * Saves a captured RGBA frame through stb_image_write and turns an empty frame or a failed write
 * into a message.
 */
#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstring>

#include "platform/render/FrameCapture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool PngWriter::Write(const std::string& path, const FrameCapture& frame, std::string& error) {
    if (frame.empty()) {
        error = "cannot write " + path + ": no frame was rendered";
        return false;
    }
    // Cleared first, so that a nonzero value after a failure does not stem from an earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.rgba.data(), frame.width * 4)) {
        error = "cannot write " + path + ": " + (errno ? std::strerror(errno) : "PNG encoding failed");
        return false;
    }
    return true;
}
