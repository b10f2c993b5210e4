// The viewer's main window: a chart filling the window under a tool bar with two buttons ("Load
// file" and "Toggle Legend"), a thin progress bar shown while a file loads, and the loading of
// a session file into the chart (one fast-line series per record).
#pragma once

#include <cstddef>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"
#include "viewer/LastLine.h"

namespace zel {

class TChart;
class TChartSeries;
class TAxisScrollTool;

// What a load met in a session file that a program is still writing, or what it has to say of a
// file it loaded whole, and what it loaded of it.
struct TSessionChange {
  enum class TKind {
    Grew,                // lines were added behind the bytes counted: the records counted are loaded
    LastLineUnfinished,  // it changed during the load, and its last line has no line end: the whole
                         // records before that line are loaded
    Changed,             // the bytes counted changed (rewritten, cut short): the records read before
                         // the change are loaded, as the file held them when the load began
    // Its last line has no line end, and the file was written within the window of
    // viewer/LastLine.h: the line is left out, and the whole records before it are loaded.
    LastLineJustWritten,
    // Notices of a file loaded whole: its last record has no line end and shows a cut (a sample
    // cut short, fewer samples than the record before), and is shown as it stands; or it holds
    // no records (yet).
    LastRecordCut,
    NoRecords,
  };
  TKind Kind = TKind::Changed;
  int Counted = 0;  // the records counted when the load began
  int Loaded = 0;   // the records loaded (the chart's series)
  int Lines = 0;    // the lines counted
  // LastLineJustWritten: the seconds from the file's last write to the load (below 0: the file's
  // time lies ahead of the clock), the window and the whole seconds until the line loads.
  double SecondsSinceWritten = 0;
  int Window = 0;
  int Wait = 0;
  // LastRecordCut: the record's line (1-based), its date and time, its samples and those of the
  // record before it (-1: none).
  int Line = 0;
  String Record = String();
  int Samples = 0;
  int SamplesBefore = -1;
  // Whether the whole file was loaded, as it stands (a notice), rather than a part of it.
  bool LoadedWhole() const { return Kind == TKind::LastRecordCut || Kind == TKind::NoRecords; }
};

// What the user is told of such a load: in the window (what the chart shows) or by a run without
// one (what was loaded and timed).
String SessionChangeMessage(const String& FileName, const TSessionChange& Change, bool InWindow);

// Raised by a load that met a file still being written, once it loaded what it could, or that
// has a notice about a file it loaded whole; the message is the window's.
class EUnfinishedSessionFile : public EStreamError {
 public:
  EUnfinishedSessionFile(const String& FileName, const TSessionChange& Change)
      : EStreamError(SessionChangeMessage(FileName, Change, true)), FFileName(FileName), FChange(Change) {}
  const String& GetFileName() const { return FFileName; }
  const TSessionChange& GetChange() const { return FChange; }

 private:
  String FFileName;
  TSessionChange FChange;
};


class TFrmMain : public TForm {
  ZEL_CLASS(TFrmMain, TForm)
 public:
  // Streams in the window's layout and adjusts the chart: no bevels, no title, a fixed bottom axis
  // 0 ... 1000, a left axis from 0 with an automatic maximum, a hidden legend with check boxes,
  // 2D without left and bottom walls.
  explicit TFrmMain(TComponent* AOwner);

  // Components of the window, owned by the form.
  TChart* chart_ = nullptr;
  TAxisScrollTool* ChartTool2 = nullptr;  // drags the axes; its axis is the bottom one
  TToolBar* tb_ = nullptr;
  TGridLayout* layTb_ = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;
  TOpenDialog* dlgOpen_ = nullptr;
  TProgressBar* progress_ = nullptr;
  TActionList* acts_ = nullptr;
  TAction* actFileLoad_ = nullptr;
  TAction* actChartLegendToggle_ = nullptr;
  TImageList* imgs_ = nullptr;

  // The smallest client area the window takes, in logical units: the tool bar's two buttons side
  // by side, and a chart with room for its axes and some rows of the legend.
  static constexpr float MinClientWidth = 320;
  static constexpr float MinClientHeight = 240;

  // The wheel over a legend that lists only some of the records scrolls it by a page of rows (up:
  // towards the first record) and is taken from the chart's zoom; true when it did. P is in the
  // chart's coordinates.
  bool ScrollLegendAt(TPointF P, int WheelDelta);

  // Loads the file the open dialog returns; nothing when the dialog is cancelled.
  void actFileLoad_Execute(TObject* Sender);
  // Undoes the chart's zoom.
  void chart_DblClick(TObject* Sender);
  void actChartLegendToggle_Execute(TObject* Sender);
  // Enabled while the chart has series; checked while the legend is shown.
  void actChartLegendToggle_Update(TObject* Sender);

  // Replaces the chart's content with the session file FileName: the first line is the title,
  // the second is skipped, every further line becomes one series across [1000 r, 1000 (r + 1)].
  // The series of the previous load are freed. A file that cannot be opened or is not UTF-8
  // text raises before anything is loaded (the chart is left empty); a bad record raises with
  // its line number and file name after the earlier records were loaded. A file whose first line
  // holds a NUL byte, or with a line that runs past a whole read block holding one, is not text
  // (found at once, whatever the file's size). A file too large to hold raises EOutOfMemory
  // naming it, the records before kept. Messages show control bytes escaped. On every way out
  // the bottom axis fits the records loaded.
  //
  // A program may still be writing the file. The lines are counted up to the size the file had
  // when the load began; their records are loaded and no more, and only while the file still
  // holds the bytes counted: what is shown is always what one version of the file held. A last
  // line without its line end is left out while the file changes during the load, or while the
  // rule of viewer/LastLine.h says it may still be written (time decides); past that it is a
  // record like any other. A record that cannot be read ends the load as the change, not as a bad
  // record, in a file whose bytes counted changed. Any of these raises EUnfinishedSessionFile,
  // saying what changed and what is shown; so do the notices of a file loaded whole (a last
  // record that looks cut short, no records).
  void fileLoad(const String& FileName);
  // fileLoad as the window does it: a file still being written, or a notice about one loaded
  // whole (EUnfinishedSessionFile), is told in a notice, since what it held was loaded; any other
  // failure raises.
  void LoadTellingChanges(const String& FileName);
  // The size of the blocks fileLoad reads a file in (SessionBlockSize, 8 MB): the records of a
  // block are read on several threads, then put into the chart in file order. Any size loads the
  // same; small ones run a small file through many blocks (tests, the fuzz harness).
  std::size_t GetLoadBlockSize() const { return FLoadBlockSize; }
  void SetLoadBlockSize(std::size_t V) { FLoadBlockSize = V; }
  // Called during a load once the file is open, before its lines are counted, and once they
  // are counted, before its records are read (tests change the file there, as a program still
  // writing it would).
  TNotifyEvent OnFileOpened;
  TNotifyEvent OnLinesCounted;
  // Called during a load after each block's records were put into the chart.
  TNotifyEvent OnBlockLoaded;
  // The clock a load judges a last line's age by (SystemClockNs; tests set their own).
  const TClock& GetClock() const { return FClock; }
  void SetClock(TClock V) { FClock = std::move(V); }
  // One record into Series (see viewer/SessionParser.h).
  void dataLineParse(const TFormatSettings& FS, const String& Line, double XOffset, TChartSeries* Series);

  // The handlers the stored layout binds by name.
  TMethodTable* GetMethodTable() override { return &FMethods; }

 private:
  // Streams the window's stored layout (viewer/MainForm.layout.txt) into the form.
  void ReadLayout();
  void AdjustChart();
  // fileLoad without turning its failures into messages.
  void LoadSessionFile(const String& FileName);
  // Frees the previous load's series and brings the chart back to the window's start.
  void ClearChart();
  // Brings the left axis back to the window's settings and forgets zoom and scroll state, so
  // that nothing of a previous file's view survives a load (the bottom axis is set for the file).
  void ResetAxes();
  // The left axis starts at 0, or, where samples go below 0, at the lowest of them.
  void FitLeftAxisToSamples();

  TMethodTable FMethods;
  std::size_t FLoadBlockSize;
  TClock FClock;
};

// The main form once the application created it.
extern TFrmMain* FrmMain;

}  // namespace zel
