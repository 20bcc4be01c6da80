#include "engine/sprite.h"

#include <cmath>

#include "engine/copy_maker.h"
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
    // Where sprites of this picture settled on a size of their own before, the copy of that size;
    // else the copy for the window's scale, unless screens always draw the picture stretched.
    if (texture_ && Director::Get().GetRenderer()) {
        scaled_ = texture_->SettledCopy();
        if (!scaled_ && !IsDrawnStretched(texture_->Name()))
            scaled_ = texture_->ScaledCopy(Director::Get().PixelsPerUnit());
    }
    pictureFile_ = texture_ ? texture_->Name() : std::string();
    SetContentSize(texture_ ? texture_->PixelSize() : Size{});
}

void Sprite::FollowDrawnSize(const Renderer& renderer, const Transform& world) {
    const Size size = ContentSize();
    const Transform m = renderer.View() * world;
    const Vec2 u = m.ApplyVector({size.width, 0}), v = m.ApplyVector({0, -size.height});
    const float lu = u.Length(), lv = v.Length();
    const bool rightAngle = (std::fabs(u.y) < 1e-3f * lu && std::fabs(v.x) < 1e-3f * lv) ||
                            (std::fabs(u.x) < 1e-3f * lu && std::fabs(v.y) < 1e-3f * lv);
    if (!rightAngle || lu < 1 || lv < 1 || lu > 8192 || lv > 8192) {
        steadyFrames_ = 0;
        return;
    }
    if (scaled_ && std::fabs(lu - static_cast<float>(scaled_->Width())) <= 1.0f &&
        std::fabs(lv - static_cast<float>(scaled_->Height())) <= 1.0f)
        return;
    const int width = static_cast<int>(std::lround(lu)), height = static_cast<int>(std::lround(lv));
    // A copy of the size drawn is kept already: taken at once.
    if (auto kept = texture_->FindCopy(width, height)) {
        scaled_ = std::move(kept);
        return;
    }
    if (std::fabs(lu - steadyWidth_) > 0.01f || std::fabs(lv - steadyHeight_) > 0.01f) {
        steadyWidth_ = lu;
        steadyHeight_ = lv;
        steadyFrames_ = 0;
        return;
    }
    // Half a second at one size: not a size passed through while growing or shrinking.
    // (Waiting for a copy made in the background, the count stays at its mark.)
    if (steadyFrames_ < 30 && ++steadyFrames_ < 30) return;
    // In a window the copy is made on a worker, and found above on the first draw after it came;
    // headless (tests and screenshots) at once, so that every run draws the same frames.
    if (renderer.IsHeadless() ? BackgroundCopiesWhenHeadless() : !CopiesOnTheSpotInAWindow()) {
        MakeCopyInBackground(texture_, width, height);
        return;
    }
    steadyFrames_ = 0;
    if (auto copy = texture_->SizedCopy(width, height)) {
        texture_->SettleOn(copy);
        scaled_ = std::move(copy);
    }
}

void Sprite::Draw(Renderer& renderer, const Transform& world, int opacity) {
    if (!texture_ || opacity <= 0) return;
    if (!texture_->IsUniform()) FollowDrawnSize(renderer, world);
    const Color c = GetColor();
    renderer.DrawTexture(texture_.get(), world, ContentSize(),
                         Color{c.r, c.g, c.b, static_cast<std::uint8_t>(opacity)},
                         additive_ ? Blend::Additive : Blend::Alpha, flipX_, flipY_, scaled_.get());
}

}  // namespace engine
