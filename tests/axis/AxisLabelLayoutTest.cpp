// The one layout of an axis' labels: which labels it keeps (their separation, the ends of the
// panel), and, in charts painted on a recording canvas (7-pixel characters, 12-pixel lines), that
// the step an axis chooses is the step its labels, laid out as they are drawn, fit; that a
// logarithmic axis over less than two decades is labelled between its powers at one even step;
// that the axis' items are the labels drawn, in the rectangles they are drawn in; that labels in
// a set format drawn on either side of one left out never read alike; and that a narrow chart
// keeps its labels inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "axis/FlatPanel.h"
#include "platform/RecordingCanvas.h"
#include "platform/SysUtils.h"
#include "support/ChartRoundTrip.h"
#include "support/DrawnText.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisLabelLayout.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/FastLine.h"

namespace zel {
namespace {

constexpr TAlphaColor LabelColor = 0xFF000011;

// --- the layout alone, with fixed metrics ---

// Texts 7 pixels a character and 12 a line, as the recording canvas measures them.
TLabelExtent FixedMetrics(const String& Text, TCustomTextShape*) {
  TLabelExtent E;
  E.Width = E.TextWidth = 7 * static_cast<std::int32_t>(Text.size());
  E.Height = E.LineHeight = 12;
  return E;
}

// A bottom axis' labels along a panel 0 .. 1000 wide, their line at 500.
TAxisLabelGeometry BottomAxis(std::int32_t Separation = 10) {
  TAxisLabelGeometry G;
  G.Horizontal = true;
  G.Separation = Separation;
  G.Line = 500;
  G.Panel = TRectF(0, 0, 1000, 600);
  G.ShiftInside = true;
  return G;
}

// Two labels of four characters (28 pixels) Distance apart: whether the second is kept. Each takes
// half its size and Separation percent of it from the other (with 10 %: 14 + 2 = 16 each side, 32
// in all; with 50 %, 56), and they never come within two pixels of touching (with none, 30).
// Turned by 90 degrees they cover 12 pixels along the axis (7 + 7 apart, 14) and lie from the
// line outward as deep as they are long: "1000" and "100000000" on one row overlap across the
// axis, in a 3D view too (where the view carries them from the unturned boxes' rows, 508 .. 520
// and 525 .. 537, apart).
TEST(AxisLabelLayout, ALabelIsKeptWhereItKeepsTheSeparationFromThoseKeptBefore) {
  struct TCase {
    std::int32_t Separation, Distance;
    bool Alternate, Kept;
    std::int32_t Angle = 0;
    bool View3D = false;
    const char* Second = "2000";
  };
  const TCase Cases[] = {
      {10, 32, false, true}, {10, 31, false, false}, {10, -32, false, true}, {10, -31, false, false},
      {0, 30, false, true},  {0, 29, false, false},  {50, 56, false, true},  {50, 55, false, false},
      // on the second row, apart across the axis
      {10, 8, true, true},
      // turned
      {10, 0, false, false, 90, false, "100000000"}, {10, 13, false, false, 90, false, "100000000"},
      {10, 14, false, true, 90, false, "100000000"}, {10, 0, false, false, 90, true, "100000000"},
      {10, 13, false, false, 90, true, "100000000"}, {10, 14, false, true, 90, true, "100000000"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Separation) + " % at " + std::to_string(C.Distance) + " px" +
                 (C.Alternate ? ", alternating" : "") + ", turned " + std::to_string(C.Angle) +
                 (C.View3D ? ", in 3D" : "") + ", " + C.Second);
    TAxisLabelGeometry G = BottomAxis(C.Separation);
    G.Alternate = C.Alternate;
    G.Angle = C.Angle;
    if (C.View3D) G.Project = [](float X, float Y, std::int32_t) { return TPointF(X, Y); };
    TAxisLabelLayout L(G, FixedMetrics);
    L.Offer(1, 500, "1000");
    L.Offer(2, 500 + C.Distance, C.Second);
    L.Arrange();
    ASSERT_TRUE(L.GetLabels()[0].Kept);
    EXPECT_EQ(L.GetLabels()[1].Kept, C.Kept);
    EXPECT_EQ(L.AllFit(), C.Kept);
    EXPECT_EQ(L.KeptCount(), C.Kept ? 2 : 1);
  }
}

// A label at an end of the axis that would cross the panel's edge moves inside it. Where it then
// comes too close to its neighbour, it gives way to it, and the labels still fit; decided in the
// order offered instead (EndsGiveWay off), the first offered stays and its neighbour gives way.
TEST(AxisLabelLayout, EndLabelsMoveInsideThePanelAndGiveWayToTheOthers) {
  for (const bool EndsGiveWay : {true, false}) {
    SCOPED_TRACE(EndsGiveWay ? "ends give way" : "in order");
    TAxisLabelGeometry G = BottomAxis();
    G.EndsGiveWay = EndsGiveWay;
    TAxisLabelLayout L(G, FixedMetrics);
    L.Offer(3, 995, "30000");  // 35 pixels: moved 17 pixels in, to 981.5 .. 999
    L.Offer(2, 955, "20000");
    L.Offer(1, 900, "10000");
    L.Arrange();
    const std::vector<TAxisLabel>& Labels = L.GetLabels();
    EXPECT_TRUE(Labels[0].Moved);
    EXPECT_FLOAT_EQ(Labels[0].Covered.Right, 999);
    EXPECT_FALSE(Labels[1].Moved);
    EXPECT_EQ(Labels[0].Kept, !EndsGiveWay);
    EXPECT_EQ(Labels[1].Kept, EndsGiveWay);
    EXPECT_TRUE(Labels[2].Kept);
    EXPECT_EQ(L.AllFit(), EndsGiveWay);
  }
}

// A turned label at an end of the axis moves along it just far enough to lie whole, a pixel in
// from the panel's edge (what it covers turned: LabelCover), to the fraction of a pixel: its text
// is drawn where its box lies.
TEST(AxisLabelLayout, ATurnedEndLabelMovesJustInsideThePanel) {
  for (const std::int32_t Angle : {30, 45, 60, 90, 135, 200, 315}) {
    for (const bool High : {true, false}) {
      SCOPED_TRACE(std::to_string(Angle) + " degrees, at the " + (High ? "right" : "left") + " end");
      TAxisLabelGeometry G = BottomAxis();
      G.Angle = Angle;
      TAxisLabelLayout L(G, FixedMetrics);
      L.Offer(1, High ? 995 : 5, "30000");  // 35 x 12 pixels
      L.Arrange();
      const TAxisLabel& Label = L.GetLabels()[0];
      const float Half = LabelCover(35, 12, Angle).X / 2;
      ASSERT_GT(Half, 5.0f);
      EXPECT_TRUE(Label.Moved);
      if (High)
        EXPECT_NEAR(Label.Covered.Right, 999, 1e-3);
      else
        EXPECT_NEAR(Label.Covered.Left, 1, 1e-3);
      EXPECT_NEAR(Label.Covered.Right - Label.Covered.Left, 2 * Half, 1e-3);
    }
  }
}

// In 2D a label keeps clear of other parts by the whole pixels the boxes lie on, the nearest
// (a turned label's cover lies between them): a part reaching a tenth of a pixel into the
// label's box touches it and the label stays at its tick; one reaching more than half a pixel in
// lies over it, and the label moves along the axis off it, by whole pixels, as far as it still
// covers its tick (half its 12 pixels); a part reaching further in leaves it out. (The label
// reaches past the axis' end, at 102: other parts lie beside the plot there.)
TEST(AxisLabelLayout, A2DLabelKeepsOffPartsOnTheNearestPixels) {
  TAxisLabelGeometry G;
  G.Horizontal = false;
  G.Line = 30;  // a left axis
  G.AxisFrom = 380;
  G.AxisTo = 102;
  G.Panel = TRectF(0, 0, 400, 400);
  G.ShiftInside = true;
  G.KeepWhole = true;
  TAxisLabelLayout Alone(G, FixedMetrics);
  Alone.Offer(1, 100, "1234");
  Alone.Arrange();
  const TRectF Box = Alone.GetLabels()[0].Covered;
  ASSERT_TRUE(Alone.GetLabels()[0].Kept);
  struct TCase {
    const char* Name;
    float Into;  // how far the part below reaches up into the label's box
    bool Kept;
    float Up;    // how far the label kept moves up
  } const Cases[] = {{"touching", 0, true, 0},      {"a tenth of a pixel in", 0.1f, true, 0},
                     {"0.4 px in", 0.4f, true, 0},  {"0.6 px in", 0.6f, true, 1},
                     {"two pixels in", 2, true, 2}, {"six pixels in", 6, true, 6},
                     {"seven pixels in", 7, false, 0}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TAxisLabelGeometry With = G;
    With.KeepOff = {TRectF(Box.Left + 5, Box.Bottom - C.Into, Box.Right + 20, Box.Bottom + 30)};
    TAxisLabelLayout L(With, FixedMetrics);
    L.Offer(1, 100, "1234");
    L.Arrange();
    const TAxisLabel& Label = L.GetLabels()[0];
    EXPECT_EQ(Label.Kept, C.Kept);
    if (!C.Kept || !Label.Kept) continue;
    EXPECT_FLOAT_EQ(Label.Covered.Bottom, Box.Bottom - C.Up);
    EXPECT_EQ(Label.Moved, C.Up != 0);
  }
}

// A label at an end of the axis (reaching past it, here past 490) over another part beside the
// plot (an axis' title rising beside it, a turned title's box) moves along the axis the least
// that lays it clear of every part, either way, as far as it still covers its tick, and inside
// the panel; where no such move does, it is not drawn. In 3D (here a view that shows every point
// where it is) by the whole pixels the boxes touch, a pixel beyond. A label between the axis'
// ends stays at its tick: moved, it would read as the value beside it. "30000" covers 35 pixels:
// at its tick 500 on a bottom axis, 482.5 .. 517.5, across 500 .. 512.
TEST(AxisLabelLayout, ALabelOverAPartMovesAlongTheAxisOffItWithinItsHalf) {
  struct TCase {
    const char* Name;
    TRectF Part;
    bool Kept;
    float Left;  // where the label kept starts
    std::int32_t Tick = 500;
    bool View3D = false;
    float AxisFrom = 490;
  } const Cases[] = {
      {"a part over its start", TRectF(400, 490, 492, 520), true, 492},
      {"a part over its end", TRectF(510, 490, 600, 520), true, 475},
      {"a part from just past its tick", TRectF(501, 490, 600, 520), true, 466},
      {"a part over its tick", TRectF(480, 490, 530, 520), false, 0},
      {"a part beyond the labels' row", TRectF(400, 512, 492, 520), true, 482.5f},
      {"at the panel's end, only the way out", TRectF(20, 490, 60, 520), false, 0, 18},
      {"in 3D, a part over its start", TRectF(400, 490, 492.5f, 520), true, 494, 500, true},
      {"between the axis' ends, a part over its start", TRectF(400, 490, 492, 520), false, 0, 500, false, 480},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TAxisLabelGeometry G = BottomAxis();
    G.AxisFrom = C.AxisFrom;
    G.AxisTo = 990;
    G.KeepWhole = true;
    G.KeepOff = {C.Part};
    if (C.View3D) G.Project = [](float X, float Y, std::int32_t) { return TPointF(X, Y); };
    TAxisLabelLayout L(G, FixedMetrics);
    L.Offer(1, C.Tick, "30000");
    L.Arrange();
    const TAxisLabel& Label = L.GetLabels()[0];
    EXPECT_EQ(Label.Kept, C.Kept);
    if (!C.Kept || !Label.Kept) continue;
    EXPECT_FLOAT_EQ(Label.Covered.Left, C.Left);
    EXPECT_LE(Label.Covered.Left, C.Tick);
    EXPECT_GE(Label.Covered.Right, C.Tick);
    EXPECT_FALSE(Label.OffTick);
  }
}

// Beyond the axis' ends the parts a label keeps off (another axis' labels or title at the corner)
// end the panel for it as the panel's edge does: a label at an end reaching past the axis' end
// over such a part moves back along the axis until it touches the part, never further than its
// half (it still covers its tick, at its edge at most), and is drawn. A part over the axis' own
// stretch, or one the label would have to leave its tick to clear, leaves it where it is, not
// drawn. Bottom axis:
// 100 .. 900, "30000" 35 px wide (17.5 each way); left axis: 100 .. 400, "1234" 12 px high (6
// each way), and turned 90 on a bottom axis, 12 px along it.
TEST(AxisLabelLayout, AnEndLabelMovesAlongTheAxisOffAPartBeyondItsEnd) {
  struct TCase {
    const char* Name;
    bool Horizontal;
    std::int32_t Angle;
    const char* Text;
    std::int32_t Tick;
    float PartLo, PartHi;  // along the axis; across it, over the labels' row
    bool Kept;
    float Edge;  // where the label's cover ends towards the part (NaN: not moved)
  };
  const float None = std::nanf("");
  const TCase Cases[] = {
      {"bottom, past its right end", true, 0, "30000", 895, 905, 1000, true, 905},
      {"bottom, past its left end", true, 0, "30000", 105, 0, 95, true, 95},
      {"bottom, a part too far in to clear over its tick", true, 0, "30000", 895, 880, 1000, false, None},
      {"bottom, a part over the axis' stretch", true, 0, "30000", 880, 850, 1000, false, None},
      {"bottom turned 90, past its right end", true, 90, "30000", 899, 902, 1000, true, 902},
      {"left, past its bottom end", false, 0, "1234", 398, 400, 450, true, 400},
      {"left, past its top end", false, 0, "1234", 102, 50, 99, true, 99},
      {"left, a part from its tick beyond its end: moved its whole half", false, 0, "1234", 400, 400, 450, true, 400},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TAxisLabelGeometry G;
    G.Horizontal = C.Horizontal;
    G.Angle = C.Angle;
    G.Line = C.Horizontal ? 500 : 300;
    G.Panel = TRectF(0, 0, 1000, 1000);
    G.ShiftInside = true;
    G.KeepWhole = true;
    G.AxisFrom = 100;
    G.AxisTo = C.Horizontal ? 900 : 400;
    G.KeepOff = {C.Horizontal ? TRectF(C.PartLo, 490, C.PartHi, 560) : TRectF(200, C.PartLo, 320, C.PartHi)};
    TAxisLabelLayout L(G, FixedMetrics);
    L.Offer(1, C.Tick, C.Text);
    L.Arrange();
    const TAxisLabel& Label = L.GetLabels()[0];
    EXPECT_EQ(Label.Kept, C.Kept);
    const float Lo = C.Horizontal ? Label.Covered.Left : Label.Covered.Top;
    const float Hi = C.Horizontal ? Label.Covered.Right : Label.Covered.Bottom;
    if (std::isnan(C.Edge)) {
      EXPECT_FALSE(Label.Moved);
      EXPECT_FLOAT_EQ((Lo + Hi) / 2, static_cast<float>(C.Tick));
      continue;
    }
    EXPECT_TRUE(Label.Moved);
    EXPECT_NEAR(C.PartLo >= C.Tick ? Hi : Lo, C.Edge, 0.5f);
    EXPECT_LE(Lo, static_cast<float>(C.Tick));
    EXPECT_GE(Hi, static_cast<float>(C.Tick));
  }
}

// A label that would cross the panel's edge across the axis is not drawn where the layout keeps
// its labels whole.
TEST(AxisLabelLayout, ALabelCutByThePanelIsNotDrawn) {
  TAxisLabelGeometry G;
  G.Horizontal = false;
  G.Line = 30;  // a left axis: labels end at x = 30
  G.Panel = TRectF(0, 0, 400, 400);
  G.ShiftInside = true;
  G.KeepWhole = true;
  TAxisLabelLayout L(G, FixedMetrics);
  L.Offer(1, 100, "1234");       // 28 pixels: whole
  L.Offer(2, 200, "12345");      // 35 pixels: cut
  L.Arrange();
  EXPECT_TRUE(L.GetLabels()[0].Kept);
  EXPECT_FALSE(L.GetLabels()[1].Kept);
  EXPECT_FLOAT_EQ(L.GetLabels()[0].Covered.Right, 30);
}

// The depth axis' labels lie at their own depths, each seen where the projection puts it (here one
// pixel right and down for each pixel of depth): two of them keep apart when their boxes, as seen,
// neither overlap nor touch, with two pixels between (text is drawn on whole pixels), and one that
// would cross the panel's edge is not drawn where the layout keeps its labels whole.
TEST(AxisLabelLayout, DepthLabelsKeepTwoPixelsApartAndWholeInsideThePanel) {
  struct TCase {
    std::int32_t Depth;  // of the second label, the first at 0
    std::int32_t PanelRight;
    bool Kept;
  };
  const TCase Cases[] = {
      {12, 1000, false},  // 12-pixel lines: touching
      {13, 1000, false},  // a pixel between
      {14, 1000, true},   // two
      {-14, 1000, true},
      {-13, 1000, false},
      {40, 1000, true},
      {40, 150, false},  // "2000", centred at 100 + 40, reaches 154
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Depth) + " px deep, panel to " + std::to_string(C.PanelRight));
    TAxisLabelGeometry G;
    G.Depth = true;
    G.Position = TAxisLabelsPosition::lpAtTick;
    G.DepthX = 100;
    G.DepthY = 200;
    G.Panel = TRectF(0, 0, static_cast<float>(C.PanelRight), 600);
    G.KeepWhole = true;
    G.Project = [](float X, float Y, std::int32_t Z) {
      return TPointF(X + static_cast<float>(Z), Y + static_cast<float>(Z));
    };
    TAxisLabelLayout L(G, FixedMetrics);
    L.Offer(1, 0, "1000");
    L.Offer(2, C.Depth, "2000");
    L.Arrange();
    ASSERT_TRUE(L.GetLabels()[0].Kept);
    EXPECT_EQ(L.GetLabels()[1].Kept, C.Kept);
  }
}

// --- charts ---

class AxisLabelLayoutChart : public FlatChartTest {
 protected:
  // The series over Lo .. Hi on the bottom axis (Bottom) or the left one, which Logarithmic.
  TChartAxis* Over(bool Bottom, double Lo, double Hi, bool Logarithmic = false) {
    Series->Clear();
    for (int I = 0; I <= 20; ++I) {
      const double V = Logarithmic ? Lo * std::pow(Hi / Lo, I / 20.0) : Lo + (Hi - Lo) * I / 20.0;
      if (Bottom)
        Series->AddXY(V, I);
      else
        Series->AddXY(I, V);
    }
    TChartAxis* A = Bottom ? Chart->GetBottomAxis() : Chart->GetLeftAxis();
    TChartAxis* Other = Bottom ? Chart->GetLeftAxis() : Chart->GetBottomAxis();
    A->SetLogarithmic(Logarithmic);
    A->GetLabelsFont()->SetColor(LabelColor);
    Other->GetLabelsFont()->SetColor(0xFF000022);
    return A;
  }

  // Paints at W x H; the labels drawn, in order along A.
  std::vector<zeltest::TDrawnText> Paint(TChartAxis* A, int W, int H) {
    Canvas = std::make_unique<TRecordingCanvas>(W, H);
    Chart->SetBounds(0, 0, static_cast<float>(W), static_cast<float>(H));
    Chart->SetBufferedDisplay(false);
    Chart->Draw(Canvas.get(), TRectF(0, 0, static_cast<float>(W), static_cast<float>(H)));
    std::vector<zeltest::TDrawnText> T = zeltest::DrawnTexts(*Canvas, LabelColor);
    const bool H2 = A->GetHorizontal();
    std::sort(T.begin(), T.end(), [H2](const zeltest::TDrawnText& P, const zeltest::TDrawnText& Q) {
      return H2 ? P.Box.Left < Q.Box.Left : P.Box.Top > Q.Box.Top;
    });
    return T;
  }

  static String Listed(const std::vector<zeltest::TDrawnText>& T) {
    String R;
    for (const zeltest::TDrawnText& D : T) R += D.Text + " | ";
    return R;
  }

  // Neighbouring labels keep the separation's room (half of each one's size and LabelsSeparation
  // percent of it) and never touch; the axis' items are the labels drawn, in the boxes drawn.
  static void ExpectLaidOutAsDrawn(TChartAxis* A, const std::vector<zeltest::TDrawnText>& T) {
    const bool H = A->GetHorizontal();
    for (std::size_t I = 1; I < T.size(); ++I) {
      const TRectF& P = T[I - 1].Box;
      const TRectF& Q = T[I].Box;
      const float SizeP = H ? P.Width() : P.Height(), SizeQ = H ? Q.Width() : Q.Height();
      const float Distance = H ? (Q.Left + Q.Right - P.Left - P.Right) / 2 : (P.Top + P.Bottom - Q.Top - Q.Bottom) / 2;
      const std::int32_t Room = TAxisLabelLayout::HalfRoom(Round(SizeP), A->GetLabelsSeparation()) +
                                TAxisLabelLayout::HalfRoom(Round(SizeQ), A->GetLabelsSeparation());
      EXPECT_GE(Distance, Room) << T[I - 1].Text << " and " << T[I].Text << ": " << Listed(T);
      EXPECT_GE(Distance, (SizeP + SizeQ) / 2 + 2) << T[I - 1].Text << " and " << T[I].Text << ": " << Listed(T);
    }
    TAxisItems* Items = A->GetItems();
    ASSERT_EQ(Items->GetCount(), static_cast<std::int32_t>(T.size())) << Listed(T);
    for (const zeltest::TDrawnText& D : T) {
      const TAxisItem* Item = nullptr;
      for (std::int32_t I = 0; I < Items->GetCount() && !Item; ++I)
        if (Items->Get(I)->GetText() == D.Text) Item = Items->Get(I);
      ASSERT_NE(Item, nullptr) << D.Text << " drawn without its item";
      const TRectF& R = Item->GetLabelRect();
      // (within the pixel text is drawn on)
      EXPECT_NEAR(R.Left, D.Box.Left, 1) << D.Text;
      EXPECT_NEAR(R.Right, D.Box.Right, 1) << D.Text;
      EXPECT_NEAR(R.Top, D.Box.Top, 1) << D.Text;
      EXPECT_NEAR(R.Bottom, D.Box.Bottom, 1) << D.Text;
    }
  }

  std::unique_ptr<TRecordingCanvas> Canvas;
};

// Ranges whose labels need more digits at the step their ends' texts give (or turn to exponents,
// or touch): the step grows until the labels drawn keep apart; a range at huge magnitudes gets
// more than one label.
TEST_F(AxisLabelLayoutChart, StepsGrowUntilTheLabelsAsDrawnKeepApart) {
  struct TCase {
    bool Bottom;
    double Lo, Hi;
    int Size;
  };
  const TCase Cases[] = {
      {true, 0.006647, 0.006784, 1329}, {true, -2.2531e-4, -2.2480e-4, 709}, {true, 5.709e-6, 1.951e-5, 804},
      {true, 0.0155269, 0.0155738, 1319}, {true, 0.01769, 0.01772, 333},     {false, 695, 2850, 400},
      {true, 1.09e251, 1.81e251, 944},    {false, -8.03e7, -7.67e7, 211},     {true, 0, 100, 400},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(FloatToStr(C.Lo) + " .. " + FloatToStr(C.Hi) + (C.Bottom ? " bottom " : " left ") +
                 std::to_string(C.Size) + " px");
    TChartAxis* A = Over(C.Bottom, C.Lo, C.Hi);
    const std::vector<zeltest::TDrawnText> T = C.Bottom ? Paint(A, C.Size, 300) : Paint(A, 400, C.Size);
    EXPECT_GE(T.size(), 3u) << Listed(T);
    ExpectLaidOutAsDrawn(A, T);
    // The labels of the step all fit: none between two drawn gave way.
    std::vector<double> Values;
    for (std::int32_t I = 0; I < A->GetItems()->GetCount(); ++I) Values.push_back(A->GetItems()->Get(I)->GetValue());
    std::sort(Values.begin(), Values.end());
    for (std::size_t I = 2; I < Values.size(); ++I)
      EXPECT_NEAR(Values[I] - Values[I - 1], Values[1] - Values[0], 1e-6 * (Values[1] - Values[0])) << Listed(T);
  }
}

// Labels that fit at the step the label sizes give keep it, their texts and their pixels: 0 .. 100
// on 400 pixels steps by 10 (CalcXYIncrement), every label drawn.
TEST_F(AxisLabelLayoutChart, LabelsThatFitKeepTheStepTheirSizesGive) {
  TChartAxis* A = Over(true, 0, 100);
  const std::vector<zeltest::TDrawnText> T = Paint(A, 400, 300);
  EXPECT_EQ(A->CalcIncrement(), 10);
  EXPECT_EQ(Listed(T), "0 | 10 | 20 | 30 | 40 | 50 | 60 | 70 | 80 | 90 | 100 | ");
}

// A logarithmic axis over less than two decades is labelled between its powers too, at one even
// step within each decade (1, 2 or 5 times the decade's power, or a tenth of it): 22.9 .. 113 on a
// short left axis reads 30, 40, ... 100, and labels thinned within a decade keep one step.
TEST_F(AxisLabelLayoutChart, LogarithmicAxesWithinTwoDecadesAreLabelledBetweenThePowers) {
  struct TCase {
    double Lo, Hi;
    int Height;
    const char* Expected;  // empty: only checked for its steps
  };
  const TCase Cases[] = {
      {22.9, 113, 284, "30 | 40 | 50 | 60 | 70 | 80 | 90 | 100 | "},
      {3.7e74, 8.1e74, 600, ""},
      {3.7e74, 8.1e74, 300, ""},
      {2, 8, 250, ""},
      {0.05, 3, 400, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(FloatToStr(C.Lo) + " .. " + FloatToStr(C.Hi) + " at " + std::to_string(C.Height) + " px");
    TChartAxis* A = Over(false, C.Lo, C.Hi, true);
    const std::vector<zeltest::TDrawnText> T = Paint(A, 400, C.Height);
    ASSERT_GE(T.size(), 2u) << Listed(T);
    if (*C.Expected) {
      EXPECT_EQ(Listed(T), C.Expected);
    }
    ExpectLaidOutAsDrawn(A, T);
    // Within each decade one step, 1, 2 or 5 times a power of ten: the labels other than the
    // decade's power are its multiples, one step apart.
    std::vector<double> Values;
    for (std::int32_t I = 0; I < A->GetItems()->GetCount(); ++I) Values.push_back(A->GetItems()->Get(I)->GetValue());
    std::sort(Values.begin(), Values.end());
    auto PowerOf = [](double V) { return std::pow(10.0, std::floor(std::log10(V) + 1e-9)); };
    for (std::size_t I = 0; I < Values.size();) {
      const double Power = PowerOf(Values[I]);
      std::vector<double> Between;
      for (; I < Values.size() && PowerOf(Values[I]) == Power; ++I)
        if (std::fabs(Values[I] - Power) > 1e-9 * Power) Between.push_back(Values[I]);
      if (Between.size() < 2) continue;
      const double Step = Between[1] - Between[0];
      const double Mantissa = Step / PowerOf(Step);
      EXPECT_TRUE(std::fabs(Mantissa - 1) < 1e-6 || std::fabs(Mantissa - 2) < 1e-6 || std::fabs(Mantissa - 5) < 1e-6)
          << Step << " from " << Between[0] << ": " << Listed(T);
      for (std::size_t K = 1; K < Between.size(); ++K) {
        EXPECT_NEAR(Between[K] - Between[K - 1], Step, 1e-6 * Step) << "from " << Between[K - 1] << ": " << Listed(T);
        EXPECT_NEAR(std::remainder(Between[K], Step), 0, 1e-6 * Step) << Between[K] << ": " << Listed(T);
      }
    }
  }
}

// The labels' room is taken for the labels drawn on the final layout (the axis' length and ends
// once every axis took its room): here they need more digits than the labels of the first
// layout, and still lie between the axis' title and the chart.
TEST_F(AxisLabelLayoutChart, TheLabelsRoomHoldsTheLabelsOfTheFinalLayout) {
  TChartAxis* A = Over(false, -1.88761e-06, 2.055e-05);
  A->GetTitle()->SetCaption("Volts");
  A->GetTitle()->GetFont()->SetColor(0xFF000033);
  const std::vector<zeltest::TDrawnText> T = Paint(A, 400, 692);
  const std::vector<zeltest::TDrawnText> Title = zeltest::DrawnTexts(*Canvas, 0xFF000033);
  ASSERT_EQ(Title.size(), 1u);
  ASSERT_GE(T.size(), 2u);
  for (const zeltest::TDrawnText& D : T) {
    EXPECT_GE(D.Box.Left, Title[0].Box.Right) << D.Text << ": " << Listed(T);
    EXPECT_LE(D.Box.Right, Chart->GetChartRect().Left) << D.Text;
  }
}

// The axis' items are the labels drawn, in the boxes they are drawn in: a label that gave way (the
// end label of an axis reaching the panel's edge, moved inside it onto its neighbour) keeps only
// its tick, and a click there meets no label; a click on a label drawn finds its item. A bottom
// axis to the panel's right edge, and a date-time axis over a day.
TEST_F(AxisLabelLayoutChart, TheItemsAreTheLabelsDrawn) {
  TChartAxis* B = Chart->GetBottomAxis();
  Chart->GetHover()->SetVisible(true);
  TZelSelected* Sel = B->GetLabelsObject()->GetSelected();
  Sel->GetHover()->SetVisible(true);
  for (int M = 0; M < 4; ++M) Chart->SetMargin(M, 0);
  const TDateTime Day = EncodeDate(2024, 3, 15);
  for (const bool Dates : {false, true}) {
    SCOPED_TRACE(Dates ? "dates" : "numbers");
    Over(true, 0, 1000000);
    if (Dates) {
      Series->Clear();
      Series->GetXValues()->SetDateTime(true);
      for (int I = 0; I <= 24; ++I) Series->AddXY(Day + I / 24.0, I);
      // (A little over a day: the labels show the date with the time.)
      B->SetMinMax(Day - 0.004, Day + 1.004);
    }
    Sel->SetHoverIndex(-1);  // (the label under the mouse is drawn in the hover format)
    const std::vector<zeltest::TDrawnText> T = Paint(B, 500, 300);
    ASSERT_GE(T.size(), 2u);
    ExpectLaidOutAsDrawn(B, T);
    if (!Dates) {
      // The maximum's label gave way: its tick is there, and the mouse meets no label over it.
      ASSERT_GT(B->Tick.size(), T.size()) << Listed(T);
      EXPECT_EQ(T.back().Text, "800,000");
      EXPECT_FALSE(Chart->CheckMouseAxes(B->CalcPosValue(1000000) - 3, Round(T.back().Box.CenterPoint().Y)));
    }
    for (const zeltest::TDrawnText& D : T) {
      const TPointF P = D.Box.CenterPoint();
      EXPECT_TRUE(Chart->CheckMouseAxes(Round(P.X), Round(P.Y))) << D.Text;
      ASSERT_GE(Sel->GetHoverIndex(), 0) << D.Text;
      EXPECT_EQ(B->GetItems()->Get(Sel->GetHoverIndex())->GetText(), D.Text);
    }
  }
}

// Times in a set format ("hh:nn") over two and a half days step by 12 hours, reading 12:00 and
// 00:00 in turn; a custom axis at the middle of the plot, titled longer than the plot is high,
// lays its title over the bottom axis' middle label. Its neighbours on either side, a day apart,
// read the same, and so does every stride of 12 hours: no two neighbours drawn may read alike.
TEST_F(AxisLabelLayoutChart, LabelsInASetFormatOnEitherSideOfOneLeftOutReadApart) {
  TChartAxis* B = Over(true, 0, 1);
  const TDateTime Day = EncodeDate(2024, 3, 15);
  Series->Clear();
  Series->GetXValues()->SetDateTime(true);
  for (int I = 0; I <= 20; ++I) Series->AddXY(Day + 0.1 + 2.8 * I / 20, I);
  B->SetDateTimeFormat("hh:nn");
  TChartAxis* Middle = Chart->GetCustomAxes()->Add();
  Middle->SetPositionPercent(50);
  Middle->GetTitle()->SetCaption("a title far longer than the plot is high");
  TChartSeries* Other = Create<TChartSeries>(nullptr);
  Chart->AddSeries(Other);
  Other->AddXY(Day + 1, 0);
  Other->AddXY(Day + 2, 1);
  Other->SetCustomVertAxis(Middle);
  for (const int Width : {300, 320, 340, 360}) {
    const std::vector<zeltest::TDrawnText> T = Paint(B, Width, 140);
    SCOPED_TRACE(std::to_string(Width) + " px: " + Listed(T));
    for (std::size_t I = 1; I < T.size(); ++I) EXPECT_NE(T[I].Text, T[I - 1].Text);
  }
}

// Charts 170 to 270 pixels wide with their legend leave the left axis little room: its labels are
// still drawn whole inside the chart, clear of the legend, and they keep apart; where the legend
// and the labels' room leave the chart a plot area, labels are drawn.
TEST(AxisLabelLayoutNarrow, LabelsStayInsideNarrowChartsWithTheirLegend) {
  const double Ranges[][2] = {{-8.03e7, -7.67e7}, {-1234.5, 99999}, {1e-5, 3e-5}, {-0.00123, 0.00456}, {1e9, 3e9}};
  for (const auto& R : Ranges) {
    for (int Width = 170; Width <= 270; Width += 20) {
      SCOPED_TRACE(FloatToStr(R[0]) + " .. " + FloatToStr(R[1]) + " at " + std::to_string(Width) + " px");
      testing::TChartOnForm Made = testing::ChartOnForm("Chart1", static_cast<float>(Width), 300);
      TChart* Chart = Made.Chart;
      Chart->SetView3D(false);
      Chart->SetBufferedDisplay(false);
      auto* S = Create<TFastLineSeries>(Chart);
      S->SetParentChart(Chart);
      for (int I = 0; I <= 20; ++I) S->AddXY(I, R[0] + (R[1] - R[0]) * I / 20.0);
      TChartAxis* L = Chart->GetLeftAxis();
      L->GetLabelsFont()->SetColor(LabelColor);
      TRecordingCanvas Canvas(Width, 300);
      Chart->Draw(&Canvas, TRectF(0, 0, static_cast<float>(Width), 300));
      const std::vector<zeltest::TDrawnText> T = zeltest::DrawnTexts(Canvas, LabelColor);
      if (axistest::PlotAreaLeft(*Chart)) {
        EXPECT_FALSE(T.empty());
      }
      const TRectF Legend = Chart->GetLegend()->GetRectLegend();
      for (const zeltest::TDrawnText& D : T) {
        EXPECT_GE(D.Box.Left, 0) << D.Text;
        EXPECT_LE(D.Box.Right, Width) << D.Text;
        EXPECT_FALSE(D.Box.IntersectsWith(Legend)) << D.Text << " over the legend";
      }
      EXPECT_EQ(zeltest::FirstCollision(T), "");
      EXPECT_EQ(L->GetItems()->GetCount(), static_cast<std::int32_t>(T.size()));
    }
  }
}

}  // namespace
}  // namespace zel
