#pragma once
// The headless tour: walks the screens and writes one picture per screen to a folder.

#include <string>

namespace app {

// Returns the process exit code; writes what it made to standard output.
int runTour(const std::string& directory);

}  // namespace app
