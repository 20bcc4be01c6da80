#pragma once
// A fading ribbon behind a moving node: move the streak (with actions) and it leaves a textured
// band of `strokeWidth` that fades out over `fadeSeconds`. A point is added when the streak has
// moved at least `minSegment` since the last one.

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class Texture;

class MotionStreak : public Node {
  public:
    MotionStreak();
    ~MotionStreak() override;
    static std::unique_ptr<MotionStreak> Create(float fadeSeconds, float minSegment, float strokeWidth,
                                                Color color, const std::string& pictureFile);
    void SetTexture(const std::string& pictureFile);
    int PointCount() const { return static_cast<int>(points_.size()); }
    void Reset() { points_.clear(); }
    // Records the current position and ages the points (the director does this once per frame).
    void Simulate(float dt);

    void Draw(Renderer& renderer, const Transform& world, int opacity) override;

  private:
    struct Point {
        Vec2 pos;  // world
        float age;
    };
    float fade_ = 0.2f;
    float minSegment_ = 3;
    float stroke_ = 15;
    Color streakColor_;
    std::shared_ptr<Texture> texture_;
    std::vector<Point> points_;
};

}  // namespace engine
