// The viewer's main window without showing it: its start state, loading session files into the
// chart (title, legend, bottom axis, one coloured series per record), files that cannot be
// loaded, and the actions and the double-click.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "support/DrawnText.h"
#include "support/TempFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Services.h"
#include "platform/RecordingCanvas.h"
#include "platform/StringList.h"
#include "viewer/MainForm.h"
#include "viewer/SessionParser.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/chart/Walls.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/FastLine.h"
#include "zelgraph/tools/AxisScroll.h"

namespace zel {
namespace {

String Data(const char* Name) { return String(ZEL_TEST_DATA) + "/" + Name; }

// A session file written for one test into the temporary folder.
class TTempSession {
 public:
  explicit TTempSession(const String& Text) {
    char Name[] = "/tmp/zel_session_XXXXXX";
    const int Fd = mkstemp(Name);
    if (Fd >= 0) close(Fd);
    FName = Name;
    std::ofstream(FName, std::ios::binary) << Text;
  }
  ~TTempSession() { std::remove(FName.c_str()); }
  const String& Name() const { return FName; }

 private:
  String FName;
};

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&Literal)[N]) {
  return std::string(Literal, N - 1);
}

String Records(int Count, const char* Samples = "1;2") {
  String S = "Title\nheader\n";
  for (int I = 0; I < Count; ++I) S += String("2016-04-25;13:45:10;") + Samples + "\n";
  return S;
}

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override { Form = Create<TFrmMain>(nullptr); }
  void TearDown() override { Form->Free(); }

  TChart* Chart() const { return Form->chart_; }
  TChartTitle* Title() const { return Form->chart_->GetTitle(); }
  bool LegendShown() const { return Form->chart_->GetLegend()->GetVisible(); }
  TFastLineSeries* Series(int I) const { return dynamic_cast<TFastLineSeries*>(Chart()->GetSeries(I)); }
  // Lays the chart out as a paint would, on a canvas of fixed text metrics.
  void Paint() {
    TRecordingCanvas C(640, 440);
    Chart()->Draw(&C, TRectF(0, 0, 640, 440));
  }
  // The message of the exception a load raises ("" when it does not raise).
  String LoadError(const String& FileName) {
    try {
      Form->fileLoad(FileName);
    } catch (const Exception& E) {
      return E.GetMessage();
    }
    return String();
  }

  TFrmMain* Form = nullptr;
};

TEST_F(MainFormTest, TheWindowStartsWithAnEmptyChartReadyToLoad) {
  TChart* C = Chart();
  EXPECT_EQ(C->SeriesCount(), 0);
  EXPECT_FALSE(Title()->GetVisible());
  EXPECT_EQ(Title()->GetLines()->GetCount(), 0);
  EXPECT_FALSE(C->GetBottomAxis()->GetAutomatic());
  EXPECT_DOUBLE_EQ(C->GetBottomAxis()->GetMinimum(), 0);
  EXPECT_DOUBLE_EQ(C->GetBottomAxis()->GetMaximum(), 1000);
  EXPECT_FALSE(C->GetLeftAxis()->GetAutomaticMinimum());
  EXPECT_TRUE(C->GetLeftAxis()->GetAutomaticMaximum());
  EXPECT_DOUBLE_EQ(C->GetLeftAxis()->GetMinimum(), 0);
  EXPECT_FALSE(LegendShown());
  EXPECT_TRUE(C->GetLegend()->GetCheckBoxes());
  EXPECT_FALSE(C->GetLegend()->GetResizeChart());
  EXPECT_FALSE(C->GetView3D());
  EXPECT_FALSE(C->GetLeftWall()->GetVisible());
  EXPECT_FALSE(C->GetBottomWall()->GetVisible());
  EXPECT_EQ(C->GetColorPaletteIndex(), 13);
  EXPECT_EQ(C->GetScrollMouseButton(), TMouseButton::mbLeft);
  EXPECT_EQ(C->GetZoom()->GetMouseButton(), TMouseButton::mbRight);
  EXPECT_TRUE(C->GetZoom()->GetKeepAspectRatio());
  EXPECT_TRUE(C->GetPanning()->GetInsideBounds());
  EXPECT_EQ(C->GetPanning()->GetMouseWheel(), TMouseWheelStyle::pmwNone);
  EXPECT_EQ(Form->ChartTool2->GetParentChart(), C);
  EXPECT_EQ(Form->ChartTool2->GetAxis(), C->GetBottomAxis());
  EXPECT_FALSE(Form->progress_->GetVisible());
  EXPECT_EQ(Form->actFileLoad_->GetText(), "Load file");
  EXPECT_EQ(Form->actFileLoad_->GetHint(), "Load an oscilloscope logger session data");
  EXPECT_EQ(Form->actChartLegendToggle_->GetText(), "Toggle Legend");
  EXPECT_EQ(Form->actChartLegendToggle_->GetHint(), "Show or hide chart legend");
  EXPECT_EQ(Form->imgs_->GetCount(), 2);
}

TEST_F(MainFormTest, ShortFilesSetTheTitleAndLoadNoSeries) {
  struct Case {
    const char* File;
    bool TitleShown;
    const char* TitleText;
    const char* Has;  // what the notice says the file has
  };
  const Case Cases[] = {
      {"session_empty.csv", false, "", "it is empty"},
      {"session_one_line.csv", true, "Only a title", "it has only its title line"},
      {"session_two_lines.csv", true, "Title and header", "it has only its title and header lines"},
      {"session_no_title.csv", false, "", "it has only its title and header lines"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.File);
    // Start from a loaded chart, so that each file has something to replace.
    Form->fileLoad(Data("session_three.csv"));
    // The user is told that the file holds no records (yet), in a notice.
    EXPECT_EQ(LoadError(Data(C.File)),
              "\"" + Data(C.File) + "\" holds no records yet: " + C.Has + "; a session's records begin on its third line.");
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    EXPECT_EQ(Title()->GetVisible(), C.TitleShown);
    EXPECT_EQ(Title()->GetCaption(), C.TitleText);
    EXPECT_FALSE(LegendShown());
    EXPECT_DOUBLE_EQ(Chart()->GetBottomAxis()->GetMaximum(), 1000);
    EXPECT_FALSE(Form->progress_->GetVisible());
    EXPECT_FALSE(Chart()->IsUpdating());
  }
}

TEST_F(MainFormTest, EachRecordBecomesAColouredFastLineSeries) {
  Form->fileLoad(Data("session_three.csv"));
  TChart* C = Chart();
  EXPECT_TRUE(Title()->GetVisible());
  EXPECT_EQ(Title()->GetCaption(), "Bench run 7");
  EXPECT_TRUE(LegendShown());
  EXPECT_DOUBLE_EQ(C->GetBottomAxis()->GetMinimum(), 0);
  EXPECT_DOUBLE_EQ(C->GetBottomAxis()->GetMaximum(), 3000);
  EXPECT_FALSE(Form->progress_->GetVisible());
  EXPECT_DOUBLE_EQ(Form->progress_->GetMax(), 4);
  EXPECT_FALSE(C->IsUpdating());

  struct Expected {
    const char* Title;
    TAlphaColor Color;
    std::vector<double> X, Y;
  };
  const Expected Want[] = {
      {"2016-04-25 13:45:10", 0xFFF39C35, {0, 250, 500, 750, 1000}, {1, 2, 3, 4, 5}},
      {"2016-04-25 13:45:11", 0xFFF14C14, {1000, 2000}, {10.5, -2.25}},
      {"2016-04-25 13:45:12", 0xFF4E97A8, {}, {}},
  };
  ASSERT_EQ(C->SeriesCount(), 3);
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    TFastLineSeries* S = Series(I);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->GetTitle(), Want[I].Title);
    EXPECT_EQ(S->GetSeriesColor(), Want[I].Color);
    std::vector<double> X, Y;
    for (std::int32_t K = 0; K < S->Count(); ++K) {
      X.push_back(S->GetxValue(K));
      Y.push_back(S->GetyValue(K));
    }
    EXPECT_EQ(X, Want[I].X);
    EXPECT_EQ(Y, Want[I].Y);
    EXPECT_EQ(S->GetDrawStyle(), TFastLineDrawStyle::flAll);
    EXPECT_TRUE(S->GetDrawAllPoints());
    EXPECT_EQ(S->GetDrawAllPointsStyle(), TDrawAllPointsStyle::daMinMax);
    EXPECT_EQ(S->GetValueFormat(), "#0.0");
    EXPECT_EQ(S->GetGetVertAxis(), C->GetLeftAxis());
    EXPECT_EQ(S->GetGetHorizAxis(), C->GetBottomAxis());
    EXPECT_TRUE(S->GetShowInLegend());
  }
}

// Every record shows its selection and follows the hover: the mouse over a point of a record
// makes it the hovered point of that record and of no other.
TEST_F(MainFormTest, TheMouseOverARecordsPointHoversThatPoint) {
  Form->fileLoad(Data("session_three.csv"));
  Paint();
  ASSERT_EQ(Chart()->SeriesCount(), 3);
  for (int I = 0; I < 3; ++I) {
    SCOPED_TRACE(I);
    EXPECT_TRUE(Series(I)->HoverEnabled());
    EXPECT_EQ(Series(I)->HoverIndex(), -1);
  }
  TFastLineSeries* First = Series(0);
  const std::int32_t X = First->CalcXPos(2), Y = First->CalcYPos(2);
  Chart()->CheckMouseSeries(X, Y);
  EXPECT_EQ(First->HoverIndex(), 2);
  EXPECT_EQ(Series(1)->HoverIndex(), -1);
  EXPECT_TRUE(First->GetSelected()->GetVisible());
  EXPECT_TRUE(First->GetSelected()->GetHover()->GetVisible());
  // Away from every line nothing is hovered.
  Chart()->CheckMouseSeries(1, 1);
  EXPECT_EQ(First->HoverIndex(), -1);
  // A record the mouse never found shows the same settings when asked.
  EXPECT_TRUE(Series(2)->GetSelected()->GetVisible());
  EXPECT_TRUE(Series(2)->GetSelected()->GetHover()->GetVisible());
}

TEST_F(MainFormTest, ColoursGoRoundThePaletteAndStartAgainOnEachLoad) {
  TTempSession Thirteen(Records(13));
  Form->fileLoad(Thirteen.Name());
  ASSERT_EQ(Chart()->SeriesCount(), 13);
  EXPECT_EQ(Series(0)->GetSeriesColor(), 0xFFF39C35u);
  EXPECT_EQ(Series(11)->GetSeriesColor(), 0xFF4466A3u);
  EXPECT_EQ(Series(12)->GetSeriesColor(), 0xFFF39C35u);
  EXPECT_DOUBLE_EQ(Chart()->GetBottomAxis()->GetMaximum(), 13000);

  // A second load replaces the first one's series.
  Form->fileLoad(Data("session_three.csv"));
  ASSERT_EQ(Chart()->SeriesCount(), 3);
  EXPECT_EQ(Series(0)->GetSeriesColor(), 0xFFF39C35u);
  EXPECT_EQ(Series(0)->GetTitle(), "2016-04-25 13:45:10");
}

TEST_F(MainFormTest, CrLfLineEndsAreLineBreaks) {
  Form->fileLoad(Data("session_crlf.csv"));
  EXPECT_EQ(Title()->GetCaption(), "CRLF line ends");
  ASSERT_EQ(Chart()->SeriesCount(), 1);
  EXPECT_EQ(Series(0)->Count(), 3);
  EXPECT_DOUBLE_EQ(Series(0)->GetyValue(2), 3);
}

TEST_F(MainFormTest, ABadRecordStopsTheLoadAndKeepsWhatCameBefore) {
  struct Case {
    const char* File;
    const char* Message;     // the start of the message
    int SeriesCount;         // series in the chart afterwards
    int LastSeriesPoints;    // points of the failing record's series
    const char* LineNumber;  // where the message says the record is
  };
  const Case Cases[] = {
      {"session_bad_sample.csv", "'1,5' is not a valid floating point value", 3, 2, "line 5 of"},
      {"session_bad_date.csv", "'25.04.2016 13:45:11' is not a valid date and time", 2, 0, "line 4 of"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.File);
    const String Message = LoadError(Data(C.File));
    EXPECT_EQ(Message.rfind(C.Message, 0), 0u) << Message;
    EXPECT_NE(Message.find(C.LineNumber), String::npos) << Message;
    EXPECT_NE(Message.find(C.File), String::npos) << Message;
    ASSERT_EQ(Chart()->SeriesCount(), C.SeriesCount);
    EXPECT_EQ(Series(C.SeriesCount - 1)->Count(), C.LastSeriesPoints);
    // The bottom axis over the records shown, the failing one among them.
    EXPECT_DOUBLE_EQ(Chart()->GetBottomAxis()->GetMaximum(), 1000.0 * C.SeriesCount);
    EXPECT_EQ(Series(0)->Count(), 2);
    // Every bracket of the load is closed: the chart repaints again, the progress bar is gone.
    EXPECT_FALSE(Form->progress_->GetVisible());
    EXPECT_FALSE(Chart()->IsUpdating());
    EXPECT_FALSE(Series(C.SeriesCount - 1)->IsUpdating());
  }
}

TEST_F(MainFormTest, RecordsReadTogetherLoadAsTheyWouldOneAfterAnother) {
  // Many records (read on several threads), one of them failing part way: the chart holds what
  // loading them in turn gives, up to the failing sample, and the error names the first bad line.
  // The same with the file read in blocks of a few lines (the records of a block read together,
  // the blocks one after another) and in blocks shorter than a line (each grows to hold one).
  String Text = "Title\nheader\n";
  std::vector<String> Lines;
  for (int R = 0; R < 300; ++R) {
    String L = "2016-04-25;13:45:10";
    for (int K = 0; K <= R % 17; ++K) L += ";" + std::to_string(R * 100 + K) + ".25";
    if (R == 150) L += ";1;x;3";
    if (R == 200) L += ";y";
    Lines.push_back(L);
    Text += L + "\n";
  }
  TTempSession File(Text);
  EXPECT_EQ(Form->GetLoadBlockSize(), SessionBlockSize);
  for (const std::size_t Block : {SessionBlockSize, std::size_t(700), std::size_t(16)}) {
    SCOPED_TRACE(Block);
    Form->SetLoadBlockSize(Block);
    const String Message = LoadError(File.Name());
    EXPECT_EQ(Message.rfind("'x' is not a valid floating point value", 0), 0u) << Message;
    EXPECT_NE(Message.find("line 153 of"), String::npos) << Message;
    ASSERT_EQ(Chart()->SeriesCount(), 151);
    EXPECT_EQ(Title()->GetCaption(), "Title");
    const TFormatSettings FS = SessionFormatSettings();
    for (int R = 0; R <= 150; ++R) {
      SCOPED_TRACE(R);
      auto* Expected = Create<TFastLineSeries>(nullptr);
      try {
        dataLineParse(FS, Lines[static_cast<std::size_t>(R)], 1000.0 * R, Expected);
      } catch (const Exception&) {
      }
      TFastLineSeries* Got = Series(R);
      EXPECT_EQ(Got->GetTitle(), Expected->GetTitle());
      ASSERT_EQ(Got->Count(), Expected->Count());
      for (int I = 0; I < Got->Count(); ++I) {
        EXPECT_EQ(Got->GetxValue(I), Expected->GetxValue(I));
        EXPECT_EQ(Got->GetyValue(I), Expected->GetyValue(I));
      }
      EXPECT_EQ(Got->GetSeriesColor(), Chart()->GetDefaultColor(R + 1));
      Expected->Free();
    }
    EXPECT_FALSE(Form->progress_->GetVisible());
    EXPECT_FALSE(Chart()->IsUpdating());
  }
}

// A program may still be writing the session file the user opens, through a buffer that it
// writes out whole, so that the file often ends inside a line. The load counts the lines up to
// the size the file had at the open and then reads them: lines added since are not read (not
// even parsed: the sanitizer build sees a read past the records' offsets), the records counted
// load whole, nothing of a line still being written is shown (a line cut short, a last line
// without its line end that shows a cut whatever its age, or one that reads whole in a file
// written less than 10 s ago), a file that changed since the load began loads what is there and
// says so, and a record that a change cut or rewrote is not reported as a bad record, while a
// bad record that lay whole in the bytes counted of a file that only grew is. Whatever the load
// met, the bottom axis fits the records shown. The file changes once it is open (before its
// lines are counted) or once they are counted, and is read in blocks of the default size, of
// 600 bytes (so that added lines share a block with counted ones) and of 16 (smaller than a
// line).
TEST_F(MainFormTest, AFileThatChangesWhileItLoadsLoadsWhatIsThereAndSaysSo) {
  using TChange = std::function<void(const String& FileName)>;
  auto Append = [](String Text) -> TChange {
    return [Text](const String& Name) { std::ofstream(Name, std::ios::binary | std::ios::app) << Text; };
  };
  auto CutTo = [](std::size_t Size) -> TChange {
    return [Size](const String& Name) { EXPECT_EQ(::truncate(Name.c_str(), static_cast<off_t>(Size)), 0); };
  };
  auto OverwriteAt = [](std::size_t At, String Text) -> TChange {
    return [At, Text](const String& Name) {
      std::fstream F(Name, std::ios::binary | std::ios::in | std::ios::out);
      F.seekp(static_cast<std::streamoff>(At));
      F.write(Text.data(), std::streamsize(Text.size()));
    };
  };
  auto Rewrite = [](String Text) -> TChange {
    return [Text](const String& Name) { std::ofstream(Name, std::ios::binary | std::ios::trunc) << Text; };
  };
  auto Then = [](TChange First, TChange Second) -> TChange {
    return [First, Second](const String& Name) {
      First(Name);
      Second(Name);
    };
  };
  // The change, with the file's time put back as it was (as on a file system that keeps times
  // to 2 s, where a change within them leaves the time as it was).
  auto KeepingItsTime = [](TChange Change) -> TChange {
    return [Change](const String& Name) {
      struct stat Before {};
      EXPECT_EQ(::stat(Name.c_str(), &Before), 0);
      Change(Name);
      const timespec Times[2] = {Before.st_atim, Before.st_mtim};
      EXPECT_EQ(::utimensat(AT_FDCWD, Name.c_str(), Times, 0), 0);
    };
  };
  const std::size_t Head = String("Title\nheader\n").size(), Record = String("2016-04-25;13:45:10;1;2\n").size();
  // Forty records "2016-04-25;13:45:10;1.25;2.75", cut inside the 31st.
  const String Forty = Records(40, "1.25;2.75");
  const std::size_t At31 = Head + 30 * String("2016-04-25;13:45:10;1.25;2.75\n").size();
  String Added;
  for (int I = 0; I < 20000; ++I) Added += "2016-04-25;13:45:11;9;x\n";
  // Three records of two samples, and a last line without its line end.
  auto Last = [](const char* Line) { return Records(3) + Line; };
  const String Partial = Last("2016-04-25;13:45:10;5");  // fewer samples than the record before
  const String FullCount = Last("2016-04-25;13:45:10;5;6");
  const String BadCounted = Last("2016-04-25;13:45:10;1,5;2\n");  // a bad record on line 6
  enum class TWhen { Opened, Counted };
  constexpr double HourAgo = 3600;
  // The file's name stands for $F in a message; the age the load met (in whole seconds, or "less
  // than a second") for $AGO, and the seconds until the last line loads for $WAIT.
  // Bytes counted that changed before the records' pass read them: the records shown are the
  // first of those counted, as many as lay in the bytes read before the change (fewer with larger
  // blocks), and the message says how many; $PREFIX stands for it.
  const String Prefix = "$PREFIX";
  auto ChangedRead = [](std::int32_t Read) {
    return "\"$F\" changed while it was loading: what it held when the load began is no longer all there (a "
           "program rewrote it, cut it short or is still writing it). " +
           (Read == 0 ? String("No records were read before the change")
                      : "The " + std::to_string(Read) + (Read == 1 ? " record" : " records") +
                            " read before the change " + (Read == 1 ? "is" : "are") + " shown, as the file held " +
                            (Read == 1 ? "it" : "them") + " then") +
           "; load it again to see it as it is now.";
  };
  const char* const Unfinished3 = "\"$F\": its last line is still being written (a program may still be writing the "
                                  "file), so it is left out. The 3 whole records before it are shown; load it again "
                                  "once it is finished.";
  // A last line left out by its age (Ago), its window and wait (the records are all dated alike:
  // the shortest window, 10 s, doubled for a line that shows a cut).
  auto JustWritten = [](int Before, const String& Ago, int Window, int Wait) {
    return "\"$F\": its last line has no line end, and the file was written " + Ago +
           ", so a program may still be writing that line; it is left out. " +
           (Before == 0 ? String("No whole record is before it.")
                        : "The " + std::to_string(Before) + " whole records before it are shown.") +
           " Its last line loads once the file has been left alone for " + std::to_string(Window) +
           " s: load it again in " + std::to_string(Wait) + " s.";
  };
  const String Now = "less than a second ago", Ahead = "at a time ahead of the clock";
  const char* const Bad6 = "'1,5' is not a valid floating point value\n(line 6 of \"$F\")";
  struct Case {
    const char* Name;
    String Text = {};               // the file when the load starts
    TChange Change = {};            // made once the file is open or its lines are counted (or none)
    TWhen When = TWhen::Counted;
    double Age = 0;                 // the file was last written this many seconds before the load
                                    // (below 0: ahead of the clock)
    std::int32_t Series = 0;        // series afterwards
    std::vector<double> Y = {};     // the samples of every series but the last
    std::vector<double> LastY = {}; // the last series' samples
    String Message = {};            // "" when the load raises nothing
    const char* Caption = "Title";  // the chart's title afterwards
  };
  const Case Cases[] = {
      {.Name = "grows", .Text = Records(40), .Change = Append(Added), .Series = 40, .Y = {1, 2}, .LastY = {1, 2},
       .Message = "\"$F\" changed while it was loading: lines were added to it since the load began (a program may "
                  "still be writing it). The 40 records it held then are shown; load it again to see the rest."},
      // The count stops at the size the file had at the open: it does not follow the writer.
      {.Name = "grows while the lines are counted", .Text = Records(40), .Change = Append(Added),
       .When = TWhen::Opened, .Series = 40, .Y = {1, 2}, .LastY = {1, 2},
       .Message = "\"$F\" changed while it was loading: lines were added to it since the load began (a program may "
                  "still be writing it). The 40 records it held then are shown; load it again to see the rest."},
      {.Name = "grows from no record", .Text = Records(0), .Change = Append(Added),
       .Message = "\"$F\" changed while it was loading: lines were added to it since the load began (a program may "
                  "still be writing it). It held no records then; load it again to see the ones added since."},
      {.Name = "shrinks", .Text = Records(40), .Change = CutTo(Head + 30 * Record), .Series = 30, .Y = {1, 2},
       .LastY = {1, 2}, .Message = Prefix},
      {.Name = "shrinks to one record", .Text = Records(40), .Change = CutTo(Head + Record), .Series = 1,
       .LastY = {1, 2},
       .Message = Prefix},
      {.Name = "shrinks to its title", .Text = Records(40), .Change = CutTo(6), .Message = ChangedRead(0),
       .Caption = ""},
      // Cut inside a record: nothing of it is shown, neither as a bad record nor as one cut short.
      {.Name = "cut in a record's date", .Text = Forty, .Change = CutTo(At31 + 7), .Series = 30,
       .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = Prefix},
      {.Name = "cut in a record's time", .Text = Forty, .Change = CutTo(At31 + 15), .Series = 30,
       .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = Prefix},
      {.Name = "cut in a sample", .Text = Forty, .Change = CutTo(At31 + 23), .Series = 30, .Y = {1.25, 2.75},
       .LastY = {1.25, 2.75}, .Message = Prefix},
      {.Name = "cut in a record's last digit", .Text = Forty, .Change = CutTo(At31 + 28), .Series = 30,
       .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = Prefix},
      {.Name = "cut before a record's line end", .Text = Forty, .Change = CutTo(At31 + 29), .Series = 30,
       .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = Prefix},
      {.Name = "cut in a record while the lines are counted", .Text = Forty, .Change = CutTo(At31 + 23),
       .When = TWhen::Opened, .Series = 30, .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = ChangedRead(30)},
      // The cut leaves a last line that reads whole (its last number shortened), an hour old,
      // and the file's time as it was: its size tells the change.
      {.Name = "cut in a record's last number, its time put back", .Text = Forty,
       .Change = KeepingItsTime(CutTo(At31 + 28)), .Age = HourAgo, .Series = 30, .Y = {1.25, 2.75},
       .LastY = {1.25, 2.75}, .Message = Prefix},
      // Cut inside a record and written on: the record now joins two, which is no bad record.
      {.Name = "cut in a record and written on", .Text = Forty, .Change = Then(CutTo(At31 + 15), Append(Added)),
       .Series = 30, .Y = {1.25, 2.75}, .LastY = {1.25, 2.75}, .Message = Prefix},
      // Rewritten in place at the same size: its bytes tell the change, and the rewritten record
      // is no bad record of the file.
      {.Name = "rewritten in place at the same size", .Text = Records(40),
       .Change = OverwriteAt(Head + 30 * Record + 20, "x"), .Age = HourAgo, .Series = 30, .Y = {1, 2},
       .LastY = {1, 2}, .Message = Prefix},
      // A last line without its line end in a file that does not change: time decides.
      {.Name = "ends inside a line written a moment ago", .Text = Partial, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, Now, 20, 20)},
      {.Name = "ends inside a line of fewer samples, an hour old", .Text = Partial, .Age = HourAgo, .Series = 4,
       .Y = {1, 2}, .LastY = {5},
       .Message = "\"$F\": its last record, line 6 (2016-04-25 13:45:10), has no line end and looks cut short (1 "
                  "sample, where the record before has 2). It is shown as it stands, with its 1 sample."},
      {.Name = "the full count, an hour old", .Text = FullCount, .Age = HourAgo, .Series = 4, .Y = {1, 2},
       .LastY = {5, 6}},
      {.Name = "more samples than the record before, an hour old", .Text = Last("2016-04-25;13:45:10;5;6;7"),
       .Age = HourAgo, .Series = 4, .Y = {1, 2}, .LastY = {5, 6, 7}},
      {.Name = "the full count, written a moment ago", .Text = FullCount, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, Now, 10, 10)},
      {.Name = "the full count, written 5 s ago", .Text = FullCount, .Age = 5, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, "5 s ago", 10, 5)},
      {.Name = "the full count, written 9.5 s ago", .Text = FullCount, .Age = 9.5, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, "9 s ago", 10, 1)},
      // A time ahead of the clock: the age counts from it.
      {.Name = "the full count, dated 5 s ahead", .Text = FullCount, .Age = -5, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, Ahead, 10, 15)},
      {.Name = "fewer samples, dated 60 s ahead", .Text = Partial, .Age = -60, .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = JustWritten(3, Ahead, 20, 80)},
      {.Name = "ends inside its title written a moment ago", .Text = "Title",
       .Message = JustWritten(0, Now, 120, 120), .Caption = ""},
      {.Name = "its last line grows", .Text = Partial, .Change = Append(";6;7"), .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = Unfinished3},
      {.Name = "its last line, an hour old, grows", .Text = FullCount, .Change = Append(";7"), .Age = HourAgo,
       .Series = 3, .Y = {1, 2}, .LastY = {1, 2}, .Message = Unfinished3},
      // The bytes counted end inside the line: what was added is not read.
      {.Name = "its last line is finished", .Text = Partial, .Change = Append(";6;7\n"), .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = Unfinished3},
      {.Name = "its last line is finished and lines are added", .Text = Partial,
       .Change = Append(";6;7\n" + Added), .Series = 3, .Y = {1, 2}, .LastY = {1, 2}, .Message = Unfinished3},
      // A bad record is one in a file that did not change, also before an unfinished line, and
      // in a last line without its line end when a field before its last is bad.
      {.Name = "a bad record before an unfinished line", .Text = Records(2) + "2016-04-25;13:45:10;1,5\n2016-04-25;13:45:10;5",
       .Series = 3, .Y = {1, 2},
       .Message = "'1,5' is not a valid floating point value\n(line 5 of \"$F\")"},
      {.Name = "a bad field before the last of an unended line, an hour old",
       .Text = Last("2016-04-25;13:45:10;1,5;2"), .Age = HourAgo, .Series = 4, .Y = {1, 2}, .Message = Bad6},
      {.Name = "a bad field before the last of an unended line, written a moment ago",
       .Text = Last("2016-04-25;13:45:10;1,5;2"), .Series = 3, .Y = {1, 2}, .LastY = {1, 2},
       .Message = JustWritten(3, Now, 10, 10)},
      // ... and in a file that only grew, when it lay whole in the bytes counted.
      {.Name = "a bad record counted, lines added", .Text = BadCounted, .Change = Append(Added), .Series = 4,
       .Y = {1, 2}, .Message = Bad6},
      {.Name = "a bad record counted, lines added while they are counted", .Text = BadCounted,
       .Change = Append(Added), .When = TWhen::Opened, .Series = 4, .Y = {1, 2}, .Message = Bad6},
      {.Name = "a bad record being written at the open, finished and written on",
       .Text = Last("2016-04-25;13:45:10;1,5"), .Change = Append(";2\n" + Added), .Series = 3, .Y = {1, 2},
       .LastY = {1, 2}, .Message = Unfinished3},
      // Rewritten with more lines between the count and the read: nothing of the new content is
      // shown (its first record differs), and the message says so, not that lines were added.
      {.Name = "rewritten with more lines", .Text = Records(3), .Change = Rewrite(Records(6, "7;8")),
       .Message = Prefix},
      {.Name = "its title is no longer text", .Text = Records(40), .Change = OverwriteAt(0, "\xff"),
       .Message = ChangedRead(0), .Caption = ""},
  };
  constexpr Int64 Second = 1000000000, T0 = Int64(1711374300) * Second;
  Form->SetClock([] { return T0; });
  for (const std::size_t Block : {SessionBlockSize, std::size_t(600), std::size_t(16)}) {
    Form->SetLoadBlockSize(Block);
    for (const Case& C : Cases) {
      SCOPED_TRACE(String(C.Name) + ", blocks of " + std::to_string(Block));
      TTempSession File(C.Text);
      // The file's last write Age seconds before the load's clock, T0.
      const Int64 At = T0 - static_cast<Int64>(std::llround(C.Age * 1e9));
      const timespec Times[2] = {{static_cast<time_t>(At / Second), static_cast<long>(At % Second)},
                                 {static_cast<time_t>(At / Second), static_cast<long>(At % Second)}};
      ASSERT_EQ(::utimensat(AT_FDCWD, File.Name().c_str(), Times, 0), 0);
      TNotifyEvent Change = [&](TObject*) {
        if (C.Change) C.Change(File.Name());
      };
      (C.When == TWhen::Opened ? Form->OnFileOpened : Form->OnLinesCounted) = Change;
      const String Message = LoadError(File.Name());
      Form->OnFileOpened = Form->OnLinesCounted = nullptr;
      // A change met as the records are read: the first records counted, fewer with larger blocks.
      const bool ReadBefore = C.Message == Prefix;
      const std::int32_t Shown = ReadBefore ? std::min(Chart()->SeriesCount(), C.Series) : C.Series;
      String Expected = ReadBefore ? ChangedRead(Shown) : C.Message;
      if (const auto At = Expected.find("$F"); At != String::npos) Expected.replace(At, 2, File.Name());
      EXPECT_EQ(Message, Expected);
      EXPECT_EQ(Chart()->SeriesCount(), Shown);
      if (Chart()->SeriesCount() != Shown) continue;  // the other cases still run
      auto Samples = [](TChartSeries* S) {
        std::vector<double> Y;
        for (std::int32_t I = 0; I < S->Count(); ++I) Y.push_back(S->GetyValue(I));
        return Y;
      };
      for (std::int32_t I = 0; I + 1 < Shown; ++I) {
        EXPECT_EQ(Samples(Series(I)), C.Y) << I;
        EXPECT_EQ(Series(I)->GetxValue(0), 1000.0 * I);
      }
      if (Shown > 0) {
        EXPECT_EQ(Samples(Series(Shown - 1)), Shown == C.Series ? C.LastY : C.Y);
      }
      // The window shows the records loaded as it shows a file that holds just those.
      EXPECT_DOUBLE_EQ(Chart()->GetBottomAxis()->GetMaximum(), Shown > 0 ? 1000.0 * Shown : 1000.0);
      EXPECT_EQ(LegendShown(), Shown > 0);
      // The title is shown once its line was read (before the change, where one is met).
      if (!ReadBefore || Shown > 0) {
        EXPECT_EQ(Title()->GetCaption(), C.Caption);
      }
      EXPECT_FALSE(Chart()->IsUpdating());
      EXPECT_FALSE(Form->progress_->GetVisible());
    }
  }
}

// A logger's file (a record a second) cut anywhere in its last line, which has no line end,
// loaded within its window or an hour after: within it the records before the line are shown,
// each as written, and the user is told; an hour after, the line is a record like any other: cut
// or whole, every sample shown equals the one written there, the last one too ("-3." is -3, a
// whole line its own last sample), or the record is reported as bad with its line.
TEST_F(MainFormTest, ALastLineCutAnywhereLoadsOnlyPastItsWindowAndThenAsWritten) {
  std::mt19937 Random(3503);
  const TFormatSettings FS = SessionFormatSettings();
  constexpr Int64 Second = 1000000000, T0 = Int64(1711374300) * Second;
  Form->SetClock([] { return T0; });
  auto Sample = [&] {
    const int Digits = std::uniform_int_distribution<int>(0, 99999)(Random);
    const std::string Sign = Random() % 3 == 0 ? "-" : "";
    switch (Random() % 3) {
      case 0: return Sign + std::to_string(Digits);
      case 1: return Sign + std::to_string(Digits / 100) + "." + std::to_string(Digits % 100);
      default: return Sign + std::to_string(Digits % 10) + "." + std::to_string(Digits) + "e-" + std::to_string(Digits % 7);
    }
  };
  auto Line = [&](int R, int Samples) {
    String L = "2024-03-25;13:45:" + std::string(R < 10 ? "0" : "") + std::to_string(R);
    for (int K = 0; K < Samples; ++K) L += ";" + Sample();
    return L;
  };
  auto Points = [](TChartSeries* S) {
    std::vector<double> Y;
    for (std::int32_t I = 0; I < S->Count(); ++I) Y.push_back(S->GetyValue(I));
    return Y;
  };
  for (int Trial = 0; Trial < 200; ++Trial) {
    const int Samples = std::uniform_int_distribution<int>(1, 6)(Random);
    const int Before = std::uniform_int_distribution<int>(1, 4)(Random);
    String Text = "Title\nheader\n";
    std::vector<String> Written;
    for (int R = 0; R < Before; ++R) Text += Written.emplace_back(Line(R, Samples)) + "\n";
    const String Full = Line(Before, Samples);
    // A cut anywhere, or none (a finished file without its final line end).
    const std::size_t Cut = std::uniform_int_distribution<std::size_t>(1, Full.size())(Random);
    const String Part = Full.substr(0, Cut);
    // Within the window (at most 10 s for a whole-looking line, 20 s for a cut one) or an hour old.
    const bool Old = Random() % 2;
    const double Age = Old ? 3600 : std::uniform_real_distribution<double>(0, 9.99)(Random);
    Text += Part;
    const String Replay = "trial " + std::to_string(Trial) + ": last line \"" + Full + "\" cut to \"" + Part +
                          "\", " + std::to_string(Age) + " s old";
    TTempSession File(Text);
    const Int64 At = T0 - static_cast<Int64>(std::llround(Age * 1e9));
    const timespec Times[2] = {{static_cast<time_t>(At / Second), static_cast<long>(At % Second)},
                               {static_cast<time_t>(At / Second), static_cast<long>(At % Second)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, File.Name().c_str(), Times, 0), 0);
    bool LeftOut = false;
    String Message;
    try {
      Form->fileLoad(File.Name());
    } catch (const EUnfinishedSessionFile& E) {
      LeftOut = E.GetChange().Kind == TSessionChange::TKind::LastLineJustWritten;
      Message = E.GetMessage();
    } catch (const Exception& E) {
      Message = E.GetMessage();
    }
    // The records before the last line, as written.
    ASSERT_GE(Chart()->SeriesCount(), Before) << Replay << "\n" << Message;
    for (int R = 0; R < Before; ++R) {
      auto* Expected = Create<TFastLineSeries>(nullptr);
      dataLineParse(FS, Written[static_cast<std::size_t>(R)], 1000.0 * R, Expected);
      EXPECT_EQ(Points(Series(R)), Points(Expected)) << Replay;
      Expected->Free();
    }
    if (!Old) {
      ASSERT_TRUE(LeftOut) << Replay << "\n" << Message;
      ASSERT_EQ(Chart()->SeriesCount(), Before) << Replay;
      continue;
    }
    // An hour old: the line as any line is read, its last sample too.
    ASSERT_EQ(Chart()->SeriesCount(), Before + 1) << Replay << "\n" << Message;
    auto* Expected = Create<TFastLineSeries>(nullptr);
    String Error;
    try {
      dataLineParse(FS, Part, 1000.0 * Before, Expected);
    } catch (const Exception& E) {
      Error = E.GetMessage() + "\n(line " + std::to_string(Before + 3) + " of \"" + File.Name() + "\")";
    }
    // A line that reads, but ends without a digit or with fewer samples than the record before,
    // is told as looking cut short.
    const auto Fields = 1 + std::count(Part.begin(), Part.end(), ';');
    const bool NoDigit = Part.back() < '0' || Part.back() > '9';
    if (Error.empty() && (NoDigit || Fields < Samples + 2)) {
      const String Title = Part.substr(0, Part.find(';')) + " " +
                           Part.substr(Part.find(';') + 1, Part.find(';', Part.find(';') + 1) - Part.find(';') - 1);
      const String Count = std::to_string(Fields - 2) + (Fields == 3 ? " sample" : " samples");
      Error = "\"" + File.Name() + "\": its last record, line " + std::to_string(Before + 3) + " (" + Title +
              "), has no line end and looks cut short (" +
              (Fields < Samples + 2 ? Count + ", where the record before has " + std::to_string(Samples)
                                    : String("its last sample does not end in a digit")) +
              "). It is shown as it stands, with its " + Count + ".";
    }
    EXPECT_EQ(Message, Error) << Replay;
    EXPECT_EQ(Points(Series(Before)), Points(Expected)) << Replay;
    if (Cut == Full.size()) {
      // A whole line loads whole: its last sample is the one written.
      ASSERT_EQ(Message, "") << Replay;
      ASSERT_EQ(Series(Before)->Count(), Samples) << Replay;
      double Written = 0;
      ASSERT_TRUE(TextToFloat(Full.substr(Full.rfind(';') + 1), Written, FS)) << Replay;
      EXPECT_EQ(Series(Before)->GetyValue(Samples - 1), Written) << Replay;
    }
    Expected->Free();
  }
}

// A file rewritten while it loads, at any moment: when it is opened, once its lines are counted,
// or after any block of records was put into the chart; in place (the new content over the old,
// whose tail stays where the new is shorter) or anew; with a sample more or one fewer in each
// record, or fewer records. Whatever the moment, the records shown are the first records of one
// version of the file, each whole, as that version holds them (never a record of one after those
// of the other, nor a record spliced of both), and the change is told.
// ZEL_REWRITE_CASES=n runs n rewrites; ZEL_REWRITE_CASE=n replays rewrite n alone.
TEST_F(MainFormTest, AFileRewrittenWhileItLoadsShowsOneVersionAndTellsTheChange) {
  const char* Many = std::getenv("ZEL_REWRITE_CASES");
  const int Cases = Many && *Many ? std::max(1, std::atoi(Many)) : 60;
  const char* Only = std::getenv("ZEL_REWRITE_CASE");
  const int First = Only ? std::atoi(Only) : 0, Last = Only ? First : Cases - 1;
  const TFormatSettings FS = SessionFormatSettings();
  const String Name = zeltest::UniqueTempPath(".csv");
  auto Session = [](int Count, int Samples, int Base) {
    String Text = "Title\nheader\n";
    for (int R = 0; R < Count; ++R) {
      Text += "2024-03-25;13:" + std::to_string(10 + R / 60) + ":" + std::to_string(10 + R % 50);
      for (int K = 0; K < Samples; ++K)
        Text += ";" + std::to_string(Base + R) + "." + std::to_string(1000 + (K * 37 + R * 11) % 9000);
      Text += "\n";
    }
    return Text;
  };
  auto Points = [](TChartSeries* S) {
    std::vector<double> Y;
    for (std::int32_t I = 0; I < S->Count(); ++I) Y.push_back(S->GetyValue(I));
    return Y;
  };
  // Whether the chart shows the first records of Version, each as it holds them.
  auto ShowsFirstOf = [&](const String& Version) {
    std::vector<String> Lines;
    for (std::size_t From = 0; From <= Version.size();) {
      const std::size_t End = std::min(Version.find('\n', From), Version.size());
      Lines.push_back(Version.substr(From, End - From));
      From = End + 1;
    }
    for (std::int32_t I = 0; I < Chart()->SeriesCount(); ++I) {
      if (static_cast<std::size_t>(I) + 2 >= Lines.size()) return false;
      auto* Expected = Create<TFastLineSeries>(nullptr);
      try {
        dataLineParse(FS, Lines[static_cast<std::size_t>(I) + 2], 1000.0 * I, Expected);
      } catch (const Exception&) {
        // a bad record of that version: shown up to its error
      }
      const bool Same = Points(Series(I)) == Points(Expected) && Series(I)->GetTitle() == Expected->GetTitle();
      Expected->Free();
      if (!Same) return false;
    }
    return true;
  };
  const char* const Modes[] = {"in place, a sample more", "in place, a sample fewer", "anew, a sample more",
                               "anew, fewer records"};
  int Failed = 0;
  for (int N = First; N <= Last && Failed < 5; ++N) {
    std::mt19937 Random(static_cast<std::uint32_t>(3600 + N));
    const int Count = std::uniform_int_distribution<int>(5, 60)(Random);
    const int Samples = std::uniform_int_distribution<int>(2, 40)(Random);
    const int Mode = static_cast<int>(Random() % 4);
    const std::size_t Blocks[] = {64, 256, 1024, 4096, SessionBlockSize};
    const std::size_t Block = Blocks[Random() % 5];
    const int Phase = std::uniform_int_distribution<int>(0, 12)(Random);  // 0 opened, 1 counted, 2 + k after block k
    const String Old = Session(Count, Samples, 0);
    const String New = Mode == 3 ? Session(Count / 2, Samples, 500)
                                 : Session(Count, Mode == 1 ? Samples - 1 : Samples + 1, 500);
    const String Replay = "ZEL_REWRITE_CASE=" + std::to_string(N) + ": " + std::to_string(Count) + " records of " +
                          std::to_string(Samples) + " samples rewritten " + Modes[Mode] + " " +
                          (Phase == 0 ? String("when opened")
                           : Phase == 1 ? String("once counted")
                                        : "after block " + std::to_string(Phase - 2)) +
                          ", blocks of " + std::to_string(Block);
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Old;
    bool Rewritten = false;
    auto Rewrite = [&](TObject*) {
      if (Rewritten) return;
      Rewritten = true;
      if (Mode < 2) {
        std::fstream F(Name, std::ios::binary | std::ios::in | std::ios::out);
        F.write(New.data(), std::streamsize(New.size()));
      } else {
        std::ofstream(Name, std::ios::binary | std::ios::trunc) << New;
      }
    };
    int Loaded = 0;
    Form->SetLoadBlockSize(Block);
    Form->OnFileOpened = [&](TObject* S) {
      if (Phase == 0) Rewrite(S);
    };
    Form->OnLinesCounted = [&](TObject* S) {
      if (Phase == 1) Rewrite(S);
    };
    Form->OnBlockLoaded = [&](TObject* S) {
      if (Phase == 2 + Loaded++) Rewrite(S);
    };
    const String Message = LoadError(Name);
    Form->OnFileOpened = Form->OnLinesCounted = Form->OnBlockLoaded = nullptr;
    std::ifstream In(Name, std::ios::binary);
    const String After((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    String Fault;
    if (!ShowsFirstOf(Old) && !ShowsFirstOf(After))
      Fault = "the records shown are not the first of one version";
    else if (Rewritten && Message.empty())
      Fault = "the change is not told (blocks " + std::to_string(Loaded) + ")";
    else if (!Rewritten && !Message.empty())
      Fault = "a file left alone is told: " + Message;
    if (!Fault.empty()) {
      ++Failed;
      ADD_FAILURE() << Replay << ": " << Fault << " (" << Chart()->SeriesCount() << " records shown)\n" << Message;
    }
  }
  std::remove(Name.c_str());
}

// A bad record that lay whole in the file when the load began is reported with its line,
// however much a logger appends meanwhile (while the lines are counted or after) and however
// the file is read in blocks.
TEST_F(MainFormTest, ABadRecordOfAGrowingFileIsReportedWithItsLine) {
  std::mt19937 Random(3504);
  const char* const Bad[] = {"2016-04-25;13:45:10;1,5;2", "2016-04-25;13:45:10;1;;2", "25.04.2016;13:45:10;1;2",
                             "no date"};
  const char* const Messages[] = {"'1,5' is not a valid floating point value",
                                  "'' is not a valid floating point value",
                                  "'25.04.2016 13:45:10' is not a valid date and time",
                                  "'no date' is not a valid record: a date and a time separated by ';' are expected"};
  for (int Trial = 0; Trial < 30; ++Trial) {
    const int Good = std::uniform_int_distribution<int>(0, 8)(Random);
    const int After = std::uniform_int_distribution<int>(0, 5)(Random);
    const std::size_t Which = Random() % 4;
    const String Text = Records(Good) + Bad[Which] + "\n" + Records(After).substr(String("Title\nheader\n").size());
    String Added;
    for (int I = std::uniform_int_distribution<int>(1, 2000)(Random); I > 0; --I)
      Added += Random() % 2 ? "2016-04-25;13:45:11;9;8\n" : "2016-04-25;13:4x;9;\n";
    if (Random() % 2) Added += "2016-04-25;13:45:1";  // and a line still being written
    const bool WhileCounted = Random() % 2;
    const std::size_t Blocks[] = {16, 64, 600, SessionBlockSize};
    const std::size_t Block = Blocks[Random() % 4];
    const String Replay = "trial " + std::to_string(Trial) + ": " + std::to_string(Good) + " good records, \"" +
                          Bad[Which] + "\", " + std::to_string(After) + " more, " + std::to_string(Added.size()) +
                          " bytes added " + (WhileCounted ? "while the lines are counted" : "after") +
                          ", blocks of " + std::to_string(Block);
    TTempSession File(Text);
    Form->SetLoadBlockSize(Block);
    (WhileCounted ? Form->OnFileOpened : Form->OnLinesCounted) = [&](TObject*) {
      std::ofstream(File.Name(), std::ios::binary | std::ios::app) << Added;
    };
    const String Message = LoadError(File.Name());
    Form->OnFileOpened = Form->OnLinesCounted = nullptr;
    EXPECT_EQ(Message, String(Messages[Which]) + "\n(line " + std::to_string(Good + 3) + " of \"" + File.Name() + "\")")
        << Replay;
    EXPECT_EQ(Chart()->SeriesCount(), Good + 1) << Replay;
  }
}

// What the user is told when time decides: how long ago the file was written, and the window
// and the wait the load found, in the window and without one.
TEST(SessionChangeMessage, SaysTheAgeTheWindowAndWhenTheLastLineLoads) {
  using K = TSessionChange::TKind;
  struct Case {
    double Age;
    int Loaded, Window, Wait;
    bool InWindow;
    const char* Message;
  };
  const Case Cases[] = {
      {0.2, 3, 10, 10, true,
       "\"f.csv\": its last line has no line end, and the file was written less than a second ago, so a program may "
       "still be writing that line; it is left out. The 3 whole records before it are shown. Its last line loads "
       "once the file has been left alone for 10 s: load it again in 10 s."},
      {7.8, 1, 10, 3, true,
       "\"f.csv\": its last line has no line end, and the file was written 7 s ago, so a program may still be writing "
       "that line; it is left out. The 1 whole record before it is shown. Its last line loads once the file has "
       "been left alone for 10 s: load it again in 3 s."},
      {-30, 0, 240, 270, false,
       "\"f.csv\": its last line has no line end, and the file was written at a time ahead of the clock, so a "
       "program may still be writing that line; it is left out. No whole record is before it. Its last line loads "
       "once the file has been left alone for 240 s: load it again in 270 s. The times are those of this load."},
      {59.5, 2, 240, 181, false,
       "\"f.csv\": its last line has no line end, and the file was written 59 s ago, so a program may still be "
       "writing that line; it is left out. The 2 whole records before it were loaded. Its last line loads once the "
       "file has been left alone for 240 s: load it again in 181 s. The times are those of this load."},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Age);
    EXPECT_EQ(SessionChangeMessage("f.csv",
                                   {.Kind = K::LastLineJustWritten, .Counted = 3, .Loaded = C.Loaded,
                                    .SecondsSinceWritten = C.Age, .Window = C.Window, .Wait = C.Wait},
                                   C.InWindow),
              C.Message);
  }
}

// The notices of a file loaded whole, and a change of the bytes counted, in the window and
// without one.
TEST(SessionChangeMessage, TellsACutLastRecordNoRecordsAndAChange) {
  using K = TSessionChange::TKind;
  struct Case {
    TSessionChange Change;
    bool InWindow;
    const char* Message;
  };
  const Case Cases[] = {
      {{.Kind = K::LastRecordCut, .Counted = 5, .Loaded = 5, .Lines = 7, .Line = 7, .Record = "2024-03-25 13:45:10",
        .Samples = 980, .SamplesBefore = 2000},
       true,
       "\"f.csv\": its last record, line 7 (2024-03-25 13:45:10), has no line end and looks cut short (980 samples, "
       "where the record before has 2000). It is shown as it stands, with its 980 samples."},
      {{.Kind = K::LastRecordCut, .Counted = 1, .Loaded = 1, .Lines = 3, .Line = 3, .Record = "2024-03-25 13:45:10",
        .Samples = 1, .SamplesBefore = -1},
       false,
       "\"f.csv\": its last record, line 3 (2024-03-25 13:45:10), has no line end and looks cut short (its last "
       "sample does not end in a digit). It was loaded as it stands, with its 1 sample. The times are those of this "
       "load."},
      {{.Kind = K::NoRecords, .Lines = 0}, true,
       "\"f.csv\" holds no records yet: it is empty; a session's records begin on its third line."},
      {{.Kind = K::NoRecords, .Lines = 1}, true,
       "\"f.csv\" holds no records yet: it has only its title line; a session's records begin on its third line."},
      {{.Kind = K::NoRecords, .Lines = 2}, false,
       "\"f.csv\" holds no records yet: it has only its title and header lines; a session's records begin on its "
       "third line. The times are those of this load."},
      {{.Kind = K::Changed, .Counted = 40, .Loaded = 12}, true,
       "\"f.csv\" changed while it was loading: what it held when the load began is no longer all there (a program "
       "rewrote it, cut it short or is still writing it). The 12 records read before the change are shown, as the "
       "file held them then; load it again to see it as it is now."},
      {{.Kind = K::Changed, .Counted = 40, .Loaded = 0}, false,
       "\"f.csv\" changed while it was loading: what it held when the load began is no longer all there (a program "
       "rewrote it, cut it short or is still writing it). No records were read before the change; load it again to "
       "see it as it is now. The times are those of this load."},
  };
  for (const Case& C : Cases) EXPECT_EQ(SessionChangeMessage("f.csv", C.Change, C.InWindow), C.Message);
}

TEST_F(MainFormTest, AFileThatCannotBeReadLeavesAnEmptyUsableChart) {
  // A FIFO without a writer would block a reader forever.
  const String Fifo = zeltest::UniqueTempPath(".fifo");
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  struct Case {
    String File;
    String MessagePart;
  };
  const Case Cases[] = {
      {Data("no_such_session.csv"), "Cannot open file"},
      {Data("session_not_utf8.csv"), "is not a UTF-8 text file (line 1)"},
      {ZEL_TEST_DATA, "\"" ZEL_TEST_DATA "\" is not a regular file"},
      {Fifo, "\"" + Fifo + "\" is not a regular file"},
      {"/dev/zero", "\"/dev/zero\" is not a regular file"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.File);
    Form->fileLoad(Data("session_three.csv"));
    const String Message = LoadError(C.File);
    EXPECT_NE(Message.find(C.MessagePart), String::npos) << Message;
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    EXPECT_FALSE(LegendShown());
    EXPECT_DOUBLE_EQ(Chart()->GetBottomAxis()->GetMaximum(), 1000.0);  // not the last file's 3000
    EXPECT_FALSE(Chart()->IsUpdating());
    EXPECT_FALSE(Form->progress_->GetVisible());
    // Still usable: a good file loads afterwards.
    Form->fileLoad(Data("session_three.csv"));
    EXPECT_EQ(Chart()->SeriesCount(), 3);
  }
  std::remove(Fifo.c_str());
}

// Whatever bytes a record, a title or a file name holds, the message shows all of it: control
// bytes escaped, never raw (a NUL would end the message there).
TEST_F(MainFormTest, MessagesShowWhatTheFileHoldsWithControlBytesEscaped) {
  struct Case {
    std::string Text;
    const char* Message;  // the start of the message
    const char* NamePart;  // what the file's name gets in the name (shown escaped)
  };
  const Case Cases[] = {
      {Bytes("Title\nheader\n2016-04-25;13:45:10;1\0002;3\n"), "'1\\02' is not a valid floating point value", ""},
      {"Title\nheader\n\x1b[31m\x01\n", "'\\x1B[31m\\x01' is not a valid record", ""},
      {"Title\nheader\n2016-04-25;13:45\t:10;1\n", "'2016-04-25 13:45\\t:10' is not a valid date and time", ""},
      {"Title\nheader\n2016-04-25;13:45:10;\x7f\n", "'\\x7F' is not a valid floating point value", "\x1b\t"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Message);
    const String Name = zeltest::UniqueTempPath(String(C.NamePart) + ".csv");
    std::ofstream(Name, std::ios::binary) << C.Text;
    const String Message = LoadError(Name);
    std::remove(Name.c_str());
    EXPECT_EQ(Message.rfind(C.Message, 0), 0u) << EscapedForMessage(Message);
    EXPECT_NE(Message.find("\n(line 3 of \"" + EscapedForMessage(Name) + "\")"), String::npos)
        << EscapedForMessage(Message);
    for (char Ch : Message) EXPECT_FALSE(static_cast<unsigned char>(Ch) < 0x20 && Ch != '\n') << int(Ch);
  }
}

// A file of NUL bytes is no session file, and that is seen at once, whatever its size (a sparse
// file costs no disk); a hole after the first records is found the same way. The message names
// the file, nothing is loaded, and the chart loads the next file.
TEST_F(MainFormTest, AFileOfNulBytesIsFoundNotTextAtOnceWhateverItsSize) {
  struct Case {
    const char* Name;
    std::string Text;       // written first
    std::int64_t Size;      // then the file is made this long with NUL bytes
    const char* Message;
  };
  const String Head = "Title\nheader\n2016-04-25;13:45:10;1;2\n";
  const Case Cases[] = {
      {"small", "", 1000, "is not a UTF-8 text file (line 1)"},
      {"sparse 3 GB", "", std::int64_t(3) << 30, "is not a UTF-8 text file (line 1)"},
      {"a title of NUL bytes and records", Bytes("T\0tle\nheader\n2016-04-25;13:45:10;1;2\n"), 0,
       "is not a UTF-8 text file (line 1)"},
      {"a hole of 3 GB after the records", Head, std::int64_t(3) << 30, "is not a UTF-8 text file (line 4)"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const String Name = zeltest::UniqueTempPath(".csv");
    std::ofstream(Name, std::ios::binary) << C.Text;
    if (C.Size > 0) {
      ASSERT_EQ(::truncate(Name.c_str(), C.Size), 0);
    }
    Form->fileLoad(Data("session_three.csv"));
    const String Message = LoadError(Name);
    std::remove(Name.c_str());
    EXPECT_EQ(Message, "\"" + Name + "\" " + C.Message);
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    EXPECT_FALSE(Chart()->IsUpdating());
    EXPECT_FALSE(Form->progress_->GetVisible());
    Form->fileLoad(Data("session_three.csv"));
    EXPECT_EQ(Chart()->SeriesCount(), 3);
  }
}

TEST_F(MainFormTest, ALoadStartsFromTheWindowsAxesWhateverTheViewWas) {
  Form->fileLoad(Data("session_three.csv"));
  Paint();
  TChartAxis* Bottom = Chart()->GetBottomAxis();
  TChartAxis* Left = Chart()->GetLeftAxis();
  // Scrolled far to the right and up, beyond the next file's range, and zoomed.
  Bottom->Scroll(5000, false);
  Left->Scroll(50, false);
  Chart()->ZoomPercent(110);
  EXPECT_FALSE(Left->GetAutomaticMaximum());

  Form->fileLoad(Data("session_crlf.csv"));
  EXPECT_DOUBLE_EQ(Bottom->GetMinimum(), 0);
  EXPECT_DOUBLE_EQ(Bottom->GetMaximum(), 1000);
  EXPECT_DOUBLE_EQ(Left->GetMinimum(), 0);
  EXPECT_TRUE(Left->GetAutomaticMaximum());
  EXPECT_FALSE(Left->GetAutomaticMinimum());
  // Nothing of the earlier view comes back on a double-click.
  Form->chart_DblClick(Chart());
  EXPECT_DOUBLE_EQ(Bottom->GetMinimum(), 0);
  EXPECT_DOUBLE_EQ(Bottom->GetMaximum(), 1000);
}

TEST_F(MainFormTest, DoubleClickUndoesTheZoom) {
  Form->fileLoad(Data("session_three.csv"));
  Paint();
  TChartAxis* Bottom = Chart()->GetBottomAxis();
  Chart()->ZoomPercent(110);
  ASSERT_GT(Bottom->GetMinimum(), 0);
  Form->chart_DblClick(Chart());
  EXPECT_DOUBLE_EQ(Bottom->GetMinimum(), 0);
  EXPECT_DOUBLE_EQ(Bottom->GetMaximum(), 3000);
  // On an unzoomed chart it changes nothing.
  Form->chart_DblClick(Chart());
  EXPECT_DOUBLE_EQ(Bottom->GetMaximum(), 3000);
}

TEST_F(MainFormTest, TheLegendButtonFollowsTheChart) {
  TAction* Toggle = Form->actChartLegendToggle_;
  Toggle->Update();
  EXPECT_FALSE(Toggle->GetEnabled());
  EXPECT_FALSE(Toggle->GetChecked());

  Form->fileLoad(Data("session_three.csv"));
  Toggle->Update();
  EXPECT_TRUE(Toggle->GetEnabled());
  EXPECT_TRUE(Toggle->GetChecked());
  EXPECT_TRUE(Toggle->Execute());
  Toggle->Update();
  EXPECT_FALSE(LegendShown());
  EXPECT_FALSE(Toggle->GetChecked());

  LoadError(Data("session_one_line.csv"));  // a notice: no records
  Toggle->Update();
  EXPECT_FALSE(Toggle->GetEnabled());
}

TEST_F(MainFormTest, TheLoadActionLoadsTheChosenFileOrNothing) {
  String Answer;
  bool Choose = true;
  TOpenDialogHook Old = TOpenDialog::SetHook([&](TOpenDialog*, String& FileName) {
    if (Choose) FileName = Answer;
    return Choose;
  });
  Answer = Data("session_three.csv");
  EXPECT_TRUE(Form->actFileLoad_->Execute());
  EXPECT_EQ(Chart()->SeriesCount(), 3);

  Choose = false;  // cancelled: the chart stays as it was
  Form->actFileLoad_->Execute();
  EXPECT_EQ(Chart()->SeriesCount(), 3);
  EXPECT_EQ(Title()->GetCaption(), "Bench run 7");
  TOpenDialog::SetHook(Old);
}

// A name chosen in the open dialog that is no regular file (a FIFO, a folder, a device) gets the
// message the same name gets on the command line, over the window, which stays usable: the
// dialog does not close without a word. The button is pressed as the user presses it.
TEST_F(MainFormTest, ANameFromTheDialogThatIsNoRegularFileIsToldAsOnTheCommandLine) {
  const String Fifo = zeltest::UniqueTempPath(".fifo");
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  struct Case {
    String File;
    String Message;  // "" for none: the chart keeps the file loaded before
  };
  const Case Cases[] = {
      {Fifo, "\"" + Fifo + "\" is not a regular file"},
      {ZEL_TEST_DATA, "\"" ZEL_TEST_DATA "\" is not a regular file"},
      {"/dev/null", "\"/dev/null\" is not a regular file"},
      {Fifo + ".gone", ""},  // a name that does not exist counts as cancelled
  };
  std::vector<String> Shown;
  TShowExceptionHook OldShow =
      Application->SetShowExceptionHook([&](const String&, const String& Message) { Shown.push_back(Message); });
  String Answer;
  TOpenDialogHook OldDialog = TOpenDialog::SetHook([&](TOpenDialog*, String& FileName) {
    FileName = Answer;
    return true;
  });
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.File);
    Form->fileLoad(Data("session_three.csv"));
    Shown.clear();
    Answer = C.File;
    SimulateClick(Form->SpeedButton1, TMouseButton::mbLeft, 5, 5);
    if (C.Message.empty()) {
      EXPECT_TRUE(Shown.empty());
      EXPECT_EQ(Chart()->SeriesCount(), 3);
    } else {
      ASSERT_EQ(Shown.size(), 1u);
      EXPECT_EQ(Shown[0], C.Message);
      EXPECT_EQ(Chart()->SeriesCount(), 0);
    }
    EXPECT_FALSE(Chart()->IsUpdating());
    // Still usable: the next file chosen loads.
    Answer = Data("session_three.csv");
    SimulateClick(Form->SpeedButton1, TMouseButton::mbLeft, 5, 5);
    EXPECT_EQ(Chart()->SeriesCount(), 3);
  }
  TOpenDialog::SetHook(OldDialog);
  Application->SetShowExceptionHook(OldShow);
  std::remove(Fifo.c_str());
}

// Samples of any size keep the plot readable: short labels on the left axis (the general number
// form beyond 18 integer digits), a zero label where the axis starts, a wide plot area.
TEST_F(MainFormTest, HugeAndTinySamplesKeepThePlotReadable) {
  struct Case {
    const char* Samples;
    std::vector<String> Labels;  // some of the left axis' labels
  };
  const Case Cases[] = {
      {"1e15;2e15", {"2,000,000,000,000,000", "100,000,000,000,000", "0"}},
      {"1e17;3e17", {"300,000,000,000,000,000", "0"}},
      // one notation on the whole axis once the top needs the exponent form
      {"1e18;2e18", {"2E18", "1.1E18", "9E17", "0"}},
      {"1e19;5e19", {"5E19", "2E18", "0"}},
      {"1e100;3e100", {"3E100", "1E100", "0"}},
      {"1e300;2e300", {"2E300", "1E299", "0"}},
      {"1e308;1.7976931348623157e308", {"1.7E308", "1E307", "0"}},
      {"-1e300;1e300", {"1E300", "0"}},
      {"1e-300;2e-300", {"0"}},
      {"0;1e-300", {"0"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Samples);
    TTempSession Session(String("Title\nheader\n2016-04-25;13:45:10;") + C.Samples + "\n");
    Form->fileLoad(Session.Name());
    Chart()->SetBufferedDisplay(false);  // draw straight onto the recording canvas
    TRecordingCanvas Canvas(640, 440);
    Chart()->Draw(&Canvas, TRectF(0, 0, 640, 440));
    std::vector<String> Texts;
    String All;
    for (const TCanvasRecord& R : Canvas.GetRecords())
      if (R.Kind == TRecordKind::FillText) {
        Texts.push_back(R.Text);
        All += R.Text + " | ";
      }
    for (const String& T : Texts) {
      EXPECT_LE(T.size(), 24u) << All;
      EXPECT_EQ(T.find("INF"), String::npos) << All;
      EXPECT_EQ(T.find("NAN"), String::npos) << All;
    }
    for (const String& L : C.Labels) EXPECT_NE(std::find(Texts.begin(), Texts.end(), L), Texts.end()) << L << " in " << All;
    EXPECT_GE(Chart()->GetChartRect().Width(), 400) << All;
    EXPECT_GE(Chart()->GetChartRect().Height(), 300) << All;
  }
}

// The left axis' labels over samples of every size: neighbours read apart, one notation an axis,
// no rounding noise; a format the program sets, and ranges the format already tells apart, stay.
TEST_F(MainFormTest, AxisLabelsReadApartOnEveryRange) {
  struct Case {
    const char* Samples;
    const char* Format;  // "" keeps the window's format
    bool Exponent;       // every label but "0" in the exponent form
    std::vector<String> Labels;  // some of the labels
  };
  const Case Cases[] = {
      {"1e-5;5e-5", "", false, {"0.00005", "0.00001", "0"}},
      {"1e-4;5e-4", "", false, {"0.0005", "0.0001", "0"}},
      {"3e-8;9e-8", "", true, {"9E-8", "0"}},
      {"1e300;1e301", "", true, {"1E301", "5E300", "0"}},
      {"1e15;1e19", "", true, {"1E19", "5E18", "0"}},
      {"10;1000", "", false, {"1,000", "100", "0"}},
      {"0.5;2.5", "", false, {"2.4", "0.2", "0"}},
      // the program's own format is kept; where it writes every value alike, one label stands
      // (neighbours never read the same)
      {"1e-5;5e-5", "0.0", false, {"0.0"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(String(C.Samples) + " " + C.Format);
    TTempSession Session(String("Title\nheader\n2016-04-25;13:45:10;") + C.Samples + "\n");
    Form->fileLoad(Session.Name());
    TChartAxis* L = Chart()->GetLeftAxis();
    const String Old = L->GetAxisValuesFormat();
    if (*C.Format) L->SetAxisValuesFormat(C.Format);
    Paint();
    std::vector<String> Texts;
    String All;
    for (std::int32_t I = 0; I < L->GetItems()->GetCount(); ++I) {
      Texts.push_back(L->GetItems()->Get(I)->GetText());
      All += Texts.back() + " | ";
    }
    L->SetAxisValuesFormat(Old);
    ASSERT_GE(Texts.size(), *C.Format ? 1u : 2u) << All;
    for (const String& T : C.Labels) EXPECT_NE(std::find(Texts.begin(), Texts.end(), T), Texts.end()) << T << " in " << All;
    if (*C.Format) {
      for (std::size_t I = 1; I < Texts.size(); ++I) EXPECT_NE(Texts[I], Texts[I - 1]) << All;
      continue;
    }
    for (std::size_t I = 0; I < Texts.size(); ++I) {
      if (I > 0) {
        EXPECT_NE(Texts[I], Texts[I - 1]) << All;
      }
      EXPECT_EQ(Texts[I].find("9999"), String::npos) << All;
      EXPECT_EQ(Texts[I].find("0001E"), String::npos) << All;
      if (Texts[I] != "0") {
        EXPECT_EQ(Texts[I].find('E') != String::npos, C.Exponent) << All;
      }
    }
  }
}

// The labels at the ends of the bottom axis are drawn whole inside the window's chart.
TEST_F(MainFormTest, TheEndLabelsOfTheAxesLieWholeInsideTheChart) {
  TTempSession Session(Records(3));
  Form->fileLoad(Session.Name());
  Chart()->SetBufferedDisplay(false);  // draw straight onto the recording canvas
  struct Case {
    double Min, Max;
    int Width;
  };
  const Case Cases[] = {{0, 10000, 640}, {0, 1000000, 640}, {0, 10000, 500}, {0, 1000, 640}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(FloatToStr(C.Max) + " at " + std::to_string(C.Width));
    TChartAxis* B = Chart()->GetBottomAxis();
    B->SetMinMax(C.Min, C.Max);
    TRecordingCanvas Canvas(C.Width, 440);
    Chart()->Draw(&Canvas, TRectF(0, 0, static_cast<float>(C.Width), 440));
    std::vector<String> Labels;
    for (std::int32_t I = 0; I < B->GetItems()->GetCount(); ++I) Labels.push_back(B->GetItems()->Get(I)->GetText());
    ASSERT_FALSE(Labels.empty());
    std::size_t Seen = 0;
    for (const TCanvasRecord& R : Canvas.GetRecords()) {
      if (R.Kind != TRecordKind::FillText || std::find(Labels.begin(), Labels.end(), R.Text) == Labels.end()) continue;
      ++Seen;
      const TPointF Left = TPointF(R.Rect.Left, R.Rect.Top) * R.Matrix;
      const float Width = TFixedTextLayout::CharWidth * static_cast<float>(R.Text.size());
      EXPECT_GE(Left.X, 0) << R.Text;
      EXPECT_LE(Left.X + Width, C.Width) << R.Text;
    }
    EXPECT_GE(Seen, Labels.size());
  }
}

// No two labels of an axis overlap or touch at the window's size, for any record count: an end
// label moved inside the chart must not land on its neighbour ("90,000100,000" with 100 records).
// The bottom axis takes the range a load of each count from 3 to 1000 gives it; files of some
// counts are loaded too.
TEST_F(MainFormTest, NoTwoLabelsOfAnAxisOverlapOrTouchForAnyRecordCount) {
  Chart()->SetBufferedDisplay(false);  // draw straight onto the recording canvas
  TChartAxis* Bottom = Chart()->GetBottomAxis();
  TChartAxis* Left = Chart()->GetLeftAxis();
  const std::pair<TChartAxis*, TAlphaColor> Axes[] = {{Bottom, 0xFF000011}, {Left, 0xFF000022}};
  // Characters of the recording canvas' width and wider: the fault shows with some fonts. (The
  // canvases live side by side: the chart keeps its text layout while its canvas stays the same.)
  std::vector<std::unique_ptr<zeltest::TWideTextCanvas>> Canvases;
  for (float CharWidth : {7.0f, 8.0f})
    Canvases.push_back(std::make_unique<zeltest::TWideTextCanvas>(640, 440, CharWidth));
  // The labels drawn for N records.
  auto Check = [&](int N) {
    SCOPED_TRACE(std::to_string(N) + " records");
    for (auto [Axis, Colour] : Axes) Axis->GetLabelsFont()->SetColor(Colour);
    for (const auto& C : Canvases) {
      zeltest::TWideTextCanvas& Canvas = *C;
      const float CharWidth = Canvas.GetCharWidth();
      Canvas.ClearRecords();
      Chart()->Draw(&Canvas, TRectF(0, 0, 640, 440));
      for (auto [Axis, Colour] : Axes) {
        const std::vector<zeltest::TDrawnText> Labels =
            zeltest::DrawnTexts(Canvas, Colour, CharWidth);
        ASSERT_GE(Labels.size(), 2u) << CharWidth;
        EXPECT_EQ(zeltest::FirstCollision(Labels), "") << CharWidth;
        for (const zeltest::TDrawnText& L : Labels) {
          EXPECT_GE(L.Box.Left, 0) << L.Text << " " << CharWidth;
          EXPECT_LE(L.Box.Right, 640) << L.Text << " " << CharWidth;
        }
      }
    }
  };
  // Every count on a chart of three records, then files of some counts.
  TTempSession Three(Records(3));
  Form->fileLoad(Three.Name());
  for (int N = 3; N <= 1000 && !HasFailure(); ++N) {
    Bottom->SetMinMax(0, 1000.0 * N);
    Check(N);
  }
  for (int N : {3, 10, 100, 200, 1000}) {
    TTempSession Session(Records(N));
    Form->fileLoad(Session.Name());
    ASSERT_DOUBLE_EQ(Bottom->GetMaximum(), 1000.0 * N);
    Check(N);
  }
}

// The left axis starts at 0 while no sample lies below it, and reaches down to the lowest sample
// otherwise: every sample lies inside the axis' range, and its labels lie whole inside the window.
// The same holds for the records kept when a bad record stops the load.
TEST_F(MainFormTest, TheLeftAxisReachesDownToSamplesBelowZero) {
  struct Case {
    const char* Name;
    std::vector<const char*> Records;  // the samples of each record
    double Minimum;
    bool EndsInABadRecord = false;     // the last record fails
  };
  const Case Cases[] = {
      {"non-negative", {"1;2;3", "0;5"}, 0},
      {"zero only", {"0;0"}, 0},
      {"mixed", {"1;2", "-7;3"}, -7},
      {"noisy sine around 0", {"0;0.84;0.91;0.14;-0.76;-0.96;-0.28;0.66", "0.1;-0.5;0.3"}, -0.96},
      {"negative", {"-1000;-10;-500"}, -1000},
      {"tiny negative", {"-0.00005;-0.00001", "-0.00003"}, -0.00005},
      {"tiny mixed", {"-0.00005;0.00002"}, -0.00005},
      {"huge", {"-1e300;1e300"}, -1e300},
      {"negative, then a bad record", {"-7;3", "1,5"}, -7, true},
  };
  Chart()->SetBufferedDisplay(false);  // draw straight onto the recording canvas
  TChartAxis* Left = Chart()->GetLeftAxis();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    String Text = "Title\nheader\n";
    for (const char* R : C.Records) Text += String("2016-04-25;13:45:10;") + R + "\n";
    TTempSession Session(Text);
    const String Message = LoadError(Session.Name());
    EXPECT_EQ(Message.find("is not a valid floating point value") != String::npos, C.EndsInABadRecord) << Message;
    ASSERT_EQ(Chart()->SeriesCount(), static_cast<std::int32_t>(C.Records.size()));
    EXPECT_DOUBLE_EQ(Left->GetMinimum(), C.Minimum);
    EXPECT_FALSE(Left->GetAutomaticMinimum());
    EXPECT_TRUE(Left->GetAutomaticMaximum());
    Left->GetLabelsFont()->SetColor(0xFF000022);
    TRecordingCanvas Canvas(640, 440);
    Chart()->Draw(&Canvas, TRectF(0, 0, 640, 440));
    const TRectF Plot = Chart()->GetChartRect();
    for (std::int32_t I = 0; I < Chart()->SeriesCount(); ++I) {
      TChartSeries* S = Chart()->GetSeries(I);
      for (std::int32_t J = 0; J < S->Count(); ++J) {
        const double Y = S->GetyValue(J);
        EXPECT_GE(Y, Left->IMinimum) << Y;
        EXPECT_LE(Y, Left->IMaximum) << Y;
        const std::int32_t P = Left->CalcYPosValue(Y);
        EXPECT_GE(P, Plot.Top) << Y;
        EXPECT_LE(P, Plot.Bottom) << Y;
      }
    }
    const std::vector<zeltest::TDrawnText> Labels = zeltest::DrawnTexts(Canvas, 0xFF000022);
    String All;
    for (const zeltest::TDrawnText& L : Labels) All += L.Text + " | ";
    EXPECT_FALSE(Labels.empty());
    for (const zeltest::TDrawnText& L : Labels) {
      EXPECT_GE(L.Box.Left, 0) << L.Text << " in " << All;
      EXPECT_LE(L.Box.Right, Plot.Left) << L.Text << " in " << All;
    }
  }
}

// The marks of the viewer's series write their values with "#0.0": huge ones in the general form.
TEST_F(MainFormTest, MarksOfHugeSamplesAreShort) {
  TTempSession Session("Title\nheader\n2016-04-25;13:45:10;1e17;1e19;-2.5e300;1.7976931348623157e308;1e-300\n");
  Form->fileLoad(Session.Name());
  const char* Expected[] = {"100000000000000000.0", "1E19", "-2.5E300", "1.79769313486232E308", "0.0"};
  ASSERT_EQ(Series(0)->Count(), 5);
  for (int I = 0; I < 5; ++I) EXPECT_EQ(Series(0)->GetMarkText(I), Expected[I]);
}

TEST_F(MainFormTest, TheFileDialogShowsItsPatternOnce) {
  String Shown;
  TOpenDialogHook Old = TOpenDialog::SetHook([&](TOpenDialog* Dialog, String&) {
    Shown = DialogFilterToNative(Dialog->GetFilter());
    return false;
  });
  Form->actFileLoad_->Execute();
  TOpenDialog::SetHook(Old);
  EXPECT_EQ(Shown, "Comma separated value files (*.csv)");
}

// A clock that moves on by a fixed step each time it is read.
class TSteppingTimer : public ITimerService {
 public:
  explicit TSteppingTimer(double Step) : FStep(Step) {}
  double GetTick() override { return FNow += FStep; }

 private:
  double FStep;
  double FNow = 100;
};

// The load keeps the chart in an update and handles no messages, so the progress bar paints
// itself alone while the value moves; the chart is painted only once the load is over.
TEST_F(MainFormTest, TheProgressBarShowsTheLoadAdvancingAndNothingElseIsPainted) {
  Form->Show();
  ASSERT_TRUE(Form->WaitUntilPainted(10000));
  struct Case {
    const char* Name;
    double SecondsPerRead;  // how far the clock moves each time the bar reads it
    std::vector<double> Shown;
  };
  // Seven lines: the value moves 0 -> 1 ... 6 (0 is no change).
  const Case Cases[] = {
      {"slow load: every change", 1.0, {1, 2, 3, 4, 5, 6}},
      {"fast load: the first change only", 0.0, {1}},
      {"every other change", 0.06, {1, 3, 5}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Form->fileLoad(Data("session_three.csv"));  // a new bar state each time
    Application->ProcessMessages();
    TSteppingTimer Clock(C.SecondsPerRead);
    ITimerService* OldTimer = TPlatformServices::Current().SetTimerService(&Clock);
    std::vector<double> Shown;
    Form->progress_->OnPaint = [&](TObject*, TCanvas*, const TRectF&) {
      EXPECT_TRUE(Chart()->IsUpdating());
      Shown.push_back(Form->progress_->GetValue());
    };
    const int ChartPaints = Chart()->GetPaintCount();
    const int FormPaints = Form->GetPaintCount();
    TTempSession Session(Records(5));
    Form->fileLoad(Session.Name());
    TPlatformServices::Current().SetTimerService(OldTimer);
    Form->progress_->OnPaint = nullptr;
    EXPECT_EQ(Shown, C.Shown);
    EXPECT_EQ(Chart()->GetPaintCount(), ChartPaints);
    EXPECT_EQ(Form->GetPaintCount(), FormPaints);
    EXPECT_EQ(Chart()->SeriesCount(), 5);
  }
  // A hidden window has no screen to show the bar on.
  Form->Hide();
  std::vector<double> Shown;
  Form->progress_->OnPaint = [&](TObject*, TCanvas*, const TRectF&) { Shown.push_back(0); };
  Form->fileLoad(Data("session_three.csv"));
  Form->progress_->OnPaint = nullptr;
  EXPECT_TRUE(Shown.empty());
}

// The load holds the GUI thread: the window is painted once between the dialog closing and the
// load, so that the dialog's last picture does not stay over the chart while the load runs
// (the progress bar's first paint comes before the first record is read into the chart).
TEST_F(MainFormTest, TheWindowIsPaintedAfterTheDialogClosesBeforeTheLoad) {
  Form->Show();
  ASSERT_TRUE(Form->WaitUntilPainted(10000));
  Application->ProcessMessages();
  TTempSession Session(Records(5));
  struct {
    int Chart, Form, ToolBar;
  } AtDialog{}, AtLoad{-1, -1, -1};
  TOpenDialogHook Old = TOpenDialog::SetHook([&](TOpenDialog*, String& FileName) {
    AtDialog = {Chart()->GetPaintCount(), Form->GetPaintCount(), Form->tb_->GetPaintCount()};
    FileName = Session.Name();
    return true;
  });
  Form->progress_->OnPaint = [&](TObject*, TCanvas*, const TRectF&) {
    if (AtLoad.Chart >= 0) return;
    EXPECT_EQ(Chart()->SeriesCount(), 0);
    AtLoad = {Chart()->GetPaintCount(), Form->GetPaintCount(), Form->tb_->GetPaintCount()};
  };
  Form->actFileLoad_->Execute();
  TOpenDialog::SetHook(Old);
  Form->progress_->OnPaint = nullptr;
  EXPECT_EQ(AtLoad.Chart, AtDialog.Chart + 1);
  EXPECT_EQ(AtLoad.Form, AtDialog.Form + 1);
  EXPECT_EQ(AtLoad.ToolBar, AtDialog.ToolBar + 1);
  EXPECT_EQ(Chart()->SeriesCount(), 5);

  // A hidden window is not painted, and the file still loads.
  Form->Hide();
  const int ChartPaints = Chart()->GetPaintCount();
  TOpenDialog::SetHook([&](TOpenDialog*, String& FileName) {
    FileName = Data("session_three.csv");
    return true;
  });
  Form->actFileLoad_->Execute();
  TOpenDialog::SetHook(Old);
  EXPECT_EQ(Chart()->GetPaintCount(), ChartPaints);
  EXPECT_EQ(Chart()->SeriesCount(), 3);
}

}  // namespace
}  // namespace zel
