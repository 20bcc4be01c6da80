#pragma once
// A picture on a node: content size = picture size, anchor at the centre.

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

class Texture;

class Sprite : public Node {
  public:
    Sprite();
    // From a picture file in the asset folder (a placeholder when it cannot be read).
    static std::unique_ptr<Sprite> Create(const std::string& pictureFile);
    // A sprite with no picture: an empty holder of content size 0 that draws nothing itself.
    static std::unique_ptr<Sprite> CreateEmpty();

    // Replaces the picture; the content size follows the new picture.
    void SetTexture(const std::string& pictureFile);
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    // The file name the picture came from ("" for an empty sprite).
    const std::string& PictureFile() const { return pictureFile_; }

    void SetFlipX(bool on) { flipX_ = on; }
    void SetFlipY(bool on) { flipY_ = on; }
    // Additive blending (glows).
    void SetAdditive(bool on) { additive_ = on; }

    void Draw(Renderer& renderer, const Transform& world, int opacity) override;

  private:
    std::shared_ptr<Texture> texture_;
    // The picture at the window's scale, made when the picture is set: drawn at that scale (the
    // usual case), the sprite is an unscaled copy instead of a filtered stretch.
    std::shared_ptr<Texture> scaled_;
    // A sprite drawn at another size than that, frame after frame (a stretched board backdrop),
    // gets a copy of that size once the size has held for a moment.
    float steadyWidth_ = 0, steadyHeight_ = 0;
    int steadyFrames_ = 0;
    void FollowDrawnSize(const Renderer& renderer, const Transform& world);
    std::string pictureFile_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};

}  // namespace engine
