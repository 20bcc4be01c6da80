#include "engine/sprite.h"

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

Sprite::Sprite() {
    SetAnchor({0.5f, 0.5f});
}

std::unique_ptr<Sprite> Sprite::Create(const std::string& pictureFile) {
    auto s = std::make_unique<Sprite>();
    s->SetTexture(pictureFile);
    return s;
}

std::unique_ptr<Sprite> Sprite::CreateEmpty() {
    return std::make_unique<Sprite>();
}

void Sprite::SetTexture(const std::string& pictureFile) {
    // A replacement that cannot be read keeps the size the sprite had, so the gap stays visible
    // at the expected size.
    const Size before = ContentSize();
    pictureFile_ = pictureFile;
    SetTexture(LoadTexture(pictureFile, static_cast<int>(before.width), static_cast<int>(before.height)));
    pictureFile_ = pictureFile;
}

void Sprite::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    scaled_ = nullptr;
    if (texture_ && Director::Get().GetRenderer())
        scaled_ = texture_->ScaledCopy(Director::Get().PixelsPerUnit());
    pictureFile_ = texture_ ? texture_->Name() : std::string();
    SetContentSize(texture_ ? texture_->PixelSize() : Size{});
}

void Sprite::Draw(Renderer& renderer, const Transform& world, int opacity) {
    if (!texture_ || opacity <= 0) return;
    const Color c = GetColor();
    renderer.DrawTexture(texture_.get(), world, ContentSize(),
                         Color{c.r, c.g, c.b, static_cast<std::uint8_t>(opacity)},
                         additive_ ? Blend::Additive : Blend::Alpha, flipX_, flipY_, scaled_.get());
}

}  // namespace engine
