// Writes a generated session file: session_gen RECORDS SAMPLES FILE [MAX_SAMPLES] (see
// SessionGenerator.h; with MAX_SAMPLES each record has SAMPLES to MAX_SAMPLES samples).
// Built by bench/load_timing.sh on its own; it needs nothing of the library.
#include <cstdio>
#include <cstdlib>

#include "SessionGenerator.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s RECORDS SAMPLES FILE [MAX_SAMPLES]\n", argv[0]);
    return 2;
  }
  const int Records = std::atoi(argv[1]);
  const int Samples = std::atoi(argv[2]);
  const int MaxSamples = argc == 5 ? std::atoi(argv[4]) : 0;
  if (Records < 0 || Samples < 0 || MaxSamples < 0) {
    std::fprintf(stderr, "RECORDS and SAMPLES must not be negative\n");
    return 2;
  }
  if (!zel::bench::WriteSessionFile(argv[3], Records, Samples, MaxSamples)) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
