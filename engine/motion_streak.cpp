/*
 * Turns a node's movement into a fading ribbon. From construction on, the director's late update
 * calls Simulate, which ages the stored points, drops the expired ones and records the current
 * position. Draw reads those points without changing them and builds two triangles per segment.
 */
#include "engine/motion_streak.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

MotionStreak::MotionStreak() {
    // The callback holds a raw this, so the registration must end before the object does; the
    // destructor sees to that.
    Director::Get().AddLateUpdate(this, [this](float dt) { Simulate(dt); });
}

MotionStreak::~MotionStreak() {
    Director::Get().RemoveLateUpdate(this);
}

std::unique_ptr<MotionStreak> MotionStreak::Create(float fadeSeconds, float minSegment, float strokeWidth,
                                                   Color color, const std::string& pictureFile) {
    auto s = std::make_unique<MotionStreak>();
    // The lower bound keeps Draw's division by fade_ away from zero.
    s->fade_ = std::max(0.001f, fadeSeconds);
    s->minSegment_ = std::max(0.0f, minSegment);
    // Must be set before SetTexture, which takes the picture size from stroke_.
    s->stroke_ = strokeWidth;
    s->streakColor_ = color;
    if (!pictureFile.empty()) s->SetTexture(pictureFile);
    return s;
}

void MotionStreak::SetTexture(const std::string& pictureFile) {
    const int size = static_cast<int>(std::max(1.0f, stroke_));
    texture_ = LoadTexture(pictureFile, size, size);
}

void MotionStreak::Simulate(float dt) {
    if (IsBeingRemoved()) return;
    for (Point& p : points_) p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= fade_; });
    // Position() is in the parent's space; storing world points leaves the old ribbon in place
    // when an ancestor moves, and lets Draw ignore its transform.
    const Vec2 here = Parent() ? Parent()->ToWorld(Position()) : Position();
    // With minSegment_ 3, a move of 2 adds nothing. A streak at rest still gets a new point once
    // the old ones have expired.
    if (points_.empty() || Distance(points_.back().pos, here) >= minSegment_) points_.push_back({here, 0});
}

void MotionStreak::Draw(Renderer& renderer, const Transform&, int opacity) {
    if (points_.size() < 2 || opacity <= 0) return;
    Texture* tex = texture_.get();
    std::vector<Vertex> tris;
    tris.reserve((points_.size() - 1) * 6);
    const float half = stroke_ * 0.5f;
    const size_t n = points_.size();
    auto edge = [&](size_t i, Vec2* left, Vec2* right, Color* c, float* u) {
        // Normal from the neighbouring points, so joints do not pinch.
        const Vec2 a = points_[i == 0 ? 0 : i - 1].pos;
        const Vec2 b = points_[i + 1 < n ? i + 1 : n - 1].pos;
        Vec2 d = b - a;
        const float len = d.Length();
        // Coinciding neighbours give no direction, so a fixed one avoids dividing by zero.
        d = len > 0 ? d / len : Vec2{1, 0};
        const Vec2 normal{-d.y, d.x};
        *left = points_[i].pos + normal * half;
        *right = points_[i].pos - normal * half;
        // Fades by age: with fade_ 0.2 and age 0.05, life is 0.75, so a colour alpha of 255 at
        // opacity 128 is drawn as 96.
        const float life = 1.0f - std::clamp(points_[i].age / fade_, 0.0f, 1.0f);
        *c = Color{streakColor_.r, streakColor_.g, streakColor_.b,
                   static_cast<std::uint8_t>(static_cast<float>(streakColor_.a) * life *
                                             static_cast<float>(opacity) / 255.0f)};
        *u = static_cast<float>(i) / static_cast<float>(n - 1);
    };
    Vec2 l0, r0;
    Color c0;
    float u0 = 0;
    edge(0, &l0, &r0, &c0, &u0);
    for (size_t i = 1; i < n; ++i) {
        Vec2 l1, r1;
        Color c1;
        float u1 = 0;
        edge(i, &l1, &r1, &c1, &u1);
        tris.push_back({l0, {u0, 0}, c0});
        tris.push_back({r0, {u0, 1}, c0});
        tris.push_back({l1, {u1, 0}, c1});
        tris.push_back({r0, {u0, 1}, c0});
        tris.push_back({r1, {u1, 1}, c1});
        tris.push_back({l1, {u1, 0}, c1});
        l0 = l1;
        r0 = r1;
        c0 = c1;
        u0 = u1;
    }
    renderer.DrawTriangles(tex, tris, Blend::Alpha);
}

}  // namespace engine
