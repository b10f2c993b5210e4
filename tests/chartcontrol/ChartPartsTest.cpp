// The chart's walls, titles and legend as the chart uses them: creation, stacking, clicks,
// check boxes, the back colour and the wall sizes next to the axes.
#include <gtest/gtest.h>

#include "platform/Filer.h"
#include "platform/StringList.h"
#include "platform/Streams.h"
#include "tests/chartcontrol/ChartFixture.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/chart/Walls.h"
#include "zelgraph/engine/SeriesLegend.h"

namespace zel::testing {
namespace {

class ChartPartsTest : public ChartFixture {
 protected:
  // A point of the chart where the legend reports Item, found by scanning its bounds.
  bool LegendPoint(std::int32_t Item, TPointF& P) {
    // Needs a prior paint so the legend rectangle holds drawn bounds. Rows run from Top to Bottom
    // and, within each row, columns from Left to Right, both ends included. The first pixel whose
    // Clicked result equals Item is returned. For example, bounds 10..12 by 40..41 try at most 3
    // rows of 2 pixels each.
    const TRectF R = Chart->GetLegend()->GetRectLegend();
    for (int Y = Round(R.Top); Y <= Round(R.Bottom); ++Y)
      for (int X = Round(R.Left); X <= Round(R.Right); ++X)
        if (Chart->GetLegend()->Clicked(X, Y) == Item) {
          P = TPointF(static_cast<float>(X), static_cast<float>(Y));
          return true;
        }
    // False when no pixel maps to Item, for example when the legend lists fewer entries. Callers
    // ASSERT on it, so a test stops rather than clicking at an unset point.
    return false;
  }
  // The midpoint of a rectangle. Bounds Left 10, Top 20, Right 30, Bottom 60 give the point 20,40.
  static TPointF CentreOf(const TRectF& R) { return TPointF((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
};

// No Paint comes first. Hit-testing the corner and the origin must not bring the optional titles
// or the right wall into being, while the legend and walls already exist.
TEST_F(ChartPartsTest, DrawingCreatesNoTitles) {
  TPointF Corner(1, 1);
  TChartClickedPart P;
  Chart->CalcClickedPart(Corner, P);
  Chart->CalcClickedPart(TPointF(0, 0), P);
  // The Existing calls report a part without creating it. The Get calls create one, as the next
  // test shows.
  EXPECT_EQ(Chart->ExistingTitle(), nullptr);
  EXPECT_EQ(Chart->ExistingSubTitle(), nullptr);
  EXPECT_EQ(Chart->ExistingFoot(), nullptr);
  EXPECT_EQ(Chart->ExistingSubFoot(), nullptr);
  EXPECT_NE(Chart->GetLegend(), nullptr);
  EXPECT_NE(Chart->GetWalls(), nullptr);
  EXPECT_EQ(Chart->GetWalls()->ExistingRight(), nullptr);
}

TEST_F(ChartPartsTest, WritingNilFreesATitleAndReadingMakesAFreshOne) {
  Chart->GetSubTitle()->SetCaption("Old");
  // Writing nullptr frees the subtitle, so the next GetSubTitle builds a new one with an empty
  // caption and "Old" is gone.
  Chart->SetSubTitle(nullptr);
  EXPECT_EQ(Chart->ExistingSubTitle(), nullptr);
  EXPECT_EQ(Chart->GetSubTitle()->GetCaption(), "");
  // Feet are foot titles: below the chart.
  EXPECT_FALSE(Chart->GetFoot()->GetOnTop());
  EXPECT_TRUE(Chart->GetTitle()->GetOnTop());
}

TEST_F(ChartPartsTest, TitlesStackAroundTheChartRectangle) {
  Chart->GetTitle()->SetCaption("Title");
  Chart->GetSubTitle()->SetCaption("Sub");
  Chart->GetFoot()->SetCaption("Foot");
  Chart->GetSubFoot()->SetCaption("Subfoot");
  Paint();
  const TRectF T = Chart->GetTitle()->GetShapeBounds();
  const TRectF S = Chart->GetSubTitle()->GetShapeBounds();
  const TRectF F = Chart->GetFoot()->GetShapeBounds();
  const TRectF SF = Chart->GetSubFoot()->GetShapeBounds();
  const TRectF CR = Chart->GetChartRect();
  // Above the chart rectangle the title sits over the subtitle; below it the subfoot sits over the
  // foot. EXPECT_LE lets neighbouring edges touch.
  EXPECT_LE(T.Bottom, S.Top);
  EXPECT_LE(S.Bottom, CR.Top);
  EXPECT_LE(CR.Bottom, SF.Top);
  EXPECT_LE(SF.Bottom, F.Top);
}

TEST_F(ChartPartsTest, PressOnATitleFiresOnClickTitle) {
  struct Case {
    TChartTitle* Title;
    TChartClickedPartStyle Part;
  };
  // Each title is paired with the part style CalcClickedPart must report at that title's centre.
  const Case Cases[] = {{Chart->GetTitle(), TChartClickedPartStyle::cpTitle},
                        {Chart->GetSubTitle(), TChartClickedPartStyle::cpSubTitle},
                        {Chart->GetFoot(), TChartClickedPartStyle::cpFoot},
                        {Chart->GetSubFoot(), TChartClickedPartStyle::cpSubFoot}};
  // All four titles get captions before the single Paint, so each has bounds to aim at.
  for (const Case& C : Cases) C.Title->SetCaption("Some title");
  Paint();
  TChartTitle* Clicked = nullptr;
  Chart->OnClickTitle = [&](TCustomChart*, TChartTitle* T, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
    Clicked = T;
  };
  for (const Case& C : Cases) {
    TChartTitle* T = C.Title;
    const TPointF P = CentreOf(T->GetShapeBounds());
    TChartClickedPart Part;
    Chart->CalcClickedPart(P, Part);
    EXPECT_EQ(Part.Part, C.Part);
    // Cleared before each press so a title recorded in the previous case cannot pass this one.
    Clicked = nullptr;
    Chart->MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
    EXPECT_EQ(Clicked, T);
    // A press on a title must not start a zoom drag.
    EXPECT_FALSE(Chart->GetZoom()->GetActive());
    // Releases the press before the next case.
    Chart->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  }
}

TEST_F(ChartPartsTest, LegendCheckBoxSwitchesTheSeries) {
  // With two series the legend lists two entries, and item 1 is the second series.
  TPointSeries* Second = AddSeries({1, 2}, {5, 6});
  Chart->GetLegend()->SetCheckBoxes(true);
  Paint();
  TPointF P;
  ASSERT_TRUE(LegendPoint(1, P));
  TChartClickedPart Part;
  Chart->CalcClickedPart(P, Part);
  EXPECT_EQ(Part.Part, TChartClickedPartStyle::cpLegend);
  // For a legend hit, PointIndex carries the legend item's index.
  EXPECT_EQ(Part.PointIndex, 1);

  Chart->MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
  Chart->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  EXPECT_FALSE(Second->GetActive());
  EXPECT_TRUE(Series->GetActive());
  EXPECT_FALSE(Chart->GetZoom()->GetActive());
  Chart->MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
  Chart->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
  EXPECT_TRUE(Second->GetActive());
}

TEST_F(ChartPartsTest, OnClickLegendDecidesWhetherTheBackgroundFollows) {
  AddSeries({1, 2}, {5, 6});
  Paint();
  TPointF P;
  ASSERT_TRUE(LegendPoint(0, P));
  // Keep true makes the legend handler set CancelMouse, which must stop OnClickBackground. False
  // lets the background handler run once. The counters start at zero on each pass.
  for (bool Keep : {true, false}) {
    int Legend = 0, Background = 0;
    Chart->OnClickLegend = [&](TCustomChart*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
      ++Legend;
      Chart->SetCancelMouse(Keep);
    };
    Chart->OnClickBackground = [&](TCustomChart*, TMouseButton, TShiftState, std::int32_t, std::int32_t) {
      ++Background;
    };
    Chart->MouseDown(TMouseButton::mbLeft, {}, P.X, P.Y);
    Chart->MouseUp(TMouseButton::mbLeft, {}, P.X, P.Y);
    EXPECT_EQ(Legend, 1);
    EXPECT_EQ(Background, Keep ? 0 : 1);
  }
}

TEST_F(ChartPartsTest, LegendTextPassesThroughOnGetLegendText) {
  Series->SetTitle("Volts");
  Chart->GetLegend()->SetLegendStyle(TLegendStyle::lsSeries);
  // Appends " #" and the index to the text the legend computed, so "Volts" at index 0 becomes
  // "Volts #0".
  Chart->OnGetLegendText = [](TCustomChart*, TLegendStyle, std::int32_t Index, String& Text) {
    Text = Text + " #" + std::to_string(Index);
  };
  Chart->GetLegend()->CalcLegendStyle();
  EXPECT_EQ(Chart->FormattedLegend(0), "Volts #0");
}

// The back wall starts transparent, so the back colour equals the chart colour. Once the wall is
// opaque its colour wins, until 3D walls are switched off; the wall stays opaque throughout.
TEST_F(ChartPartsTest, BackColorFollowsAnOpaqueBackWall) {
  TChartWall* Back = Chart->GetBackWall();
  EXPECT_TRUE(Back->GetTransparent());
  EXPECT_EQ(Chart->GetBackColor(), Chart->GetColor());
  Back->SetTransparent(false);
  Back->SetColor(0xFF336699);
  EXPECT_EQ(Chart->GetBackColor(), 0xFF336699u);
  Chart->SetView3DWalls(false);
  EXPECT_EQ(Chart->GetBackColor(), Chart->GetColor());
}

TEST_F(ChartPartsTest, OldStreamsMaySetTheBackColor) {
  struct Case {
    std::function<void(TWriter&)> Value;
    TAlphaColor Expect;
  };
  // Each case writes BackColor in one stored form: a plain integer, two kinds of identifier, and a
  // hash-prefixed identifier. Reading any of them must put the expected colour on the back wall.
  const Case Cases[] = {
      {[](TWriter& W) { W.WriteInteger(0xFF00FF00); }, 0xFF00FF00},
      {[](TWriter& W) { W.WriteIdent("claRed"); }, 0xFFFF0000},
      {[](TWriter& W) { W.WriteIdent("clWhite"); }, 0xFFFFFFFF},
      {[](TWriter& W) { W.WriteIdent("#FF102030"); }, 0xFF102030},
  };
  for (const Case& C : Cases) {
    TMemoryStream S;
    {
      TWriter W(&S);
      W.WritePropName("BackColor");
      C.Value(W);
      W.WriteListEnd();
    }
    // Rewinds so the reader starts at the property name.
    S.SetPosition(0);
    TOwned<TChart> B(Create<TChart>(nullptr));
    TReader R(&S);
    R.ReadProperties(B.get());
    R.ReadListEnd();
    EXPECT_EQ(B->GetBackWall()->GetColor(), C.Expect);
  }
}

// The second argument decides whether background colours count. With true, both the back wall
// colour and the chart colour are taken; with false, the back wall colour is free. A series' own
// colour is taken unless that same series is passed as the third argument.
TEST_F(ChartPartsTest, BackgroundColoursAreNotFreeForSeries) {
  Chart->GetBackWall()->SetColor(0xFF445566);
  EXPECT_FALSE(Chart->IsFreeSeriesColor(0xFF445566, true, nullptr));
  EXPECT_TRUE(Chart->IsFreeSeriesColor(0xFF445566, false, nullptr));
  EXPECT_FALSE(Chart->IsFreeSeriesColor(Chart->GetColor(), true, nullptr));
  EXPECT_FALSE(Chart->IsFreeSeriesColor(Series->GetSeriesColor(), false, nullptr));
  EXPECT_TRUE(Chart->IsFreeSeriesColor(Series->GetSeriesColor(), false, Series));
}

TEST_F(ChartPartsTest, WallSizeNextToEachAxis) {
  Chart->GetWalls()->GetLeft()->SetSize(5);
  Chart->GetWalls()->GetBottom()->SetSize(6);
  Chart->GetWalls()->GetBack()->SetSize(7);
  struct Case {
    bool View3D;
    TChartAxis* Axis;
    std::int32_t Expect;
  };
  const Case Cases[] = {
      {false, Chart->GetLeftAxis(), 0},  {true, Chart->GetLeftAxis(), 5}, {true, Chart->GetBottomAxis(), 6},
      {true, Chart->GetTopAxis(), 7},    {true, Chart->GetRightAxis(), 0},  // the right wall was never made
  };
  for (const Case& C : Cases) {
    Chart->SetView3D(C.View3D);
    EXPECT_EQ(Chart->CalcWallSize(C.Axis), C.Expect);
  }
  EXPECT_EQ(Chart->GetWalls()->ExistingRight(), nullptr);
  // The last case left View3D true, so this shows that a hidden wall counts as 0 even in 3D.
  Chart->GetWalls()->GetLeft()->SetVisible(false);
  EXPECT_EQ(Chart->CalcWallSize(Chart->GetLeftAxis()), 0);
}

TEST_F(ChartPartsTest, AssignCopiesTitlesLegendAndWalls) {
  TOwned<TChart> B(Create<TChart>(nullptr));
  B->GetFoot()->SetCaption("old foot");
  Chart->GetTitle()->SetCaption("Copied");
  Chart->GetLegend()->SetCheckBoxes(true);
  Chart->GetWalls()->GetLeft()->SetSize(9);
  // Copies the caption, the check-box setting and the wall size. B's own foot is freed because the
  // source has none.
  B->Assign(Chart);
  ASSERT_NE(B->ExistingTitle(), nullptr);
  EXPECT_EQ(B->GetTitle()->GetCaption(), "Copied");
  EXPECT_EQ(B->ExistingFoot(), nullptr);  // the source has none
  EXPECT_TRUE(B->GetLegend()->GetCheckBoxes());
  EXPECT_EQ(B->GetWalls()->GetLeft()->GetSize(), 9);
}

TEST_F(ChartPartsTest, FlatChartDrawsOnlyTheBackWall) {
  // A 2D chart: the opaque back wall fills the chart rectangle; no other wall is drawn.
  Chart->GetBackWall()->SetTransparent(false);
  // The back wall is green and the left wall red. In 2D no red may appear inside the chart
  // rectangle.
  Chart->GetBackWall()->SetColor(0xFF00FF00);
  Chart->GetWalls()->GetLeft()->SetColor(0xFFFF0000);
  TOwned<TBitmap> Bmp(PaintToBitmap(Chart));
  ASSERT_NE(Bmp.get(), nullptr);
  const TRectF CR = Chart->GetChartRect();
  int Inside = 0, Green = 0, Red = 0;
  // A 2-pixel inset keeps the rectangle's border out of the count.
  for (int Y = Round(CR.Top) + 2; Y < Round(CR.Bottom) - 2; ++Y)
    for (int X = Round(CR.Left) + 2; X < Round(CR.Right) - 2; ++X) {
      // Masking with 0xFFFFFF drops the alpha byte so only RGB is compared.
      const TAlphaColor P = Bmp->GetPixel(X, Y) & 0xFFFFFFu;
      ++Inside;
      Green += P == 0x00FF00u;
      Red += P == 0xFF0000u;
    }
  // Grid lines cross the wall; most of it shows.
  EXPECT_GT(Green, Inside / 2);
  EXPECT_EQ(Red, 0);
}

}  // namespace
}  // namespace zel::testing

namespace zel::testing {
namespace {

TEST_F(ChartPartsTest, CursorShowsAHandOverASelectableLegendItem) {
  AddSeries({1, 2}, {5, 6});
  // With 5,5 off the legend, the cursor must return to crCross, the cursor set through
  // SetOriginalCursor.
  Chart->GetLegend()->GetSelected()->SetVisible(true);  // visible selection makes items clickable
  Chart->SetOriginalCursor(crCross);
  Paint();
  TPointF P;
  ASSERT_TRUE(LegendPoint(0, P));
  Chart->MouseMove({}, P.X, P.Y);
  EXPECT_EQ(Chart->GetCursor(), crHandPoint);
  const TPointF Empty = Inside(5, 5);
  Chart->MouseMove({}, Empty.X, Empty.Y);
  EXPECT_EQ(Chart->GetCursor(), crCross);
}

// In 3D the left, bottom and back walls frame the series; each opaque wall's colour shows.
TEST_F(ChartPartsTest, ThreeDimensionalChartDrawsItsWalls) {
  // 3D with an opaque back wall. Each of the three walls gets its own colour and a solid brush,
  // and each colour must cover more than 20 pixels anywhere in the bitmap.
  Chart->SetView3D(true);
  Chart->GetBackWall()->SetTransparent(false);
  struct Case {
    TChartWall* Wall;
    TAlphaColor Color;
  };
  const Case Cases[] = {{Chart->GetBackWall(), 0xFF00FF00},
                        {Chart->GetLeftWall(), 0xFFFF0000},
                        {Chart->GetBottomWall(), 0xFF0000FF}};
  for (const Case& C : Cases) {
    C.Wall->SetColor(C.Color);
    C.Wall->GetBrush()->SetKind(TBrushKind::Solid);
  }
  TOwned<TBitmap> Bmp(PaintToBitmap(Chart));
  ASSERT_NE(Bmp.get(), nullptr);
  for (const Case& C : Cases) {
    int Count = 0;
    for (int Y = 0; Y < Bmp->GetHeight(); ++Y)
      for (int X = 0; X < Bmp->GetWidth(); ++X) Count += (Bmp->GetPixel(X, Y) & 0xFFFFFFu) == (C.Color & 0xFFFFFFu);
    // Prints the failing case's colour in hex.
    EXPECT_GT(Count, 20) << std::hex << C.Color;
  }
}

TEST(ChartCreation, HookReplacesThePaletteChoice) {
  int Calls = 0;
  // Reset to nullptr right after the one creation so the hook does not reach later tests.
  ZelNewChartHook = [&](TCustomChart*) { ++Calls; };
  TOwned<TChart> C(Create<TChart>(nullptr));
  ZelNewChartHook = nullptr;
  // Outside design time the hook is not called and the chart keeps index 0.
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(C->GetColorPaletteIndex(), 0);
  EXPECT_TRUE(C->ColorPalette.empty());
}

}  // namespace
}  // namespace zel::testing

namespace zel::testing {
namespace {

// The legend lists the values of the only series: hovering an item hovers that point too.
TEST_F(ChartPartsTest, HoverOnAValuesLegendMarksThePoint) {
  // Preconditions: hover is on, legend selection is visible, and with one series the legend lists
  // values, so item 2 is the series' third point.
  ASSERT_TRUE(Chart->GetHover()->GetVisible());
  Chart->GetLegend()->GetSelected()->SetVisible(true);
  Paint();
  ASSERT_EQ(Chart->GetLegend()->GetInternalLegendStyle(), TLegendStyle::lsValues);
  TPointF P;
  ASSERT_TRUE(LegendPoint(2, P));
  Chart->MouseMove({}, P.X, P.Y);
  ASSERT_NE(Series->ExistingSelected(), nullptr);
  // The series' selection and the legend's selection both hover index 2.
  EXPECT_EQ(Series->ExistingSelected()->GetHoverIndex(), 2);
  EXPECT_EQ(Chart->GetLegend()->ExistingSelected()->GetHoverIndex(), 2);
  // The mouse leaves the chart: nothing stays hovered, the legend's item neither.
  Chart->DoMouseLeave();
  // After the mouse leaves, both hover indices read -1.
  EXPECT_EQ(Series->ExistingSelected()->GetHoverIndex(), -1);
  EXPECT_EQ(Chart->GetLegend()->ExistingSelected()->GetHoverIndex(), -1);
}

// Over a series legend, the legend hovers the entry of the last series the mouse hovers.
TEST_F(ChartPartsTest, HoverOnASeriesLegendFollowsTheHoveredSeries) {
  TPointSeries* Second = AddSeries({1, 3}, {50, 70});
  Second->GetSelected();
  Chart->GetLegend()->GetSelected()->SetVisible(true);
  Paint();
  ASSERT_EQ(Chart->GetLegend()->GetInternalLegendStyle(), TLegendStyle::lsSeries);
  // Moves to the pixel of the second series' first point. The legend must then hover the entry at
  // that series' index.
  Chart->MouseMove({}, static_cast<float>(Second->CalcXPos(0)), static_cast<float>(Second->CalcYPos(0)));
  EXPECT_EQ(Second->ExistingSelected()->GetHoverIndex(), 0);
  EXPECT_EQ(Chart->GetLegend()->ExistingSelected()->GetHoverIndex(), Chart->IndexOfSeries(Second));
  const TPointF Empty = Inside(5, 5);
  Chart->MouseMove({}, Empty.X, Empty.Y);
  // Once the mouse is over an empty spot, the legend's hover clears to -1.
  EXPECT_EQ(Chart->GetLegend()->ExistingSelected()->GetHoverIndex(), -1);
}

}  // namespace
}  // namespace zel::testing
