#pragma once
// A particle system node. It emits at its own position; with positionType "free" the live
// particles stay where they were emitted when the node moves, with "relative" they move with it.
// Its cosmetic randomness comes from its own generator, never from the shared game generator.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particle_definition.h"
#include "engine/renderer.h"

namespace engine {

class Texture;

class ParticleSystem : public Node {
  public:
    ParticleSystem();
    ~ParticleSystem() override;
    // From a particle file in the asset folder. A missing or malformed file gives one log line and
    // an empty system (which removes itself at once when autoRemove applies).
    static std::unique_ptr<ParticleSystem> Create(const std::string& particleFile);
    static std::unique_ptr<ParticleSystem> Create(const ParticleDefinition& definition);

    void SetTexture(const std::string& pictureFile);
    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

    const ParticleDefinition& Definition() const { return def_; }
    int LiveCount() const { return static_cast<int>(particles_.size()); }
    // Where live particle i is now, in world space.
    Vec2 ParticleWorldPosition(int i) const;
    bool IsEmitting() const;
    void StopEmitting() { stopped_ = true; }
    void SetAutoRemove(bool on) { def_.autoRemove = on; }
    // Advances the simulation (the director does this once per frame).
    void Simulate(float dt);
    void Seed(unsigned seed) { rng_.seed(seed); }

    void Draw(Renderer& renderer, const Transform& world, int opacity) override;

  private:
    struct Particle {
        Vec2 pos;     // world (free) or node space (relative)
        Vec2 origin;  // where it was emitted, same space
        Vec2 velocity;
        float radial, tangential;
        float life, age;
        float size, sizeDelta;
        float spin, spinDelta;
        ColorF colour, colourDelta;
    };
    void Emit();
    float Spread(float base, float spread);

    ParticleDefinition def_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<Renderer::Placement> batch_;
    float emitAccumulator_ = 0;
    float elapsed_ = 0;
    bool stopped_ = false;
    std::mt19937 rng_;
};

}  // namespace engine
