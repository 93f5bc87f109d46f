#pragma once
#include <stdexcept>
#include <string>

// A bad animation asset: the message names the file, the place in it and what was expected.
class AnimAssetError : public std::runtime_error {
public:
    explicit AnimAssetError(const std::string& message) : std::runtime_error(message) {}
};
