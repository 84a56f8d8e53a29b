// kolirama_man_page TEMPLATE OUT: writes the manual page with its list of options taken from the
// program's own table of options (in place of the template's line ".\" OPTIONS"), so the page and
// --help cannot drift apart.
#include <fstream>
#include <iostream>
#include <string>

#include "host/desktop/options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kolirama_man_page TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "kolirama_man_page: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string page;
    bool placed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" OPTIONS") {
            page += desktop::manPageOptions();
            placed = true;
        } else {
            page += line + "\n";
        }
    }
    if (!placed) {
        std::cerr << "kolirama_man_page: " << argv[1] << " has no line \".\\\" OPTIONS\"\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "kolirama_man_page: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
