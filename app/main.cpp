// The client's entry point.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tour") == 0) {
      std::printf("tour: not yet available\n");
      return 0;
    }
  }
  std::printf("zarvo\n");
  return 0;
}
