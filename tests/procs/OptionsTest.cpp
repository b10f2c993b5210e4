#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Registry.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/procs/Procs.h"

using namespace zel;

namespace {

// Points the settings at a file of the test's own and back at the default afterwards.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPath = (std::filesystem::temp_directory_path() /
             ("zel_options_" + std::to_string(::getpid()) + ".ini"))
                .string();
    SetRegistryFileName(FPath);
  }
  void TearDown() override {
    SetRegistryFileName("");
    std::remove(FPath.c_str());
  }
  void Write(const String& Text) { std::ofstream(FPath, std::ios::binary) << Text; }
  String FPath;
};

}  // namespace

TEST_F(OptionsTest, ReadsValuesOfTheEditorKey) {
  Write(
      "[SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor]\n"
      "DefaultPalette=7\n"
      "DefaultCanvas=Painter\n"
      "[SOFTWARE\\Morvik Software\\Zelgraph Pro\\Other]\n"
      "Elsewhere=3\n");
  EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 7);
  EXPECT_EQ(ZelReadStringOption("DefaultCanvas", "x"), "Painter");
  // Missing values, and values of another key, give the default.
  EXPECT_EQ(ZelReadIntegerOption("Elsewhere", 13), 13);
  EXPECT_EQ(ZelReadStringOption("Missing", "fallback"), "fallback");
}

TEST_F(OptionsTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 13);
  Write("[SOFTWARE\\Someone\\Else]\nDefaultPalette=2\n");
  EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 13);
  EXPECT_EQ(ZelReadStringOption("DefaultPalette", "d"), "d");
}

// An integer option that cannot be read, or that names no palette, is ignored for its default:
// every chart is still made, with the default palette.
TEST_F(OptionsTest, AnOptionThatCannotBeReadGivesItsDefaultAndChartsAreMade) {
  struct Case {
    const char* Value;
    int Read;     // ZelReadIntegerOption("DefaultPalette", 13)
    int Palette;  // a new chart's palette index
  } Cases[] = {
      {"", 13, 13},
      {"abc", 13, 13},
      {"3 ; blue", 13, 13},
      {"3.5", 13, 13},
      {"99999999999", 13, 13},
      {"0x1FFFFFFFF", 13, 13},
      {"-", 13, 13},
      {"\"\"", 13, 13},
      {"-5", -5, 13},  // an integer, but no palette
      {"22", 22, 13},  // one past the last palette
      {"2147483647", 2147483647, 13},
      {"0", 0, 0},  // the library's own palette
      {"21", 21, 21},
      {" 7 ", 7, 7},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(String("DefaultPalette=") + C.Value);
    Write(String("[SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor]\nDefaultPalette=") + C.Value +
          "\n");
    EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), C.Read);
    TChart* Chart = nullptr;
    EXPECT_NO_THROW(Chart = Create<TChart>(nullptr));
    if (Chart) {
      EXPECT_EQ(Chart->GetColorPaletteIndex(), C.Palette);
      Chart->Free();
    }
  }
}
