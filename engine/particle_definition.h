#pragma once
// What a particle file describes (see docs/particles.md for the file format). Reading needs no
// display, so tools and tests can check particle files.

#include <string>

#include "engine/geometry.h"

namespace engine {

struct ParticleDefinition {
    int capacity = 100;
    float emitSeconds = -1;    // < 0: forever
    float ratePerSecond = -1;  // < 0: capacity / lifeSeconds
    float lifeSeconds = 1, lifeSecondsSpread = 0;
    float directionDegrees = 90, directionSpread = 0;
    float speed = 100, speedSpread = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelSpread = 0;
    float tangentialAccel = 0, tangentialAccelSpread = 0;
    float spawnAreaX = 0, spawnAreaY = 0;
    float sizeStart = 32, sizeStartSpread = 0;
    float sizeEnd = -1, sizeEndSpread = 0;  // sizeEnd < 0: same as the start size
    float spinStart = 0, spinStartSpread = 0;
    float spinEnd = 0, spinEndSpread = 0;
    ColorF colourStart{1, 1, 1, 1}, colourStartSpread{0, 0, 0, 0};
    ColorF colourEnd{1, 1, 1, 0}, colourEndSpread{0, 0, 0, 0};
    bool additive = false;
    std::string texture;
    bool relative = false;  // positionType "relative"
    bool autoRemove = true;

    float EffectiveRate() const;
};

// Reads a particle file. On failure returns an empty definition (capacity 0) and, if `error` is
// given, a description of the fault; it does not log.
ParticleDefinition ReadParticleFile(const std::string& path, std::string* error);
// The same from text in memory.
ParticleDefinition ParseParticleText(const std::string& text, std::string* error);

}  // namespace engine
