// Writes a caps database (tests/database/caps_database.h), with long notes or short ones, as
// DATABASE_FILE into a folder, for bench/run.sh's runs of the saver on it.
#include <cstdio>
#include <fstream>

#include "database/caps_database.h"
#include "startup/product_identity.h"

int main(int argc, char** argv) {
    const std::string notes = argc == 3 ? argv[2] : "";
    if (argc != 3 || (notes != "long-notes" && notes != "short-notes")) {
        std::fprintf(stderr, "usage: caps_database_file FOLDER long-notes|short-notes\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/" + fs::ProductIdentity::DATABASE_FILE;
    std::ofstream out(path, std::ios::binary);
    out << fs::test::capsDatabase(notes == "long-notes" ? fs::test::CapsNotes::Long : fs::test::CapsNotes::Short).bytes();
    out.close();
    if (!out) {
        std::fprintf(stderr, "caps_database_file: could not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
