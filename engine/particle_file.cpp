/*
 * Turns the XML text of a particle file into a ParticleDefinition, refusing it whole at the first
 * fault. The file reader loads the bytes and hands them to the text parser, which walks the dict
 * as alternating key and value elements. Each known key is looked up in a table giving its type,
 * range and target member, so keys the file leaves out keep their defaults. A fault drops the
 * half-filled definition and returns one with capacity 0, with the reason in the error string when
 * the caller passed one.
 */
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "engine/particle_definition.h"

namespace engine {

// A negative rate asks for a derived one: capacity 100 and a life of 2 s give 50 a second, about
// as fast as particles die. A rate of exactly 0 is kept. With a life of 0 or less the capacity
// itself is the rate, which avoids the division.
float ParticleDefinition::EffectiveRate() const {
    if (ratePerSecond >= 0) return ratePerSecond;
    return lifeSeconds > 0 ? static_cast<float>(capacity) / lifeSeconds : static_cast<float>(capacity);
}

namespace {

// Accepts one number with white space around it: " 12 " gives 12, while "12px", "" and null fail.
// strtod stops at the first character it cannot use, so only white space may lie between there and
// the end of the text. `out` is written on success only.
bool ParseNumber(const char* text, double* out) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (!end || *end != '\0') return false;
    *out = v;
    return true;
}

// A limit as the message gives it: "100000", "0.5", "-1".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Needs exactly four numbers split by white space; a fifth item fails, and `out` is untouched
// until all have been read. The range is left to the caller.
bool ParseColour(const std::string& text, ColorF* out) {
    std::istringstream in(text);
    float v[4];
    for (float& x : v)
        if (!(in >> x)) return false;
    std::string rest;
    if (in >> rest) return false;
    *out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

ParticleDefinition ParseParticleText(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        ParticleDefinition empty;
        empty.capacity = 0;
        empty.ratePerSecond = 0;
        return empty;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(std::string("not well-formed XML: ") + parsed.description());
    pugi::xml_node plist = doc.child("plist");
    if (!plist) return fail("no <plist> element");
    pugi::xml_node dict = plist.child("dict");
    if (!dict) return fail("no <dict> inside <plist>");

    ParticleDefinition def;
    // Typed setters per known key; unknown keys are skipped.
    enum class Type { Real, Int, Bool, String, Colour };
    // Every number has a range: a file that asks for 1e30 particles a second, a life of 1e-30 s or
    // a picture a billion units wide is refused here rather than stalling or exhausting the game.
    struct Field {
        Type type;
        // The casts below trust `type`, so it must match the member pointed at. Null for
        // positionType, which is turned into a flag by hand.
        void* target;
        double low = 0, high = 0;  // numbers and colour channels
    };
    constexpr double kTime = 3600;    // seconds
    constexpr double kMotion = 1e6;   // units, units per second (squared), degrees
    constexpr double kSize = 4096;    // units
    constexpr double kRate = 100000;  // particles per second
    // Built on each call because the entries point into this call's `def`. A low of -1 lets
    // through the negative special values of emitSeconds, ratePerSecond and sizeEnd; the 0.001
    // floor on lifeSeconds keeps the division in EffectiveRate() away from zero.
    const std::map<std::string, Field> fields = {
        {"capacity", {Type::Int, &def.capacity, 0, 100000}},
        {"emitSeconds", {Type::Real, &def.emitSeconds, -1, kTime}},
        {"ratePerSecond", {Type::Real, &def.ratePerSecond, -1, kRate}},
        {"lifeSeconds", {Type::Real, &def.lifeSeconds, 0.001, kTime}},
        {"lifeSecondsSpread", {Type::Real, &def.lifeSecondsSpread, 0, kTime}},
        {"directionDegrees", {Type::Real, &def.directionDegrees, -kMotion, kMotion}},
        {"directionSpread", {Type::Real, &def.directionSpread, -kMotion, kMotion}},
        {"speed", {Type::Real, &def.speed, -kMotion, kMotion}},
        {"speedSpread", {Type::Real, &def.speedSpread, -kMotion, kMotion}},
        {"gravityX", {Type::Real, &def.gravityX, -kMotion, kMotion}},
        {"gravityY", {Type::Real, &def.gravityY, -kMotion, kMotion}},
        {"radialAccel", {Type::Real, &def.radialAccel, -kMotion, kMotion}},
        {"radialAccelSpread", {Type::Real, &def.radialAccelSpread, -kMotion, kMotion}},
        {"tangentialAccel", {Type::Real, &def.tangentialAccel, -kMotion, kMotion}},
        {"tangentialAccelSpread", {Type::Real, &def.tangentialAccelSpread, -kMotion, kMotion}},
        {"spawnAreaX", {Type::Real, &def.spawnAreaX, -kMotion, kMotion}},
        {"spawnAreaY", {Type::Real, &def.spawnAreaY, -kMotion, kMotion}},
        {"sizeStart", {Type::Real, &def.sizeStart, 0, kSize}},
        {"sizeStartSpread", {Type::Real, &def.sizeStartSpread, 0, kSize}},
        {"sizeEnd", {Type::Real, &def.sizeEnd, -1, kSize}},
        {"sizeEndSpread", {Type::Real, &def.sizeEndSpread, 0, kSize}},
        {"spinStart", {Type::Real, &def.spinStart, -kMotion, kMotion}},
        {"spinStartSpread", {Type::Real, &def.spinStartSpread, -kMotion, kMotion}},
        {"spinEnd", {Type::Real, &def.spinEnd, -kMotion, kMotion}},
        {"spinEndSpread", {Type::Real, &def.spinEndSpread, -kMotion, kMotion}},
        {"colourStart", {Type::Colour, &def.colourStart, 0, 1}},
        {"colourStartSpread", {Type::Colour, &def.colourStartSpread, 0, 1}},
        {"colourEnd", {Type::Colour, &def.colourEnd, 0, 1}},
        {"colourEndSpread", {Type::Colour, &def.colourEndSpread, 0, 1}},
        {"additive", {Type::Bool, &def.additive}},
        {"texture", {Type::String, &def.texture}},
        {"positionType", {Type::String, nullptr}},
        {"autoRemove", {Type::Bool, &def.autoRemove}},
    };

    auto inRange = [](float v, const Field& f) { return v >= f.low && v <= f.high; };
    // Each round takes a key and the element after it, passing over nodes that are not elements. A
    // known key given twice keeps its last value.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "key") != 0)
            return fail(std::string("expected <key>, found <") + node.name() + ">");
        const std::string key = node.child_value();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) return fail("key " + key + " has no value");
        // Moves the loop on to the value so that its step goes past it to the next key. This comes
        // before the lookup so that an unknown key skips its value too; otherwise that value would
        // be taken for a key and refused.
        node = value;
        const auto field = fields.find(key);
        if (field == fields.end()) continue;
        const std::string kind = value.name();
        const Field& f = field->second;
        const char* raw = value.child_value();
        switch (f.type) {
            case Type::Real:
            case Type::Int: {
                double number = 0;
                if ((kind != "real" && kind != "integer") || !ParseNumber(raw, &number))
                    return fail("key " + key + " needs a number");
                // Written as a negated test so that NaN, which strtod accepts, is refused too.
                // Checking the double first also keeps the int cast below defined; that cast drops
                // the fraction, so a capacity of 12.7 becomes 12.
                if (!(number >= f.low && number <= f.high))
                    return fail("key " + key + " is " + raw + "; it must be between " + Number(f.low) +
                                " and " + Number(f.high));
                if (f.type == Type::Int)
                    *static_cast<int*>(f.target) = static_cast<int>(number);
                else
                    *static_cast<float*>(f.target) = static_cast<float>(number);
                break;
            }
            case Type::Bool:
                if (kind == "true")
                    *static_cast<bool*>(f.target) = true;
                else if (kind == "false")
                    *static_cast<bool*>(f.target) = false;
                else
                    return fail("key " + key + " needs <true/> or <false/>");
                break;
            case Type::String:
                if (kind != "string") return fail("key " + key + " needs a <string>");
                // Must come before the general case, which would write through this key's null
                // target.
                if (key == "positionType") {
                    const std::string v = raw;
                    if (v == "free")
                        def.relative = false;
                    else if (v == "relative")
                        def.relative = true;
                    else
                        return fail("positionType must be \"free\" or \"relative\", not \"" + v + "\"");
                } else {
                    *static_cast<std::string*>(f.target) = raw;
                }
                break;
            case Type::Colour:
                if (kind != "string" || !ParseColour(raw, static_cast<ColorF*>(f.target)))
                    return fail("key " + key + " needs a string of four numbers \"r g b a\"");
                // The colour is already in `def` when its range is checked; a failure returns a
                // separate empty definition, so the bad value never gets out.
                if (const ColorF& c = *static_cast<ColorF*>(f.target);
                    !inRange(c.r, f) || !inRange(c.g, f) || !inRange(c.b, f) || !inRange(c.a, f))
                    return fail("key " + key + " is \"" + raw +
                                "\"; each of its numbers must be between 0 and 1");
                break;
        }
    }
    // Cleared on success so that a reused string does not keep an earlier fault.
    if (error) error->clear();
    return def;
}

// Binary mode hands the bytes to the XML parser unchanged. A file that cannot be opened gives the
// same empty result as a parse fault; an empty one is refused by ParseParticleText().
ParticleDefinition ReadParticleFile(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open the file";
        ParticleDefinition empty;
        empty.capacity = 0;
        empty.ratePerSecond = 0;
        return empty;
    }
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return ParseParticleText(text, error);
}

}  // namespace engine
