/*
 * Makes sprites that share pixel sheets, and keeps one table of named sprites for the whole
 * program. Procedural paints a new sheet and covers all of it, while Region points a new sprite at
 * another sprite's sheet without copying pixels, so the sheet lives as long as either holds it.
 * Register fills the table, Find reads it and ResetRegistry empties it.
 */
#include "platform/ui/Sprite.h"

#include <map>

#include "platform/core/StaticState.h"

namespace {
// Built on first use, so static initialisers elsewhere can reach it in whatever order they run.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}
const bool registered = StaticState::Register([] { Sprite::ResetRegistry(); });
} // namespace

Sprite::Sprite(std::string name, std::shared_ptr<const SpriteSheet> sheet, Rect uv)
    : name_(std::move(name)), sheet_(std::move(sheet)), uv_(uv) {}

std::shared_ptr<Sprite> Sprite::Procedural(std::string name, int width, int height, const Painter& paint) {
    auto sheet = std::make_shared<SpriteSheet>();
    // A size below 1 becomes 1, which keeps the divisions below from dividing by zero.
    sheet->width = std::max(1, width);
    sheet->height = std::max(1, height);
    sheet->rgba.resize(static_cast<size_t>(sheet->width) * static_cast<size_t>(sheet->height));
    for (int y = 0; y < sheet->height; ++y)
        for (int x = 0; x < sheet->width; ++x) {
            // With a width of 4, u takes the values 0.125, 0.375, 0.625 and 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(sheet->width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(sheet->height);
            sheet->rgba[static_cast<size_t>(y * sheet->width + x)] = paint(u, v).ToRGBA32();
        }
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(sheet), Rect(0, 0, 1, 1)));
}

std::shared_ptr<Sprite> Sprite::Region(std::string name, const std::shared_ptr<const Sprite>& sheetOwner,
                                       Rect pixelRect) {
    const auto& sheet = sheetOwner->sheet();
    const float w = static_cast<float>(sheet->width);
    const float h = static_cast<float>(sheet->height);
    const Rect uv(pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h);
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), sheet, uv));
}

void Sprite::Register(const std::shared_ptr<Sprite>& sprite) {
    // A name registered twice keeps the later sprite.
    Registry()[sprite->name()] = sprite;
}

std::shared_ptr<Sprite> Sprite::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void Sprite::ResetRegistry() {
    Registry().clear();
}
