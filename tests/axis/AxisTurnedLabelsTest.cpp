// Axis labels turned at any angle, on every side, as a chart draws them: each label's turned box
// centred on its tick (an end label moved inside the chart still covers it), no two closer than
// the axis' separation, every one whole inside the chart, reading as its tick's value and listed
// by the axis' items where it is drawn, and none under the axis' title. Random axes from a fixed
// seed (sides, angles 0, 90, 180, 270, 30, 45, 60, 135, 315 and any other, fonts, ranges of
// numbers, dates and powers, inverted or not, charts 120 to 2,000 pixels each way) and the axes a
// review found wrong, one named row each. The same random axes, turned, on screens of ratio 1,
// 1.25 and 2: each label's text drawn where the layout placed its box.
//
// Each failing random case prints one line: what broke, the case, and how to replay it:
//   ZEL_TURNED_CASE=17   runs case 17 alone and lists its labels;
//   ZEL_TURNED_CASES=2000 runs more cases than the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "platform/SysUtils.h"
#include "support/DrawnText.h"
#include "support/SeededRandom.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"

namespace zel::axistest {
namespace {

using TRandom = zeltest::TSeededRandom;

constexpr std::uint64_t Seed = 0x5D1C7A0E93B2F461ull;
constexpr TAlphaColor TitleColor = 0xFF20C040;

// An axis of a TAxisCase with its labels turned, in a font of their own.
struct TTurnedCase {
  TAxisCase Case;
  int Angle = 0;
  bool Inverted = false;
  String Family;  // "" : the labels' default font
  int FontSize = 10;
  bool Bold = false;
  bool Title = false;  // the axis has a title
  String Describe() const {
    return Case.Describe() + ", labels at " + std::to_string(Angle) + " degrees" + (Inverted ? ", inverted" : "") +
           ", font " + (Family.empty() ? String("default") : Family) + " " + std::to_string(FontSize) +
           (Bold ? " bold" : "") + (Title ? ", titled" : "");
  }
};

TTurnedCase MakeCase(int Index) {
  TRandom R(Seed ^ (static_cast<std::uint64_t>(Index) * 0x9E3779B97F4A7C15ull));
  TTurnedCase T;
  TAxisCase& C = T.Case;
  const TSide Sides[] = {TSide::Left, TSide::Bottom, TSide::Right, TSide::Top};
  C.Side = R.Pick(Sides);
  C.Width = static_cast<int>(std::round(R.Spread(120, 2000)));
  C.Height = static_cast<int>(std::round(R.Spread(120, 2000)));
  C.Ratio = R.Chance(0.7) ? 1.0f : 2.0f;
  C.Legend = R.Chance(0.3);
  C.SetByHand = R.Chance(0.3);
  const double Kind = R.Uniform();
  if (Kind < 0.6) {
    C.Kind = TKind::Linear;
    const double Magnitude = std::pow(10.0, R.Uniform(-3, 7));
    if (R.Chance(0.2)) {
      C.Lo = -Magnitude * R.Uniform(0.05, 1);
      C.Hi = Magnitude * R.Uniform(0.05, 1);
    } else {
      const double Centre = (R.Chance(0.5) ? -1 : 1) * Magnitude * R.Uniform(1, 10);
      const double Span = std::fabs(Centre) * std::pow(10.0, R.Uniform(-3, 0.3));
      C.Lo = Centre - Span * R.Uniform();
      C.Hi = C.Lo + Span;
    }
  } else if (Kind < 0.85) {
    C.Kind = TKind::DateTime;
    C.Lo = R.Uniform(EncodeDate(1970, 1, 1), EncodeDate(2100, 12, 31));
    C.Hi = C.Lo + R.Spread(1.0 / 1440, 30 * 365.25);
  } else {
    C.Kind = TKind::Logarithmic;
    C.Lo = std::pow(10.0, R.Uniform(-3, 5));
    C.Hi = C.Lo * std::pow(10.0, R.Uniform(0.3, 8));
  }
  const int Angles[] = {0, 90, 180, 270, 30, 45, 60, 135, 315, -1, -1, -1};
  T.Angle = R.Pick(Angles);
  if (T.Angle < 0) T.Angle = R.Int(0, 359);
  T.Inverted = R.Chance(0.3);
  const char* Families[] = {"", "", "DejaVu Sans", "DejaVu Serif", "Nimbus Sans Narrow", "DejaVu Sans Mono"};
  T.Family = R.Pick(Families);
  T.FontSize = R.Int(6, 22);
  T.Bold = R.Chance(0.3);
  T.Title = R.Chance(0.4);
  return T;
}

using TAdjust = std::function<void(TChart*, TChartAxis*)>;

TPainted PaintTurned(const TTurnedCase& T, const TAdjust& More = {}) {
  return Paint(T.Case, [&T, &More](TChart* Chart, TChartAxis* A) {
    A->SetLabelsAngle(T.Angle);
    A->SetInverted(T.Inverted);
    if (!T.Family.empty()) A->GetLabelsFont()->SetFamily(T.Family);
    A->GetLabelsFont()->SetSize(static_cast<float>(T.FontSize));
    if (T.Bold) A->GetLabelsFont()->SetStyle(TFontStyles{TFontStyle::fsBold});
    if (T.Title) {
      A->GetTitle()->SetCaption("Axis title");
      A->GetTitle()->GetFont()->SetColor(TitleColor);
    }
    if (More) More(Chart, A);
  });
}

struct TBreak {
  String Rule;
  String Detail;
};

// Whether two drawn boxes overlap by more than the pixel a text may lie off its box.
bool Overlap(const TRectF& A, const TRectF& B) {
  return A.Left + 1 < B.Right && B.Left + 1 < A.Right && A.Top + 1 < B.Bottom && B.Top + 1 < A.Bottom;
}

String BoxText(const TRectF& B) {
  return Num(std::round(B.Left * 10) / 10) + "," + Num(std::round(B.Top * 10) / 10) + " .. " +
         Num(std::round(B.Right * 10) / 10) + "," + Num(std::round(B.Bottom * 10) / 10);
}

// What the labels of a painted turned case break.
std::vector<TBreak> CheckTurned(const TTurnedCase& T, TPainted& P) {
  std::vector<TBreak> Found;
  // Apart, whole, true and listed by the items (the rules every axis keeps; the count and the
  // steps are the walks' business, whatever the angle).
  for (const TFinding& F : CheckLabels(T.Case, P))
    if (F.Fault != TFault::TooFew && F.Fault != TFault::Sparse && F.Fault != TFault::Step) Found.push_back({FaultName(F.Fault), F.Detail});
  if (!P.Error.empty() || !P.Axis) return Found;
  TChartAxis* A = P.Axis;
  const bool Horizontal = A->GetHorizontal();
  // The room the chart leaves its axes' labels: its bounds less the strips its title, foot and
  // legend took (up to their boxes).
  const TRectF& Room = P.Chart->IAxesArea;
  const float Lo = Horizontal ? Room.Left : Room.Top, Hi = Horizontal ? Room.Right : Room.Bottom;
  const std::vector<TLabel> Labels = LabelsDrawn(P);
  // Centred on the tick: the tick of the item that lists the label (the nearest of those with
  // its text). A label moved inside that room at its edge (it keeps a pixel in, and what it
  // covers is measured on whole pixels: its text lies up to a few pixels in) still covers its
  // tick.
  TAxisItems* Items = A->GetItems();
  for (const TLabel& L : Labels) {
    bool Listed = false;
    float Tick = 0;
    for (std::int32_t I = 0; I < Items->GetCount(); ++I) {
      if (Items->Get(I)->GetText() != L.Text) continue;
      const float At = static_cast<float>(A->CalcPosValue(Items->Get(I)->GetValue()));
      if (!Listed || std::fabs(At - L.Centre()) < std::fabs(Tick - L.Centre())) Tick = At;
      Listed = true;
    }
    if (!Listed) continue;  // (the items' rule finds it)
    const bool AtEdge = L.A0 <= Lo + 4 || L.A1 >= Hi - 4;
    const bool Centred = std::fabs(L.Centre() - Tick) <= 1;
    const bool Covers = Tick >= L.A0 - 1 && Tick <= L.A1 + 1;
    if (!Centred && !(AtEdge && Covers)) {
      Found.push_back({"off its tick", "\"" + L.Text + "\" centred at " + Num(std::round(L.Centre() * 10) / 10) +
                                           ", its tick at " + Num(Tick)});
      break;
    }
  }
  // Clear of the axis' title, where the chart keeps a plot (where the legend took the chart's
  // whole width or height, the labels' band and the title's have nowhere to go but over each
  // other).
  const TRectF Plot = P.Chart->GetChartRect();
  if (Plot.Width() < 2 || Plot.Height() < 2) return Found;
  for (const zeltest::TDrawnText& Title : zeltest::FontMeasuredTexts(*P.Canvas, TitleColor)) {
    for (const TLabel& L : Labels)
      if (Overlap(Title.Box, L.Box)) {
        Found.push_back({"under the title", "\"" + L.Text + "\" at " + BoxText(L.Box) + " and the title at " +
                                                BoxText(Title.Box)});
        break;
      }
  }
  return Found;
}

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

TEST(AxisTurnedLabels, RandomAxesAtAnyAngle) {
  const int Only = EnvInt("ZEL_TURNED_CASE", -1);
  int First = 0, End = EnvInt("ZEL_TURNED_CASES", 300);
  if (Only >= 0) First = Only, End = Only + 1;
  int Failed = 0;
  for (int I = First; I < End; ++I) {
    const TTurnedCase T = MakeCase(I);
    TPainted P = PaintTurned(T);
    const std::vector<TBreak> Found = CheckTurned(T, P);
    if (Only >= 0 && P.Canvas) {
      std::printf("case %d: %s\n  drawn:", I, T.Describe().c_str());
      for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, LabelColor))
        std::printf(" \"%s\" %s |", D.Text.c_str(), BoxText(D.Box).c_str());
      if (P.Axis) std::printf("\n  pixels %d .. %d", P.Axis->IStartPos, P.Axis->IEndPos);
      std::printf("\n");
    }
    for (const TBreak& B : Found)
      std::printf("[%s] case %d: %s: %s | replay: ZEL_TURNED_CASE=%d build/test/tests/test_axis "
                  "--gtest_filter=AxisTurnedLabels.RandomAxesAtAnyAngle\n",
                  B.Rule.c_str(), I, T.Describe().c_str(), B.Detail.c_str(), I);
    if (!Found.empty()) ++Failed;
  }
  std::fflush(stdout);
  EXPECT_EQ(Failed, 0) << Failed << " of " << (End - First)
                       << " axes with turned labels break a rule; each is listed above with its replay";
}

// --- drawn where laid out ---

// A turned label's text is drawn where the layout placed its box, to the fraction of a pixel: the
// box the text covers as drawn (measured by the font engine, turned as drawn) has the centre of
// the box the layout took for it (the axis' item lists it) and lies inside it. The layout measures
// texts in whole pixels: a text is up to half a pixel narrower or wider than its box and its line
// up to half a pixel lower or higher, drawn from the box' top (its centre a quarter of a pixel
// off, and an edge at a right angle a quarter of a pixel out besides).
constexpr float CentreSlack = 0.3f;
constexpr float EdgeSlack = 0.5f;

// The cases of RandomAxesAtAnyAngle turned (a level label is drawn on whole pixels, as the layout
// places it up to a pixel), on screens of ratio 1, 1.25 and 2.
TTurnedCase MakePlacedCase(int Index) {
  TTurnedCase T = MakeCase(Index);
  TRandom R(Seed ^ 0xA5A5F00Dull ^ (static_cast<std::uint64_t>(Index) * 0xC2B2AE3D27D4EB4Full));
  const float Ratios[] = {1.0f, 1.25f, 2.0f};
  T.Case.Ratio = R.Pick(Ratios);
  if (T.Angle == 0) T.Angle = R.Int(1, 359);
  return T;
}

// Where the labels of a painted case are drawn off their layout's boxes ("" when none is), and
// how many were compared.
String DrawnOffLayout(const TPainted& P, int& Compared) {
  Compared = 0;
  if (!P.Error.empty()) return "painting raised " + P.Error;
  if (!P.Axis || !P.Canvas) return String();
  TAxisItems* Items = P.Axis->GetItems();
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, LabelColor)) {
    const float DX = (D.Box.Left + D.Box.Right) / 2, DY = (D.Box.Top + D.Box.Bottom) / 2;
    // Its item: the nearest of those with its text and a box.
    const TRectF* Laid = nullptr;
    float Best = 0;
    for (std::int32_t I = 0; I < Items->GetCount(); ++I) {
      const TRectF& B = Items->Get(I)->GetLabelRect();
      if (Items->Get(I)->GetText() != D.Text || !(B.Width() > 0)) continue;
      const float Distance = std::hypot((B.Left + B.Right) / 2 - DX, (B.Top + B.Bottom) / 2 - DY);
      if (!Laid || Distance < Best) Laid = &B, Best = Distance;
    }
    if (!Laid) return "\"" + D.Text + "\" drawn at " + BoxText(D.Box) + " without an item's box";
    ++Compared;
    const TRectF& B = *Laid;
    const float Off = std::max(std::fabs((B.Left + B.Right) / 2 - DX), std::fabs((B.Top + B.Bottom) / 2 - DY));
    const float Out = std::max({B.Left - D.Box.Left, B.Top - D.Box.Top, D.Box.Right - B.Right, D.Box.Bottom - B.Bottom});
    if (Off > CentreSlack || Out > EdgeSlack) {
      char Text[80];
      std::snprintf(Text, sizeof Text, " (its centre %.2f px off, an edge %.2f px out)", Off, Out);
      return "\"" + D.Text + "\" drawn at " + BoxText(D.Box) + ", laid out at " + BoxText(B) + Text;
    }
  }
  return String();
}

TEST(AxisTurnedLabels, LabelsAreDrawnWhereTheirLayoutPlacesThem) {
  const int Only = EnvInt("ZEL_TURNED_CASE", -1);
  int First = 0, End = EnvInt("ZEL_TURNED_CASES", 300);
  if (Only >= 0) First = Only, End = Only + 1;
  int Failed = 0, Compared = 0;
  for (int I = First; I < End; ++I) {
    const TTurnedCase T = MakePlacedCase(I);
    const TPainted P = PaintTurned(T);
    int N = 0;
    const String Off = DrawnOffLayout(P, N);
    Compared += N;
    if (Only >= 0) std::printf("case %d: %s: %d labels compared\n", I, T.Describe().c_str(), N);
    if (Off.empty()) continue;
    ++Failed;
    std::printf("[off its layout] case %d: %s: %s | replay: ZEL_TURNED_CASE=%d build/test/tests/test_axis "
                "--gtest_filter=AxisTurnedLabels.LabelsAreDrawnWhereTheirLayoutPlacesThem\n",
                I, T.Describe().c_str(), Off.c_str(), I);
  }
  std::fflush(stdout);
  if (Compared == 0) GTEST_SKIP() << "no label was drawn with an item's box: nothing compared";
  EXPECT_EQ(Failed, 0) << Failed << " of " << (End - First)
                       << " axes draw a turned label off its layout's box; each is listed above with its replay";
}

// --- named rows ---

constexpr TAlphaColor ChartTitleColor = 0xFF3070D0;
constexpr TAlphaColor OtherLabelsColor = 0xFFD07030;

TTurnedCase Turned(TSide Side, TKind Kind, double Lo, double Hi, int Angle, int Width, int Height,
                   bool SetByHand = true) {
  TTurnedCase T;
  T.Case.Kind = Kind;
  T.Case.Side = Side;
  T.Case.Lo = Lo;
  T.Case.Hi = Hi;
  T.Case.SetByHand = SetByHand;
  T.Case.Width = Width;
  T.Case.Height = Height;
  T.Angle = Angle;
  return T;
}

TTurnedCase Inverted(TTurnedCase T) {
  T.Inverted = true;
  return T;
}

TTurnedCase Titled(TTurnedCase T) {
  T.Title = true;
  return T;
}

// A chart title over the chart, and the labels of the axis along the other side in a colour of
// their own.
void TitleAndOtherLabels(TChart* Chart, TChartAxis* A) {
  Chart->GetTitle()->SetCaption("A chart title over the plot");
  Chart->GetTitle()->SetVisible(true);
  Chart->GetTitle()->GetFont()->SetColor(ChartTitleColor);
  TChartAxis* Other = A->GetHorizontal() ? Chart->GetLeftAxis() : Chart->GetBottomAxis();
  Other->GetLabelsFont()->SetColor(OtherLabelsColor);
}

std::vector<zeltest::TDrawnText> Drawn(const TPainted& P, TAlphaColor Color) {
  return zeltest::FontMeasuredTexts(*P.Canvas, Color);
}

// The label reading Text is drawn, centred on the tick of Value.
std::function<void(const TPainted&, const std::vector<TLabel>&)> CentredAt(const char* Text, double Value) {
  return [Text, Value](const TPainted& P, const std::vector<TLabel>& Labels) {
    const auto L = std::find_if(Labels.begin(), Labels.end(), [Text](const TLabel& X) { return X.Text == Text; });
    ASSERT_NE(L, Labels.end()) << "no label \"" << Text << "\"";
    EXPECT_NEAR(L->Centre(), P.Axis->CalcPosValue(Value), 1) << "\"" << Text << "\" at " << BoxText(L->Box);
  };
}

// No label lies over the chart title or over the other axis' labels.
void ClearOfTitleAndOtherLabels(const TPainted& P, const std::vector<TLabel>& Labels) {
  const std::vector<zeltest::TDrawnText> Title = Drawn(P, ChartTitleColor);
  const std::vector<zeltest::TDrawnText> Others = Drawn(P, OtherLabelsColor);
  ASSERT_FALSE(Title.empty());
  ASSERT_FALSE(Others.empty());
  for (const TLabel& L : Labels) {
    for (const zeltest::TDrawnText& T : Title)
      EXPECT_FALSE(Overlap(L.Box, T.Box)) << "\"" << L.Text << "\" at " << BoxText(L.Box) << " over the chart title at "
                                          << BoxText(T.Box);
    for (const zeltest::TDrawnText& O : Others)
      EXPECT_FALSE(Overlap(L.Box, O.Box)) << "\"" << L.Text << "\" at " << BoxText(L.Box) << " over \"" << O.Text
                                          << "\" at " << BoxText(O.Box);
  }
}

struct TRow {
  const char* Name;
  TTurnedCase Case;
  TAdjust Adjust;
  std::function<void(const TPainted&, const std::vector<TLabel>&)> Expect;
};

const TRow Rows[] = {
    // A left axis at 90 degrees: "270" stood a text line (14 px) above its tick, ending where it
    // should be centred.
    {"LeftAxisAt90LabelOnItsTick", Turned(TSide::Left, TKind::Linear, 0, 300, 90, 600, 400),
     [](TChart*, TChartAxis* A) { A->SetIncrement(30); }, CentredAt("270", 270)},
    {"LeftAxisAt270LabelOnItsTick", Turned(TSide::Left, TKind::Linear, 0, 300, 270, 600, 400),
     [](TChart*, TChartAxis* A) { A->SetIncrement(30); }, CentredAt("270", 270)},
    // Its top label reached into the chart title and its bottom one into the bottom axis' labels.
    {"LeftAxisAt90ClearOfTheTitleAndTheBottomLabels", Turned(TSide::Left, TKind::Linear, 0, 300, 90, 600, 400),
     TitleAndOtherLabels, ClearOfTitleAndOtherLabels},
    // On a right axis "0" stood above the plot.
    {"RightAxisAt90ZeroOnThePlot", Turned(TSide::Right, TKind::Linear, 0, 100, 90, 600, 400), {},
     CentredAt("0", 0)},
    {"RightAxisAt270InvertedZeroOnThePlot", Inverted(Turned(TSide::Right, TKind::Linear, 0, 100, 270, 600, 400)), {},
     CentredAt("0", 0)},
    // Labels at other angles overlapped and crossed the chart's edge.
    {"TopAxisAt45ClearOfTheTitle",
     Turned(TSide::Top, TKind::DateTime, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1), 45, 700, 450, false),
     TitleAndOtherLabels, ClearOfTitleAndOtherLabels},
    {"BottomAxisAt30", Turned(TSide::Bottom, TKind::Linear, -2500000, 7500000, 30, 500, 300, false), TitleAndOtherLabels,
     ClearOfTitleAndOtherLabels},
    {"BottomAxisAt60Titled", Titled(Turned(TSide::Bottom, TKind::Linear, 0.001, 0.0047, 60, 420, 380, false)), {}, {}},
    {"LeftAxisAt135", Turned(TSide::Left, TKind::Linear, -125000, 980000, 135, 640, 260, false), TitleAndOtherLabels,
     ClearOfTitleAndOtherLabels},
    {"RightAxisAt315InvertedTitled",
     Titled(Inverted(Turned(TSide::Right, TKind::Logarithmic, 0.02, 3e6, 315, 380, 620, false))), {}, {}},
};

void PrintTo(const TRow& R, std::ostream* Out) { *Out << R.Name; }

class AxisTurnedLabelRows : public ::testing::TestWithParam<TRow> {};

TEST_P(AxisTurnedLabelRows, Named) {
  const TRow& R = GetParam();
  SCOPED_TRACE(R.Case.Describe());
  TPainted P = PaintTurned(R.Case, R.Adjust);
  for (const TBreak& B : CheckTurned(R.Case, P)) ADD_FAILURE() << "[" << B.Rule << "] " << B.Detail;
  ASSERT_TRUE(P.Error.empty()) << P.Error;
  const std::vector<TLabel> Labels = LabelsDrawn(P);
  EXPECT_GE(Labels.size(), 2u);
  if (R.Expect) R.Expect(P, Labels);
}

INSTANTIATE_TEST_SUITE_P(Row, AxisTurnedLabelRows, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TRow>& I) { return String(I.param.Name); });

}  // namespace
}  // namespace zel::axistest
