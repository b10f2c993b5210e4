// The texts of date-time axis labels when the program sets no format: the range's default (the
// time up to a day, the date beyond) unless two neighbouring labels would read the same in it,
// then the texts that tell them apart; and room for the texts drawn. A chart painted on a
// recording canvas (7-pixel characters, 12-pixel lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "axis/FlatPanel.h"
#include "platform/Bitmap.h"
#include "platform/RecordingCanvas.h"
#include "platform/SysUtils.h"
#include "support/DrawnText.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisPanel.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/procs/DateTimeSteps.h"
#include "zelgraph/series/FastLine.h"
#include "support/SeededRandom.h"

namespace zel {
namespace {

constexpr TAlphaColor BottomColor = 0xFF000011, LeftColor = 0xFF000022;

class DateTimeLabelsTest : public FlatChartTest {
 protected:
  void SetUp() override {
    FlatChartTest::SetUp();
    Chart->GetBottomAxis()->GetLabelsFont()->SetColor(BottomColor);
    Chart->GetLeftAxis()->GetLabelsFont()->SetColor(LeftColor);
  }

  // 49 points over Days from 2024-03-15 00:00, the dates on X (or on Y with OnY).
  void AddSpan(double Days, bool OnY = false) {
    Series->Clear();
    (OnY ? Series->GetYValues() : Series->GetXValues())->SetDateTime(true);
    for (int I = 0; I <= 48; ++I) {
      const double T = Start + Days * I / 48;
      if (OnY)
        Series->AddXY(I, T);
      else
        Series->AddXY(T, I);
    }
  }

  void Paint(int W, int H) {
    Canvas = std::make_unique<TRecordingCanvas>(W, H);
    Chart->SetBounds(0, 0, static_cast<float>(W), static_cast<float>(H));
    Chart->SetBufferedDisplay(false);
    Chart->Draw(Canvas.get(), TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)));
  }

  static std::vector<String> Texts(TChartAxis* A) {
    std::vector<String> R;
    for (std::int32_t I = 0; I < A->GetItems()->GetCount(); ++I)
      R.push_back(A->GetItems()->Get(I)->GetText());
    return R;
  }

  static String Joined(const std::vector<String>& T) {
    String R;
    for (const String& S : T) R += S + " | ";
    return R;
  }

  // The first two neighbouring texts that read the same, or empty.
  static String FirstRepeat(const std::vector<String>& T) {
    for (std::size_t I = 1; I < T.size(); ++I)
      if (T[I] == T[I - 1]) return T[I];
    return String();
  }

  const TDateTime Start = EncodeDate(2024, 3, 15);
  std::unique_ptr<TRecordingCanvas> Canvas;
};

// Spans from seconds to 40 days, at three widths, with automatic ends and with ends set by hand:
// neighbours never read the same, the range's default texts stay wherever they already differ, and
// the labels are spaced for the texts they show.
TEST_F(DateTimeLabelsTest, NeighbouringLabelsNeverReadTheSame) {
  const double Hour = 1.0 / 24, Minute = Hour / 60, Second = Minute / 60;
  const double Spans[] = {2 * Second, 3 * Minute, 2 * Hour, 6 * Hour, 12 * Hour, 1,
                          1.5,        2,          3,        7,        40};
  TChartAxis* B = Chart->GetBottomAxis();
  for (double Span : Spans) {
    AddSpan(Span);
    for (const int Width : {240, 640, 1280}) {
      // 0: automatic; 1: ends set by hand to the span; 2: ends set by hand with a margin of
      // 0.4 % (as an automatic axis gets with the room of pointers); 3: automatic ends and an
      // increment of a minute set by hand (the step grows from it while the labels need room).
      for (const int Mode : {0, 1, 2, 3}) {
        if (Mode == 3 && Span < Hour) continue;  // (a minute is more than these spans)
        SCOPED_TRACE(FloatToStr(Span) + " days at " + std::to_string(Width) + " mode " +
                     std::to_string(Mode));
        const double Margin = Mode == 2 ? 0.004 * Span : 0;
        if (Mode == 1 || Mode == 2)
          B->SetMinMax(Start - Margin, Start + Span + Margin);
        else
          B->SetAutomatic(true);
        B->SetIncrement(Mode == 3 ? Minute : 0);
        Paint(Width, 300);
        const std::vector<String> T = Texts(B);
        ASSERT_FALSE(T.empty());
        if (T.size() < 2) {
          // One label only where three of its width do not fit: two labels need a calendar step
          // between them, and 40 days on 240 pixels hold one month start where the shorter
          // steps' labels do not fit.
          const float Wide = static_cast<float>(Chart->GetCanvas()->TextWidth(T.front()));
          EXPECT_GT(3.2f * Wide, static_cast<float>(B->IEndPos - B->IStartPos)) << Joined(T);
          continue;
        }
        EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
        // The texts of the same labels in each format they may take: the default ones are kept
        // when they differ.
        const std::vector<String> Formats = DateTimeLabelFormats(B->IRange);
        auto TextsIn = [B](const String& Format) {
          std::vector<String> R;
          for (std::int32_t I = 0; I < B->GetItems()->GetCount(); ++I)
            R.push_back(DateTimeToString(Format, B->GetItems()->Get(I)->GetValue()));
          return R;
        };
        if (FirstRepeat(TextsIn(Formats.front())).empty()) {
          EXPECT_EQ(T, TextsIn(Formats.front()));
        }
        // The labels take no more room than the same texts with their format set by hand: their
        // step was measured with the texts drawn.
        const auto Format = std::find_if(Formats.begin(), Formats.end(),
                                         [&](const String& F) { return TextsIn(F) == T; });
        ASSERT_NE(Format, Formats.end()) << Joined(T);
        B->SetDateTimeFormat(*Format);
        Paint(Width, 300);
        EXPECT_LE(T.size(), Texts(B).size()) << Joined(T) << " set by hand: " << Joined(Texts(B));
        B->SetDateTimeFormat(String());
      }
    }
  }
}

// The cases the default texts got wrong: a span of a day and a half at 640 pixels (in steps of
// six hours by the default texts), and a capture of one day whose range, with the margins an
// automatic axis may add, is a little over a day.
TEST_F(DateTimeLabelsTest, RepeatedDatesGainTheTime) {
  TChartAxis* B = Chart->GetBottomAxis();
  AddSpan(1.5);
  Paint(640, 300);
  EXPECT_EQ(Texts(B).front(), "2024-03-16 12:00");
  AddSpan(1);
  B->SetMinMax(Start - 0.004, Start + 1.004);
  Paint(640, 300);
  // (Six hours apart, one more label than twelve: the next midnight's, moved inside the panel
  // at the right end, gives way.)
  EXPECT_EQ(Texts(B).front(), "2024-03-15 18:00") << Joined(Texts(B));
  EXPECT_EQ(Texts(B).back(), "2024-03-15 00:00") << Joined(Texts(B));
  // Set by hand the range is one day, and the times alone differ.
  B->SetMinMax(Start, Start + 1);
  Paint(640, 300);
  EXPECT_EQ(Texts(B).front(), "00:00");
}

// A left axis of dates is as wide as the texts it draws once they gain the time.
TEST_F(DateTimeLabelsTest, VerticalLabelsBandHoldsTheLongerTexts) {
  TChartAxis* L = Chart->GetLeftAxis();
  AddSpan(1.5, true);
  for (const int Height : {240, 640, 1280}) {
    SCOPED_TRACE(Height);
    Paint(400, Height);
    const std::vector<String> T = Texts(L);
    ASSERT_GE(T.size(), 2u);
    EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
    const TRectF Plot = Chart->GetChartRect();
    for (const zeltest::TDrawnText& D : zeltest::DrawnTexts(*Canvas, LeftColor)) {
      EXPECT_GE(D.Box.Left, 0) << D.Text;
      EXPECT_LE(D.Box.Right, Plot.Left) << D.Text;
    }
  }
}

// Labels of the points' own values (LabelStyle talPointValue) take the format the labels' room
// was measured with: over a day and a half the dates with the time, where the points' dates alone
// would repeat.
TEST_F(DateTimeLabelsTest, PointValueLabelsTakeTheFormatOfTheirRoom) {
  TChartAxis* B = Chart->GetBottomAxis();
  B->SetLabelStyle(TAxisLabelStyle::talPointValue);
  AddSpan(1.5);
  Paint(640, 300);
  const std::vector<String> T = Texts(B);
  ASSERT_GE(T.size(), 3u);
  EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
  EXPECT_EQ(T.front(), "2024-03-15 00:00");
}

// A format the program sets is its choice, and the step one its labels tell apart: days in a
// format of days, not hours that read "15, 15, 15".
TEST_F(DateTimeLabelsTest, ASetFormatStaysAsItIs) {
  TChartAxis* B = Chart->GetBottomAxis();
  AddSpan(1.5);
  B->SetDateTimeFormat("dd");
  Paint(640, 300);
  std::vector<String> T = Texts(B);
  std::sort(T.begin(), T.end());
  EXPECT_EQ(T, (std::vector<String>{"15", "16"})) << Joined(T);
}

// The labels drawn, their room and the texts checked for repeats come from one walk: where
// that walk is unusual (ends at the largest doubles, calendar months, a hook that moves the
// values), the room is exactly the widest text drawn, and on a date-time axis the texts take the
// first format under which the labels drawn read apart (past the calendar's ends every label reads
// the same in every format: the last of them).
TEST_F(DateTimeLabelsTest, RoomAndFormatFollowTheLabelsDrawn) {
  constexpr double Largest = std::numeric_limits<double>::max();
  struct TCase {
    const char* Name;
    double Min, Max;
    double Increment;
    double Shift;  // a hook moves each value by this much (0: no hook)
    bool Dates;
    const char* Format;  // the date-time labels' format
  };
  const char* const Longest = "yyyy-MM-dd hh:nn:ss.zzz";
  const TCase Cases[] = {
      {"whole double range", -Largest, Largest, 0, 0, true, Longest},
      {"top half", 0, Largest, 0, 0, true, Longest},
      {"bottom half", -Largest, 0, 0, 0, true, Longest},
      {"months over three years", Start, Start + 3 * 365, DateTimeStep[dsMonth], 0, true, "yyyy-MM-dd"},
      {"half months over a year", Start, Start + 365, DateTimeStep[dsHalfMonth], 0, true, "yyyy-MM-dd"},
      // (each label 0.6 days up from a day below the last: two fall on one date)
      {"days, moved up by a hook", Start - 0.3, Start + 5.7, 1, 0.6, true, "yyyy-MM-dd hh:nn"},
      {"numbers, moved down by a hook", 0, 10, 1, -0.25, false, ""},
  };
  TChartAxis* B = Chart->GetBottomAxis();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    AddSpan(1);
    Series->GetXValues()->SetDateTime(C.Dates);
    B->SetMinMax(C.Min, C.Max);
    B->SetIncrement(C.Increment);
    B->OnNextLabelValue = nullptr;
    // (Numbers in a format the program sets, which shows the quarters the hook moves them by.)
    B->SetAxisValuesFormat(C.Dates ? String(ZelMsg_DefValueFormat) : String("0.##"));
    if (C.Shift != 0) B->OnNextLabelValue = [Shift = C.Shift](TChartAxis*, double& V) { V += Shift; };
    Paint(1280, 300);
    const std::vector<String> T = Texts(B);
    ASSERT_GE(T.size(), 2u) << Joined(T);
    TCanvas3D* Canvas3D = Chart->GetCanvas();
    Canvas3D->AssignFont(B->GetLabelsFont());
    std::int32_t Widest = 0;
    for (const String& S : T) Widest = std::max(Widest, Canvas3D->TextWidth(S));
    EXPECT_EQ(B->MaxLabelsWidth(), Widest + Canvas3D->TextWidth(" ")) << Joined(T);
    if (!C.Dates) continue;
    for (std::size_t I = 0; I < T.size(); ++I)
      EXPECT_EQ(T[I], DateTimeToString(C.Format, B->GetItems()->Get(static_cast<std::int32_t>(I))->GetValue()))
          << Joined(T);
  }
  B->OnNextLabelValue = nullptr;
  B->SetAxisValuesFormat(ZelMsg_DefValueFormat);
}

// Labels of dense points' own values (talPointValue): where the default format would write two
// neighbouring labels drawn alike (hourly points over days: their dates), the labels take the
// first longer format that tells the drawn neighbours apart; on a vertical axis the band holds them.
TEST_F(DateTimeLabelsTest, DensePointValueLabelsReadApart) {
  struct TCase {
    double Days;
    int Points;
    bool OnY;
    int Size;
  };
  const TCase Cases[] = {{3, 72, false, 640},  {3, 72, false, 1280}, {3, 72, true, 640},
                         {10, 240, false, 640}, {1, 1440, false, 640}, {1.0 / 24, 3600, false, 1280},
                         {0.5, 720, true, 400}, {40, 40, false, 640},  {40, 960, true, 640}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(FloatToStr(C.Days) + " days, " + std::to_string(C.Points) + " points" + (C.OnY ? " on Y" : "") +
                 " at " + std::to_string(C.Size));
    TChartAxis* A = C.OnY ? Chart->GetLeftAxis() : Chart->GetBottomAxis();
    Chart->GetBottomAxis()->SetLabelStyle(TAxisLabelStyle::talAuto);
    Chart->GetLeftAxis()->SetLabelStyle(TAxisLabelStyle::talAuto);
    A->SetLabelStyle(TAxisLabelStyle::talPointValue);
    Series->Clear();
    Series->GetXValues()->SetDateTime(!C.OnY);
    Series->GetYValues()->SetDateTime(C.OnY);
    for (int I = 0; I < C.Points; ++I) {
      const double T = Start + C.Days * I / C.Points;
      if (C.OnY)
        Series->AddXY(I, T);
      else
        Series->AddXY(T, I);
    }
    if (C.OnY)
      Paint(400, C.Size);
    else
      Paint(C.Size, 300);
    const std::vector<String> T = Texts(A);
    ASSERT_GE(T.size(), 2u) << Joined(T);
    EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
    if (C.OnY) {
      const TRectF Plot = Chart->GetChartRect();
      for (const zeltest::TDrawnText& D : zeltest::DrawnTexts(*Canvas, LeftColor)) {
        EXPECT_GE(D.Box.Left, 0) << D.Text;
        EXPECT_LE(D.Box.Right, Plot.Left) << D.Text;
      }
    }
  }
}

// Point-value labels drawn as the walk goes (LabelsBehind) on alternate rows of a vertical axis:
// each label drawn measures the labels' room, which tries formats with a look at the series walk
// running around it. That look leaves the walk's series list alone (two series, so the walk
// goes on over the list after the first label).
TEST_F(DateTimeLabelsTest, PointValueLabelsDrawnDuringTheirWalkLeaveItsSeriesAlone) {
  TChartAxis* L = Chart->GetLeftAxis();
  L->SetLabelStyle(TAxisLabelStyle::talPointValue);
  L->SetLabelsBehind(true);
  L->SetLabelsAlternate(true);
  auto* Second = Create<TChartSeries>(nullptr);
  Chart->AddSeries(Second);
  for (TChartSeries* S : {Series, Second}) {
    S->GetYValues()->SetDateTime(true);
    for (int I = 0; I < 96; ++I) S->AddXY(I, Start + 3.0 * I / 96 + (S == Second ? 1.0 / 48 : 0));
  }
  Paint(400, 640);
  // (The labels of both series, in order along the axis.)
  std::vector<std::pair<double, String>> Labels;
  for (std::int32_t I = 0; I < L->GetItems()->GetCount(); ++I)
    Labels.emplace_back(L->GetItems()->Get(I)->GetValue(), L->GetItems()->Get(I)->GetText());
  std::sort(Labels.begin(), Labels.end());
  std::vector<String> T;
  for (const auto& Label : Labels) T.push_back(Label.second);
  ASSERT_GE(T.size(), 2u);
  EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
}

// Custom axis items with no text show their value: on a date-time axis, where the default format
// would write two neighbouring items alike, they take the first format that tells them apart
// (items with a text of their own keep it); a format the program sets stays as it is. Items too
// close for their labels keep their ticks, and their labels give way to those decided before
// them, from the axis' maximum down: ten items a minute or a second apart on a 3-day axis lie
// within two pixels, and the last one's label alone is drawn.
TEST_F(DateTimeLabelsTest, CustomItemsMadeFromTheirValueReadApart) {
  const double Hour = 1.0 / 24;
  struct TCase {
    double From, Step;
    int Count;
    const char* SetFormat;
    int Drawn;
    const char* First;  // the first label drawn along the axis
  };
  const TCase Cases[] = {
      {0, 6 * Hour, 12, "", 12, "2024-03-15 00:00"},            // dates repeat: the time joins them
      {0, 1, 4, "", 4, "2024-03-15"},                           // dates differ: as they are
      {Hour, 1.0 / 1440, 10, "", 1, "2024-03-15 01:09"},        // minutes: the date with the time
      {Hour, 1.0 / 86400, 10, "", 1, "2024-03-15 01:00:09"},    // seconds: and with seconds
      {0, 6 * Hour, 12, "dd", 12, "15"},                        // set by the program: repeats and all
  };
  TChartAxis* B = Chart->GetBottomAxis();
  AddSpan(3);
  B->SetMinMax(Start, Start + 3);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.First);
    B->SetDateTimeFormat(C.SetFormat);
    B->GetItems()->Clear();
    for (int I = 0; I < C.Count; ++I) B->GetItems()->Add(Start + C.From + I * C.Step, String());
    B->GetItems()->Add(Start + 2.875, "mark");
    // (Wide enough for twelve labels of a date and a time: 6 hours are some 200 pixels.)
    Paint(2560, 300);
    std::vector<zeltest::TDrawnText> Drawn = zeltest::DrawnTexts(*Canvas, BottomColor);
    std::sort(Drawn.begin(), Drawn.end(),
              [](const zeltest::TDrawnText& P, const zeltest::TDrawnText& Q) { return P.Box.Left < Q.Box.Left; });
    std::vector<String> T;
    bool Mark = false;
    for (const zeltest::TDrawnText& D : Drawn) {
      if (D.Text == "mark")
        Mark = true;
      else
        T.push_back(D.Text);
    }
    EXPECT_TRUE(Mark);
    ASSERT_EQ(T.size(), static_cast<std::size_t>(C.Drawn)) << Joined(T);
    EXPECT_EQ(T.front(), C.First) << Joined(T);
    EXPECT_EQ(B->Tick.size(), static_cast<std::size_t>(C.Count) + 1);
    if (String(C.SetFormat).empty())
      EXPECT_EQ(FirstRepeat(T), "") << Joined(T);
    else
      EXPECT_NE(FirstRepeat(T), "") << Joined(T);
  }
  B->SetDateTimeFormat(String());
}


// Ends that are label values (midnight to midnight, set by hand): the end labels, moved inside the
// panel, are drawn with every other label of the step: the step was measured with them moved, and
// none gives way (its tick left bare) where the labels all fit.
TEST_F(DateTimeLabelsTest, MovedEndLabelsAreMeasuredWithTheStep) {
  TChartAxis* B = Chart->GetBottomAxis();
  for (const double Days : {1.0, 2.0, 7.0}) {
    AddSpan(Days);
    B->SetMinMax(Start, Start + Days);
    for (const int Width : {240, 520, 1280}) {
      SCOPED_TRACE(FloatToStr(Days) + " days at " + std::to_string(Width));
      Paint(Width, 300);
      std::vector<String> Drawn;
      for (const zeltest::TDrawnText& D : zeltest::DrawnTexts(*Canvas, BottomColor)) Drawn.push_back(D.Text);
      EXPECT_GE(Drawn.size(), 2u) << Joined(Drawn);
      EXPECT_EQ(Drawn.size(), Texts(B).size()) << Joined(Drawn) << " of " << Joined(Texts(B));
      EXPECT_EQ(zeltest::FirstCollision(zeltest::DrawnTexts(*Canvas, BottomColor)), "");
    }
  }
}

// The steps an axis takes by itself climb the whole calendar ladder: over each span, as the axis
// widens, the step goes down the ladder a rung at a time (where three labels or more are drawn),
// and the spans together pass every rung from a millisecond to 64 years.
TEST_F(DateTimeLabelsTest, WideningAxesStepDownEveryRungOfTheLadder) {
  const double Ms = 1.0 / 86400000, Sec = 1000 * Ms, Min = 60 * Sec, Hour = 60 * Min;
  std::vector<double> Ladder = {Ms,      2 * Ms,   5 * Ms,   10 * Ms,   20 * Ms,   50 * Ms,  100 * Ms, 200 * Ms,
                                500 * Ms, Sec,     5 * Sec,  10 * Sec,  15 * Sec,  30 * Sec, Min,      5 * Min,
                                10 * Min, 15 * Min, 30 * Min, Hour,     2 * Hour,  6 * Hour, 12 * Hour, 1,
                                2,       3,        7,        15,        30,        60,       90,       120,
                                182};
  for (double Years = 1; Years <= 64; Years *= 2) Ladder.push_back(365 * Years);
  auto Rung = [&Ladder](double Step) -> int {
    for (std::size_t I = 0; I < Ladder.size(); ++I)
      if (std::fabs(Step - Ladder[I]) < 1e-3 * Ladder[I]) return static_cast<int>(I);
    return -1;
  };
  const double Spans[] = {10 * Ms, 100 * Ms, Sec, 20 * Sec, 100 * Sec, 20 * Min, 3 * Hour,
                          1,       4,        10,  120,      730,       1461,     7305,     36525, 73050};
  std::vector<bool> Passed(Ladder.size(), false);
  TChartAxis* B = Chart->GetBottomAxis();
  // (The step as the drawing measures it, with the canvas drawn on.)
  double Step = 0;
  Chart->OnBeforeDrawAxes = [B, &Step](TObject*) { Step = B->CalcIncrement(); };
  for (const double Days : Spans) {
    AddSpan(Days);
    B->SetMinMax(Start + 0.25, Start + 0.25 + Days);
    int Last = -1;
    String Steps;
    for (int Width = 160; Width <= 1600; Width += 30) {
      Paint(Width, 300);
      if (B->GetItems()->GetCount() < 3) continue;
      const int At = Rung(Step);
      Steps += FloatToStr(Step * 86400) + " s at " + std::to_string(Width) + " | ";
      ASSERT_GE(At, 0) << FloatToStr(Days) << " days: " << Steps;
      if (At == Last) continue;
      if (Last >= 0) {
        EXPECT_EQ(At, Last - 1) << FloatToStr(Days) << " days: " << Steps;
      }
      Passed[static_cast<std::size_t>(At)] = true;
      Last = At;
    }
  }
  for (std::size_t I = 0; I < Ladder.size(); ++I)
    EXPECT_TRUE(Passed[I]) << "no width takes the step of " << FloatToStr(Ladder[I] * 86400) << " s";
}

// --- the steps a date-time axis chooses, with texts measured by the platform's font engine ---

using zeltest::TFontMeasuredCanvas;

// A label as drawn: its text and where its box lies along a horizontal axis.
struct TDrawnLabel {
  String Text;
  float Left = 0, Right = 0;
};

// The texts drawn in Color, as the font engine measures them, from left to right.
std::vector<TDrawnLabel> DrawnLabels(const TRecordingCanvas& Canvas, TAlphaColor Color) {
  std::vector<TDrawnLabel> Result;
  for (const zeltest::TDrawnText& T : zeltest::FontMeasuredTexts(Canvas, Color))
    Result.push_back({T.Text, T.Box.Left, T.Box.Right});
  std::sort(Result.begin(), Result.end(), [](const TDrawnLabel& A, const TDrawnLabel& B) { return A.Left < B.Left; });
  return Result;
}

constexpr double Ms = 1.0 / 86400000;

// The steps a date-time axis takes by itself, in days.
constexpr double Steps[] = {
    Ms,      2 * Ms,      5 * Ms,      10 * Ms,      20 * Ms,      50 * Ms,    100 * Ms,   200 * Ms, 500 * Ms,
    1e3 * Ms, 5e3 * Ms,   10e3 * Ms,   15e3 * Ms,    30e3 * Ms,    60e3 * Ms,  300e3 * Ms, 600e3 * Ms, 900e3 * Ms,
    1800e3 * Ms, 3600e3 * Ms, 7200e3 * Ms, 0.25,     0.5,          1,          2,          3,        7,
    15,      30,          60,          90,           120,          182,        365};

// Whether the step between two label values is one of Steps (or Also), to the millisecond.
bool CalendarStep(double Step, double Also = 0) {
  return std::fabs(Step - Also) < 0.01 * Ms ||
         std::any_of(std::begin(Steps), std::end(Steps), [Step](double S) { return std::fabs(Step - S) < 0.01 * Ms; });
}

// Whether Gap is a whole number (one or more) of Step, to the millisecond.
bool WholeSteps(double Gap, double Step) {
  const double N = std::nearbyint(Gap / Step);
  return N >= 1 && std::fabs(Gap - N * Step) < 0.01 * Ms;
}

// The program the library's guide (docs/LIBRARY.md) shows: a fast line of 97 points over a span
// of dates on the bottom axis, the chart with or without its legend, every label chosen by the axis.
String Listed(const std::vector<TDrawnLabel>& Labels) {
  String R;
  for (const TDrawnLabel& L : Labels) R += "\"" + L.Text + "\" " + FloatToStr(L.Left) + ".." + FloatToStr(L.Right) + " | ";
  return R;
}

class DateTimeStepsByWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Chart = Create<TChart>(nullptr);
    Chart->SetView3D(false);
    Chart->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    Chart->GetLegend()->SetLegendStyle(TLegendStyle::lsSeries);
    Line = Create<TFastLineSeries>(nullptr);
    Line->SetTitle("Samples");
    Line->SetParentChart(Chart);
    Line->GetXValues()->SetDateTime(true);
    Measured = Chart->GetBottomAxis();
    Chart->GetBottomAxis()->GetLabelsFont()->SetColor(LabelColor);
    // The step of the labels the paint draws, measured as the drawing measures it (with the
    // canvas drawn on).
    Chart->OnBeforeDrawAxes = [this](TObject*) { DrawnStep = Measured->CalcIncrement(); };
  }
  void TearDown() override { Chart->Free(); }

  void Span(TDateTime From, double Days) {
    Line->Clear();
    for (int I = 0; I <= 96; ++I) Line->AddXY(From + Days * I / 96, std::sin(I / 8.0));
  }

  std::vector<TDrawnLabel> Paint(int Width, int Height = 300) {
    Canvas = std::make_unique<TFontMeasuredCanvas>(Width, Height);
    Chart->SetBounds(0, 0, static_cast<float>(Width), static_cast<float>(Height));
    Chart->Draw(Canvas.get(), TRectF(0, 0, static_cast<float>(Width), static_cast<float>(Height)));
    return DrawnLabels(*Canvas, LabelColor);
  }

  // No two labels closer than the labels' separation (10 % of the wider one's size).
  void ExpectApart(const std::vector<TDrawnLabel>& Drawn) {
    const double Separation = Chart->GetBottomAxis()->GetLabelsSeparation() / 100.0;
    for (std::size_t I = 1; I < Drawn.size(); ++I) {
      const float Size = std::max(Drawn[I].Right - Drawn[I].Left, Drawn[I - 1].Right - Drawn[I - 1].Left);
      EXPECT_GE(Drawn[I].Left - Drawn[I - 1].Right, Separation * Size) << Listed(Drawn);
    }
  }

  static constexpr TAlphaColor LabelColor = 0xFF102030;
  TChart* Chart = nullptr;
  TFastLineSeries* Line = nullptr;
  std::unique_ptr<TFontMeasuredCanvas> Canvas;
  // The axis whose step a paint records, and that step.
  TChartAxis* Measured = nullptr;
  double DrawnStep = 0;
};

// Spans from a second to 40 days by widths from 240 to 1280 pixels, from a whole hour and from an
// odd time, with and without the legend: no two labels closer than the labels' separation (10 % of
// the wider one's size); at least two labels where three of the widest would fit along the axis;
// every label's text, read back, is its own tick's time; the ticks a calendar step apart.
TEST_F(DateTimeStepsByWidthTest, LabelsKeepApartAndNameTheirTicks) {
  const double Second = 1000 * Ms, Minute = 60 * Second, Hour = 60 * Minute;
  const double Spans[] = {Second, 1.5 * Second, 2 * Second, 10 * Second, Minute, 7 * Minute, 20 * Minute,
                          3 * Hour, 12 * Hour,  1,          1.5,         3,      7,          40};
  const TDateTime Starts[] = {EncodeDate(2024, 3, 15) + EncodeTime(6, 0, 0, 0),
                              EncodeDate(2024, 3, 15) + EncodeTime(6, 7, 23, 250)};
  TChartAxis* B = Chart->GetBottomAxis();
  const double Separation = B->GetLabelsSeparation() / 100.0;
  for (const TDateTime From : Starts) {
    for (const double Days : Spans) {
      Span(From, Days);
      for (const bool Legend : {true, false}) {
        Chart->GetLegend()->SetVisible(Legend);
        for (const int Width : {240, 263, 320, 440, 520, 640, 1280}) {
          SCOPED_TRACE(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", From) + " + " + FloatToStr(Days) + " days at " +
                       std::to_string(Width) + (Legend ? " with the legend" : ""));
          const std::vector<TDrawnLabel> Drawn = Paint(Width);
          ASSERT_FALSE(Drawn.empty());
          float Widest = 0;
          for (const TDrawnLabel& L : Drawn) Widest = std::max(Widest, L.Right - L.Left);
          ExpectApart(Drawn);
          const float Room = static_cast<float>(B->IEndPos - B->IStartPos);
          if (3 * Widest + 2 * Separation * Widest <= Room) {
            EXPECT_GE(Drawn.size(), 2u) << Room << ": " << Listed(Drawn);
          }
          // The label values, in order, and each drawn text read back.
          std::vector<double> Values;
          for (std::int32_t I = 0; I < B->GetItems()->GetCount(); ++I) Values.push_back(B->GetItems()->Get(I)->GetValue());
          std::sort(Values.begin(), Values.end());
          for (const TDrawnLabel& L : Drawn) {
            const TAxisItem* Item = nullptr;
            for (std::int32_t I = 0; I < B->GetItems()->GetCount() && !Item; ++I)
              if (B->GetItems()->Get(I)->GetText() == L.Text) Item = B->GetItems()->Get(I);
            ASSERT_NE(Item, nullptr) << L.Text;
            TDateTime Read = 0;
            ASSERT_TRUE(TryStrToDateTime(L.Text, Read)) << L.Text;
            // A time alone (a span within a day) names the time of day.
            const double Named = L.Text.find(' ') == String::npos && L.Text.find(':') != String::npos
                                     ? std::trunc(Item->GetValue()) + Read
                                     : Read;
            EXPECT_NEAR(Named, Item->GetValue(), 0.5 * Ms) << L.Text << " at " << FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Item->GetValue());
          }
          // The axis' step is a calendar step, and the ticks lie whole steps apart (where the
          // step draws fewer than two, labels of a shorter one give way).
          const double Step = DrawnStep;
          EXPECT_TRUE(CalendarStep(Step)) << FloatToStr(Step * 86400) << " s: " << Listed(Drawn);
          for (std::size_t I = 1; I < Values.size(); ++I)
            EXPECT_TRUE(WholeSteps(Values[I] - Values[I - 1], Step))
                << FloatToStr((Values[I] - Values[I - 1]) * 86400) << " s between labels: " << Listed(Drawn);
        }
      }
    }
  }
}


// An increment the program sets below a second is the step while the labels fit; where they need
// more room it grows by calendar steps (milliseconds 1-2-5, then seconds), never to a step that
// the labels' texts could not name, and the labels drawn keep apart.
TEST_F(DateTimeStepsByWidthTest, ASetIncrementBelowASecondGrowsByCalendarSteps) {
  TChartAxis* B = Chart->GetBottomAxis();
  const TDateTime From = EncodeDate(2024, 3, 15) + EncodeTime(6, 0, 0, 0);
  for (const double Days : {2000 * Ms, 10000 * Ms}) {
    Span(From, Days);
    for (const double Increment : {Ms, 100 * Ms, 300 * Ms}) {
      B->SetIncrement(Increment);
      for (const int Width : {240, 640, 1280}) {
        SCOPED_TRACE(FloatToStr(Days / Ms) + " ms by " + FloatToStr(Increment / Ms) + " ms at " + std::to_string(Width));
        const std::vector<TDrawnLabel> Drawn = Paint(Width);
        ASSERT_GE(B->GetItems()->GetCount(), 2);
        const double Step = DrawnStep;
        EXPECT_TRUE(CalendarStep(Step, Increment)) << FloatToStr(Step / Ms) << " ms: " << Listed(Drawn);
        for (std::int32_t I = 1; I < B->GetItems()->GetCount(); ++I) {
          const double Gap = B->GetItems()->Get(I - 1)->GetValue() - B->GetItems()->Get(I)->GetValue();
          EXPECT_TRUE(WholeSteps(Gap, Step)) << FloatToStr(Gap / Ms) << " ms: " << Listed(Drawn);
        }
        ExpectApart(Drawn);
      }
    }
  }
  B->SetIncrement(0);
}

// Increments the program sets from a second up, on spans where a step of that increment would
// crowd the axis: the step grows until the labels drawn keep apart, and stays a multiple the
// table allows (the labels a set step apart where they fit).
TEST_F(DateTimeStepsByWidthTest, ASetIncrementGrowsUntilItsLabelsKeepApart) {
  const double Second = 1000 * Ms, Minute = 60 * Second, Hour = 60 * Minute;
  const struct {
    double Days, Increment;
  } Cases[] = {{2 * Second, Second}, {3 * Hour, Minute}, {3 * Hour, Hour}, {1, Hour}, {1.5, Hour}, {3, 1}, {40, 1}};
  TChartAxis* B = Chart->GetBottomAxis();
  const TDateTime From = EncodeDate(2024, 3, 15) + EncodeTime(6, 0, 0, 0);
  for (const auto& C : Cases) {
    Span(From, C.Days);
    B->SetIncrement(C.Increment);
    for (const int Width : {240, 320, 520, 1280}) {
      SCOPED_TRACE(FloatToStr(C.Days) + " days by " + FloatToStr(C.Increment * 86400) + " s at " + std::to_string(Width));
      const std::vector<TDrawnLabel> Drawn = Paint(Width);
      ASSERT_FALSE(Drawn.empty());
      ExpectApart(Drawn);
    }
  }
  B->SetIncrement(0);
}

// Date-time axes whose range runs past the calendar (years 1 to 9999), with steps set by hand from
// a day to a year: painting on a bitmap never raises, and each axis still draws labels (those
// past the calendar step as plain numbers). Left, bottom and custom axes.
TEST_F(DateTimeStepsByWidthTest, AxesPastTheCalendarDrawWhatTheyCan) {
  constexpr double Largest = std::numeric_limits<double>::max();
  const struct {
    double Min, Max;
  } Ranges[] = {{0, 1e300}, {45000, Largest}, {-Largest, Largest}, {-1e6, 45000}, {EncodeDate(9990, 1, 1), 3e6}};
  const double Increments[] = {0, 1, 7, DateTimeStep[dsHalfMonth], DateTimeStep[dsMonth], DateTimeStep[dsMonths3],
                               DateTimeStep[dsYear]};
  auto* Custom = Create<TChartAxis>(static_cast<TCustomAxisPanel*>(Chart));
  for (const int Which : {0, 1, 2}) {
    TChartAxis* A = Which == 0 ? Chart->GetLeftAxis() : Which == 1 ? Chart->GetBottomAxis() : Custom;
    Line->Clear();
    Line->SetCustomVertAxis(Which == 2 ? Custom : nullptr);
    Line->GetXValues()->SetDateTime(Which == 1);
    Line->GetYValues()->SetDateTime(Which != 1);
    for (int I = 0; I < 10; ++I) Line->AddXY(45000 + I, 45000 + I);
    for (const auto& R : Ranges) {
      for (const double Increment : Increments) {
        SCOPED_TRACE(std::to_string(Which) + ": " + FloatToStr(R.Min) + " .. " + FloatToStr(R.Max) + " by " +
                     FloatToStr(Increment));
        A->SetMinMax(R.Min, R.Max);
        A->SetIncrement(Increment);
        TBitmap Picture(400, 300);
        TCanvas* C = Picture.GetCanvas();
        C->BeginScene();
        EXPECT_NO_THROW(Chart->Draw(C, TRectF(0, 0, 400, 300)));
        C->EndScene();
        EXPECT_GE(A->GetItems()->GetCount(), 1);
      }
    }
    A->SetIncrement(0);
    A->SetAutomatic(true);
  }
  Line->SetCustomVertAxis(nullptr);
}


// --- date-time labels on any range of the calendar ---

using TDateRandom = zeltest::TSeededRandom;

constexpr std::int64_t MsPerDay = 86400000;

// A date-time in whole milliseconds.
std::int64_t WholeMs(double V) { return std::llround(V * static_cast<double>(MsPerDay)); }

String Stamp(double V) { return IsCalendarDate(V) ? FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", V) : FloatToStr(V); }

// A date, a time or both as the labels write them; a time alone is a time of the day of Tick
// (the day its own text names). Grain is the finest unit the text shows.
bool ReadLabel(const String& Text, double Tick, double& Value, double& Grain) {
  const std::size_t Space = Text.find(' ');
  const bool Dated = Space != String::npos || Text.find(':') == String::npos;
  const String TimePart = Space != String::npos ? Text.substr(Space + 1) : Dated ? String() : Text;
  TDateTime Date = 0, Time = 0;
  if (Dated) {
    if (!TryStrToDate(Text.substr(0, Space), Date, FormatSettings())) return false;
  } else {
    int Y, M, D;
    DecodeDate(Tick, Y, M, D);
    if (Y == 0) return false;
    Date = EncodeDate(Y, M, D);
  }
  Grain = 1;
  if (!TimePart.empty()) {
    if (!TryStrToTime(TimePart, Time, FormatSettings())) return false;
    Grain = TimePart.find('.') != String::npos ? Ms : std::count(TimePart.begin(), TimePart.end(), ':') >= 2 ? 1000 * Ms : 60000 * Ms;
  }
  Value = ComposeDateTime(Date, Time);
  return true;
}

// A date-time axis over a random range of years 1 to 9999.
struct TDateCase {
  double Lo = 0, Hi = 0;
  bool Left = false, SetByHand = false, Legend = false;
  int Size = 640;  // along the axis
  double Increment = 0;  // set by the program (0: the axis chooses)
  String Describe() const {
    return String(Left ? "left" : "bottom") + " axis " + Stamp(Lo) + " .. " + Stamp(Hi) +
           (SetByHand ? " set by hand" : " automatic") + " at " + std::to_string(Size) + " px, legend " +
           (Legend ? "on" : "off") + (Increment > 0 ? ", increment " + FloatToStr(Increment * 86400) + " s" : String());
  }
};

TDateCase MakeDateCase(int Index) {
  TDateRandom R(0x5EEDDA7E0000ull + static_cast<std::uint64_t>(Index) * 0x9E3779B97F4A7C15ull);
  TDateCase C;
  const double First = EncodeDate(1, 1, 1), Last = EncodeDate(9999, 12, 31) + 1;
  // Milliseconds to centuries.
  const double Span = R.Spread(2 * Ms, 400 * 365.25);
  C.Lo = R.Uniform(First, Last - Span);
  // Data often starts on a whole day or hour.
  const double Whole = R.Uniform();
  if (Whole < 0.15)
    C.Lo = std::floor(C.Lo);
  else if (Whole < 0.3)
    C.Lo = std::floor(C.Lo * 24) / 24;
  C.Hi = C.Lo + Span;
  C.Left = R.Chance(0.4);
  C.SetByHand = R.Chance(0.35);
  C.Legend = R.Chance(0.5);
  C.Size = static_cast<int>(std::lround(R.Spread(160, 1600)));
  return C;
}

class DateTimeLabelsAnywhereTest : public DateTimeStepsByWidthTest {
 protected:
  // The case painted: the axis of its dates (its labels in LabelColor), on a canvas that measures
  // texts with the font engine, or with FixedMetrics with fixed ones (7-pixel characters).
  TChartAxis* Paint(const TDateCase& C) {
    TChartAxis* A = C.Left ? Chart->GetLeftAxis() : Chart->GetBottomAxis();
    Measured = A;
    (C.Left ? Chart->GetBottomAxis() : Chart->GetLeftAxis())->GetLabelsFont()->SetColor(0xFF000001);
    A->GetLabelsFont()->SetColor(LabelColor);
    Line->Clear();
    Line->GetXValues()->SetDateTime(!C.Left);
    Line->GetYValues()->SetDateTime(C.Left);
    for (int I = 0; I <= 8; ++I) {
      const double T = I == 8 ? C.Hi : C.Lo + (C.Hi - C.Lo) * I / 8;
      if (C.Left)
        Line->AddXY(I, T);
      else
        Line->AddXY(T, I);
    }
    for (TChartAxis* Each : {Chart->GetLeftAxis(), Chart->GetBottomAxis()}) {
      Each->SetAutomatic(true);
      Each->SetIncrement(0);
    }
    if (C.SetByHand) A->SetMinMax(C.Lo, C.Hi);
    A->SetIncrement(C.Increment);
    Chart->GetLegend()->SetVisible(C.Legend);
    const int Width = C.Left ? 500 : C.Size, Height = C.Left ? C.Size : 300;
    if (FixedMetrics)
      Picture = std::make_unique<TRecordingCanvas>(Width, Height);
    else
      Picture = std::make_unique<TFontMeasuredCanvas>(Width, Height);
    Chart->SetBounds(0, 0, static_cast<float>(Width), static_cast<float>(Height));
    Chart->Draw(Picture.get(), TRectF(0, 0, static_cast<float>(Width), static_cast<float>(Height)));
    return A;
  }

  // The labels drawn on the axis of the last case painted, as its canvas measures them.
  std::vector<zeltest::TDrawnText> Drawn() const {
    return FixedMetrics ? zeltest::DrawnTexts(*Picture, LabelColor) : zeltest::FontMeasuredTexts(*Picture, LabelColor);
  }

  // What the labels of the case break: "" when nothing.
  String Fault(const TDateCase& C) {
    TChartAxis* A = Paint(C);
    const bool Horizontal = !C.Left;
    struct TLabel {
      String Text;
      float Lo, Hi;  // along the axis
      double Tick;
    };
    std::vector<TLabel> Labels;
    for (const zeltest::TDrawnText& D : Drawn()) {
      // (The item of its text nearest to it: times of day repeat a day apart.)
      const float Lo = Horizontal ? D.Box.Left : D.Box.Top, Hi = Horizontal ? D.Box.Right : D.Box.Bottom;
      const TAxisItem* Item = nullptr;
      float Nearest = 0;
      for (std::int32_t I = 0; I < A->GetItems()->GetCount(); ++I) {
        const TAxisItem* It = A->GetItems()->Get(I);
        const float Off = std::fabs(static_cast<float>(A->CalcPosValue(It->GetValue())) - (Lo + Hi) / 2);
        if (It->GetText() == D.Text && (!Item || Off < Nearest)) Item = It, Nearest = Off;
      }
      if (!Item) return "\"" + D.Text + "\" is drawn for no item";
      Labels.push_back({D.Text, Lo, Hi, Item->GetValue()});
    }
    std::sort(Labels.begin(), Labels.end(), [](const TLabel& X, const TLabel& Y) { return X.Tick < Y.Tick; });
    Ticks.clear();
    String List;
    for (const TLabel& L : Labels) {
      Ticks.push_back(L.Tick);
      List += (List.empty() ? "" : ", ") + L.Text;
    }
    List = " [" + List + "]";
    Listing = List;
    // Apart, by the labels' separation, and never the same text side by side.
    const std::int32_t Separation = A->GetLabelsSeparation();
    auto HalfRoom = [Separation](float Size) {
      const auto S = static_cast<std::int32_t>(std::nearbyint(Size));
      return static_cast<float>((S + static_cast<std::int32_t>(S * 0.02 * Separation)) / 2);
    };
    for (std::size_t I = 1; I < Labels.size(); ++I) {
      const TLabel &P = Labels[I - 1], &L = Labels[I];
      if (P.Text == L.Text) return "neighbours read the same" + List;
      const float Distance = std::fabs((P.Lo + P.Hi) / 2 - (L.Lo + L.Hi) / 2);
      if (Distance + 1 < HalfRoom(P.Hi - P.Lo) + HalfRoom(L.Hi - L.Lo)) return P.Text + " and " + L.Text + " too close" + List;
    }
    // True: each text names its tick, within the finest unit it shows.
    for (const TLabel& L : Labels) {
      double Value = 0, Grain = 0;
      if (!ReadLabel(L.Text, L.Tick, Value, Grain)) return "\"" + L.Text + "\" reads as no date" + List;
      if (!(std::fabs(Value - L.Tick) < Grain + 0.6 * Ms)) return "\"" + L.Text + "\" at the tick of " + Stamp(L.Tick) + List;
    }
    // Enough: two labels where three of the widest fit.
    const float Length = static_cast<float>(std::abs(A->IEndPos - A->IStartPos));
    float Widest = 0;
    for (const TLabel& L : Labels) Widest = std::max(Widest, L.Hi - L.Lo);
    TCanvas3D* C3 = Chart->GetCanvas();
    C3->AssignFont(A->GetLabelsFont());
    if (Horizontal) {
      for (double V : {A->IMinimum, A->IMaximum})
        Widest = std::max(Widest, static_cast<float>(C3->TextWidth(DateTimeToString(DateTimeDefaultFormat(A->IRange), V))));
    } else {
      Widest = static_cast<float>(C3->TextHeight("W"));
    }
    const float Pitch = std::max(Widest + 2, 2 * HalfRoom(Widest));
    if (Labels.size() < 2 && Length >= Widest + 2 * Pitch + 4)
      return std::to_string(Labels.size()) + " label(s) on " + std::to_string(Length) + " px" + List;
    // Steps: the axis' step is a rung of the ladder, every gap a whole number of it (labels that
    // gave way leave a few); below a month up to a day every label on a whole number of it, from a
    // month on every label on the first of a month whose number counts whole steps from January
    // (years: 1 January of a whole multiple of the step's years); a set Increment's from the
    // maximum's month.
    if (Labels.empty()) return String();
    const double Inc = DrawnStep;
    const std::int64_t Step = WholeMs(Inc);
    if (WholeMs(CalendarStepAtLeast(Inc)) != Step) return "a step of " + FloatToStr(Inc) + " days" + List;
    if (Inc < 28) {
      for (const TLabel& L : Labels) {
        if ((WholeMs(L.Tick) - WholeMs(Labels[0].Tick)) % Step != 0) return "gaps off a step of " + FloatToStr(Inc) + " days" + List;
        if (Step <= MsPerDay && WholeMs(L.Tick) % Step != 0) return Stamp(L.Tick) + " off its step of " + FloatToStr(Inc) + " days" + List;
      }
      return String();
    }
    const std::int64_t Months = Inc >= 365 ? 12 * std::llround(Inc / 365) : Inc >= 182 ? 6 : std::llround(Inc / 30);
    for (const TLabel& L : Labels) {
      int Y, M, D, H, N, S, Z;
      DecodeDate(L.Tick, Y, M, D);
      DecodeTime(L.Tick, H, N, S, Z);
      if (D != 1 || H + N + S + Z != 0) return Stamp(L.Tick) + " is no month's start" + List;
      int Y0, M0, D0;
      DecodeDate(Labels.front().Tick, Y0, M0, D0);
      const std::int64_t From = C.Increment > 0 ? std::int64_t(Y0) * 12 + M0 - 1 : 0;
      if ((std::int64_t(Y) * 12 + M - 1 - From) % Months != 0)
        return Stamp(L.Tick) + " off a step of " + std::to_string(Months) + " months" + List;
    }
    return String();
  }

  bool FixedMetrics = false;
  std::unique_ptr<TRecordingCanvas> Picture;
  // The values of the labels Fault found drawn, in order, and their texts.
  std::vector<double> Ticks;
  String Listing;
};

// Cases that went wrong, at fixed text metrics, with the step each draws: steps of months
// on the quarters, spans of seconds and below far from today labelled as today, and a day and a
// half in steps of six hours (its end labels, moved inside the panel, give way), whether the axis
// chooses that step or the program sets it.
TEST_F(DateTimeLabelsAnywhereTest, NamedCases) {
  FixedMetrics = true;
  const double Sec = 1.0 / 86400, Hour = 1.0 / 24;
  auto Case = [](double Lo, double Span, bool Left, bool SetByHand, bool Legend, int Size, double Increment = 0) {
    TDateCase C;
    C.Lo = Lo;
    C.Hi = Lo + Span;
    C.Left = Left;
    C.SetByHand = SetByHand;
    C.Legend = Legend;
    C.Size = Size;
    C.Increment = Increment;
    return C;
  };
  const struct {
    const char* Name;
    TDateCase Case;
    double Step;  // drawn, in days
    std::size_t AtLeast;  // labels drawn
  } Cases[] = {
      {"two years at 900 px: quarters", Case(EncodeDate(2023, 3, 15), 730, false, false, true, 900), 90, 8},
      {"1991 to 2001 on a left axis", Case(EncodeDate(1991, 1, 1), EncodeDate(2001, 1, 1) - EncodeDate(1991, 1, 1), true, false, true, 600), 0, 10},
      {"5.7 s in year 9667 at 640 px", Case(EncodeDate(9667, 7, 6), 5.7 * Sec, false, true, false, 640), Sec, 5},
      {"5.7 s in year 9667 with the legend", Case(EncodeDate(9667, 7, 6), 5.7 * Sec, false, true, true, 640), Sec, 5},
      // (A label 5 ms below the minimum is off the axis, not a label of the minimum's time.)
      {"5.7 s in year 9000 from 5 ms past a second", Case(EncodeDate(9000, 1, 1) + 0.005 * Sec, 5.7 * Sec, false, true, false, 640), Sec, 5},
      {"half a second in year 1", Case(EncodeDate(1, 1, 1) + 0.5, 0.5 * Sec, false, true, false, 640), 0, 5},
      {"half a second in year 9999", Case(EncodeDate(9999, 12, 31) + 0.75, 0.5 * Sec, true, false, true, 640), 0, 5},
      {"0.8 s in 1781, a day count below zero", Case(EncodeDate(1781, 5, 25) + 0.3, 0.8 * Sec, false, true, false, 640), 0, 5},
      {"a day and a half at 900 px", Case(EncodeDate(2024, 3, 15) + 0.25, 1.5, false, false, false, 900), 6 * Hour, 5},
      {"a day and a half by a set six hours", Case(EncodeDate(2024, 3, 15) + 0.25, 1.5, false, false, false, 900, 6 * Hour), 6 * Hour, 5},
      {"forty years to the calendar's end", Case(EncodeDate(9960, 1, 1), EncodeDate(9999, 12, 31) - EncodeDate(9960, 1, 1), true, false, false, 700), 0, 10},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(String(C.Name) + ": " + C.Case.Describe());
    EXPECT_EQ(Fault(C.Case), "");
    if (C.Step > 0) {
      EXPECT_NEAR(DrawnStep, C.Step, 1e-3 * C.Step) << Listing;
    }
    EXPECT_GE(Ticks.size(), C.AtLeast) << Listing;
  }
}

// An Increment the program sets is the step drawn where its labels fit, though the axis would
// take a shorter one by itself; where they do not, the next step of the table (milliseconds
// 1-2-5 below a second), and no further. At fixed text metrics: "hh:nn" 35 pixels wide,
// "hh:nn:ss" 56, "hh:nn:ss.zzz" 84, dates 70, each keeping 20 % of its width from the next.
TEST_F(DateTimeLabelsAnywhereTest, ASetIncrementIsTheStepDrawnOrTheNextOneUp) {
  FixedMetrics = true;
  const double Ms = 1.0 / 86400000, Sec = 1000 * Ms, Hour = 3600 * Sec;
  const TDateTime From = EncodeDate(2024, 3, 15) + 0.25;
  const struct {
    double Days, Increment;
    int Fits, Crowded;  // widths at which its labels fit, and do not
  } Cases[] = {
      {2 * Sec, 500 * Ms, 1600, 330},  // by itself 200 ms at 1600; 1 s at 330
      {10 * Sec, 1 * Sec, 1500, 400},  // 5 s at 400
      {10 * Sec, 5 * Sec, 1500, 0},    // by itself 1 s
      {1, 2 * Hour, 1400, 450},        // by itself 1 h at 1400; 6 h at 450
      {10, 2, 1200, 380},              // by itself 1 day; 3 days at 380
      {730, 120, 1200, 480},           // by itself 60 days; 182 days (half years) at 480
  };
  for (const auto& C : Cases) {
    for (const bool Fits : {true, false}) {
      TDateCase D;
      D.Lo = From;
      D.Hi = From + C.Days;
      D.SetByHand = true;
      D.Size = Fits ? C.Fits : C.Crowded;
      D.Increment = C.Increment;
      if (D.Size == 0) continue;
      SCOPED_TRACE(D.Describe());
      EXPECT_EQ(Fault(D), "");
      const double Step = Fits ? C.Increment : NextSetDateTimeStep(C.Increment);
      EXPECT_NEAR(DrawnStep, Step, 1e-6 * Step) << Listing;
      // The labels drawn are that step apart, every one.
      ASSERT_GE(Ticks.size(), 2u) << Listing;
      for (std::size_t I = 1; I < Ticks.size(); ++I) {
        const double Gap = Ticks[I] - Ticks[I - 1];
        if (Step < 28) {
          EXPECT_NEAR(Gap, Step, 0.01 * Ms) << Listing;
        } else {
          EXPECT_NEAR(Gap, Step, 3) << Listing;  // (months of 28 to 31 days)
        }
      }
    }
  }
}

// Random date-time axes over years 1 to 9999, milliseconds to centuries, 160 to 1,600 pixels,
// left and bottom, automatic and set ends, with and without the legend: labels apart, each
// naming its tick, two at least where three fit, steps of the ladder on their own boundaries
// (month starts, quarters, half years, 1 January of a multiple of the years). A failing case
// prints itself; ZEL_DATE_CASE=n replays case n alone, ZEL_DATE_CASES=n runs n cases.
TEST_F(DateTimeLabelsAnywhereTest, RandomRangesOfTheCalendar) {
  const char* Only = std::getenv("ZEL_DATE_CASE");
  const char* Count = std::getenv("ZEL_DATE_CASES");
  const int First = Only ? std::atoi(Only) : 0, End = Only ? First + 1 : Count ? std::atoi(Count) : 240;
  int Failed = 0;
  for (int I = First; I < End; ++I) {
    const TDateCase C = MakeDateCase(I);
    const String Found = Fault(C);
    if (Found.empty()) continue;
    ++Failed;
    ADD_FAILURE() << "case " << I << ": " << C.Describe() << ": " << Found << " | replay: ZEL_DATE_CASE=" << I;
  }
  EXPECT_EQ(Failed, 0);
}

}  // namespace
}  // namespace zel
