/*
 * Passes on the arguments without the program's name and returns the status.
 */
#include <iostream>

#include "tools/fixturesim_cli.h"

int main(int argc, char** argv) {
    return fs::sim::runFixtureSim(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
