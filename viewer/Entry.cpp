#include "viewer/Entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/Registry.h"
#include "viewer/MainForm.h"
#include "viewer/SessionParser.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Series.h"

namespace zel {

namespace {

// How long the window system may take to put the window on the screen before a file named on
// the command line is loaded into it.
constexpr int FirstPaintTimeoutMs = 2000;

double MillisecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

String ProgramName(int argc, const char* const* argv) {
  String Name = argc > 0 && argv[0] && *argv[0] ? argv[0] : "zelview";
  const auto Slash = Name.rfind('/');
  return Slash == String::npos ? Name : Name.substr(Slash + 1);
}

// The program could not start, or its message loop failed: what escaped is shown and the program
// ends with 1. The timing run has no window: its message goes to the error output, as its load's
// messages do.
int CouldNotRun(const std::exception& E, bool Timing) {
  if (Timing) {
    std::fprintf(stderr, "%s\n", E.what());
    std::fflush(stderr);
  } else {
    Application->ShowException(E);
  }
  return 1;
}

}  // namespace

void TellOptionsFileProblem(const String& Problem, bool Timing) {
  if (Problem.empty()) return;
  if (Timing) {
    std::fprintf(stderr, "%s\n", EscapedForMessage(Problem).c_str());
    std::fflush(stderr);
  } else {
    ShowMessage(EscapedForMessage(Problem));
  }
}

int RunLoadAndExit(const String& FileName) {
  try {
    auto Start = std::chrono::steady_clock::now();
    // A file still being written loads what it can: that is timed, and said after the times.
    String Unfinished;
    bool LoadedWhole = true;
    try {
      FrmMain->fileLoad(FileName);
    } catch (const EUnfinishedSessionFile& E) {
      Unfinished = EscapedForMessage(SessionChangeMessage(E.GetFileName(), E.GetChange(), false));
      LoadedWhole = E.GetChange().LoadedWhole();
    }
    const double LoadMs = MillisecondsSince(Start);
    std::int64_t Points = 0;
    for (std::int32_t I = 0; I < FrmMain->chart_->SeriesCount(); ++I) Points += FrmMain->chart_->GetSeries(I)->Count();
    Start = std::chrono::steady_clock::now();
    std::unique_ptr<TBitmap> Picture(PaintToBitmap(FrmMain->chart_));
    const double PaintMs = MillisecondsSince(Start);
    std::printf("series=%d points=%lld load_ms=%.1f paint_ms=%.1f picture=%dx%d\n", FrmMain->chart_->SeriesCount(),
                static_cast<long long>(Points), LoadMs, PaintMs, Picture ? Picture->GetWidth() : 0,
                Picture ? Picture->GetHeight() : 0);
    std::fflush(stdout);
    if (Unfinished.empty()) return 0;
    std::fprintf(stderr, "%s\n", Unfinished.c_str());
    std::fflush(stderr);
    // 3: the times are of a part of the file; 4: of the whole file, with a notice about it.
    return LoadedWhole ? 4 : 3;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
}

void PrepareViewerEnvironment() {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  if (Runtime && *Runtime) return;
  // The folder the window system would fall back to (after saying so on every start): a private
  // one in the temporary folder. One that is not ours, or not private, is left for it to report.
  const char* Tmp = std::getenv("TMPDIR");
  const String Dir = String(Tmp && *Tmp ? Tmp : "/tmp") + "/runtime-" + std::to_string(::getuid());
  ::mkdir(Dir.c_str(), 0700);
  struct stat St;
  if (::lstat(Dir.c_str(), &St) != 0 || !S_ISDIR(St.st_mode) || St.st_uid != ::getuid() || (St.st_mode & 077)) return;
  ::setenv("XDG_RUNTIME_DIR", Dir.c_str(), 1);
}

TViewerCommand ParseViewerCommand(int argc, const char* const* argv) {
  using K = TViewerCommand::TKind;
  TViewerCommand C;
  auto Bad = [&](const String& Error) {
    C.Kind = K::Bad;
    C.Error = Error;
    return C;
  };
  bool HaveFile = false;
  bool Options = true;  // until "--": after it every argument is a file name
  for (int I = 1; I < argc; ++I) {
    const String Arg = argv[I] ? argv[I] : "";
    if (Options && Arg == "--") {
      Options = false;
    } else if (Options && (Arg == "--help" || Arg == "-h")) {
      C.Kind = K::Help;
      return C;
    } else if (Options && Arg == "--load-and-exit") {
      if (C.Kind == K::LoadAndExit) return Bad("--load-and-exit is given twice");
      C.Kind = K::LoadAndExit;
    } else if (Options && Arg.size() > 1 && Arg[0] == '-') {
      return Bad("unknown option \"" + Arg + "\"");
    } else if (HaveFile) {
      return Bad("more than one file named (\"" + C.FileName + "\" and \"" + Arg + "\")");
    } else {
      C.FileName = Arg;
      HaveFile = true;
    }
  }
  if (C.Kind == K::LoadAndExit && !HaveFile) return Bad("--load-and-exit needs a file");
  return C;
}

String ViewerUsage(const String& Program) {
  return "usage: " + Program + " [FILE]\n" +
         "       " + Program + " --load-and-exit FILE\n" +
         "\n"
         "Shows oscilloscope logger session files as charts, one line per record. FILE is\n"
         "loaded into the window once it is shown; \"Load file\" opens others.\n"
         "\n"
         "  --load-and-exit FILE  load FILE without showing a window, paint the chart once,\n"
         "                        print the times taken and end (runs without a display);\n"
         "                        status 3 when FILE was still being written (the times\n"
         "                        are of what was loaded, as the message after them says),\n"
         "                        4 when it loaded whole with a notice (no records yet, or\n"
         "                        a last record that looks cut short)\n"
         "  -h, --help            show this text and end\n"
         "  --                    ends the options: a FILE named \"-x.csv\" follows it\n";
}

String NoDisplayMessage(const String& Program, const String& Reason) {
  return Program + ": " + Reason + "; or use --load-and-exit FILE to load a file without a window\n";
}

void RunViewerWindow(const String& FileName) {
  Application->CreateForm(FrmMain);
  const String Problem = RegistryFileProblem();
  if (!FileName.empty() || !Problem.empty()) {
    // The window first, so that the progress of the load and any message about the file
    // appear over it.
    FrmMain->Show();
    FrmMain->WaitUntilPainted(FirstPaintTimeoutMs);
  }
  TellOptionsFileProblem(Problem, false);
  if (!FileName.empty()) {
    try {
      FrmMain->LoadTellingChanges(FileName);
    } catch (...) {
      Application->HandleException();
    }
  }
  Application->Run();
}

int ViewerMain(int argc, const char* const* argv) {
  const String Program = ProgramName(argc, argv);
  const TViewerCommand Command = ParseViewerCommand(argc, argv);
  using K = TViewerCommand::TKind;
  if (Command.Kind == K::Help) {
    std::fputs(ViewerUsage(Program).c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (Command.Kind == K::Bad) {
    std::fprintf(stderr, "%s: %s\n%s", Program.c_str(), Command.Error.c_str(), ViewerUsage(Program).c_str());
    std::fflush(stderr);
    return 2;
  }
  const bool Timing = Command.Kind == K::LoadAndExit;
  try {
    PrepareViewerEnvironment();
    Application->SetTitle("Session viewer");
    Application->Initialize();
    if (Timing) {
      Application->CreateForm(FrmMain);
      TellOptionsFileProblem(RegistryFileProblem(), true);
      return RunLoadAndExit(Command.FileName);
    }
    if (!HasDisplay()) {
      std::fputs(NoDisplayMessage(Program, NoDisplayReason()).c_str(), stderr);
      std::fflush(stderr);
      return 1;
    }
    RunViewerWindow(Command.FileName);
    return 0;
  } catch (const std::exception& E) {
    return CouldNotRun(E, Timing);
  } catch (...) {
    return CouldNotRun(Exception(String()), Timing);  // no exception object: an empty message
  }
}

}  // namespace zel
