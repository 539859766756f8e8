// The client's entry point.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/tour/Tour.h"
#include "foundation/StackTrace.h"

int main(int argc, char** argv) {
  foundation::installCrashHandler();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tour") == 0) {
      std::string dir = i + 1 < argc ? argv[i + 1] : "tour";
      return app::runTour(dir);
    }
  }
  std::printf("zarvo: no display host yet; run with --tour DIR\n");
  return 0;
}
