// The options file (the user's Zelgraph/registry.ini): the input is the whole file. Reading an
// option never raises, whatever the file holds; a chart is always made, and takes the palette
// the option names when it reads as a palette index (0 .. 21), else the default 13; the
// registry's own integer reader raises nothing but ERegistryException.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "fuzz/FuzzSupport.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Palettes.h"
#include "zelgraph/procs/Procs.h"

using namespace zel;

namespace {

const char* const Key = "SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor";

// The palette index the option names as the registry reads it, or -1 for none.
int NamedPalette() {
  TRegistry R(KEY_READ);
  if (!R.OpenKeyReadOnly(Key) || !R.ValueExists("DefaultPalette")) return -1;
  try {
    const int V = R.ReadInteger("DefaultPalette");
    return V >= 0 && V <= ZelMaxPaletteIndex ? V : -1;
  } catch (const ERegistryException&) {
    return -1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  zelfuzz::StartOnce();
  static const String Name = "/tmp/zel_fuzz_options_" + std::to_string(::getpid()) + ".ini";
  if (std::FILE* F = std::fopen(Name.c_str(), "wb")) {
    const bool Written = Size == 0 || std::fwrite(Data, 1, Size, F) == Size;
    std::fclose(F);
    zelfuzz::Check(Written, "the input could not be written to its file");
  }
  SetRegistryFileName(Name);
  int Palette = -2;
  try {
    ZelReadIntegerOption("DefaultPalette", 13);
    ZelReadIntegerOption("Missing", 13);
    ZelReadStringOption("DefaultCanvas", "x");
    const int Expected = NamedPalette();
    TOwned<TChart> Chart(Create<TChart>(nullptr));
    Palette = Chart->GetColorPaletteIndex();
    zelfuzz::Check(Palette == (Expected >= 0 ? Expected : 13),
                   "a chart's palette is not the option's or the default");
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    zelfuzz::Check(false, "reading the options or making a chart raised");
  }
  SetRegistryFileName("");
  std::remove(Name.c_str());
  return 0;
}
