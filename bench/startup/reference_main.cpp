// The reference of bench_launch's time to main: a C++ program with nothing but the standard
// library, reporting `main` the way zintora does (--report-times FILE, monotonic nanoseconds).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  const std::string nanos = std::to_string((long long)t.tv_sec * 1000000000 + t.tv_nsec);
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--report-times") != 0) continue;
    if (std::FILE* f = std::fopen(argv[i + 1], "w")) {
      std::fprintf(f, "main %s\n", nanos.c_str());
      std::fclose(f);
    }
  }
  return 0;
}
