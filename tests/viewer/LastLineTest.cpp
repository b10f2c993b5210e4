// The rule that settles a session file's last line without its line end (viewer/LastLine.h):
// writers and finished files as a load meets them, with the clock and the file's time set, what
// is shown and told, and the promised seconds coming true.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "support/TempFiles.h"
#include "viewer/LastLine.h"
#include "viewer/MainForm.h"
#include "viewer/SessionParser.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Series.h"

namespace zel {
namespace {

constexpr Int64 Second = 1000000000;
// The clock of the loads: 2024-03-25 13:45:00 UTC.
constexpr Int64 T0 = Int64(1711374300) * Second;

const String Head = "Logger\ndate;time;samples\n";

// Record R of a logger writing one every Pace seconds from 13:45:00: Samples samples, sample K
// being R + K + 0.5.
String Record(int R, int Pace, int Samples) {
  const int At = 13 * 3600 + 45 * 60 + R * Pace;
  char Time[32];
  std::snprintf(Time, sizeof Time, "2024-03-%02d;%02d:%02d:%02d", 25 + At / 86400, At / 3600 % 24, At / 60 % 60,
                At % 60);
  String Line = Time;
  for (int K = 0; K < Samples; ++K) Line += ";" + std::to_string(R + K) + ".5";
  return Line;
}

// The file of a logger that wrote Whole records (Samples each) Pace seconds apart, each ended.
String Logger(int Pace, int Whole, int Samples) {
  String Text = Head;
  for (int R = 0; R < Whole; ++R) Text += Record(R, Pace, Samples) + "\n";
  return Text;
}

// What a writer through a buffer of 4 KB has put in its file of Text: whole buffers.
String ThroughBuffer(const String& Text) { return Text.substr(0, Text.size() / 4096 * 4096); }

// Sets the file's last write Age seconds before T0 (to the nanosecond).
void SetAge(const String& Name, double Age) {
  const Int64 At = T0 - static_cast<Int64>(std::llround(Age * 1e9));
  const timespec Times[2] = {{static_cast<time_t>(At / Second), static_cast<long>(At % Second)},
                             {static_cast<time_t>(At / Second), static_cast<long>(At % Second)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Name.c_str(), Times, 0), 0);
}

// What the user is told of a last line left out: the file's name stands for $F.
String LeftOut(int Before, const String& Ago, int Window, int Wait) {
  return "\"$F\": its last line has no line end, and the file was written " + Ago +
         ", so a program may still be writing that line; it is left out. " +
         (Before == 0 ? String("No whole record is before it.")
                      : "The " + std::to_string(Before) + " whole " + (Before == 1 ? "record" : "records") +
                            " before it " + (Before == 1 ? "is" : "are") + " shown.") +
         " Its last line loads once the file has been left alone for " + std::to_string(Window) +
         " s: load it again in " + std::to_string(Wait) + " s.";
}

// What the user is told of a last record without its line end that looks cut short, loaded past
// its window: its line, date and time, samples and those of the record before (-1: none).
String LooksCut(int Line, const String& When, int Samples, int Before) {
  const String Count = std::to_string(Samples) + (Samples == 1 ? " sample" : " samples");
  return "\"$F\": its last record, line " + std::to_string(Line) + " (" + When +
         "), has no line end and looks cut short (" +
         (Before > Samples ? Count + ", where the record before has " + std::to_string(Before)
                           : String("its last sample does not end in a digit")) +
         "). It is shown as it stands, with its " + Count + ".";
}

const String OnlyTitle = "\"$F\" holds no records yet: it has only its title line; a session's records begin on its "
                         "third line.";

// A load: the message it raised ("" none), with the file's name as $F, the records shown and the
// last sample of the last one.
struct TLoaded {
  String Told;
  int Shown = 0;
  double Last = NAN;
  String Caption;
};

TLoaded Load(TFrmMain* Form, const String& Name, Int64 Now) {
  Form->SetClock([Now] { return Now; });
  TLoaded L;
  try {
    Form->fileLoad(Name);
  } catch (const Exception& E) {
    L.Told = E.GetMessage();
    for (String::size_type At; (At = L.Told.find(Name)) != String::npos;) L.Told.replace(At, Name.size(), "$F");
  }
  TChart* Chart = Form->chart_;
  L.Shown = Chart->SeriesCount();
  if (L.Shown > 0) {
    TChartSeries* S = Chart->GetSeries(L.Shown - 1);
    if (S->Count() > 0) L.Last = S->GetyValue(S->Count() - 1);
  }
  L.Caption = Chart->GetTitle()->GetCaption();
  return L;
}

// Each row: a file as a writer left it or as it was finished, its age when loaded, what the load
// shows and tells; where it tells a wait, a load a second before the promised time leaves the
// line out still, and one at that time shows and tells what is given after. The windows are the
// rule's: twice the longest time between neighbouring records, kept between 10 s and 300 s (120 s
// with fewer than two records), doubled for a line that shows a cut.
TEST(LastLine, TheRuleAsATableOfWritersAndFinishedFiles) {
  const double HourOld = 3600;
  const String Three1s = Logger(1, 3, 4);        // three records a second apart
  const String Three60s = Logger(60, 3, 4);
  // A logger of 2,000-sample records (about 12.9 KB each) through a 4 KB buffer.
  auto Buffered = [](int Pace, int Written) {
    String Text = Head;
    for (int R = 0; R < Written; ++R) Text += Record(R, Pace, 2000) + "\n";
    return ThroughBuffer(Text);
  };
  static constexpr const char* NoMessage = "";
  struct Row {
    const char* Name;
    String Text;
    double Age;          // seconds since the file's last write (below 0: its time lies ahead)
    int Shown;           // records shown
    String Told;         // what the load says
    int Wait = 0;        // the seconds it promises, 0 for none
    int ShownAfter = 0;  // a load after the wait: records shown, their last sample and what it tells
    double LastAfter = NAN;
    String ToldAfter = NoMessage;
    double Last = NAN;   // the last sample shown by the first load (NAN: not checked)
  };
  const Row Rows[] = {
      // One record a second: twice the second is below the shortest window, 10 s.
      {"1 s, its first record cut in a sample", Head + "2024-03-25;13:45:00;0.5;1.", 0.5, 0,
       LeftOut(0, "less than a second ago", 240, 240), 240, 1, 1, LooksCut(3, "2024-03-25 13:45:00", 2, -1)},
      {"1 s, a later record cut after a ';'", Three1s + "2024-03-25;13:45:03;3.5;", 0.5, 3,
       LeftOut(3, "less than a second ago", 20, 20), 20, 4, 3.5,
       "'' is not a valid floating point value\n(line 6 of \"$F\")"},
      {"1 s, a later record cut inside its last number, 7.8 s old", Three1s + "2024-03-25;13:45:03;3.5;4.5;5.5;6",
       7.8, 3, LeftOut(3, "7 s ago", 10, 3), 3, 4, 6},
      {"1 s, a later record cut inside its last number, 9.2 s old", Three1s + "2024-03-25;13:45:03;3.5;4.5;5.5;6",
       9.2, 3, LeftOut(3, "9 s ago", 10, 1), 1, 4, 6},
      {"1 s, 10 s old", Three1s + "2024-03-25;13:45:03;3.5;4.5;5.5;6", 10, 4, NoMessage, 0, 0, NAN, NoMessage, 6},
      // Every 30 s and every 60 s through a buffer of 4 KB: the third buffer ends the first record
      // at 1,908 samples ("...;1906.5;1907", a line that ends in a digit); the ninth ends the
      // third at 1,729 samples ("...;1729.5;1730"), fewer than the record before.
      {"30 s through 4 KB, its first record, 25 s old", Buffered(30, 1), 25, 0,
       LeftOut(0, "25 s ago", 120, 95), 95, 1, 1907},
      {"30 s through 4 KB, its third record, 29.5 s old", Buffered(30, 3), 29.5, 2,
       LeftOut(2, "29 s ago", 120, 91), 91, 3, 1730, LooksCut(5, "2024-03-25 13:46:00", 1729, 2000)},
      {"60 s through 4 KB, its first record, 59 s old", Buffered(60, 1), 59, 0,
       LeftOut(0, "59 s ago", 120, 61), 61, 1, 1907},
      {"60 s through 4 KB, its third record, 59.5 s old", Buffered(60, 3), 59.5, 2,
       LeftOut(2, "59 s ago", 240, 181), 181, 3, 1730, LooksCut(5, "2024-03-25 13:47:00", 1729, 2000)},
      {"60 s, a record cut inside its last number, 7.8 s old", Three60s + Record(3, 60, 4).substr(0, 33), 7.8, 3,
       LeftOut(3, "7 s ago", 120, 113), 113, 4, 6},
      // Records of 2, 6 and 2 samples a minute apart, then 4 of a record of 6: more than the
      // record before, ending in a digit.
      {"records of different lengths, a minute old",
       Head + Record(0, 60, 2) + "\n" + Record(1, 60, 6) + "\n" + Record(2, 60, 2) + "\n" + Record(3, 60, 4), 60, 3,
       LeftOut(3, "60 s ago", 120, 60), 60, 4, 6.5},
      // Finished files, an hour old: the last line is a record like any other.
      {"finished, an hour old, with its final line end", Three1s, HourOld, 3, NoMessage, 0, 0, NAN, NoMessage, 5.5},
      {"finished, an hour old, without a final line end", Three1s + Record(3, 1, 4), HourOld, 4, NoMessage, 0, 0,
       NAN, NoMessage, 6.5},
      {"finished, an hour old, a shorter last line", Three1s + Record(3, 1, 2), HourOld, 4,
       LooksCut(6, "2024-03-25 13:45:03", 2, 4), 0, 0, NAN, NoMessage, 4.5},
      {"finished, an hour old, a last line of a date and a time", Three1s + Record(3, 1, 0), HourOld, 4,
       LooksCut(6, "2024-03-25 13:45:03", 0, 4)},
      {"finished, an hour old, a decimal comma in its last field", Three1s + "2024-03-25;13:45:03;3.5;1,5",
       HourOld, 4, "'1,5' is not a valid floating point value\n(line 6 of \"$F\")", 0, 0, NAN, NoMessage, 3.5},
      {"finished, an hour old, a word in its last field", Three1s + "2024-03-25;13:45:03;3.5;abc", HourOld, 4,
       "'abc' is not a valid floating point value\n(line 6 of \"$F\")"},
      {"finished, an hour old, a last field 3.0x", Three1s + "2024-03-25;13:45:03;3.5;3.0x", HourOld, 4,
       "'3.0x' is not a valid floating point value\n(line 6 of \"$F\")"},
      {"finished, an hour old, a bad date and no samples", Three1s + "2024-13-45;13:45:13", HourOld, 4,
       "'2024-13-45 13:45:13' is not a valid date and time\n(line 6 of \"$F\")"},
      {"finished, an hour old, a character of its last field cut short", Three1s + "2024-03-25;13:45:03;3.5\xC3",
       HourOld, 3, "\"$F\" is not a UTF-8 text file (line 6)"},
      {"finished, an hour old, its title alone", "Logger", HourOld, 0, OnlyTitle},
      // A finished file just copied with plain cp: new, so the last line waits its window.
      {"a fresh cp without a final line end", Three1s + Record(3, 1, 4), 0.2, 3,
       LeftOut(3, "less than a second ago", 10, 10), 10, 4, 6.5},
      {"a fresh cp with its final line end", Three1s, 0.2, 3, NoMessage, 0, 0, NAN, NoMessage, 5.5},
      {"a fresh cp of its title alone", "Logger", 0.1, 0, LeftOut(0, "less than a second ago", 120, 120), 120, 0,
       NAN, OnlyTitle},
      // An uneven logger: a minute, then a second between its records. The window is taken from
      // the longest gap, not the last.
      {"a minute, then a second, 5 s old",
       Head + "2024-03-25;13:45:00;1.5;2.5\n2024-03-25;13:46:00;1.5;2.5\n2024-03-25;13:46:01;1.5;2.5\n" +
           "2024-03-25;13:46:02;3.5;4",
       5, 3, LeftOut(3, "5 s ago", 120, 115), 115, 4, 4},
      // Times ahead of the clock: the age counts from the file's time, up to 10 minutes ahead.
      {"dated 30 s ahead", Three1s + Record(3, 1, 4), -30, 3, LeftOut(3, "at a time ahead of the clock", 10, 40),
       40, 4, 6.5},
      {"dated 11 minutes ahead", Three1s + Record(3, 1, 4), -660, 4, NoMessage, 0, 0, NAN, NoMessage, 6.5},
      // Records an hour apart: the longest window, 300 s, doubled for a cut, is 10 minutes.
      {"records an hour apart, a cut line, 599.5 s old", Logger(3600, 2, 4) + Record(2, 3600, 4) + ";", 599.5, 2,
       LeftOut(2, "599 s ago", 600, 1), 1, 3, 5.5, "'' is not a valid floating point value\n(line 5 of \"$F\")"},
  };
  TFrmMain* Form = Create<TFrmMain>(nullptr);
  const String Name = zeltest::UniqueTempPath(".csv");
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << R.Text;
    SetAge(Name, R.Age);
    const TLoaded First = Load(Form, Name, T0);
    EXPECT_EQ(First.Told, R.Told);
    EXPECT_EQ(First.Shown, R.Shown);
    if (!std::isnan(R.Last)) {
      EXPECT_EQ(First.Last, R.Last);
    }
    if (R.Wait == 0) continue;
    // A second before the promised time the line is still left out ...
    const TLoaded Early = Load(Form, Name, T0 + Int64(R.Wait - 1) * Second);
    EXPECT_EQ(Early.Shown, R.Shown);
    EXPECT_NE(Early.Told.find("load it again in 1 s."), String::npos) << Early.Told;
    // ... and at that time it loads.
    const TLoaded After = Load(Form, Name, T0 + Int64(R.Wait) * Second);
    EXPECT_EQ(After.Told, R.ToldAfter);
    EXPECT_EQ(After.Shown, R.ShownAfter);
    if (!std::isnan(R.LastAfter)) {
      EXPECT_EQ(After.Last, R.LastAfter);
    }
  }
  std::remove(Name.c_str());
  Form->Free();
}

// A logger writing its records through a buffer, simulated: its file's bytes and times after each
// write that reached the file, and the records in it.
struct TBufferedLogger {
  struct TWrite {
    double At;         // seconds after T0
    std::size_t Size;  // the file's size after it
  };
  String Text;                  // everything the logger wrote, in order
  std::vector<TWrite> Writes;   // each time its buffer reached the file
  std::vector<std::size_t> Ends;  // the end of each record's line (after its line end)
  std::vector<double> Times;      // each record's time, seconds after T0
};

// Records of Samples samples, one after each of Paces (cycled; seconds, the first record at
// 0), written through a buffer of Buffer bytes as the C library's streams do: a write that does
// not fit fills the buffer and writes it whole, then whole buffers, and keeps the rest. Goes on
// until the buffer has been written Writes times, or until Most seconds have gone by.
TBufferedLogger SimulateBufferedLogger(std::size_t Buffer, int Samples, const std::vector<double>& Paces,
                                       std::size_t Writes, double Most) {
  TBufferedLogger L;
  L.Text = Head;
  double At = 0;
  for (int R = 0; L.Writes.size() < Writes && At <= Most; ++R) {
    const auto Whole = static_cast<int>(std::floor(At));
    const int Clock = 13 * 3600 + 45 * 60 + Whole;
    char Time[32];
    std::snprintf(Time, sizeof Time, "2024-03-%02d;%02d:%02d:%02d", 25 + Clock / 86400, Clock / 3600 % 24,
                  Clock / 60 % 60, Clock % 60);
    String Line = Time;
    for (int K = 0; K < Samples; ++K) Line += ";" + std::to_string((R * 7 + K * 13) % 1000) + "." + std::to_string(K % 10);
    L.Text += Line + "\n";
    L.Ends.push_back(L.Text.size());
    L.Times.push_back(At);
    const std::size_t Written = L.Text.size() / Buffer * Buffer;
    if (Written > (L.Writes.empty() ? 0 : L.Writes.back().Size)) L.Writes.push_back({At, Written});
    At += Paces[static_cast<std::size_t>(R) % Paces.size()];
  }
  return L;
}

// A buffered logger's file between two writes of its buffer, reloaded at every second: its last
// line, a part of a record, is never shown before the logger writes again (or before the longest
// window, an hour, is over), and every promise comes true: a load Wait seconds later takes the
// line, one a second earlier does not. The judge is given the file's facts as a load takes them,
// with its own clock; at the first and the last second of some of the waits, real loads show the
// whole records and no more.
TEST(LastLine, ABufferedLoggersPartRecordIsNeverShownBeforeItsNextWrite) {
  // Even and uneven: bursts, and spells of a slow pace and a fast one (70 records each), so that
  // a window from the last gap or the last block's time falls short. Each starts with its
  // longest gap: no file can tell of a pause longer than any it holds.
  std::vector<double> Spells(70, 10.0);
  Spells.resize(140, 1.0);
  const std::vector<std::vector<double>> Paces = {
      {1}, {10}, {60}, {0.25}, {30, 10, 20}, {55, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {30, 5, 5, 5, 5, 5}, Spells};
  const TFormatSettings FS = SessionFormatSettings();
  TFrmMain* Form = Create<TFrmMain>(nullptr);
  const String Name = zeltest::UniqueTempPath(".csv");
  int Failures = 0;
  for (const std::size_t Buffer : {std::size_t(4096), std::size_t(65536)})
    for (const int Samples : {8, 100, 500, 2000})
      for (const std::vector<double>& Pace : Paces) {
        String Row = std::to_string(Buffer) + " B buffer, " + std::to_string(Samples) + " samples every";
        for (std::size_t P = 0; P < Pace.size() && P < 12; ++P) Row += " " + std::to_string(Pace[P]).substr(0, 4);
        if (Pace.size() > 12) Row += " ... (" + std::to_string(Pace.size()) + " gaps)";
        Row += " s";
        SCOPED_TRACE(Row);
        const TBufferedLogger L = SimulateBufferedLogger(Buffer, Samples, Pace, 8, 40 * 3600);
        TRecordPace RecordPace;
        std::size_t Given = 0;  // records given to RecordPace
        for (std::size_t W = 0; W + 1 < L.Writes.size() && Failures < 5; ++W) {
          const std::size_t Size = L.Writes[W].Size;
          const String File = L.Text.substr(0, Size);
          if (File.back() == '\n') continue;  // nothing is being written
          // The whole records in the file, and the part of the one being written.
          const auto Whole = static_cast<std::size_t>(std::upper_bound(L.Ends.begin(), L.Ends.end(), Size) - L.Ends.begin());
          for (; Given < Whole; ++Given) {
            const std::size_t From = Given == 0 ? Head.size() : L.Ends[Given - 1];
            TSessionRecord Record;
            ReadSessionRecord(std::string_view(L.Text).substr(From, L.Ends[Given] - From - 1), 0, FS, Record);
            ASSERT_TRUE(Record.DateTimeRead);
            RecordPace.Add(Record.DateTime, static_cast<Int64>(L.Ends[Given] - From));
          }
          const std::size_t PartFrom = Whole == 0 ? Head.size() : L.Ends[Whole - 1];
          const std::string_view Part = std::string_view(File).substr(PartFrom);
          const int FieldsBefore =
              Whole == 0 ? -1
                         : 1 + static_cast<int>(std::count(L.Text.begin() + static_cast<std::ptrdiff_t>(Whole == 1 ? Head.size() : L.Ends[Whole - 2]),
                                                           L.Text.begin() + static_cast<std::ptrdiff_t>(L.Ends[Whole - 1]), ';'));
          const Int64 Written = T0 + static_cast<Int64>(std::llround(L.Writes[W].At * 1e9));
          const double Until = std::min(L.Writes[W + 1].At, L.Writes[W].At + LongestBlockWindow);
          const String Replay = "write " + std::to_string(W) + " at " + std::to_string(L.Writes[W].At) + " s, " +
                                std::to_string(Size) + " bytes, " + std::to_string(Whole) + " whole records; next write at " +
                                std::to_string(L.Writes[W + 1].At) + " s";
          // The file's facts, as a load takes them (the clock set for each load below).
          TLastLineFacts Facts =
              LastLineFactsOf(RecordPace, Written, Written, static_cast<Int64>(Size), Part, true, FieldsBefore);
          for (int After = 0; L.Writes[W].At + After < Until; ++After) {
            Facts.NowNs = Written + Int64(After) * Second;
            const TLastLineVerdict V = JudgeLastLine(Facts);
            if (!V.LeftOut) {
              ADD_FAILURE() << Replay << ": the part record is shown " << After << " s after the write (window "
                            << V.Window << " s)";
              ++Failures;
              break;
            }
            // The promise: a load Wait seconds later takes the line, one a second earlier does not.
            TLastLineFacts Later = Facts;
            Later.NowNs += Int64(V.Wait) * Second;
            TLastLineFacts Before = Later;
            Before.NowNs -= Second;
            if (JudgeLastLine(Later).LeftOut || !JudgeLastLine(Before).LeftOut) {
              ADD_FAILURE() << Replay << ": the promise of " << V.Wait << " s made " << After << " s after the write";
              ++Failures;
              break;
            }
          }
          // Real loads of the first and the last write, at their first and last second.
          if (W != 0 && W + 2 != L.Writes.size()) continue;
          std::ofstream(Name, std::ios::binary | std::ios::trunc) << File;
          const timespec Times[2] = {{static_cast<time_t>(Written / Second), static_cast<long>(Written % Second)},
                                     {static_cast<time_t>(Written / Second), static_cast<long>(Written % Second)}};
          ASSERT_EQ(::utimensat(AT_FDCWD, Name.c_str(), Times, 0), 0);
          for (const double At : {0.0, std::ceil(Until - L.Writes[W].At) - 1}) {
            const TLoaded Loaded = Load(Form, Name, Written + static_cast<Int64>(At * 1e9));
            EXPECT_EQ(Loaded.Shown, static_cast<int>(Whole)) << Replay << ", loaded " << At << " s after";
            EXPECT_NE(Loaded.Told.find("it is left out"), String::npos) << Replay << ": " << Loaded.Told;
          }
        }
      }
  std::remove(Name.c_str());
  Form->Free();
}

// A finished logger's file without a final line end, copied with plain cp (new, and not on a
// write block, as a finished file is but by chance), loads its last record once its short window
// is over: twice the gap between its records. The same records cut at a block, as its writer
// left them between two writes, wait longer.
TEST(LastLine, AFinishedFileCopiedAnewKeepsItsShortWindow) {
  String Finished = Logger(10, 50, 100) + Record(50, 10, 100);
  if (Finished.size() % SmallestWriteBlock == 0) Finished += "5";
  ASSERT_EQ(WriteBlockOf(static_cast<Int64>(Finished.size())), 0);
  TFrmMain* Form = Create<TFrmMain>(nullptr);
  const String Name = zeltest::UniqueTempPath(".csv");
  std::ofstream(Name, std::ios::binary | std::ios::trunc) << Finished;
  SetAge(Name, 0.2);
  EXPECT_EQ(Load(Form, Name, T0).Told, LeftOut(50, "less than a second ago", 20, 20));
  const TLoaded After = Load(Form, Name, T0 + 20 * Second);
  EXPECT_EQ(After.Told, "");
  EXPECT_EQ(After.Shown, 51);
  // Between two writes of a 4 KB buffer: the records before took more than 10 s to fill a block.
  std::ofstream(Name, std::ios::binary | std::ios::trunc) << ThroughBuffer(Finished);
  SetAge(Name, 0.2);
  const TLoaded Between = Load(Form, Name, T0 + 20 * Second);
  EXPECT_NE(Between.Told.find("it is left out"), String::npos) << Between.Told;
  std::remove(Name.c_str());
  Form->Free();
}

// Any facts: the line is left out exactly while the file's age lies inside the window (a time
// more than 10 minutes ahead of the clock tells none), the window stays between 10 s and 10
// minutes (an hour for a file on a write block), and the promise comes true to the second: a load Wait seconds later takes the line,
// one a second earlier does not.
TEST(LastLine, ThePromiseComesTrueToTheSecond) {
  std::mt19937_64 Random(4101);
  for (int Trial = 0; Trial < 20000; ++Trial) {
    TLastLineFacts F;
    F.NowNs = T0 + static_cast<Int64>(Random() % (Int64(1) << 40));
    const Int64 AgeNs = static_cast<Int64>(Random() % (Int64(1400) * Second)) - Int64(700) * Second;
    F.ModifiedNs = F.NowNs - AgeNs;
    F.LongestGapMs = Random() % 5 == 0 ? -1 : static_cast<Int64>(Random() % 1000000);
    F.ShowsCut = Random() % 2;
    F.BlockFillMs = Random() % 3 == 0 ? static_cast<Int64>(Random() % 5000000) : -1;
    const String Replay = "trial " + std::to_string(Trial) + ": now " + std::to_string(F.NowNs) + ", written " +
                          std::to_string(F.ModifiedNs) + ", gap " + std::to_string(F.LongestGapMs) + " ms" +
                          (F.ShowsCut ? ", a cut" : "") + ", block filled in " + std::to_string(F.BlockFillMs) + " ms";
    const TLastLineVerdict V = JudgeLastLine(F);
    ASSERT_GE(V.Window, 10) << Replay;
    ASSERT_LE(V.Window, F.BlockFillMs >= 0 ? 3600 : 600) << Replay;
    // A file on a write block waits at least twice the time its writer takes to fill one.
    if (F.BlockFillMs >= 0) {
      ASSERT_GE(V.Window, std::min<Int64>(2 * F.BlockFillMs, 3600000) / 1000) << Replay;
    }
    ASSERT_EQ(V.LeftOut, AgeNs > -600 * Second && AgeNs < V.Window * Second) << Replay;
    if (!V.LeftOut) continue;
    TLastLineFacts Later = F;
    Later.NowNs = F.NowNs + V.Wait * Second;
    ASSERT_FALSE(JudgeLastLine(Later).LeftOut) << Replay;
    Later.NowNs -= Second;
    ASSERT_TRUE(JudgeLastLine(Later).LeftOut) << Replay;
  }
}

// What shows a cut, for the window's length: a character cut short, a record's last field that
// does not end in a digit, fewer fields than the record before. Only the bytes tell: a NUL is no
// blank and no digit.
TEST(LastLine, ALineShowsACutByWhatItHolds) {
  struct Case {
    std::string Line;
    bool IsRecord;
    int FieldsBefore;
    bool Cut;
  };
  const Case Cases[] = {
      {"2024-03", true, 4, true},
      {"2024-03-25;13:4", true, 4, true},       // a time cut short: fewer fields
      {"2024-03-25;13:4", true, -1, false},     // the first record: nothing tells
      {"2024-03-25;13:45:", true, -1, true},
      {"2024-03-25;13:45:10;1;", true, 4, true},
      {"2024-03-25;13:45:10;1;-", true, 4, true},
      {"2024-03-25;13:45:10;1;-3.", true, 4, true},
      {"2024-03-25;13:45:10;1;1e-", true, 4, true},
      {"2024-03-25;13:45:10;1", true, 4, true},
      {"2024-03-25;13:45:10;1;2", true, 4, false},
      {"2024-03-25;13:45:10;1;2;3", true, 4, false},
      {"2024-03-25;13:45:10;1;-3.4", true, 4, false},
      {std::string("2024-03-25;13:45:10;1;2\0", 24), true, 4, true},
      {"2024-03-25;13:45:10;1;2\xC3", true, 4, true},
      {"Title", false, -1, false},
      {"Temperature \xC2", false, -1, true},
      {"Chart \xF0\x9F\x93", false, -1, true},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(LastLineShowsCut(C.Line, C.IsRecord, C.FieldsBefore), C.Cut)
        << EscapedForMessage(C.Line) << ", fields before " << C.FieldsBefore;
  }
}

// A notice is no error: a last line left out is told with the information box, in the window
// (the load action) as for a file named on the command line; a bad record still with the error.
TEST(LastLine, ALastLineLeftOutIsToldAsANotice) {
  const String Name = zeltest::UniqueTempPath(".csv");
  std::ofstream(Name, std::ios::binary) << Logger(1, 3, 4) + Record(3, 1, 4);
  std::vector<String> Notices, Errors;
  TShowMessageHook OldNotice = SetShowMessageHook([&](const String& M) { Notices.push_back(M); });
  TShowExceptionHook OldError =
      Application->SetShowExceptionHook([&](const String&, const String& M) { Errors.push_back(M); });
  TOpenDialogHook OldDialog = TOpenDialog::SetHook([&](TOpenDialog*, String& FileName) {
    FileName = Name;
    return true;
  });
  TFrmMain* Form = Create<TFrmMain>(nullptr);
  Form->SetClock([] { return T0; });
  SetAge(Name, 1);
  SimulateClick(Form->SpeedButton1, TMouseButton::mbLeft, 5, 5);
  ASSERT_EQ(Notices.size(), 1u);
  EXPECT_NE(Notices[0].find("load it again in 9 s."), String::npos) << Notices[0];
  EXPECT_TRUE(Errors.empty());
  Form->LoadTellingChanges(Name);
  EXPECT_EQ(Notices.size(), 2u);
  std::ofstream(Name, std::ios::binary | std::ios::app) << ";1,5\n";
  SimulateClick(Form->SpeedButton1, TMouseButton::mbLeft, 5, 5);
  EXPECT_EQ(Notices.size(), 2u);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("'1,5' is not a valid floating point value"), String::npos) << Errors[0];
  Form->Free();
  TOpenDialog::SetHook(OldDialog);
  Application->SetShowExceptionHook(OldError);
  SetShowMessageHook(OldNotice);
  std::remove(Name.c_str());
}

}  // namespace
}  // namespace zel
