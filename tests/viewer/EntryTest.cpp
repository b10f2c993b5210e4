// The viewer's entry: its command line, what it does without a display, and a file named on the
// command line loading into the window once the window is on the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/Registry.h"
#include "support/TempFiles.h"
#include "viewer/Entry.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/procs/Procs.h"

namespace zel {
namespace {

using K = TViewerCommand::TKind;

String Data(const char* Name) { return String(ZEL_TEST_DATA) + "/" + Name; }

TViewerCommand Parse(std::vector<const char*> Args) {
  Args.insert(Args.begin(), "zelview");
  return ParseViewerCommand(int(Args.size()), Args.data());
}

TEST(ViewerCommand, ArgumentsAndWhatTheyAskFor) {
  struct Case {
    std::vector<const char*> Args;
    K Kind;
    const char* FileName;
    const char* ErrorPart;
  };
  const Case Cases[] = {
      {{}, K::Window, "", ""},
      {{"a.csv"}, K::Window, "a.csv", ""},
      {{"--load-and-exit", "a.csv"}, K::LoadAndExit, "a.csv", ""},
      {{"a.csv", "--load-and-exit"}, K::LoadAndExit, "a.csv", ""},
      {{"--help"}, K::Help, "", ""},
      {{"-h"}, K::Help, "", ""},
      {{"a.csv", "--help"}, K::Help, "a.csv", ""},
      {{"--verbose"}, K::Bad, "", "unknown option \"--verbose\""},
      {{"-x", "a.csv"}, K::Bad, "", "unknown option \"-x\""},
      {{"a.csv", "b.csv"}, K::Bad, "", "more than one file"},
      {{"--load-and-exit"}, K::Bad, "", "--load-and-exit needs a file"},
      {{"--load-and-exit", "--load-and-exit", "a.csv"}, K::Bad, "", "twice"},
      {{"-"}, K::Window, "-", ""},
      // "--" ends the options: what follows is a file, whatever it looks like.
      {{"--", "-x.csv"}, K::Window, "-x.csv", ""},
      {{"--load-and-exit", "--", "-x.csv"}, K::LoadAndExit, "-x.csv", ""},
      {{"--", "--help"}, K::Window, "--help", ""},
      {{"--", "--"}, K::Window, "--", ""},
      {{"--", "-x.csv", "--load-and-exit"}, K::Bad, "", "more than one file"},
      {{"--", "a.csv", "b.csv"}, K::Bad, "", "more than one file"},
      {{"--"}, K::Window, "", ""},
  };
  for (const Case& C : Cases) {
    String Line;
    for (const char* A : C.Args) Line += String(A) + " ";
    SCOPED_TRACE(Line);
    const TViewerCommand Got = Parse(C.Args);
    EXPECT_EQ(Got.Kind, C.Kind);
    if (C.Kind != K::Bad) {
      EXPECT_EQ(Got.FileName, C.FileName);
    }
    EXPECT_NE(Got.Error.find(C.ErrorPart), String::npos) << Got.Error;
  }
}

struct TRun {
  int Result;
  String Out, Err;
};

TRun RunMain(std::vector<const char*> Args) {
  Args.insert(Args.begin(), "/usr/local/bin/zelview");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  TRun R;
  R.Result = ViewerMain(int(Args.size()), Args.data());
  R.Out = testing::internal::GetCapturedStdout();
  R.Err = testing::internal::GetCapturedStderr();
  Application.Free();
  FrmMain = nullptr;
  return R;
}

// Off the screen (as these tests run) there is no display: only the timing run works, and
// everything ends at once with a status that says how.
TEST(ViewerMain, AnswersTheCommandLineAndNeverRunsInvisibly) {
  struct Case {
    const char* Name;
    std::vector<const char*> Args;
    int Result;
    const char* OutPart;
    const char* ErrPart;
  };
  const String Three = Data("session_three.csv");
  const String Bad = Data("session_bad_sample.csv");
  const String Empty = Data("session_empty.csv");
  // Written a moment ago, its last line without an end yet: it may still be written, and is left
  // out for the window of the rule (one record: 2 minutes, doubled for a line of fewer samples).
  const String Writing = zeltest::UniqueTempPath(".csv");
  std::ofstream(Writing, std::ios::binary) << "Title\nheader\n2016-04-25;13:45:10;1;2\n2016-04-25;13:45:10;3";
  const String JustWritten = zeltest::UniqueTempPath("_just_written.csv");
  std::ofstream(JustWritten, std::ios::binary) << "Title\nheader\n2016-04-25;13:45:10;1;2\n2016-04-25;13:45:10;3;4";
  // An hour old: its last line is a record like any other, a bad one with the status of any.
  const String OldBad = zeltest::UniqueTempPath("_old_bad.csv");
  std::ofstream(OldBad, std::ios::binary) << "Title\nheader\n2016-04-25;13:45:10;1;2\n2016-04-25;13:45:10;3;1,5";
  const String OldShort = zeltest::UniqueTempPath("_old_short.csv");
  std::ofstream(OldShort, std::ios::binary) << "Title\nheader\n2016-04-25;13:45:10;1;2\n2016-04-25;13:45:10;3";
  for (const String& Name : {OldBad, OldShort}) {
    timeval HourAgo[2]{};
    ::gettimeofday(&HourAgo[0], nullptr);
    HourAgo[0].tv_sec -= 3600;
    HourAgo[1] = HourAgo[0];
    ASSERT_EQ(::utimes(Name.c_str(), HourAgo), 0);
  }
  const Case Cases[] = {
      {"help", {"--help"}, 0, "usage: zelview [FILE]", ""},
      {"short help", {"-h"}, 0, "--load-and-exit FILE", ""},
      {"unknown option", {"--fast"}, 2, "", "zelview: unknown option \"--fast\"\nusage: zelview [FILE]"},
      {"two files", {"a.csv", "b.csv"}, 2, "", "usage:"},
      {"no display", {}, 1, "", "zelview: no display to show the window on"},
      {"no display for a file", {Three.c_str()}, 1, "", "--load-and-exit"},
      {"timing run", {"--load-and-exit", Three.c_str()}, 0, "series=3 points=", ""},
      {"timing run of a bad file", {"--load-and-exit", Bad.c_str()}, 1, "", "is not a valid floating point value"},
      {"timing run of a file still being written", {"--load-and-exit", Writing.c_str()}, 3, "series=1 points=2 ",
       "so a program may still be writing that line; it is left out. The 1 whole record before it was loaded. Its "
       "last line loads once the file has been left alone for 240 s: load it again in "},
      {"timing run of a file just written", {"--load-and-exit", JustWritten.c_str()}, 3, "series=1 points=2 ",
       "so a program may still be writing that line; it is left out. The 1 whole record before it was loaded. Its "
       "last line loads once the file has been left alone for 120 s: load it again in "},
      {"timing run of an old file, a bad last field", {"--load-and-exit", OldBad.c_str()}, 1, "",
       "'1,5' is not a valid floating point value\n(line 4 of "},
      // Loaded whole, with a notice: 4.
      {"timing run of an old file, a shorter last line", {"--load-and-exit", OldShort.c_str()}, 4,
       "series=2 points=3 ",
       "its last record, line 4 (2016-04-25 13:45:10), has no line end and looks cut short (1 sample, where the "
       "record before has 2). It was loaded as it stands, with its 1 sample. The times are those of this load.\n"},
      {"timing run of an empty file", {"--load-and-exit", Empty.c_str()}, 4, "series=0 points=0 ",
       "holds no records yet: it is empty; a session's records begin on its third line. The times are those of this "
       "load.\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TRun R = RunMain(C.Args);
    EXPECT_EQ(R.Result, C.Result);
    EXPECT_NE(R.Out.find(C.OutPart), String::npos) << R.Out;
    EXPECT_NE(R.Err.find(C.ErrPart), String::npos) << R.Err;
    if (C.Result == 0) {
      EXPECT_EQ(R.Err, "");
    }
  }
  for (const String& Name : {Writing, JustWritten, OldBad, OldShort}) std::remove(Name.c_str());
}

// An environment variable set (or unset: nullptr) for one test.
class TEnvScope {
 public:
  TEnvScope(const char* Name, const char* Value) : FName(Name) {
    const char* Old = std::getenv(Name);
    FHad = Old != nullptr;
    if (Old) FOld = Old;
    if (Value)
      ::setenv(Name, Value, 1);
    else
      ::unsetenv(Name);
  }
  ~TEnvScope() {
    if (FHad)
      ::setenv(FName.c_str(), FOld.c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  TEnvScope(const TEnvScope&) = delete;
  TEnvScope& operator=(const TEnvScope&) = delete;

 private:
  String FName, FOld;
  bool FHad = false;
};

// The options file the viewer reads: the user's configuration folder's Zelgraph/registry.ini
// (XDG_CONFIG_HOME here), written for one test and removed afterwards.
class TOptionsFile {
 public:
  TOptionsFile()
      : FConfig(zeltest::UniqueTempPath("_config")), FEnv("XDG_CONFIG_HOME", FConfig.c_str()) {
    ::mkdir(FConfig.c_str(), 0700);
    ::mkdir((FConfig + "/Zelgraph").c_str(), 0700);
  }
  ~TOptionsFile() {
    std::remove(Path().c_str());
    ::rmdir((FConfig + "/Zelgraph").c_str());
    ::rmdir(FConfig.c_str());
  }
  String Path() const { return FConfig + "/Zelgraph/registry.ini"; }
  void SetPalette(const String& Value) const {
    std::ofstream(Path(), std::ios::binary)
        << "[SOFTWARE\\Morvik Software\\Zelgraph Pro\\Editor]\nDefaultPalette=" << Value << "\n";
  }

 private:
  String FConfig;
  TEnvScope FEnv;
};

// A value in the options file that cannot be read, or names no palette, is ignored for the
// default palette: the timing run loads and times the file and ends with 0.
TEST(ViewerMain, ABadOptionIsIgnoredAndTheTimingRunLoadsTheFile) {
  const TOptionsFile Options;
  ASSERT_EQ(GetRegistryFileName(), Options.Path()) << "the viewer reads its options elsewhere";
  Options.SetPalette("5");
  ASSERT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 5) << "the options file is not read";
  const String Three = Data("session_three.csv");
  for (const char* Value : {"", "abc", "3 ; blue", "99999999999", "-5", "22"}) {
    SCOPED_TRACE(String("DefaultPalette=") + Value);
    Options.SetPalette(Value);
    const TRun R = RunMain({"--load-and-exit", Three.c_str()});
    EXPECT_EQ(R.Result, 0);
    EXPECT_EQ(R.Out.rfind("series=3 points=", 0), 0u) << R.Out;
    EXPECT_NE(R.Out.find(" load_ms="), String::npos) << R.Out;
    EXPECT_EQ(R.Err, "");
  }
}

// An options file that is there but cannot be read (here a folder in its place) never stops the
// viewer: it is named in a message, and the chart is made with the default options.
TEST(ViewerMain, AnOptionsFileThatCannotBeReadIsNamedAndTheDefaultsAreUsed) {
  const TOptionsFile Options;
  ASSERT_EQ(::mkdir(Options.Path().c_str(), 0700), 0);
  struct TRemoveFolder {
    String Path;
    ~TRemoveFolder() { ::rmdir(Path.c_str()); }
  } Folder{Options.Path()};
  const String Three = Data("session_three.csv");
  const TRun R = RunMain({"--load-and-exit", Three.c_str()});
  EXPECT_EQ(R.Result, 0);
  EXPECT_EQ(R.Out.rfind("series=3 points=", 0), 0u) << R.Out;
  EXPECT_NE(R.Err.find("\"" + Options.Path() + "\" cannot be read (it is a folder)"), String::npos) << R.Err;

  std::vector<String> Shown;
  const TShowMessageHook Old = SetShowMessageHook([&](const String& Msg) { Shown.push_back(Msg); });
  int Exceptions = 0;
  Application->SetShowExceptionHook([&](const String&, const String&) { ++Exceptions; });
  Application->AddIdleHandler([&] { FrmMain->Close(); });
  RunViewerWindow(Three);
  SetShowMessageHook(Old);
  EXPECT_EQ(Exceptions, 0);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_NE(Shown[0].find(Options.Path()), String::npos) << Shown[0];
  EXPECT_NE(Shown[0].find("the default options are used"), String::npos) << Shown[0];
  EXPECT_EQ(FrmMain->chart_->SeriesCount(), 3);
  EXPECT_EQ(FrmMain->chart_->GetColorPaletteIndex(), 13);
  Application.Free();
  FrmMain = nullptr;
}

// A timing run of a file that a program is still writing times what it loaded, prints the times
// and then says what it loaded, as a run without a window says it (nothing "is shown"), and ends
// with 3: the times are not those of the whole file.
TEST(ViewerMain, ATimingRunOfAFileThatChangesWhileItLoadsTimesWhatItLoaded) {
  using TChange = std::function<void(const String& FileName)>;
  struct Case {
    const char* Name;
    TChange Change;  // made once the file's lines are counted
    const char* Out;
    const char* Err;  // after the file's quoted name
  };
  const String Text = "Title\nheader\n2016-04-25;13:45:10;1;2\n2016-04-25;13:45:10;3;4\n";
  const Case Cases[] = {
      {"shrinks", [](const String& Name) { EXPECT_EQ(::truncate(Name.c_str(), 40), 0); }, "series=0 points=0 ",
       " changed while it was loading: what it held when the load began is no longer all there (a program rewrote "
       "it, cut it short or is still writing it). No records were read before the change; load it again to see it "
       "as it is now. The times are those of this load.\n"},
      {"grows",
       [](const String& Name) { std::ofstream(Name, std::ios::binary | std::ios::app) << "2016-04-25;13:45:10;5\n"; },
       "series=2 points=4 ",
       " changed while it was loading: lines were added to it since the load began (a program may still be writing "
       "it). The 2 records it held then were loaded; load it again to see the rest. The times are those of this "
       "load.\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const String Name = zeltest::UniqueTempPath(".csv");
    std::ofstream(Name, std::ios::binary) << Text;
    Application->CreateForm(FrmMain);
    FrmMain->OnLinesCounted = [&](TObject*) { C.Change(Name); };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int Result = RunLoadAndExit(Name);
    const String Out = testing::internal::GetCapturedStdout();
    const String Err = testing::internal::GetCapturedStderr();
    Application.Free();
    FrmMain = nullptr;
    std::remove(Name.c_str());
    EXPECT_EQ(Result, 3);
    EXPECT_EQ(Out.rfind(C.Out, 0), 0u) << Out;
    EXPECT_NE(Out.find(" load_ms="), String::npos) << Out;
    EXPECT_NE(Out.find(" paint_ms="), String::npos) << Out;
    EXPECT_EQ(Err, "\"" + Name + "\"" + C.Err);
  }
}

// What the window system is started with: QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY
// (nullptr: unset).
struct TDisplayEnv {
  const char* Platform;
  const char* X;
  const char* Wayland;
};

// The viewer run as a program of its own, with no arguments, in this process' environment
// changed as Env says: the window system starts once per process (this one's has started
// already), and what the program prints is all that a user reads. Ends a run that takes longer
// than a minute.
TRun RunViewerProgram(const TDisplayEnv& Env) {
  const std::pair<const char*, const char*> Changes[] = {
      {"QT_QPA_PLATFORM", Env.Platform}, {"DISPLAY", Env.X}, {"WAYLAND_DISPLAY", Env.Wayland}};
  std::vector<std::string> Vars;
  for (char** E = environ; *E; ++E) {
    const std::string Var = *E;
    if (std::none_of(std::begin(Changes), std::end(Changes),
                     [&](const auto& C) { return Var.rfind(String(C.first) + "=", 0) == 0; }))
      Vars.push_back(Var);
  }
  for (const auto& [Name, Value] : Changes)
    if (Value) Vars.push_back(String(Name) + "=" + Value);
  std::vector<char*> Envp;
  for (std::string& V : Vars) Envp.push_back(V.data());
  Envp.push_back(nullptr);

  const String Out = zeltest::UniqueTempPath(".out"), Err = zeltest::UniqueTempPath(".err");
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  posix_spawn_file_actions_addopen(&Files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Files, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Files, 2, Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char Program[] = ZEL_VIEWER_PROGRAM;
  char* Argv[] = {Program, nullptr};
  pid_t Child = 0;
  const int Spawned = posix_spawn(&Child, Program, &Files, nullptr, Argv, Envp.data());
  posix_spawn_file_actions_destroy(&Files);
  TRun R{-1, "", ""};
  if (Spawned != 0) {
    ADD_FAILURE() << "could not start " << ZEL_VIEWER_PROGRAM << ": " << std::strerror(Spawned);
    return R;
  }
  int Status = 0;
  for (int Waited = 0;; Waited += 10) {
    const pid_t Done = ::waitpid(Child, &Status, WNOHANG);
    if (Done == Child) break;
    if (Done < 0 || Waited >= 60000) {
      ::kill(Child, SIGKILL);
      ::waitpid(Child, &Status, 0);
      ADD_FAILURE() << ZEL_VIEWER_PROGRAM << " did not end within a minute";
      break;
    }
    ::usleep(10000);
  }
  if (WIFEXITED(Status)) R.Result = WEXITSTATUS(Status);
  auto Read = [](const String& Name) {
    std::ifstream F(Name, std::ios::binary);
    String Text((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    std::remove(Name.c_str());
    return Text;
  };
  R.Out = Read(Out);
  R.Err = Read(Err);
  return R;
}

String NoDisplayLine(const String& Cause) {
  return "zelview: " + Cause + "; or use --load-and-exit FILE to load a file without a window\n";
}

// A Wayland-only session whose display the window system cannot use is told the cause in words
// (no Wayland plugin, or no compositor where the plugin is installed), alone, and ends with 1,
// instead of the window system aborting the process or warning about a plugin it does not have.
TEST(ViewerMain, AWaylandOnlySessionItCannotUseEndsWithTheCause) {
  const std::vector<String> Plugins = CurrentDisplayEnvironment().Plugins;
  const bool HasPlugin = std::find(Plugins.begin(), Plugins.end(), "wayland") != Plugins.end();
  const TRun R = RunViewerProgram({nullptr, nullptr, "zel-no-such-wayland-display"});
  EXPECT_EQ(R.Result, 1);
  const String Cause = HasPlugin ? "no display to show the window on: the Wayland display "
                                   "\"zel-no-such-wayland-display\" could not be reached"
                                 : "Qt's Wayland plugin is not installed (package qt6-wayland), so the window "
                                   "cannot open on the Wayland display \"zel-no-such-wayland-display\" "
                                   "(WAYLAND_DISPLAY); install it, or set DISPLAY to a running X server";
  EXPECT_EQ(R.Err, NoDisplayLine(Cause));
  EXPECT_EQ(R.Out, "");
}

// A display that cannot show the window, the one the session names or the platform the user set
// in QT_QPA_PLATFORM, is told in words and ends with 1, instead of the window system aborting
// the process: a plugin that is not installed, a display that is not set or cannot be reached.
// The message is all the program prints: nothing of the window system's own before it.
struct TNoDisplay {
  const char* Name;
  TDisplayEnv Env;
  const char* Cause;  // what the message says after "zelview: "
};

// A case prints as its name (the test list would otherwise show the bytes of its pointers).
void PrintTo(const TNoDisplay& C, std::ostream* Out) { *Out << C.Name; }

class NoDisplay : public ::testing::TestWithParam<TNoDisplay> {};

TEST_P(NoDisplay, EndsWithTheCauseAlone) {
  const TNoDisplay& C = GetParam();
  const TRun R = RunViewerProgram(C.Env);
  EXPECT_EQ(R.Result, 1);
  EXPECT_EQ(R.Err, NoDisplayLine(C.Cause));
  EXPECT_EQ(R.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    ViewerMain, NoDisplay,
    ::testing::Values(
        TNoDisplay{"PluginMissing",
                   {"zel-no-such-platform", ":0", nullptr},
                   "Qt's platform plugin \"zel-no-such-platform\" is not installed, so the window cannot open on "
                   "what QT_QPA_PLATFORM names (\"zel-no-such-platform\"); install it, or change or unset "
                   "QT_QPA_PLATFORM"},
        TNoDisplay{"XDisplayNotSet",
                   {"xcb", nullptr, nullptr},
                   "no display to show the window on: the platform QT_QPA_PLATFORM asks for (\"xcb\") could not "
                   "be reached: DISPLAY, which names the X display it opens on, is not set"},
        TNoDisplay{"XDisplayNotReached",
                   {"xcb", ":zel-no-such-display", nullptr},
                   "no display to show the window on: the platform QT_QPA_PLATFORM asks for (\"xcb\") could not "
                   "be reached"},
        TNoDisplay{"SessionXDisplayNotReached",
                   {nullptr, ":zel-no-such-display", nullptr},
                   "no display to show the window on: the X display \":zel-no-such-display\" could not be "
                   "reached"},
        TNoDisplay{"NoneNamed",
                   {nullptr, nullptr, nullptr},
                   "no display to show the window on: neither DISPLAY (an X server) nor WAYLAND_DISPLAY (a Wayland "
                   "compositor) is set"}),
    [](const ::testing::TestParamInfo<TNoDisplay>& Info) { return String(Info.param.Name); });

// Without a runtime folder in the environment the viewer sets a private one before the window
// system starts (which would otherwise say so on every start); one that is set stays.
TEST(ViewerMain, APrivateRuntimeFolderIsSetWhenTheSessionHasNone) {
  const String Tmp = zeltest::UniqueTempPath("");
  ASSERT_EQ(::mkdir(Tmp.c_str(), 0700), 0);
  TEnvScope TmpDir("TMPDIR", Tmp.c_str());
  {
    TEnvScope Runtime("XDG_RUNTIME_DIR", nullptr);
    PrepareViewerEnvironment();
    const char* Set = std::getenv("XDG_RUNTIME_DIR");
    const String Want = Tmp + "/runtime-" + std::to_string(::getuid());
    ASSERT_NE(Set, nullptr);
    EXPECT_EQ(String(Set), Want);
    struct stat St;
    ASSERT_EQ(::stat(Want.c_str(), &St), 0);
    EXPECT_TRUE(S_ISDIR(St.st_mode));
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    ::rmdir(Want.c_str());
  }
  {
    TEnvScope Runtime("XDG_RUNTIME_DIR", "/somewhere/else");
    PrepareViewerEnvironment();
    EXPECT_EQ(String(std::getenv("XDG_RUNTIME_DIR")), "/somewhere/else");
  }
  ::rmdir(Tmp.c_str());
}

// What the message about a file named on the command line meets: the window, already shown
// and painted.
TEST(ViewerWindow, AFileThatCannotBeLoadedIsReportedOverTheShownWindow) {
  struct Seen {
    String Message;
    bool Showing = false;
    int FormPaints = 0;
  };
  std::vector<Seen> Messages;
  Application->SetShowExceptionHook([&](const String&, const String& Message) {
    Messages.push_back({Message, FrmMain && FrmMain->GetShowing(), FrmMain ? FrmMain->GetPaintCount() : 0});
    FrmMain->Close();  // the user closes the window after reading the message
  });
  RunViewerWindow(Data("session_bad_sample.csv"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_NE(Messages[0].Message.find("is not a valid floating point value"), String::npos) << Messages[0].Message;
  EXPECT_TRUE(Messages[0].Showing);
  EXPECT_GT(Messages[0].FormPaints, 0);
  // The records before the bad one are in the chart.
  EXPECT_GT(FrmMain->chart_->SeriesCount(), 0);
  Application.Free();
  FrmMain = nullptr;
}

TEST(ViewerWindow, AGoodFileIsLoadedIntoTheWindow) {
  // A bad value in the options file changes nothing: it is ignored for its default.
  const TOptionsFile Options;
  Options.SetPalette("3 ; blue");
  int Messages = 0;
  Application->SetShowExceptionHook([&](const String&, const String&) { ++Messages; });
  int Painted = -1;
  // Runs once the message loop is idle: the user closes the window.
  Application->AddIdleHandler([&] {
    if (Painted < 0) Painted = FrmMain->GetPaintCount();
    FrmMain->Close();
  });
  RunViewerWindow(Data("session_three.csv"));
  EXPECT_EQ(Messages, 0);
  EXPECT_GT(Painted, 0);
  EXPECT_EQ(FrmMain->chart_->SeriesCount(), 3);
  Application.Free();
  FrmMain = nullptr;
}

}  // namespace
}  // namespace zel
