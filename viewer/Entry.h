// The viewer's entry: its command line, the check for a display, and the window's start.
//
//   zelview [FILE]                  opens the window, then loads FILE into it when given
//   zelview --load-and-exit FILE    loads FILE into the window's chart, paints it once off the
//                                   screen, prints the times taken and ends (for timing runs;
//                                   status 3 for a file still being written)
//   zelview --help | -h             prints the usage text and ends
//   "--" ends the options: every argument after it is a file name (a file named "-x.csv").
#pragma once

#include "platform/Types.h"

namespace zel {

// What the command line asks for.
struct TViewerCommand {
  enum class TKind { Window, LoadAndExit, Help, Bad };
  TKind Kind = TKind::Window;
  String FileName;  // the session file ("" when none was named)
  String Error;     // for Bad: what is wrong with the command line
};

TViewerCommand ParseViewerCommand(int argc, const char* const* argv);

// The usage text; Program is the name the program was started with.
String ViewerUsage(const String& Program);

// Sets what the window system reads from the environment when the session left it unset, so
// that a normal start prints nothing: a private runtime folder (XDG_RUNTIME_DIR). Called by
// ViewerMain before the window system starts.
void PrepareViewerEnvironment();

// The program: 0 when it ran, 1 when it could not (no display for the window, a window or chart
// that could not be made, a file that the timing run cannot load: the message is shown, for the
// timing run on stderr), 2 for a bad command line, 3 for a timing run of a file that a program
// was still writing (see RunLoadAndExit). Writes the usage text and messages that have no window
// to stdout (help) and stderr.
int ViewerMain(int argc, const char* const* argv);

// The timing run: loads FileName into the chart of the main form (FrmMain, created), paints it
// once into a picture and prints both times to stdout. Returns 0; 1 when the file cannot be
// loaded (its message on stderr, no times); 3 when it was still being written (it grew, became
// shorter or changed while it loaded, or its last line, without its line end, was left out as
// one that may still be written: viewer/LastLine.h): the times of what was loaded are printed,
// then the message saying what that was.
int RunLoadAndExit(const String& FileName);

// An options file that is there but cannot be read (RegistryFileProblem of platform/Registry.h,
// Problem; "" when none) is told: in a message over the window, or on stderr for the timing run.
// The program goes on with the default options.
void TellOptionsFileProblem(const String& Problem, bool Timing);

// What the program says when the window has no display: Reason (the cause and its remedy,
// NoDisplayReason of platform/Forms.h), then the timing run that needs none.
String NoDisplayMessage(const String& Program, const String& Reason);

// Creates the main form, shows it, and once it is on the screen loads FileName into it ("":
// none; a file that cannot be loaded is reported over the window, which stays usable); then
// runs the message loop until the window closes.
void RunViewerWindow(const String& FileName);

}  // namespace zel
