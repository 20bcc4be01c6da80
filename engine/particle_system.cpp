/*
 * Emits, moves and draws short-lived particles for a scene node. Each Create copies a definition
 * into the node; the director then calls Simulate, which works out how many particles are due, has
 * Emit roll their values through Spread, and ages and moves the whole list in place. Draw turns
 * the surviving list into one batch for the renderer. Whether the definition is relative decides
 * the space of every stored position and velocity, so Emit, Simulate, Draw and
 * ParticleWorldPosition must agree on it.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/asset_reader.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Parsed files, by name: a burst is created on every blast.
const ParticleDefinition* CachedDefinition(const std::string& file) {
    // Allocated once and not destroyed, so the returned pointers stay good; a std::map also leaves
    // its entries in place when others are added. Failed files are stored too, so each name is
    // read and reported once.
    static auto* cache = new std::map<std::string, ParticleDefinition>();
    if (auto it = cache->find(file); it != cache->end()) return &it->second;
    std::string error;
    std::string text;
    ParticleDefinition def;
    if (ReadAsset(file, "particle file", text)) {
        def = ParseParticleText(text, &error);
        if (!error.empty()) Log("engine: particle file %s: %s", AssetPath(file).c_str(), error.c_str());
    } else {
        // Already said; an empty system draws nothing.
        def.capacity = 0;
        def.ratePerSecond = 0;
    }
    auto& slot = (*cache)[file];
    slot = def;
    return &slot;
}

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp also catches colours that drifted
// slightly outside 0..1 in Simulate.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ParticleSystem::ParticleSystem() {
    SetAnchor({0.5f, 0.5f});
    rng_.seed(CosmeticSeed());
    // The callback holds a bare `this`, so the destructor must take it off the director again.
    Director::Get().AddLateUpdate(this, [this](float dt) { Simulate(dt); });
}

ParticleSystem::~ParticleSystem() {
    Director::Get().RemoveLateUpdate(this);
}

std::unique_ptr<ParticleSystem> ParticleSystem::Create(const std::string& particleFile) {
    // The cached definition is copied into the node, so SetAutoRemove on one system leaves the
    // cache and its siblings alone.
    auto p = Create(*CachedDefinition(particleFile));
    return p;
}

std::unique_ptr<ParticleSystem> ParticleSystem::Create(const ParticleDefinition& definition) {
    auto p = std::make_unique<ParticleSystem>();
    p->def_ = definition;
    // A negative capacity would turn into a huge size_t without the max. Simulate keeps the list
    // within capacity, so emitting doesn't reallocate.
    p->particles_.reserve(static_cast<size_t>(std::max(0, definition.capacity)));
    if (!definition.texture.empty()) {
        const int size = static_cast<int>(std::max(1.0f, definition.sizeStart));
        p->texture_ = LoadTexture(definition.texture, size, size);
    }
    return p;
}

void ParticleSystem::SetTexture(const std::string& pictureFile) {
    const int size = static_cast<int>(std::max(1.0f, def_.sizeStart));
    texture_ = LoadTexture(pictureFile, size, size);
}

void ParticleSystem::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
}

Vec2 ParticleSystem::ParticleWorldPosition(int i) const {
    if (i < 0 || i >= LiveCount()) return {};
    const Vec2 p = particles_[static_cast<size_t>(i)].pos;
    return def_.relative ? NodeToWorld().Apply(p) : p;
}

// A negative emitSeconds means endless emission; 0 means none at all.
bool ParticleSystem::IsEmitting() const {
    if (stopped_ || def_.capacity <= 0) return false;
    return def_.emitSeconds < 0 || elapsed_ < def_.emitSeconds;
}

// Uniform around the base: Spread(2, 0.5) lies between 1.5 and 2.5. A zero spread takes no number
// from the generator, so making one non-zero shifts every later draw of the same seed.
float ParticleSystem::Spread(float base, float spread) {
    if (spread == 0) return base;
    return base + spread * DrawReal(rng_, -1.0f, 1.0f);
}

void ParticleSystem::Emit() {
    Particle p{};
    p.life = std::max(0.0f, Spread(def_.lifeSeconds, def_.lifeSecondsSpread));
    // The per-second rates below divide by life, so a particle without any is dropped here.
    if (p.life <= 0) return;
    p.age = 0;
    // Braces evaluate left to right, which fixes the order of the two draws; as function arguments
    // their order would be up to the compiler.
    const Vec2 local{Spread(0, def_.spawnAreaX), Spread(0, def_.spawnAreaY)};
    const float dirDeg = Spread(def_.directionDegrees, def_.directionSpread);
    const float speed = Spread(def_.speed, def_.speedSpread);
    // Direction is counter-clockwise from the right in the node's frame.
    const Vec2 dir{std::cos(dirDeg * kPi / 180.0f), std::sin(dirDeg * kPi / 180.0f)};
    const Vec2 centre{ContentSize().width * Anchor().x, ContentSize().height * Anchor().y};
    // Free particles live in world space; they are born as the node's transform shows them then
    // (turned, scaled), and keep that when the node later moves.
    float worldScale = 1;
    if (def_.relative) {
        p.pos = centre + local;
        p.origin = centre;
        p.velocity = dir * speed;
    } else {
        const Transform world = NodeToWorld();
        // Sizes and the radial and tangential strengths are plain numbers that ApplyVector can't
        // scale, so they take the mean scale: 2 by 2 has determinant 4 and gives 2.
        worldScale = std::sqrt(std::fabs(world.Determinant()));
        p.pos = world.Apply(centre + local);
        p.origin = world.Apply(centre);
        p.velocity = world.ApplyVector(dir * speed);
    }
    p.radial = Spread(def_.radialAccel, def_.radialAccelSpread) * worldScale;
    p.tangential = Spread(def_.tangentialAccel, def_.tangentialAccelSpread) * worldScale;
    p.size = std::max(0.0f, Spread(def_.sizeStart, def_.sizeStartSpread)) * worldScale;
    // A negative sizeEnd keeps the starting size, making sizeDelta 0.
    const float endSize =
        def_.sizeEnd < 0 ? p.size : std::max(0.0f, Spread(def_.sizeEnd, def_.sizeEndSpread)) * worldScale;
    // Change per second: from 40 to 10 over 2 seconds is -15.
    p.sizeDelta = (endSize - p.size) / p.life;
    p.spin = Spread(def_.spinStart, def_.spinStartSpread);
    p.spinDelta = (Spread(def_.spinEnd, def_.spinEndSpread) - p.spin) / p.life;
    const ColorF& cs = def_.colourStart;
    const ColorF& css = def_.colourStartSpread;
    const ColorF& ce = def_.colourEnd;
    const ColorF& ces = def_.colourEndSpread;
    p.colour = {Clamp01(Spread(cs.r, css.r)), Clamp01(Spread(cs.g, css.g)), Clamp01(Spread(cs.b, css.b)),
                Clamp01(Spread(cs.a, css.a))};
    const ColorF end{Clamp01(Spread(ce.r, ces.r)), Clamp01(Spread(ce.g, ces.g)), Clamp01(Spread(ce.b, ces.b)),
                     Clamp01(Spread(ce.a, ces.a))};
    p.colourDelta = {(end.r - p.colour.r) / p.life, (end.g - p.colour.g) / p.life,
                     (end.b - p.colour.b) / p.life, (end.a - p.colour.a) / p.life};
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (IsBeingRemoved() || dt <= 0) return;
    // Emission first, spread over the frame's time.
    if (IsEmitting()) {
        float window = dt;
        // The last frame emits only for the time left: with 0.01 s to go, a dt of 0.016 counts as
        // 0.01.
        if (def_.emitSeconds >= 0) window = std::min(dt, def_.emitSeconds - elapsed_);
        // The fraction carries over: a rate of 100 for 0.016 s adds 1.6, so one particle is born
        // and 0.6 waits.
        emitAccumulator_ += def_.EffectiveRate() * std::max(0.0f, window);
        // Whole particles due now; those beyond the capacity are dropped, as they would be one by
        // one. Counted, not looped: at a huge rate the accumulator no longer changes by one.
        if (emitAccumulator_ >= 1.0f) {
            const float due = std::floor(emitAccumulator_);
            emitAccumulator_ -= due;
            // Compared as floats first, since converting a float too large for int is undefined.
            // The bound also ends the loop when Emit drops particles for lack of life.
            const int tries = due < static_cast<float>(def_.capacity) ? static_cast<int>(due) : def_.capacity;
            for (int i = 0; i < tries && static_cast<int>(particles_.size()) < def_.capacity; ++i) Emit();
        }
    }
    elapsed_ += dt;

    Vec2 gravity{def_.gravityX, def_.gravityY};
    // Free particles feel gravity through the node's present turn and scale, while their velocity
    // was converted once, at birth.
    if (!def_.relative) gravity = NodeToWorld().ApplyVector(gravity);
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        const Vec2 offset = p.pos - p.origin;
        const float dist = offset.Length();
        // A particle exactly at its origin has no direction outward; zero avoids dividing by zero.
        const Vec2 radialDir = dist > 0 ? offset / dist : Vec2{};
        // The outward direction turned a quarter: (1, 0) becomes (0, 1).
        const Vec2 tangentDir{-radialDir.y, radialDir.x};
        const Vec2 accel = gravity + radialDir * p.radial + tangentDir * p.tangential;
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.colour.r += p.colourDelta.r * dt;
        p.colour.g += p.colourDelta.g * dt;
        p.colour.b += p.colourDelta.b * dt;
        p.colour.a += p.colourDelta.a * dt;
        // Survivors slide down over expired ones in their old order; `live` never passes `i`, so
        // nothing unread is overwritten.
        particles_[live++] = p;
    }
    particles_.resize(live);

    // Waits for the last particle to die, so a finished burst isn't cut off.
    if (def_.autoRemove && def_.emitSeconds >= 0 && !IsEmitting() && particles_.empty()) RemoveFromParent();
    // Without capacity nothing can ever appear, so even an endless system goes at its first step.
    if (def_.autoRemove && def_.capacity <= 0) RemoveFromParent();
}

void ParticleSystem::Draw(Renderer& renderer, const Transform& world, int opacity) {
    if (particles_.empty() || opacity <= 0) return;
    const std::shared_ptr<Texture>* tex = &texture_;
    if (!texture_) {
        // No picture named: plain squares in the particles' colours.
        static const std::shared_ptr<Texture> plain = Texture::MakeSolid(4, 4, Color::White());
        tex = &plain;
    }
    const Blend blend = def_.additive ? Blend::Additive : Blend::Alpha;
    const Size texSize = (*tex)->PixelSize();
    // A particle's size is the length of its picture's longer side: 128 x 64 gives halves of 0.5
    // and 0.25.
    const float longest = std::max(texSize.width, texSize.height);
    const float halfW = texSize.width / longest * 0.5f, halfH = texSize.height / longest * 0.5f;
    // Free particles are stored in world space: draw them from the world frame, not the node's.
    const Transform base = def_.relative ? world : Transform{};
    // Each particle is its picture turned and scaled about its centre. The renderer keeps them on
    // its copy path (turned copies of the picture), several times cheaper on the software renderer
    // than tinted triangles for the large, soft puffs of a blast.
    std::vector<Renderer::Placement>& batch = batch_;
    // The member vector keeps its memory between frames.
    batch.clear();
    batch.reserve(particles_.size());
    const Transform toCorner = Transform::Translation({-halfW, -halfH});
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const Color c{ToByte(p.colour.r), ToByte(p.colour.g), ToByte(p.colour.b),
                      static_cast<std::uint8_t>(ToByte(p.colour.a) * opacity / 255)};
        if (c.a == 0) continue;
        // Applied right to left: centre the picture on zero, scale, turn, move to the particle,
        // then enter the base frame. Turning before centring would swing it about its corner.
        const Transform t = base * Transform::Translation(p.pos) * Transform::Rotation(p.spin) *
                            Transform::Scaling(p.size, p.size) * toCorner;
        batch.push_back({t, c});
    }
    renderer.DrawPictures(*tex, {2 * halfW, 2 * halfH}, batch, blend);
}

}  // namespace engine
