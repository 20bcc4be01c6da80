/*
 * Reads particle definitions from an XML property list. ReadParticleFile loads the bytes and hands
 * them to ParseParticleText, which walks the key and value pairs of the top <dict> and writes each
 * known value through a typed pointer into one definition. Keys that are absent keep the defaults
 * of ParticleDefinition. The first fault ends the parse and yields the empty definition in place
 * of a half-filled one.
 */
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "engine/particle_definition.h"

namespace engine {

// An explicit rate wins, including 0. Otherwise the rate is what keeps the capacity filled: 100
// particles living 0.5 seconds need 200 per second. A life of 0 falls back to the capacity itself,
// avoiding the division.
float ParticleDefinition::EffectiveRate() const {
    if (ratePerSecond >= 0) return ratePerSecond;
    return lifeSeconds > 0 ? static_cast<float>(capacity) / lifeSeconds : static_cast<float>(capacity);
}

namespace {

// Accepts a number only if it is the whole text apart from surrounding blanks: " 12 " passes,
// "12px" and blank text fail. On failure *out is left untouched.
bool ParseNumber(const char* text, double* out) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // Also catches text with no number at all: for "abc" strtod leaves end at the start, which is
    // not the terminator.
    if (!end || *end != '\0') return false;
    *out = v;
    return true;
}

// Wants exactly four numbers separated by white space, in the order r g b a, and writes *out only
// when all of them have been read.
bool ParseColour(const std::string& text, ColorF* out) {
    std::istringstream in(text);
    float v[4];
    for (float& x : v)
        if (!(in >> x)) return false;
    std::string rest;
    // Anything after the fourth number, such as a fifth one, is a fault.
    if (in >> rest) return false;
    *out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

ParticleDefinition ParseParticleText(const std::string& text, std::string* error) {
    // Builds a fresh definition, so values already stored in def do not leak into a failed result.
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
    // The type decides which cast is applied to target, so it must match the member's real type;
    // the compiler cannot check this through void*.
    struct Field {
        Type type;
        void* target;
    };
    // The pointers lead into the local def, so the table is of use only during this call.
    // positionType has no target because its words are translated to a bool by name below; any
    // other String entry needs a real one.
    const std::map<std::string, Field> fields = {
        {"capacity", {Type::Int, &def.capacity}},
        {"emitSeconds", {Type::Real, &def.emitSeconds}},
        {"ratePerSecond", {Type::Real, &def.ratePerSecond}},
        {"lifeSeconds", {Type::Real, &def.lifeSeconds}},
        {"lifeSecondsSpread", {Type::Real, &def.lifeSecondsSpread}},
        {"directionDegrees", {Type::Real, &def.directionDegrees}},
        {"directionSpread", {Type::Real, &def.directionSpread}},
        {"speed", {Type::Real, &def.speed}},
        {"speedSpread", {Type::Real, &def.speedSpread}},
        {"gravityX", {Type::Real, &def.gravityX}},
        {"gravityY", {Type::Real, &def.gravityY}},
        {"radialAccel", {Type::Real, &def.radialAccel}},
        {"radialAccelSpread", {Type::Real, &def.radialAccelSpread}},
        {"tangentialAccel", {Type::Real, &def.tangentialAccel}},
        {"tangentialAccelSpread", {Type::Real, &def.tangentialAccelSpread}},
        {"spawnAreaX", {Type::Real, &def.spawnAreaX}},
        {"spawnAreaY", {Type::Real, &def.spawnAreaY}},
        {"sizeStart", {Type::Real, &def.sizeStart}},
        {"sizeStartSpread", {Type::Real, &def.sizeStartSpread}},
        {"sizeEnd", {Type::Real, &def.sizeEnd}},
        {"sizeEndSpread", {Type::Real, &def.sizeEndSpread}},
        {"spinStart", {Type::Real, &def.spinStart}},
        {"spinStartSpread", {Type::Real, &def.spinStartSpread}},
        {"spinEnd", {Type::Real, &def.spinEnd}},
        {"spinEndSpread", {Type::Real, &def.spinEndSpread}},
        {"colourStart", {Type::Colour, &def.colourStart}},
        {"colourStartSpread", {Type::Colour, &def.colourStartSpread}},
        {"colourEnd", {Type::Colour, &def.colourEnd}},
        {"colourEndSpread", {Type::Colour, &def.colourEndSpread}},
        {"additive", {Type::Bool, &def.additive}},
        {"texture", {Type::String, &def.texture}},
        {"positionType", {Type::String, nullptr}},
        {"autoRemove", {Type::Bool, &def.autoRemove}},
    };

    // Keys and values are siblings in turn, so each pass consumes two elements: the key here and
    // the value that follows it.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        // Passes over nodes that are not elements, such as text between the tags.
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "key") != 0)
            return fail(std::string("expected <key>, found <") + node.name() + ">");
        const std::string key = node.child_value();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) return fail("key " + key + " has no value");
        // Moves the loop on to the value, so that its next step lands on the following key and
        // does not take the value for one.
        node = value;
        const auto field = fields.find(key);
        // Comes after the value has been stepped over, so an unknown key may hold any kind of
        // value, though it still has to have one.
        if (field == fields.end()) continue;
        const std::string kind = value.name();
        const Field& f = field->second;
        const char* raw = value.child_value();
        switch (f.type) {
            case Type::Real:
            case Type::Int: {
                double number = 0;
                // Either number tag suits both types; an Int given as <real>2.9</real> is cut to
                // 2.
                if ((kind != "real" && kind != "integer") || !ParseNumber(raw, &number))
                    return fail("key " + key + " needs a number");
                if (f.type == Type::Int)
                    *static_cast<int*>(f.target) = static_cast<int>(number);
                else
                    *static_cast<float*>(f.target) = static_cast<float>(number);
                break;
            }
            case Type::Bool:
                // A boolean is carried by the name of its tag, not by its text.
                if (kind == "true")
                    *static_cast<bool*>(f.target) = true;
                else if (kind == "false")
                    *static_cast<bool*>(f.target) = false;
                else
                    return fail("key " + key + " needs <true/> or <false/>");
                break;
            case Type::String:
                if (kind != "string") return fail("key " + key + " needs a <string>");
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
                break;
        }
    }
    // Checked after the loop, when a repeated key has settled on its last value. Both limits are
    // allowed: 100000 passes, 100001 does not.
    if (def.capacity < 0 || def.capacity > 100000) return fail("capacity must be between 0 and 100000");
    // Zero is accepted, and EffectiveRate has its own branch for it.
    if (def.lifeSeconds < 0) return fail("lifeSeconds must not be negative");
    // A string reused from an earlier failure must not still show that fault after a success.
    if (error) error->clear();
    return def;
}

ParticleDefinition ReadParticleFile(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open the file";
        // The same result as a failed parse, so callers can test for capacity 0 whichever step
        // failed.
        ParticleDefinition empty;
        empty.capacity = 0;
        empty.ratePerSecond = 0;
        return empty;
    }
    // Gathers the file in pieces until fread returns 0: 10000 bytes arrive as 4096, 4096 and 1808.
    // Appending with a length keeps zero bytes too.
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return ParseParticleText(text, error);
}

}  // namespace engine
