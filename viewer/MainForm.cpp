#include "viewer/MainForm.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Filer.h"
#include "platform/Graphics.h"
#include "platform/ObjectText.h"
#include "platform/Scope.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "viewer/LastLine.h"
#include "viewer/MainFormLayout.h"
#include "viewer/SessionParser.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/chart/Walls.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/FastLine.h"
#include "zelgraph/tools/AxisScroll.h"

namespace zel {

TFrmMain* FrmMain = nullptr;

ZEL_DEFINE_COMPONENT_CLASS(TFrmMain, TForm)

namespace {

// A field of the form: the component of the stored layout with that name and class.
template <typename T>
void BindField(TComponent* Form, T*& Field, const char* Name) {
  Field = dynamic_cast<T*>(Form->FindComponent(Name));
  if (!Field) throw EReadError(String("The window's layout has no ") + T::StaticClass()->Name + " named " + Name);
}

// Runs Body(K) for K = 0 .. N - 1 on up to 8 threads, this one among them; Body must not raise.
template <typename F>
void ForEachOnThreads(std::size_t N, F&& Body) {
  std::atomic<std::size_t> Next{0};
  auto Work = [&] {
    for (std::size_t K; (K = Next.fetch_add(1)) < N;) Body(K);
  };
  const unsigned Threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8);
  std::vector<std::thread> Pool;
  for (unsigned T = 1; T < Threads && T < N; ++T) {
    try {
      Pool.emplace_back(Work);
    } catch (...) {
      break;  // fewer threads: the work is still done
    }
  }
  Work();
  for (std::thread& T : Pool) T.join();
}

// Reads the records of lines of a block on several threads: line K is the file's line First + K,
// and a record's points start at Offsets[its record number]; every line was counted, so each has
// its offset. Each record is read on its own (a failure stays with its record), so the result is
// the same however the records are spread over the threads.
void ReadRecords(std::span<const std::string_view> Lines, int First, const std::vector<double>& Offsets,
                 const TFormatSettings& FS, std::vector<TSessionRecord>& Records,
                 std::vector<std::exception_ptr>& Errors) {
  Records.resize(Lines.size());
  Errors.assign(Lines.size(), nullptr);
  ForEachOnThreads(Lines.size(), [&](std::size_t K) {
    const int Line = First + static_cast<int>(K);
    if (Line < 2) return;
    try {
      ReadSessionRecord(Lines[K], Offsets[static_cast<std::size_t>(Line - 2)], FS, Records[K]);
    } catch (...) {
      Errors[K] = std::current_exception();
    }
  });
}

// The index of the first line of the block that is not UTF-8 text, or -1.
int FirstNonUtf8Line(const std::vector<std::string_view>& Lines) {
  std::vector<char> Bad(Lines.size(), 0);
  ForEachOnThreads(Lines.size(), [&](std::size_t K) { Bad[K] = !IsUtf8Line(Lines[K]); });
  const auto It = std::find(Bad.begin(), Bad.end(), 1);
  return It == Bad.end() ? -1 : static_cast<int>(It - Bad.begin());
}

// Records are read on several threads, each allocating from a heap of its own, and a load frees
// the previous file's series: the heaps keep the free memory this leaves between the blocks in
// use, and the next load, on other threads, may not reuse it. Giving it back to the system keeps
// a window that loads file after file at what one load holds.
void GiveBackFreeMemory() { malloc_trim(0); }

// The series a load makes come from the main heap, a few kilobytes each: a file of many short
// records grows the heap by hundreds of megabytes, and most of the load's time goes into the
// system handing that memory over a 4 KB page at a time. While the scope is open the heap grows
// in large steps, and each step is offered large pages (where the system gives them on request),
// so that it is handed over in far fewer, larger pieces. Follow() is called after each record.
class THeapInLargePages {
 public:
  THeapInLargePages() : FEnd(sbrk(0)) { mallopt(M_TOP_PAD, GrowBy); }
  ~THeapInLargePages() {
    Follow();
    mallopt(M_TOP_PAD, DefaultTopPad);
  }
  THeapInLargePages(const THeapInLargePages&) = delete;
  THeapInLargePages& operator=(const THeapInLargePages&) = delete;

  // Offers large pages for what the heap grew by since the last call.
  void Follow() {
    void* End = sbrk(0);
    if (End == FEnd || End == reinterpret_cast<void*>(-1)) return;
    const auto Page = static_cast<std::uintptr_t>(LargePage);
    const std::uintptr_t From = (reinterpret_cast<std::uintptr_t>(FEnd) + Page - 1) / Page * Page;
    const std::uintptr_t To = reinterpret_cast<std::uintptr_t>(End) / Page * Page;
    if (End > FEnd && To > From) madvise(reinterpret_cast<void*>(From), To - From, MADV_HUGEPAGE);
    FEnd = End;
  }

 private:
  static constexpr int GrowBy = 64 << 20;
  static constexpr int DefaultTopPad = 128 << 10;
  static constexpr std::size_t LargePage = std::size_t(2) << 20;
  void* FEnd;
};

// Whether the first Size bytes of the file FileName, read now, have the digest Digest (and it
// holds that many). The file is opened anew: a stream already open may answer from what it read
// before.
bool FirstBytesHaveDigest(const String& FileName, Int64 Size, std::uint64_t Digest) {
  try {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    std::vector<char> Buffer(std::size_t(1) << 20);
    TBytesDigest Now;
    for (Int64 Left = Size; Left > 0;) {
      const Int64 Got = Stream.Read(Buffer.data(), std::min(Left, static_cast<Int64>(Buffer.size())));
      if (Got <= 0) return false;
      Now.Add(Buffer.data(), static_cast<std::size_t>(Got));
      Left -= Got;
    }
    return Now.Get() == Digest;
  } catch (const Exception&) {
    return false;  // gone, or no longer a file that can be read
  }
}

// "1 record", "30 records".
String RecordCount(int Count) { return std::to_string(Count) + (Count == 1 ? " record" : " records"); }

// The error of a file that is not text, at its line Line (1-based).
EConvertError NotText(const String& FileName, std::int64_t Line) {
  return EConvertError("\"" + FileName + "\" is not a UTF-8 text file (line " + std::to_string(Line) + ")");
}

// A session file starts with its title and its header: a NUL byte there says it is no text file
// at all, or that a hole of NUL bytes starts there (it would hide records in the header).
bool HeadIsText(std::string_view Line) { return IsUtf8Line(Line) && !std::memchr(Line.data(), 0, Line.size()); }

// What the first pass over a file found.
struct TLineCount {
  int Lines = 0;               // the lines counted
  int Whole = 0;               // those of them with their line end
  Int64 Size = 0;              // where the count met the file's end
  std::uint64_t Digest = 0;    // of the bytes counted
  std::vector<TDigestMark> Marks;  // the digests at the end of each read
};

// Counts the lines of the first Limit bytes of File, a block at a time, and checks that they are
// text (a last line without its line end may end inside a character still being written).
TLineCount CountLines(TFileStream& File, std::size_t BlockSize, Int64 Limit, const String& FileName) {
  TLineCount Count;
  TBytesDigest Digest;
  std::vector<std::string_view> Block;
  TSessionLines Lines(File, BlockSize, Limit, &Digest);
  Lines.SetMarks(&Count.Marks, nullptr);
  while (Lines.NextBlock(Block)) {
    if (Lines.GetEndedInsideLine()) Block.back() = WithoutCutCharacter(Block.back());
    int Bad = FirstNonUtf8Line(Block);
    for (int K = 0; Count.Lines + K < 2 && K < static_cast<int>(Block.size()); ++K)
      if (!HeadIsText(Block[K]) && (Bad < 0 || K < Bad)) Bad = K;
    if (Bad >= 0) throw NotText(FileName, std::int64_t(Count.Lines) + Bad + 1);
    if (Block.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max() - Count.Lines)) throw std::bad_alloc();
    Count.Lines += static_cast<int>(Block.size());
  }
  if (Lines.GetStoppedAtNonText()) throw NotText(FileName, std::int64_t(Count.Lines) + 1);
  Count.Whole = Count.Lines - static_cast<int>(Lines.GetEndedInsideLine());
  Count.Size = File.GetPosition();
  Count.Digest = Digest.Get();
  return Count;
}

// The title line shown over the chart (hidden when it is empty).
void ShowTitle(TChart* Chart, std::string_view Line, const String& FileName) {
  if (!HeadIsText(Line)) throw NotText(FileName, 1);
  if (Line.empty()) return;
  TChartTitle* Title = Chart->GetTitle();
  WithinUpdate(*Title->GetLines(), [&] {
    Title->SetVisible(true);
    Title->GetLines()->SetText(String(Line));
  });
}

// A new series for the next record, added to Chart in the next colour of its palette.
TChartSeries* AddRecordSeries(TChart* Chart) {
  auto* Series = Create<TFastLineSeries>(Chart);
  {
    TUndoOnFailure FreeSeries([Series] { Series->Free(); });
    Series->SetSeriesColor(Chart->GetDefaultColor(Chart->SeriesCount() + 1));
    Series->SetValueFormat("#0.0");
    Series->SetDrawStyle(TFastLineDrawStyle::flAll);
    Series->SetDrawAllPoints(true);
    Series->SetDrawAllPointsStyle(TDrawAllPointsStyle::daMinMax);
    Chart->AddSeries(Series);
  }
  Series->SetVertAxis(TVertAxis::aLeftAxis);
  Series->SetHorizAxis(THorizAxis::aBottomAxis);
  Series->SetShowInLegend(true);
  Series->ShowSelection(true, true);
  return Series;
}

// Ends the brackets a load opens, also when it fails.
class TLoadBrackets {
 public:
  TLoadBrackets(TChart* Chart, TProgressBar* Progress) : FChart(Chart), FProgress(Progress) { FChart->BeginUpdate(); }
  ~TLoadBrackets() {
    FProgress->SetVisible(false);
    FChart->EndUpdate();
    GiveBackFreeMemory();
  }
  TLoadBrackets(const TLoadBrackets&) = delete;
  TLoadBrackets& operator=(const TLoadBrackets&) = delete;

 private:
  TChart* FChart;
  TProgressBar* FProgress;
};

}  // namespace

String SessionChangeMessage(const String& FileName, const TSessionChange& Change, bool InWindow) {
  // The window tells what the chart shows; a run without one what it loaded (and timed).
  auto Shown = [InWindow](int Count) {
    return String(InWindow ? (Count == 1 ? "is shown" : "are shown") : (Count == 1 ? "was loaded" : "were loaded"));
  };
  // "The 3 whole records before it are shown" (of a last line left out).
  auto WholeBefore = [&Shown](int Count) {
    return "The " + std::to_string(Count) + " whole " + (Count == 1 ? "record" : "records") + " before it " +
           Shown(Count);
  };
  const String Name = "\"" + FileName + "\"";
  const String Changed = Name + " changed while it was loading";
  const int Counted = Change.Counted, Loaded = Change.Loaded;
  String Text;
  switch (Change.Kind) {
    case TSessionChange::TKind::Grew:
      Text = Changed + ": lines were added to it since the load began (a program may still be writing it). " +
             (Counted == 0 ? String("It held no records then; load it again to see the ones added since.")
                           : "The " + RecordCount(Counted) + " it held then " + Shown(Counted) +
                                 "; load it again to see the rest.");
      break;
    case TSessionChange::TKind::LastLineUnfinished:
      Text = Name + ": its last line is still being written (a program may still be writing the file), so it is "
                    "left out. " +
             (Loaded == 0 ? String("No whole record is in it yet; load it again once it is finished.")
                          : WholeBefore(Loaded) + "; load it again once it is finished.");
      break;
    case TSessionChange::TKind::LastLineJustWritten: {
      // The figures are the rule's (viewer/LastLine.h): the window, and the seconds, rounded up,
      // after which a load takes the line.
      const double Age = Change.SecondsSinceWritten;
      const String Ago = Age < 0   ? String("at a time ahead of the clock")
                         : Age < 1 ? String("less than a second ago")
                                   : std::to_string(static_cast<Int64>(std::floor(Age))) + " s ago";
      Text = Name + ": its last line has no line end, and the file was written " + Ago +
             ", so a program may still be writing that line; it is left out. " +
             (Loaded == 0 ? String("No whole record is before it.") : WholeBefore(Loaded) + ".") +
             " Its last line loads once the file has been left alone for " + std::to_string(Change.Window) +
             " s: load it again in " + std::to_string(Change.Wait) + " s.";
      break;
    }
    case TSessionChange::TKind::Changed:
      Text = Changed + ": what it held when the load began is no longer all there (a program rewrote it, cut "
                       "it short or is still writing it). " +
             (Loaded == 0 ? String("No records were read before the change")
                          : "The " + RecordCount(Loaded) + " read before the change " + Shown(Loaded) +
                                ", as the file held them then") +
             "; load it again to see it as it is now.";
      break;
    case TSessionChange::TKind::LastRecordCut: {
      const String Why =
          Change.SamplesBefore > Change.Samples
              ? std::to_string(Change.Samples) + (Change.Samples == 1 ? " sample" : " samples") +
                    ", where the record before has " + std::to_string(Change.SamplesBefore)
              : String("its last sample does not end in a digit");
      Text = Name + ": its last record, line " + std::to_string(Change.Line) + " (" + Change.Record +
             "), has no line end and looks cut short (" + Why + "). It " + Shown(1) + " as it stands, with its " +
             std::to_string(Change.Samples) + (Change.Samples == 1 ? " sample" : " samples") + ".";
      break;
    }
    case TSessionChange::TKind::NoRecords:
      Text = Name + " holds no records yet: " +
             (Change.Lines == 0   ? String("it is empty")
              : Change.Lines == 1 ? String("it has only its title line")
                                  : String("it has only its title and header lines")) +
             "; a session's records begin on its third line.";
      break;
  }
  if (!InWindow) Text += " The times are those of this load.";
  return Text;
}

TFrmMain::TFrmMain(TComponent* AOwner)
    : TForm(AOwner), FLoadBlockSize(SessionBlockSize), FClock(SystemClockNs) {
  ReadLayout();
  AdjustChart();
  // The tool bar's buttons in one row, and a chart with room for its axes and a few legend rows.
  SetMinClientSize(MinClientWidth, MinClientHeight);
  chart_->OnMouseWheel = [this](TObject*, TShiftState, int WheelDelta, bool& Handled) {
    if (ScrollLegendAt(chart_->MousePosition(), WheelDelta)) Handled = true;
  };
}

bool TFrmMain::ScrollLegendAt(TPointF P, int WheelDelta) {
  TChartLegend* L = chart_->GetLegend();
  if (!L->GetVisible() || WheelDelta == 0) return false;
  const TRectF& R = L->GetRectLegend();
  if (P.X < R.Left || P.X >= R.Right || P.Y < R.Top || P.Y >= R.Bottom) return false;
  // Only a legend that lists part of the records scrolls, a page of them a step; one that lists
  // them all leaves the wheel to the chart's zoom.
  const std::int32_t Page = L->NumRows * std::max<std::int32_t>(L->NumCols, 1);
  const std::int32_t Total = L->GetFirstValue() + L->ITotalItems;
  if (L->NumRows <= 0 || Total <= Page) return false;
  const std::int32_t First = std::clamp(L->GetFirstValue() + (WheelDelta > 0 ? -Page : Page), 0, Total - Page);
  L->SetFirstValue(First);
  return true;
}

void TFrmMain::ReadLayout() {
  FMethods.Add("actFileLoad_Execute", TNotifyEvent([this](TObject* Sender) { actFileLoad_Execute(Sender); }));
  FMethods.Add("chart_DblClick", TNotifyEvent([this](TObject* Sender) { chart_DblClick(Sender); }));
  FMethods.Add("actChartLegendToggle_Execute",
               TNotifyEvent([this](TObject* Sender) { actChartLegendToggle_Execute(Sender); }));
  FMethods.Add("actChartLegendToggle_Update",
               TNotifyEvent([this](TObject* Sender) { actChartLegendToggle_Update(Sender); }));

  // The platform classes the layout names (the library's own are registered when its units start).
  for (const TClass* C : {TImageList::StaticClass(), TActionList::StaticClass(), TAction::StaticClass(),
                          TOpenDialog::StaticClass(), TToolBar::StaticClass(), TGridLayout::StaticClass(),
                          TSpeedButton::StaticClass(), TProgressBar::StaticClass()})
    RegisterClass(C);

  const std::string_view Layout = MainFormLayout();
  TMemoryStream Text, Binary;
  Text.WriteBuffer(Layout.data(), static_cast<Int64>(Layout.size()));
  Text.SetPosition(0);
  ObjectTextToBinary(&Text, &Binary);
  Binary.SetPosition(0);
  TReader Reader(&Binary);
  Reader.ReadRootComponent(this);

  BindField(this, chart_, "chart_");
  BindField(this, ChartTool2, "ChartTool2");
  BindField(this, tb_, "tb_");
  BindField(this, layTb_, "layTb_");
  BindField(this, SpeedButton1, "SpeedButton1");
  BindField(this, SpeedButton2, "SpeedButton2");
  BindField(this, dlgOpen_, "dlgOpen_");
  BindField(this, progress_, "progress_");
  BindField(this, acts_, "acts_");
  BindField(this, actFileLoad_, "actFileLoad_");
  BindField(this, actChartLegendToggle_, "actChartLegendToggle_");
  BindField(this, imgs_, "imgs_");
}

void TFrmMain::AdjustChart() {
  chart_->SetBevelInner(TPanelBevel::bvNone);
  chart_->SetBevelOuter(TPanelBevel::bvNone);
  chart_->GetTitle()->SetVisible(false);
  chart_->GetTitle()->GetLines()->Clear();
  TChartAxis* Bottom = chart_->GetBottomAxis();
  Bottom->SetAutomatic(false);
  Bottom->SetMinimum(0);
  Bottom->SetMaximum(1000.0);
  TChartAxis* Left = chart_->GetLeftAxis();
  Left->SetAutomaticMinimum(false);
  Left->SetAutomaticMaximum(true);
  Left->SetMinimum(0);
  chart_->GetLegend()->SetCheckBoxes(true);
  chart_->GetLegend()->SetResizeChart(false);
  chart_->GetLegend()->SetVisible(false);
  chart_->GetZoom()->SetKeepAspectRatio(true);
  chart_->GetPanning()->SetInsideBounds(true);
  chart_->SetView3D(false);
  chart_->GetLeftWall()->SetVisible(false);
  chart_->GetBottomWall()->SetVisible(false);
}

void TFrmMain::ResetAxes() {
  // Undo every zoom, pan and scroll first, so that a later undo cannot bring back the scales of
  // an earlier file. Each undo step takes one snapshot off the history; the count bounds the walk.
  for (int Guard = 0; Guard < 1000; ++Guard) {
    TObjectList<TObject>* H = chart_->GetZoom()->ExistingAxesHistory();
    const bool HistoryLeft = chart_->GetZoom()->GetHistory() && H && H->GetCount() > 0;
    if (chart_->GetRestoredAxisScales() && !HistoryLeft) break;
    chart_->UndoZoom();
  }
  // The window's axis settings; the axis scroll tool and panning switch the automatic modes off.
  TChartAxis* Left = chart_->GetLeftAxis();
  Left->SetAutomatic(false);
  Left->SetAutomaticMinimum(false);
  Left->SetAutomaticMaximum(true);
  if (Left->GetMaximum() < 0) Left->SetMaximum(0);
  Left->SetMinimum(0);
}

void TFrmMain::FitLeftAxisToSamples() {
  double Lowest = 0;
  for (std::int32_t I = 0; I < chart_->SeriesCount(); ++I) {
    TChartSeries* S = chart_->GetSeries(I);
    if (S->Count() > 0) Lowest = std::min(Lowest, S->MinYValue());
  }
  chart_->GetLeftAxis()->SetMinimum(Lowest);
}

void TFrmMain::actFileLoad_Execute(TObject*) {
  if (!dlgOpen_->Execute()) return;
  // The load holds the GUI thread: the window is painted first, or the dialog's last picture
  // stays over the chart until the load ends.
  PaintWindowImmediately();
  LoadTellingChanges(dlgOpen_->GetFileName());
}

void TFrmMain::chart_DblClick(TObject*) { chart_->UndoZoom(); }

void TFrmMain::actChartLegendToggle_Execute(TObject*) {
  TChartLegend* L = chart_->GetLegend();
  L->SetVisible(!L->GetVisible());
}

void TFrmMain::actChartLegendToggle_Update(TObject*) {
  actChartLegendToggle_->SetEnabled(chart_->SeriesCount() > 0);
  actChartLegendToggle_->SetChecked(chart_->GetLegend()->GetVisible());
}

void TFrmMain::dataLineParse(const TFormatSettings& FS, const String& Line, double XOffset, TChartSeries* Series) {
  zel::dataLineParse(FS, Line, XOffset, Series);
}

void TFrmMain::fileLoad(const String& FileName) {
  // Every message of a load is made readable here, once: what the file and its name hold may
  // carry control bytes (a NUL would cut the message short).
  try {
    LoadSessionFile(FileName);
  } catch (Exception& E) {
    E.SetMessage(EscapedForMessage(E.GetMessage()));
    throw;
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(EscapedForMessage("\"" + FileName +
                                         "\" is too large for the viewer to hold in memory; the records before "
                                         "the one that did not fit are loaded"));
  }
}

void TFrmMain::LoadTellingChanges(const String& FileName) {
  try {
    fileLoad(FileName);
  } catch (const EUnfinishedSessionFile& E) {
    ShowMessage(E.GetMessage());
  }
}

void TFrmMain::ClearChart() {
  // The series of the previous load are freed, not only taken off the chart (the last first: each
  // leaves the end of the chart's lists, which costs nothing to close up).
  while (chart_->SeriesCount() > 0) chart_->GetSeries(chart_->SeriesCount() - 1)->Free();
  chart_->RemoveAllSeries();
  chart_->GetLegend()->SetVisible(false);
  chart_->GetLegend()->SetFirstValue(0);
  chart_->GetTitle()->GetLines()->Clear();
  chart_->GetTitle()->SetVisible(false);
  GiveBackFreeMemory();
  ResetAxes();
}

void TFrmMain::LoadSessionFile(const String& FileName) {
  TLoadBrackets Brackets(chart_, progress_);
  ClearChart();
  // On every way out of the load the chart shows the records loaded as it shows a file that holds
  // just those: the bottom axis over them (1000 for each, 1000 without any), the legend while
  // there are any.
  TRestoreOnExit ShowRecordsLoaded([this] {
    const std::int32_t Records = chart_->SeriesCount();
    chart_->GetBottomAxis()->SetMinMax(0, Records > 0 ? 1000.0 * Records : 1000.0);
    chart_->GetLegend()->SetVisible(Records > 0);
  });

  // The file is read twice, a block at a time: first to count its lines and check that they are
  // text (so that nothing is loaded from a file that is not), then to load the records. A program
  // may still be writing the file: the count stops at the size the file had when the load began,
  // and the second pass reads the bytes counted and no more, and only as long as they are still
  // those counted (TSessionLines' marks): what is shown is always what one version of the file
  // held. A file that changed since the load began is told.
  TFileStream File(FileName, fmOpenRead | fmShareDenyWrite);
  const Int64 SizeAtOpen = File.GetSize();
  const Int64 TimeAtOpen = File.GetModifiedTime();
  if (OnFileOpened) OnFileOpened(this);
  const TLineCount Count = CountLines(File, FLoadBlockSize, SizeAtOpen, FileName);
  const int N = Count.Lines;
  if (OnLinesCounted) OnLinesCounted(this);
  File.SetPosition(0);
  auto ChangedSinceOpen = [&] {
    return Count.Size != SizeAtOpen || File.GetSize() != SizeAtOpen || File.GetModifiedTime() != TimeAtOpen;
  };

  const TFormatSettings FS = SessionFormatSettings();
  const int Counted = std::max(N - 2, 0);
  if (Counted > 0) {
    progress_->SetMin(0);
    progress_->SetMax(N - 1);
    progress_->SetValue(0);
    progress_->SetVisible(true);
  }
  // Samples below 0 are shown whole: the left axis reaches down to the lowest one loaded, also
  // when a record fails and the load keeps those before it.
  TRestoreOnExit FitLeftAxis([this] { FitLeftAxisToSamples(); });

  // Where each record's points start: 1000 more for each record.
  std::vector<double> Offsets(static_cast<std::size_t>(Counted));
  for (std::size_t R = 0; R < Offsets.size(); ++R) Offsets[R] = 1000.0 * static_cast<double>(R);

  THeapInLargePages Heap;
  TBytesDigest Digest;
  TSessionLines Lines(File, FLoadBlockSize, Count.Size, &Digest);
  Lines.SetMarks(nullptr, &Count.Marks);
  // The one rule for a file that changed: its bytes counted changed when the second pass found
  // them so, or when the file changed since the load began and no longer holds them (it may have
  // only grown, or been touched).
  auto CountedBytesChanged = [&] {
    return Lines.GetDiffered() ||
           (ChangedSinceOpen() && !(Count.Size == SizeAtOpen && FirstBytesHaveDigest(FileName, Count.Size, Count.Digest)));
  };
  std::vector<std::string_view> Block;
  std::vector<TSessionRecord> Records;
  std::vector<std::exception_ptr> Errors;
  TRecordPace Pace;             // the records loaded
  int FieldsBefore = -1;        // the fields of the last record loaded
  int I = 0;
  bool Stopped = false;         // a record could not be read in a file whose bytes counted changed
  bool LastLeftOut = false;     // its last line, without its line end, is left out ...
  TLastLineVerdict ByTime;      // ... by the rule of viewer/LastLine.h when this says so
  bool LastShowsCut = false;    // a last record without its line end, loaded, that shows a cut
  int SamplesBefore = -1;       // the samples of the record before it
  while (!Stopped && !LastLeftOut && Lines.NextBlock(Block)) {
    // The lines counted, and no more (the bytes read are those counted).
    const std::size_t Read = std::min(Block.size(), static_cast<std::size_t>(N - I));
    // A last line without its line end comes in a block of its own. In a file that changed since
    // the load began a program is writing it; otherwise time decides. The header is skipped
    // whatever it holds.
    if (Lines.GetEndedInsideLine() && Read > 0 && I != 1) {
      const std::string_view Last = Block.back();
      const bool Changing = ChangedSinceOpen();
      if (!Changing) {
        const TLastLineFacts Facts = LastLineFactsOf(Pace, FClock(), File.GetModifiedTime(), Count.Size, Last,
                                                     I >= 2, FieldsBefore);
        ByTime = JudgeLastLine(Facts);
        LastShowsCut = I >= 2 && Facts.ShowsCut;
        SamplesBefore = FieldsBefore - 2;
      }
      LastLeftOut = Changing || ByTime.LeftOut;
      if (LastLeftOut) break;
      // Past its window, a line like any other: one cut inside a character is no text.
      if (!IsUtf8Line(Last)) throw NotText(FileName, I + 1);
    }
    ReadRecords(std::span(Block).first(Read), I, Offsets, FS, Records, Errors);
    for (std::size_t K = 0; K < Read; ++K, ++I) {
      if (I == 1 && !HeadIsText(Block[K])) throw NotText(FileName, 2);
      if (I == 0) {
        ShowTitle(chart_, Block[K], FileName);
      } else if (I >= 2) {
        TChartSeries* Series = AddRecordSeries(chart_);
        try {
          if (Errors[K]) std::rethrow_exception(Errors[K]);
          ApplySessionRecord(FS, Records[K], Series);
        } catch (Exception& E) {
          // A file whose bytes counted changed may have changed this record: the change is what
          // the user is told, and nothing of the record is shown.
          if (CountedBytesChanged()) {
            Series->Free();
            Stopped = true;
            break;
          }
          // Tell the user where: the record's line in the file.
          E.SetMessage(E.GetMessage() + "\n(line " + std::to_string(I + 1) + " of \"" + FileName + "\")");
          throw;
        }
        Pace.Add(Records[K].DateTime, static_cast<Int64>(Block[K].size()) + 1);
        FieldsBefore = Records[K].Samples + 2;
        Records[K] = TSessionRecord();  // its memory is the series' now, or freed
        Heap.Follow();
      }
      progress_->SetValue(I);
    }
    if (OnBlockLoaded) OnBlockLoaded(this);
  }
  using K = TSessionChange::TKind;
  TSessionChange Change;
  Change.Counted = Counted;
  Change.Loaded = chart_->SeriesCount();
  Change.Lines = N;
  if (Stopped || CountedBytesChanged()) {
    Change.Kind = K::Changed;
  } else if (LastLeftOut && ByTime.LeftOut) {
    Change.Kind = K::LastLineJustWritten;
    Change.SecondsSinceWritten = ByTime.Age;
    Change.Window = ByTime.Window;
    Change.Wait = ByTime.Wait;
  } else if (LastLeftOut) {
    Change.Kind = K::LastLineUnfinished;
  } else if (File.GetSize() > Count.Size) {
    // The bytes counted are still there: lines were added behind them.
    Change.Kind = K::Grew;
  } else if (LastShowsCut) {
    // Past its window, shown as it stands; the user is told that it looks cut short.
    const TChartSeries* Last = chart_->GetSeries(chart_->SeriesCount() - 1);
    Change.Kind = K::LastRecordCut;
    Change.Line = N;
    Change.Record = Last->GetTitle();
    Change.Samples = Last->Count();
    Change.SamplesBefore = SamplesBefore;
  } else if (Counted == 0) {
    Change.Kind = K::NoRecords;
  } else {
    return;
  }
  throw EUnfinishedSessionFile(FileName, Change);
}

}  // namespace zel
