#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Rect.h"

// RGBA pixels held in memory; the UI renderer uploads them once per version.
struct SpriteSheet {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba; // row 0 is the bottom row
};

// A region of a sheet that an Image draws. Sprites are shared assets: images and game arrays hold
// them by shared pointer, and equal pointers mean the same sprite.
class Sprite {
public:
    using Painter = std::function<Color(float u, float v)>;

    // A sprite of its own sheet, painted per pixel (u, v in 0..1 at pixel centres).
    static std::shared_ptr<Sprite> Procedural(std::string name, int width, int height, const Painter& paint);
    // A region, in pixels of the sheet, of another sprite's sheet.
    static std::shared_ptr<Sprite> Region(std::string name, const std::shared_ptr<const Sprite>& sheetOwner,
                                          Rect pixelRect);

    // Named sprites for scene builders that refer to icons by name.
    static void Register(const std::shared_ptr<Sprite>& sprite);
    static std::shared_ptr<Sprite> Find(std::string_view name);
    static void ResetRegistry();

    const std::string& name() const { return name_; }
    const std::shared_ptr<const SpriteSheet>& sheet() const { return sheet_; }
    // The region in texture coordinates (0..1, origin bottom-left).
    const Rect& uvRect() const { return uv_; }
    // Moves the region over its sheet (texture coordinates); for a sprite its owner alone draws,
    // such as a map that pans.
    void SetUvRect(const Rect& uv) { uv_ = uv; }
    // Size in pixels of the region.
    float width() const { return uv_.width * static_cast<float>(sheet_->width); }
    float height() const { return uv_.height * static_cast<float>(sheet_->height); }

private:
    Sprite(std::string name, std::shared_ptr<const SpriteSheet> sheet, Rect uv);
    std::string name_;
    std::shared_ptr<const SpriteSheet> sheet_;
    Rect uv_;
};
