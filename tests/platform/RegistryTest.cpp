/*
 * Tests the registry reader that looks up keys and values in an options file chosen with
 * SetRegistryFileName. The fixture writes a sample file into a folder of its own for each test and
 * points the reader at it before any TRegistry is made, so every reader in a test sees that file.
 * The tests cover how key paths are matched and how values read as integers or strings. They also
 * check that a missing or unreadable file opens nothing and is never created or rewritten.
 * TearDown clears the file name before deleting the folder, so the next test starts with no file
 * chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Registry.h"

using namespace zel;
namespace fs = std::filesystem;

namespace {

// The section of SampleIni that holds the values read below; backslashes separate the key names.
const char* const EditorKey = "SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor";

// The file mixes CRLF and LF line ends, spaces around '=', and a quoted value with a blank after
// it, to exercise the reader's trimming. The 32-bit limits are set side by side: 4294967295 and
// -2147483648 read, while 4294967296 and -2147483649, one past each end, are rejected.
const char* const SampleIni =
    "\xEF\xBB\xBF; settings of the editor\r\n"
    "[SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor]\r\n"
    "DefaultPalette=3\r\n"
    "DefaultCanvas = \"Plain canvas\" \r\n"
    "Negative= -7\n"
    "Hex=0x1F\n"
    "Dollar=$ff\n"
    "AllBits=4294967295\n"
    "Lowest=-2147483648\n"
    "TooBig=4294967296\n"
    "TooLow=-2147483649\n"
    "Words=twelve\n"
    "Fraction=1.5\n"
    "Empty=\n"
    "Sign=-\n"
    "# a comment=1\n"
    "[Other/Key]\n"
    "Name=value\n";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name in the folder name keep concurrent runs and separate tests from
    // sharing files.
    Dir = fs::temp_directory_path() /
          ("zel-registry-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that stopped before TearDown, so the folder holds
    // only this test's file.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    File = (Dir / "registry.ini").string();
    // Binary mode writes the bytes of SampleIni exactly, CR LF pairs included.
    std::ofstream(File, std::ios::binary) << SampleIni;
    SetRegistryFileName(File);
  }
  void TearDown() override {
    SetRegistryFileName("");
    fs::remove_all(Dir);
  }
  fs::path Dir;
  String File;
};

}  // namespace

TEST_F(Registry, OpeningKeys) {
  struct Case {
    String Key;
    bool Opens;
  };
  const Case Cases[] = {
      {EditorKey, true},
      {"\\SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor\\", true},
      {"software\\morvik software\\zelgraph pro\\editor", true},  // names ignore case
      {"SOFTWARE/Morvik Software/Zelgraph Pro/Editor", true},
      {"SOFTWARE\\Morvik Software", true},  // a key with keys below it
      {"Other\\Key", true},
      {"SOFTWARE\\Morvik", false},  // a prefix of a name is not a key
      {"SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor\\Sub", false},
      {"Nothing", false},
  };
  for (const Case& C : Cases) {
    TRegistry R(KEY_READ);
    EXPECT_EQ(R.OpenKeyReadOnly(C.Key), C.Opens) << C.Key;
    EXPECT_EQ(R.HasCurrentKey(), C.Opens) << C.Key;
    TRegistry W;
    EXPECT_EQ(W.OpenKey(C.Key, true), C.Opens) << C.Key << " (can create)";
  }

  TRegistry R;
  ASSERT_TRUE(R.OpenKeyReadOnly("SOFTWARE\\Morvik Software"));
  // A path without a leading separator is taken below the key already open.
  EXPECT_TRUE(R.OpenKeyReadOnly("Zelgraph Pro\\Editor"));  // relative to the open key
  EXPECT_EQ(R.GetCurrentPath(), EditorKey);
  EXPECT_FALSE(R.KeyExists("Sub"));
  // A leading backslash makes the path absolute, so this finds a key outside the open one.
  EXPECT_TRUE(R.KeyExists("\\Other\\Key"));
  EXPECT_EQ(R.GetCurrentPath(), EditorKey);  // KeyExists leaves the open key alone
  EXPECT_EQ(R.ReadInteger("DefaultPalette"), 3);

  TRegistry Machine;
  Machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // The file's keys are only found under the default root, not under HKEY_LOCAL_MACHINE.
  EXPECT_FALSE(Machine.OpenKeyReadOnly(EditorKey));
}

TEST_F(Registry, ReadingValues) {
  struct Case {
    const char* Name;
    std::int32_t Value;  // when Error is null
    const char* Error;
  };
  // Hex 0x1F gives 31 and $ff gives 255. 4294967295 is all 32 bits set, read back as -1. A quoted
  // text, a fraction, a lone sign or an empty value is no integer, while a missing name fails with
  // its own message.
  const Case Cases[] = {
      {"DefaultPalette", 3, nullptr},
      {"defaultpalette", 3, nullptr},
      {"Negative", -7, nullptr},
      {"Hex", 31, nullptr},
      {"Dollar", 255, nullptr},
      {"AllBits", -1, nullptr},
      {"Lowest", INT32_MIN, nullptr},
      {"TooBig", 0, "Invalid data type for 'TooBig'"},
      {"TooLow", 0, "Invalid data type for 'TooLow'"},
      {"Words", 0, "Invalid data type for 'Words'"},
      {"Fraction", 0, "Invalid data type for 'Fraction'"},
      {"Empty", 0, "Invalid data type for 'Empty'"},
      {"Sign", 0, "Invalid data type for 'Sign'"},
      {"DefaultCanvas", 0, "Invalid data type for 'DefaultCanvas'"},
      {"Missing", 0, "Failed to get data for 'Missing'"},
  };
  TRegistry R(KEY_READ);
  ASSERT_TRUE(R.OpenKeyReadOnly(EditorKey));
  for (const Case& C : Cases) {
    if (!C.Error) {
      EXPECT_EQ(R.ReadInteger(C.Name), C.Value) << C.Name;
      continue;
    }
    try {
      R.ReadInteger(C.Name);
      ADD_FAILURE() << C.Name << " read";
    } catch (const ERegistryException& E) {
      EXPECT_STREQ(E.what(), C.Error) << C.Name;
    }
  }
  EXPECT_EQ(R.ReadString("DefaultCanvas"), "Plain canvas");
  EXPECT_EQ(R.ReadString("Negative"), "-7");
  // Unlike ReadInteger, ReadString gives an empty string for a missing value instead of raising.
  EXPECT_EQ(R.ReadString("Missing"), "");
  // A name with an empty value still exists.
  EXPECT_TRUE(R.ValueExists("Empty"));
  EXPECT_FALSE(R.ValueExists("# a comment"));
  EXPECT_FALSE(R.ValueExists("Name"));  // belongs to another key

  // With no key open, nothing is found: ValueExists is false, ReadInteger raises and ReadString is
  // empty.
  R.CloseKey();
  EXPECT_FALSE(R.ValueExists("DefaultPalette"));
  EXPECT_THROW(R.ReadInteger("DefaultPalette"), ERegistryException);
  EXPECT_EQ(R.ReadString("DefaultPalette"), "");
}

TEST_F(Registry, MissingFileOpensNothingAndNothingIsWritten) {
  // The write time is taken before opening, to show that opening with creation allowed leaves the
  // file untouched.
  auto Before = fs::last_write_time(File);
  {
    TRegistry R;
    EXPECT_FALSE(R.OpenKey("SOFTWARE\\New Key", true));
    ASSERT_TRUE(R.OpenKey(EditorKey, false));
  }
  EXPECT_EQ(fs::last_write_time(File), Before);

  // The folder "sub" does not exist, so this file cannot be there either.
  String Missing = (Dir / "sub" / "registry.ini").string();
  SetRegistryFileName(Missing);
  TRegistry R;
  EXPECT_FALSE(R.OpenKeyReadOnly(EditorKey));
  EXPECT_FALSE(R.OpenKey(EditorKey, true));
  EXPECT_FALSE(R.KeyExists(EditorKey));
  // None of the calls above created the folder on the way.
  EXPECT_FALSE(fs::exists(Dir / "sub"));

  SetRegistryFileName("");
  EXPECT_NE(GetRegistryFileName().find("Zelgraph/registry.ini"), String::npos);
}

// An options file that is there but cannot be read is told by name and read as absent, without
// waiting on it; a missing file or one that reads is no problem.
TEST_F(Registry, AFileThatCannotBeReadIsNamedAndReadsAsAbsent) {
  EXPECT_EQ(RegistryFileProblem(), "");
  SetRegistryFileName((Dir / "missing.ini").string());
  EXPECT_EQ(RegistryFileProblem(), "");
  // A path that runs through a regular file as if it were a folder counts as missing, not as a
  // problem.
  SetRegistryFileName((Dir / "registry.ini" / "below.ini").string());  // a file as a folder
  EXPECT_EQ(RegistryFileProblem(), "");

  const String Folder = (Dir / "folder.ini").string();
  fs::create_directories(Folder);
  const String Fifo = (Dir / "fifo.ini").string();
  // A FIFO with no writer would block a reader that opens it, so the problem must be found without
  // waiting on it.
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  struct Case {
    String Path, Reason;
  } Cases[] = {{Folder, "(it is a folder)"}, {Fifo, "(it is not a regular file)"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Path);
    SetRegistryFileName(C.Path);
    EXPECT_EQ(RegistryFileProblem(),
              "The options file \"" + C.Path + "\" cannot be read " + C.Reason + "; the default options are used.");
    TRegistry R;
    EXPECT_FALSE(R.OpenKeyReadOnly(EditorKey));
    EXPECT_FALSE(R.KeyExists(EditorKey));
  }
}
