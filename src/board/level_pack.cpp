/*
 * Reads a level pack's JSON text into records and fault lines, checks a pack already in memory,
 * and writes one back as text. Reading carries on past a bad field or entry, so one pass gathers
 * faults from the whole pack; only broken syntax or a top level that is not an object ends it
 * early. The reader and the in-memory check share the field and level rules but number levels
 * differently, because the reader may have dropped entries. Writing checks nothing, so a caller
 * that needs a valid pack runs CheckLevelPack first.
 */
#include "src/board/level_pack.h"

#include "src/board/catalogue_entries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace board {
namespace {

using nlohmann::json;

// Source "pack.json", field "id" and message "missing" give "pack.json: id: missing".
std::string FileField(std::string_view source, std::string_view field, const std::string& message) {
    std::string line(source);
    line += ": ";
    line += field;
    line += ": ";
    line += message;
    return line;
}

// The pack's own fields; `read` says which of them the file held in a readable form (one that could
// not be read has its fault already).
struct FieldsRead {
    bool format = true, id = true, name = true, levels = true;
};

void CheckPackFields(const LevelPack& pack, std::string_view source, const FieldsRead& read,
                     std::vector<std::string>& faults) {
    if (read.format && (pack.format < 1 || pack.format > kPackFormat)) {
        faults.push_back(FileField(source, "format",
                                   std::to_string(pack.format) + ": this game reads pack formats 1 to " +
                                       std::to_string(kPackFormat)));
    }
    if (read.id && !IsPackId(pack.id)) {
        faults.push_back(
            FileField(source, "id", "\"" + pack.id + "\" is not 1 to 40 letters, digits, '-' or '_'"));
    }
    if (read.name && (pack.name.empty() || pack.name.size() > 60)) {
        faults.push_back(FileField(source, "name", "a pack's name has 1 to 60 characters"));
    }
    if (read.levels && pack.levels.empty())
        faults.push_back(FileField(source, "levels", "the pack has no level"));
    if (read.levels && pack.levels.size() > static_cast<std::size_t>(kPackMaxLevels)) {
        faults.push_back(FileField(source, "levels",
                                   std::to_string(pack.levels.size()) + " levels; a pack has at most " +
                                       std::to_string(kPackMaxLevels)));
    }
}

std::string NumberingFault(int level, int place) {
    return "level " + std::to_string(level) + ": level: entry " + std::to_string(place) +
           " of the pack must be level " + std::to_string(place) +
           " (a pack's levels are numbered 1 to N in file order)";
}

// Goes by index, so it holds only for a list with nothing left out. Had the second of three
// entries been dropped, level 3 would sit at index 1 and be told to be level 2; that is why
// ReadLevelPack numbers from the JSON list instead.
void CheckNumbering(const std::vector<LevelRecord>& levels, std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        if (levels[i].level != place) faults.push_back(NumberingFault(levels[i].level, place));
    }
}

void CheckLevels(const std::vector<LevelRecord>& levels, std::vector<std::string>& faults) {
    for (const LevelRecord& record : levels) {
        for (std::string& fault : ValidateLevelEntry(record)) faults.push_back(std::move(fault));
    }
}

}  // namespace

// The ranges are compared directly, so the locale has no say and the bytes of a non-ASCII letter
// are refused.
bool IsPackId(std::string_view id) {
    if (id.empty() || id.size() > 40) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Blank or empty text gives false. Nothing after the first non-blank character is looked at, so a
// broken object still counts as a pack and gets its syntax fault from ReadLevelPack.
bool LooksLikePack(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '{';
    }
    return false;
}

PackLoad ReadLevelPack(std::string_view text, std::string_view sourceName) {
    PackLoad load;
    // A new LevelPack starts at the current format; zero keeps a file whose format could not be
    // read from appearing to have declared it.
    load.pack.format = 0;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error&) {
        // The catalogue's reader says where the syntax breaks, in the same words.
        CatalogueLoad syntax = ParseCatalogue(text, sourceName);
        load.faults = std::move(syntax.faults);
        return load;
    }
    // Valid JSON of another shape, such as a catalogue's list, stops here with `readable` still
    // false.
    if (!document.is_object()) {
        load.faults.push_back(std::string(sourceName) +
                              ": a level pack is an object with \"format\", \"id\", \"name\" and \"levels\"");
        return load;
    }
    load.readable = true;
    std::vector<std::string> fieldFaults;
    auto missing = [&](const char* key) { fieldFaults.push_back(FileField(sourceName, key, "missing")); };
    // "note" is accepted but not kept in LevelPack, so reading a pack and writing it again drops
    // the note.
    static const std::set<std::string> known{"format", "id", "name", "levels", "note"};
    for (const auto& [key, value] : document.items()) {
        if (!known.contains(key)) fieldFaults.push_back(FileField(sourceName, key, "unknown field"));
    }
    FieldsRead read;
    if (auto it = document.find("format"); it == document.end()) {
        missing("format");
        read.format = false;
    } else if (!it->is_number_integer()) {
        fieldFaults.push_back(FileField(sourceName, "format", "not a whole number: " + it->dump()));
        read.format = false;
    } else {
        const long long format = it->get<long long>();
        // Clamped before narrowing: 4294967297 cast straight to a 32-bit int would become 1 and
        // pass as a valid format. As -1 it fails the range check in CheckPackFields.
        load.pack.format = (format < 0 || format > 1000000) ? -1 : static_cast<int>(format);
    }
    auto readText = [&](const char* key, std::string& into, bool& ok) {
        auto it = document.find(key);
        if (it == document.end()) {
            missing(key);
            ok = false;
        } else if (!it->is_string()) {
            fieldFaults.push_back(FileField(sourceName, key, "not a text: " + it->dump()));
            ok = false;
        } else {
            into = it->get<std::string>();
        }
    };
    readText("id", load.pack.id, read.id);
    readText("name", load.pack.name, read.name);

    CatalogueLoad entries;
    std::vector<std::string> numbering;
    if (auto it = document.find("levels"); it == document.end()) {
        missing("levels");
        read.levels = false;
    } else if (!it->is_array()) {
        fieldFaults.push_back(FileField(sourceName, "levels", "not a list of level objects"));
        read.levels = false;
    } else {
        ReadCatalogueEntries(*it, sourceName, entries);
        load.pack.levels = std::move(entries.levels);
        // Counted from the pack's list, since `entries.levels` has just been moved from. Five
        // entries with three records give 2.
        load.unreadEntries = static_cast<int>(it->size() - load.pack.levels.size());
        // Numbered by the file's places, so an entry left out for a reading fault shifts nothing.
        int place = 0;
        for (const json& entry : *it) {
            ++place;
            // `place` has already advanced, so an entry with no usable number still takes up its
            // position.
            if (!entry.is_object()) continue;
            auto level = entry.find("level");
            if (level == entry.end() || !level->is_number_integer()) continue;
            const long long number = level->get<long long>();
            if (number != place) {
                // Only the number shown is cut down to fit an int; the comparison above uses the
                // full value, so a huge number cannot wrap round to the right place.
                const int shown = (number < -100000 || number > 100000) ? 0 : static_cast<int>(number);
                numbering.push_back(NumberingFault(shown, place));
            }
        }
    }

    // Runs once the levels are in the pack, because it tests their count, and before `fieldFaults`
    // is moved away. The flags in `read` keep a field that already has a fault from getting a
    // second one.
    CheckPackFields(load.pack, sourceName, read, fieldFaults);
    load.faults = std::move(fieldFaults);
    for (std::string& fault : entries.faults) load.faults.push_back(std::move(fault));
    for (std::string& fault : numbering) load.faults.push_back(std::move(fault));
    CheckLevels(load.pack.levels, load.faults);
    return load;
}

std::vector<std::string> CheckLevelPack(const LevelPack& pack) {
    std::vector<std::string> faults;
    // A default FieldsRead has all flags true, so no field check is skipped for a pack that never
    // came from a file.
    CheckPackFields(pack, "pack", FieldsRead{}, faults);
    CheckNumbering(pack.levels, faults);
    CheckLevels(pack.levels, faults);
    return faults;
}

std::string WriteLevelPack(const LevelPack& pack) {
    using ordered = nlohmann::ordered_json;
    // dump() throws on text that is not valid UTF-8, so the id and name must be valid UTF-8 here.
    ordered head = ordered::object();
    head["format"] = pack.format;
    head["id"] = pack.id;
    head["name"] = pack.name;
    std::string text = head.dump();
    // For example, {"format":1,"id":"a","name":"b"} loses its last brace and goes on with the
    // levels list; the brace returns after the loop.
    text.pop_back();  // the closing brace; the levels follow one per line
    text += ",\"levels\":[";
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        // The comma goes before each entry but the first, so none trails, and an empty pack still
        // gives a valid empty list.
        text += i ? ",\n" : "\n";
        text += DumpLevelEntry(pack.levels[i], EntryForm::Compact);
    }
    text += "\n]}\n";
    return text;
}

}  // namespace board
