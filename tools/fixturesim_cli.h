// fixturesim: runs the real entry routine on the simulated platform and prints what a person
// would see, one JSON object a line. The contract is docs/fixturesim.md.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fs::sim {

// Returns the exit status: 0, or 2 for bad options (one line on `err` naming the option).
int runFixtureSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fs::sim
