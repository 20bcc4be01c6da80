// draw_pictures NAMES_FILE OUT_DIR: writes OUT_DIR/<name>.svg for every picture line of the names
// file ("png WIDTH HEIGHT NAME"), at the size given there. Fails naming every picture it has no
// drawing for, so the list and the drawings cannot drift apart.
#include "assets/art/svg_kit.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_pictures NAMES_FILE OUT_DIR\n");
        return 2;
    }
    std::ifstream names(argv[1]);
    if (!names) {
        std::fprintf(stderr, "draw_pictures: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string outDir = argv[2];
    int faults = 0;
    int written = 0;
    std::string line;
    int lineNumber = 0;
    while (std::getline(names, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#' || kind != "png") continue;
        int width = 0, height = 0;
        std::string name;
        if (!(in >> width >> height) || width <= 0 || height <= 0 || !std::getline(in >> std::ws, name)) {
            std::fprintf(stderr, "draw_pictures: %s:%d: expected \"png WIDTH HEIGHT NAME\"\n", argv[1],
                         lineNumber);
            ++faults;
            continue;
        }
        const auto drawer = art::Registry().find(name);
        if (drawer == art::Registry().end()) {
            std::fprintf(stderr, "draw_pictures: no drawing for %s\n", name.c_str());
            ++faults;
            continue;
        }
        art::ResetIds();
        const std::string svg = art::Document(width, height, drawer->second(width, height));
        const std::string path = outDir + "/" + name.substr(0, name.size() - 4) + ".svg";
        std::ofstream out(path, std::ios::binary);
        out << svg;
        if (!out) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", path.c_str());
            ++faults;
            continue;
        }
        ++written;
    }
    if (faults > 0) return 1;
    std::printf("draw_pictures: %d pictures\n", written);
    return 0;
}
