// Random hands on random charts: charts with every registered tool across them (each active or
// not), data up to the ends of the doubles, legends with check boxes on any side, logarithmic and
// inverted axes, sent random presses, drags, wheel turns, double clicks, keys, legend clicks and
// tool drags through the platform's input path. After every event and the paint that follows
// it: every axis range is finite and in order, the tools hold finite values (a colour line with
// the limit on stays on its axis), nothing reached the exception dialog, and a press on a legend
// check box switched no series but its own. A failing case is shrunk to the fewest events that
// still fail and printed as one line, which ZEL_HANDS_REPLAY replays alone. More charts:
// ZEL_RANDOM_SEEDS ("1:200"); more events per chart: ZEL_HANDS_EVENTS.
//
// Also the wide-range examples: pixels of axes wider than 1e305 map to finite values, so that
// a box zoom over data up to 1e306 zooms and cursors and dragged lines stay finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "tests/chartcontrol/ChartFixture.h"
#include "tests/support/RandomChart.h"
#include "zelgraph/canvas/PlatformCanvas.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/tools/ColorLine.h"
#include "zelgraph/tools/Cursor.h"
#include "zelgraph/tools/DrawLine.h"

namespace zel::testing {
namespace {

using TMB = TMouseButton;

// The chart's canvas, noting the check boxes it draws.
class TBoxSpyCanvas : public TZelCanvas3D {
 public:
  struct TBox {
    int X, Y;
    bool Checked;
    bool operator==(const TBox&) const = default;
  };
  void DrawCheckBox(int X, int Y, bool Checked, TAlphaColor Back, bool CheckBox) override {
    Boxes.push_back({X, Y, Checked});
    TZelCanvas3D::DrawCheckBox(X, Y, Checked, Back, CheckBox);
  }
  std::vector<TBox> Boxes;
};

// One event: p press, m move, r release, d double click, w wheel, k key, l press on legend
// check box number Arg, s press on a scroll bar's arrow (Arg: bar and arrow), t drag of the
// tool shown at place number Arg by (X, Y). Arg of p, r, d is the button.
struct THand {
  char Kind;
  int X, Y, Arg;
};

std::string HandsText(std::uint32_t Seed, const std::vector<THand>& Hands) {
  std::string S = std::to_string(Seed) + ":";
  for (const THand& H : Hands)
    S += std::string(1, H.Kind) + std::to_string(H.X) + "," + std::to_string(H.Y) + "," + std::to_string(H.Arg) + " ";
  return S;
}

bool ParseHands(const std::string& Text, std::uint32_t& Seed, std::vector<THand>& Hands) {
  const auto Colon = Text.find(':');
  if (Colon == std::string::npos) return false;
  Seed = static_cast<std::uint32_t>(std::stoul(Text.substr(0, Colon)));
  std::istringstream In(Text.substr(Colon + 1));
  std::string Word;
  while (In >> Word) {
    THand H{Word[0], 0, 0, 0};
    if (std::sscanf(Word.c_str() + 1, "%d,%d,%d", &H.X, &H.Y, &H.Arg) != 3) return false;
    Hands.push_back(H);
  }
  return true;
}

constexpr int Width = 640, Height = 480;

// The random chart of a seed: the support's chart with every tool, then data, legend, axes and
// tools set at random here.
TRandomChart MakeHandsChart(std::uint32_t Seed, TBoxSpyCanvas*& Spy) {
  TRandomChart R = MakeRandomChart(Seed, 0, Width, Height);
  TChart* C = R.Chart;
  TSeededRandom Rnd(Seed ^ 0x5EEDu);
  Spy = Create<TBoxSpyCanvas>();
  C->SetInternalCanvas(Spy);
  C->SetView3D(Rnd.Chance(250));
  const double Scales[] = {1, 1, 1e10, 1e300, 1e305, 1e306, 1e307};
  for (int I = 0; I < 3 && I < C->SeriesCount(); ++I) {
    TChartSeries* S = C->GetSeries(I);
    const double SX = Scales[Rnd.Below(7)], SY = Scales[Rnd.Below(7)];
    const int N = S->Count();
    S->Clear();
    for (int J = 0; J < N; ++J) S->AddXY(SX * (J - N / 2), SY * Rnd.Between(-40, 40) / 4.0);
    if (Rnd.Chance(400)) {
      S->AddXY(1e308, -1e308);
      S->AddXY(-1e308, 1e308);
    }
  }
  TChartLegend* L = C->GetLegend();
  L->SetVisible(Rnd.Chance(850));
  L->SetAlignment(static_cast<TLegendAlignment>(Rnd.Below(4)));
  L->SetCheckBoxes(Rnd.Chance(700));
  L->SetInverted(Rnd.Chance(300));
  if (Rnd.Chance(150)) L->SetCheckBoxesStyle(TCheckBoxesStyle::cbsRadio);
  for (TChartAxis* A : {C->GetLeftAxis(), C->GetBottomAxis(), C->GetRightAxis(), C->GetTopAxis()}) {
    const bool Log = Rnd.Chance(120);
    try {
      A->SetLogarithmic(Log);
    } catch (const Exception&) {
      // (an axis whose ends are not positive refuses)
    }
    A->SetInverted(Rnd.Chance(200));
  }
  for (int I = 0; I < C->GetTools()->GetCount(); ++I) {
    TZelCustomTool* T = C->GetTools()->Get(I);
    // Few tools at once, so that presses reach the chart too; bands and scroll bars more often.
    const bool Often = dynamic_cast<TColorBandTool*>(T) || dynamic_cast<TAxisScrollBarTool*>(T);
    T->SetActive(Rnd.Chance(Often ? 700 : 300));
    if (auto* Line = dynamic_cast<TColorLineTool*>(T)) {
      Line->SetNoLimitDrag(Rnd.Chance(500));
      Line->SetValue(Rnd.Between(-20, 20));
    }
    if (auto* Band = dynamic_cast<TColorBandTool*>(T)) {
      Band->SetNoLimitDrag(Rnd.Chance(500));
      Band->SetStartValue(Rnd.Between(-20, 20));
      Band->SetEndValue(Rnd.Between(-20, 20));
    }
  }
  return R;
}

std::vector<THand> RandomHands(std::uint32_t Seed, int Count) {
  TSeededRandom Rnd(Seed * 7919u + 1);
  std::vector<THand> Hands;
  auto Point = [&](THand& H) {
    H.X = Rnd.Between(-20, Width + 20);
    H.Y = Rnd.Between(-20, Height + 20);
  };
  while (static_cast<int>(Hands.size()) < Count) {
    const std::uint32_t What = Rnd.Below(100);
    THand H{'m', 0, 0, 0};
    Point(H);
    if (What < 30) {
      // a drag: press, a few moves, release
      const int Button = Rnd.Below(3) == 0 ? Rnd.Between(1, 2) : 0;
      Hands.push_back({'p', H.X, H.Y, Button});
      for (int I = Rnd.Between(1, 3); I > 0; --I) {
        Point(H);
        Hands.push_back({'m', H.X, H.Y, 0});
      }
      Hands.push_back({'r', H.X, H.Y, Button});
      continue;
    }
    if (What < 40) {
      H.Kind = 'm';
    } else if (What < 55) {
      H.Kind = 'w';
      H.Arg = (Rnd.Chance(500) ? 120 : -120) * Rnd.Between(1, 3);
    } else if (What < 63) {
      H.Kind = 'd';
      H.Arg = Rnd.Below(4) == 0 ? 1 : 0;
    } else if (What < 73) {
      static const int Keys[] = {33, 34, 35, 36, 37, 38, 39, 40, 107, 109, 27, 46};
      H.Kind = 'k';
      H.Arg = Keys[Rnd.Below(std::size(Keys))];
    } else if (What < 82) {
      H.Kind = 'l';
      H.Arg = Rnd.Between(0, 30);
    } else if (What < 92) {
      H.Kind = 's';
      H.Arg = Rnd.Between(0, 7);
    } else {
      H.Kind = 't';
      H.X = Rnd.Between(-300, 300);
      H.Y = Rnd.Between(-200, 200);
      H.Arg = Rnd.Between(0, 60);
    }
    Hands.push_back(H);
  }
  return Hands;
}

// Where a tool can be grabbed, when it shows one place.
bool ToolPlace(TZelCustomTool* T, TPointF& P) {
  TCustomAxisPanel* C = T->GetParentChart();
  const TRectF& R = C->GetChartRect();
  const float MidX = (R.Left + R.Right) / 2, MidY = (R.Top + R.Bottom) / 2;
  if (auto* Line = dynamic_cast<TColorLineTool*>(T); Line && Line->GetAxis()) {
    const float V = float(Line->GetAxis()->CalcPosValue(Line->CalcValue()));
    P = Line->GetAxis()->GetHorizontal() ? TPointF(V, MidY) : TPointF(MidX, V);
    return true;
  }
  if (auto* Band = dynamic_cast<TColorBandTool*>(T); Band && Band->GetAxis()) {
    TChartAxis* A = Band->GetAxis();
    const float V = float((A->CalcPosValue(Band->GetStartValue()) + double(A->CalcPosValue(Band->GetEndValue()))) / 2);
    P = A->GetHorizontal() ? TPointF(V, MidY) : TPointF(MidX, V);
    return true;
  }
  if (auto* Cursor = dynamic_cast<TCursorTool*>(T)) {
    P = Cursor->GetPoint();
    return true;
  }
  if (auto* Bar = dynamic_cast<TAxisScrollBarTool*>(T)) {
    TRectF B;
    if (!Bar->ShouldDraw(B)) return false;
    // near an arrow
    P = Bar->GetHorizontal() ? TPointF(B.Right - 9, B.Bottom + 9) : TPointF(B.Right - 9, B.Top + 9);
    return true;
  }
  return false;
}

// Builds the chart of Seed and sends it Hands; the first broken invariant, or empty. Failed
// tells after how many events it broke.
std::string RunHands(std::uint32_t Seed, const std::vector<THand>& Hands, std::size_t* Failed = nullptr) {
  TBoxSpyCanvas* Spy = nullptr;
  TRandomChart R = MakeHandsChart(Seed, Spy);
  TChart* C = R.Chart;
  std::string Shown;
  const TShowExceptionHook Old = Application->SetShowExceptionHook(
      [&](const String& Class, const String& Message) { Shown = Class + ": " + Message; });
  std::string Broken;
  std::map<TColorBandTool*, std::pair<double, double>> BandsBefore;
  auto Check = [&](const THand* H, const std::vector<TBoxSpyCanvas::TBox>& Before) {
    if (!Shown.empty()) return "exception " + Shown;
    for (int I = 0; I < C->GetAxes()->GetCount(); ++I) {
      TChartAxis* A = C->GetAxes()->Get(I);
      for (const auto& [Lo, Hi] : {std::pair{A->GetMinimum(), A->GetMaximum()}, std::pair{A->IMinimum, A->IMaximum}})
        if (!std::isfinite(Lo) || !std::isfinite(Hi) || !(Lo <= Hi)) {
          std::ostringstream S;
          S << "axis " << I << " range " << Lo << " .. " << Hi;
          return S.str();
        }
    }
    for (int I = 0; I < C->GetTools()->GetCount(); ++I) {
      TZelCustomTool* T = C->GetTools()->Get(I);
      std::vector<double> Values;
      if (auto* Line = dynamic_cast<TColorLineTool*>(T)) {
        Values = {Line->GetValue()};
        TChartAxis* A = Line->GetAxis();
        if (A && T->GetActive() && Line->GetAllowDrag() && !Line->GetNoLimitDrag() &&
            Line->GetStyle() == TColorLineStyle::clCustom && A->IAxisSize > 0) {
          const int P = A->CalcPosValue(Line->GetValue());
          if (P < A->IStartPos || P > A->IEndPos) return T->GetName() + " off its axis at " + std::to_string(P);
        }
      } else if (auto* Band = dynamic_cast<TColorBandTool*>(T)) {
        Values = {Band->GetStartValue(), Band->GetEndValue()};
        if (!std::isfinite(Values[0]) || !std::isfinite(Values[1]))
          return T->GetName() + " holds " + std::to_string(Values[0]) + " .. " + std::to_string(Values[1]);
        // A band dragged with the limit on lies within its axis' end pixels (its higher end
        // does when it is wider than the axis); an edge dragged alone lies within them (the
        // other edge stays where it was, inside the axis or not).
        TChartAxis* A = Band->GetAxis();
        if (Band->GetDragging() || !A || Band->GetNoLimitDrag() || A->IAxisSize <= 0) continue;
        const auto Was = BandsBefore.find(Band);
        if (Was == BandsBefore.end()) continue;
        const bool StartMoved = Values[0] != Was->second.first, EndMoved = Values[1] != Was->second.second;
        const double Lo = std::min(Values[0], Values[1]), Hi = std::max(Values[0], Values[1]);
        auto Inside = [A](double V) {
          const int P = A->CalcPosValue(V);
          return P >= A->IStartPos && P <= A->IEndPos;
        };
        const bool Fits = Hi - Lo <= A->IMaximum - A->IMinimum;
        const bool Right = StartMoved && EndMoved ? Inside(Hi) && (!Fits || Inside(Lo))
                           : StartMoved           ? Inside(Values[0])
                           : EndMoved             ? Inside(Values[1])
                                                  : true;
        if (!Right)
          return T->GetName() + " dragged off its axis to " + std::to_string(Values[0]) + " .. " +
                 std::to_string(Values[1]) + " from " + std::to_string(Was->second.first) + " .. " +
                 std::to_string(Was->second.second);
      } else if (auto* Cursor = dynamic_cast<TCursorTool*>(T)) {
        Values = {Cursor->GetXValue(), Cursor->GetYValue()};
      } else if (auto* Draw = dynamic_cast<TDrawLineTool*>(T)) {
        for (int J = 0; J < Draw->GetLines()->GetCount(); ++J) {
          const TDrawLine* L = Draw->GetLines()->Get(J);
          Values.insert(Values.end(), {L->StartPos.X, L->StartPos.Y, L->EndPos.X, L->EndPos.Y});
        }
      }
      for (const double V : Values)
        if (!std::isfinite(V)) return T->GetName() + " (" + T->ClassName() + ") holds " + std::to_string(V);
    }
    if (H && H->Kind == 'l' && !Before.empty() && Spy->Boxes.size() == Before.size()) {
      // the same boxes: none but the pressed one switched (as radio buttons: it alone is on)
      const std::size_t K = static_cast<std::size_t>(H->Arg) % Before.size();
      bool Moved = false, Changed = false, Others = false;
      for (std::size_t I = 0; I < Before.size(); ++I) {
        Moved |= Before[I].X != Spy->Boxes[I].X || Before[I].Y != Spy->Boxes[I].Y;
        Changed |= Before[I].Checked != Spy->Boxes[I].Checked;
        const bool Radio = C->GetLegend()->GetCheckBoxesStyle() == TCheckBoxesStyle::cbsRadio;
        if (I != K && Before[I].Checked != Spy->Boxes[I].Checked && !(Radio && !Spy->Boxes[I].Checked)) Others = true;
      }
      if (!Moved && Changed && (Others || Spy->Boxes[K].Checked == Before[K].Checked))
        return "the press on legend box " + std::to_string(K) + " switched another series";
    }
    return std::string();
  };
  auto Paint = [&] {
    Spy->Boxes.clear();
    TOwned<TBitmap> B(PaintToBitmap(C));
  };
  Paint();
  Broken = Check(nullptr, {});
  TShiftState Held;
  for (std::size_t I = 0; I < Hands.size() && Broken.empty(); ++I) {
    const THand& H = Hands[I];
    const std::vector<TBoxSpyCanvas::TBox> Before = Spy->Boxes;
    BandsBefore.clear();
    for (int J = 0; J < C->GetTools()->GetCount(); ++J)
      if (auto* Band = dynamic_cast<TColorBandTool*>(C->GetTools()->Get(J)))
        BandsBefore[Band] = {Band->GetStartValue(), Band->GetEndValue()};
    const TMB Button = H.Arg == 1 ? TMB::mbRight : H.Arg == 2 ? TMB::mbMiddle : TMB::mbLeft;
    const TShiftStateItem Item = H.Arg == 1   ? TShiftStateItem::ssRight
                                 : H.Arg == 2 ? TShiftStateItem::ssMiddle
                                              : TShiftStateItem::ssLeft;
    switch (H.Kind) {
      case 'p':
        SimulateMouse(C, TSimMouseKind::Press, Button, Held, float(H.X), float(H.Y));
        Held.Include(Item);
        break;
      case 'm': SimulateMouse(C, TSimMouseKind::Move, TMB::mbLeft, Held, float(H.X), float(H.Y)); break;
      case 'r':
        Held.Exclude(Item);
        SimulateMouse(C, TSimMouseKind::Release, Button, Held, float(H.X), float(H.Y));
        break;
      case 'd': SimulateDoubleClick(C, Button, float(H.X), float(H.Y)); break;
      case 'w': SimulateWheel(C, H.Arg, float(H.X), float(H.Y)); break;
      case 'k':
        SimulateKey(C, true, static_cast<Word>(H.Arg));
        SimulateKey(C, false, static_cast<Word>(H.Arg));
        break;
      case 'l':
        if (!Before.empty()) {
          const auto& B = Before[static_cast<std::size_t>(H.Arg) % Before.size()];
          SimulateClick(C, TMB::mbLeft, float(B.X + 5), float(B.Y + 5));
        }
        break;
      case 's': {
        // an arrow of one of the axis scroll bars, Arg / 2 picking the bar and Arg % 2 the arrow
        std::vector<TAxisScrollBarTool*> Bars;
        for (int J = 0; J < C->GetTools()->GetCount(); ++J)
          if (auto* Bar = dynamic_cast<TAxisScrollBarTool*>(C->GetTools()->Get(J)); Bar && Bar->GetActive())
            Bars.push_back(Bar);
        TRectF B;
        if (Bars.empty() || !Bars[static_cast<std::size_t>(H.Arg / 2) % Bars.size()]->ShouldDraw(B)) break;
        const bool Inc = H.Arg % 2 == 1;
        const TPointF P = Bars[static_cast<std::size_t>(H.Arg / 2) % Bars.size()]->GetHorizontal()
                              ? TPointF(Inc ? B.Right - 9 : B.Left + 9, B.Bottom + 9)
                              : TPointF(B.Right - 9, Inc ? B.Bottom - 9 : B.Top + 9);
        SimulateClick(C, TMB::mbLeft, P.X, P.Y);
        break;
      }
      case 't': {
        // among the tools that show a place to grab
        std::vector<TPointF> Places;
        for (int J = 0; J < C->GetTools()->GetCount(); ++J)
          if (TPointF At; C->GetTools()->Get(J)->GetActive() && ToolPlace(C->GetTools()->Get(J), At)) Places.push_back(At);
        if (!Places.empty()) {
          const TPointF P = Places[static_cast<std::size_t>(H.Arg) % Places.size()];
          SimulateMouse(C, TSimMouseKind::Press, TMB::mbLeft, {}, P.X, P.Y);
          const TShiftState Left{TShiftStateItem::ssLeft};
          SimulateMouse(C, TSimMouseKind::Move, TMB::mbLeft, Left, P.X + float(H.X) / 2, P.Y + float(H.Y) / 2);
          SimulateMouse(C, TSimMouseKind::Move, TMB::mbLeft, Left, P.X + float(H.X), P.Y + float(H.Y));
          SimulateMouse(C, TSimMouseKind::Release, TMB::mbLeft, {}, P.X + float(H.X), P.Y + float(H.Y));
        }
        break;
      }
      default: break;
    }
    Paint();
    Broken = Check(&H, Before);
    if (!Broken.empty() && Failed) *Failed = I + 1;
  }
  Application->SetShowExceptionHook(Old);
  R.Form->Free();
  return Broken;
}

// The fewest events of Hands (which fail) that still fail: chunks are dropped while the rest
// fails, from halves down to single events.
std::vector<THand> Shrink(std::uint32_t Seed, std::vector<THand> Hands) {
  int Runs = 0;
  for (std::size_t Chunk = Hands.size() / 2; Chunk >= 1 && Runs < 400; Chunk /= 2) {
    for (std::size_t At = 0; At + Chunk <= Hands.size() && Runs < 400;) {
      std::vector<THand> Fewer(Hands.begin(), Hands.begin() + static_cast<std::ptrdiff_t>(At));
      Fewer.insert(Fewer.end(), Hands.begin() + static_cast<std::ptrdiff_t>(At + Chunk), Hands.end());
      ++Runs;
      std::size_t Failed = 0;
      if (!RunHands(Seed, Fewer, &Failed).empty()) {
        Fewer.resize(Failed);
        Hands = Fewer;
      } else {
        At += Chunk;
      }
    }
    if (Chunk == 1) break;
  }
  return Hands;
}

TEST(RandomHands, EveryEventKeepsAxesFiniteToolsFiniteAndLegendBoxesTheirOwn) {
  if (const char* Replay = std::getenv("ZEL_HANDS_REPLAY")) {
    std::uint32_t Seed = 0;
    std::vector<THand> Hands;
    ASSERT_TRUE(ParseHands(Replay, Seed, Hands)) << Replay;
    EXPECT_EQ(RunHands(Seed, Hands), "") << HandsText(Seed, Hands);
    return;
  }
  const char* Events = std::getenv("ZEL_HANDS_EVENTS");
  const int Count = Events ? std::max(1, std::atoi(Events)) : 40;
  const TSeedRange Seeds = RandomSeeds(1, 20);
  for (std::uint32_t Seed = Seeds.First; Seed < Seeds.First + Seeds.Count; ++Seed) {
    std::vector<THand> Hands = RandomHands(Seed, Count);
    std::size_t Failed = 0;
    const std::string Broken = RunHands(Seed, Hands, &Failed);
    if (Broken.empty()) continue;
    Hands.resize(Failed);
    Hands = Shrink(Seed, Hands);
    ADD_FAILURE() << RunHands(Seed, Hands) << "\n  replay alone: ZEL_HANDS_REPLAY='" << HandsText(Seed, Hands) << "'";
  }
}

// --- wide ranges ---

using WideRanges = ChartFixture;

// Axes of every kind over ranges up to the whole doubles: every pixel on and beyond the axis
// maps to a finite value, the values follow the pixels in order, and a value maps back to its
// pixel.
TEST_F(WideRanges, EveryPixelOfAnyFiniteRangeMapsToAFiniteValue) {
  constexpr double Largest = std::numeric_limits<double>::max();
  const double Ends[] = {1, 1e10, 1e300, 1e305, 1e306, 1e307, 1e308, Largest};
  for (std::uint32_t Seed = 1; Seed <= 200; ++Seed) {
    TSeededRandom Rnd(Seed);
    TChartAxis* A = Rnd.Chance(500) ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
    const bool Log = Rnd.Chance(250);
    A->SetInverted(Rnd.Chance(500));
    const double Hi = Ends[Rnd.Below(8)] * ((Rnd.Below(10) + 1) / 10.0);
    const double Lo = Log ? Hi * std::pow(10.0, -Rnd.Between(1, 600)) : -Ends[Rnd.Below(8)] * ((Rnd.Below(10) + 1) / 10.0);
    if (!Log) A->SetLogarithmic(false);
    A->SetMinMax(Lo, Hi);
    A->SetLogarithmic(Log);
    Paint();
    SCOPED_TRACE("seed " + std::to_string(Seed) + ": " + std::to_string(Lo) + " .. " + std::to_string(Hi) +
                 (Log ? " log" : "") + (A->GetInverted() ? " inverted" : "") + (A->GetHorizontal() ? " horizontal" : ""));
    ASSERT_GT(A->IAxisSize, 0);
    // Values grow with the pixels along a horizontal axis, against them along a vertical one.
    const bool Grows = A->GetHorizontal() != A->GetInverted();
    double Last = Grows ? -Largest : Largest;
    for (int P = A->IStartPos - 40; P <= A->IEndPos + 40; ++P) {
      const double V = A->CalcPosPoint(P);
      ASSERT_TRUE(std::isfinite(V)) << "pixel " << P << " gives " << V;
      ASSERT_TRUE(Grows ? V >= Last : V <= Last) << "pixel " << P << ": " << V << " after " << Last;
      Last = V;
      if (P >= A->IStartPos && P <= A->IEndPos && !Log) {
        ASSERT_NEAR(A->CalcPosValue(V), P, 1) << V;
      }
    }
  }
}

// A session whose largest sample is 1e306: a box zoom drawn with the mouse zooms both axes, and a
// cursor and a colour line dragged over such axes hold finite values.
TEST_F(WideRanges, ABoxZoomOverDataUpTo1e306Zooms) {
  Series->Clear();
  for (int I = 0; I <= 10; ++I) Series->AddXY(I * 1e305, (I % 3) * 1e306 / 2);
  Paint();
  const TRange Bottom = ShownOf(Chart->GetBottomAxis()), Left = ShownOf(Chart->GetLeftAxis());
  const TPointF A = Inside(40, 30), B = Inside(200, 150);
  SimulateMouse(Chart, TSimMouseKind::Press, TMB::mbLeft, {}, A.X, A.Y);
  SimulateMouse(Chart, TSimMouseKind::Move, TMB::mbLeft, TShiftState{TShiftStateItem::ssLeft}, B.X, B.Y);
  SimulateMouse(Chart, TSimMouseKind::Release, TMB::mbLeft, {}, B.X, B.Y);
  Paint();
  ASSERT_TRUE(Chart->GetZoomed());
  for (const auto& [Axis, Was] : {std::pair{Chart->GetBottomAxis(), Bottom}, std::pair{Chart->GetLeftAxis(), Left}}) {
    const TRange Now = ShownOf(Axis);
    EXPECT_TRUE(std::isfinite(Now.Min) && std::isfinite(Now.Max)) << Now.Min << " .. " << Now.Max;
    EXPECT_GT(Now.Min, Was.Min);
    EXPECT_LT(Now.Max, Was.Max);
  }
}

TEST_F(WideRanges, CursorsAndLinesDraggedOverTheWidestAxesStayFinite) {
  constexpr double Largest = std::numeric_limits<double>::max();
  Chart->GetBottomAxis()->SetMinMax(-Largest, Largest);
  Chart->GetLeftAxis()->SetMinMax(-1e306, 1e306);
  auto* Line = Create<TColorLineTool>(Chart);
  Chart->GetTools()->Add(Line);
  auto* Cursor = Create<TCursorTool>(Chart);
  Chart->GetTools()->Add(Cursor);
  Line->SetAxis(Chart->GetLeftAxis());
  Line->SetNoLimitDrag(true);
  Paint();
  const TRectF& R = Chart->GetChartRect();
  // the line across the middle, dragged far beyond the top; the cursor follows the mouse
  Drag(TMB::mbLeft, (R.Left + R.Right) / 2, float(Chart->GetLeftAxis()->CalcPosValue(0)), R.Right + 500, R.Top - 500);
  Chart->MouseMove({}, R.Left - 300, R.Bottom + 300);
  Paint();
  EXPECT_TRUE(std::isfinite(Line->GetValue())) << Line->GetValue();
  EXPECT_GT(Line->GetValue(), 1e306);
  EXPECT_TRUE(std::isfinite(Cursor->GetXValue()) && std::isfinite(Cursor->GetYValue()))
      << Cursor->GetXValue() << ", " << Cursor->GetYValue();
}

}  // namespace
}  // namespace zel::testing
