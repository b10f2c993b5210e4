// A random chart (RandomChart.h) brought to a state users leave charts in before they store
// them: points made not-a-number or null, given colours (one exactly its series' colour) and
// labels, marks shown and painted at other zooms first, the view turned in 3D by the rotate
// tool's steps with fractions of a degree, zoomed by the wheel and panned, the axes zoomed,
// scrolled and unzoomed, series switched off as a legend click does, the mouse moved over the
// chart and out again, drawn lines (one at y -0) whose pen a dialog read before the tool's pen
// changed. Each step is chosen from the seed; the steps taken are told for a failing case.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Bitmap.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/View3D.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Marks.h"
#include "zelgraph/engine/Tools.h"
#include "zelgraph/tools/DrawLine.h"
#include "zelgraph/tools/MiscTools.h"
#include "zelgraph/tools/RotateTool.h"
#include "tests/support/RandomChart.h"

namespace zel::testing {

template <typename T>
T* FindTool(TChart* C) {
  for (std::int32_t I = 0; I < C->GetTools()->GetCount(); ++I)
    if (auto* T_ = dynamic_cast<T*>(C->GetTools()->Get(I))) return T_;
  return nullptr;
}

// Brings the chart to a state chosen by Seed; returns the steps taken, in words.
inline std::vector<String> BringToUserState(TChart* C, std::uint32_t Seed) {
  TSeededRandom Rnd(Seed * 2654435761u + 12345u);
  std::vector<String> Done;
  auto Paint = [&] { TOwned<TBitmap> B(PaintToBitmap(C)); };
  auto Fraction = [&](int Lo, int Hi) { return Rnd.Between(Lo * 100, Hi * 100) / 100.0 + 0.001 * Rnd.Between(1, 9); };
  // The repaint monitor shows how fast the chart was painted, which no copy can share.
  if (auto* Monitor = FindTool<TRepaintMonitor>(C)) Monitor->Free();

  // Points of the series that hold their own.
  for (std::int32_t I = 0; I < C->SeriesCount(); ++I) {
    TChartSeries* S = C->GetSeries(I);
    if (!S->ManualData || S->Count() < 2) continue;
    const std::int32_t N = S->Count();
    const String Name = S->GetName();
    if (Rnd.Chance(400)) {
      S->AddXY(S->GetXValues()->Value[N - 1] + 1, std::numeric_limits<double>::quiet_NaN(), "nan");
      Done.push_back(Name + ": a NaN point");
    }
    if (Rnd.Chance(400)) {
      S->SetNull(static_cast<std::int32_t>(Rnd.Below(static_cast<std::uint32_t>(N))));
      Done.push_back(Name + ": a null point");
    }
    if (Rnd.Chance(400)) {
      S->SetValueColor(static_cast<std::int32_t>(Rnd.Below(static_cast<std::uint32_t>(N))), S->GetSeriesColor());
      Done.push_back(Name + ": a point given its series' colour");
    }
    if (Rnd.Chance(300)) {
      S->SetValueColor(static_cast<std::int32_t>(Rnd.Below(static_cast<std::uint32_t>(N))), 0xFF000000u | (Rnd.Bits() & 0xFFFFFF));
      Done.push_back(Name + ": a point coloured");
    }
    if (Rnd.Chance(300)) {
      S->SetXLabel(static_cast<std::int32_t>(Rnd.Below(static_cast<std::uint32_t>(N))), "lbl " + std::to_string(Rnd.Below(100)));
      Done.push_back(Name + ": a label");
    }
    if (Rnd.Chance(500)) {
      S->GetMarks()->SetVisible(true);
      Done.push_back(Name + ": marks shown");
    }
  }
  // Painted zoomed in first: marks placed then leave positions behind.
  if (Rnd.Chance(500)) {
    Paint();
    C->ZoomPercent(Rnd.Chance(500) ? 130 : 70);
    Paint();
    C->UndoZoom();
    Done.push_back("painted zoomed, then unzoomed");
  }
  // 3D, turned by the rotate tool's steps and zoomed by the wheel, panned.
  if (Rnd.Chance(500)) {
    C->SetView3D(true);
    Done.push_back("3D");
    if (TRotateTool* R = FindTool<TRotateTool>(C); R && Rnd.Chance(700)) {
      const double AX = Fraction(-20, 20), AY = Fraction(-20, 20);
      R->DoRotation(AX, AY);
      Done.push_back("turned by " + std::to_string(AX) + ", " + std::to_string(AY));
    }
    TView3DOptions* O = C->GetView3DOptions();
    if (Rnd.Chance(400)) {
      O->SetZoomFloat(O->GetZoomFloat() * (Rnd.Chance(500) ? 1.1 : 0.9));
      Done.push_back("3D wheel zoom");
    }
    if (Rnd.Chance(400)) {
      O->SetHorizOffsetFloat(Fraction(-30, 30));
      O->SetVertOffsetFloat(Fraction(-30, 30));
      Done.push_back("3D pan");
    }
  }
  // Zooms and pans of the axes.
  const std::int32_t Zooms = Rnd.Between(0, 3);
  for (std::int32_t Z = 0; Z < Zooms; ++Z) {
    Paint();
    switch (Rnd.Below(4)) {
      case 0:
        C->ZoomPercent(Rnd.Chance(500) ? 110 : 90);
        Done.push_back("zoom percent");
        break;
      case 1: {
        const TRectF R = C->GetChartRect();
        const float W = R.Width(), H = R.Height();
        C->ZoomRect(TRectF(R.Left + W * 0.1f, R.Top + H * 0.2f, R.Left + W * 0.7f, R.Top + H * 0.9f));
        Done.push_back("zoom rectangle");
        break;
      }
      case 2:
        C->GetBottomAxis()->Scroll(Fraction(-3, 3), false);
        C->GetLeftAxis()->Scroll(Fraction(-3, 3), false);
        Done.push_back("pan");
        break;
      default:
        C->UndoZoom();
        Done.push_back("undo zoom");
        break;
    }
  }
  // A legend click switches a series off.
  if (C->SeriesCount() > 0 && Rnd.Chance(300)) {
    C->GetSeries(static_cast<std::int32_t>(Rnd.Below(static_cast<std::uint32_t>(C->SeriesCount()))))->SetActive(false);
    Done.push_back("a series switched off");
  }
  // Drawn lines, one at y -0; a dialog reads a line's pen; then the tool's pen changes.
  if (TDrawLineTool* D = FindTool<TDrawLineTool>(C); D && Rnd.Chance(600)) {
    D->GetLines()->AddLine(static_cast<float>(Fraction(0, 10)), -0.0f, static_cast<float>(Fraction(0, 10)),
                           static_cast<float>(Fraction(0, 40)));
    D->GetLines()->AddLine(static_cast<float>(Fraction(0, 10)), static_cast<float>(Fraction(0, 40)),
                           static_cast<float>(Fraction(0, 10)), -0.0f);
    Done.push_back("two lines drawn");
    if (Rnd.Chance(500)) {
      (void)D->GetLines()->Get(0)->GetPen();
      Done.push_back("a line's pen read");
    }
    if (Rnd.Chance(500)) {
      D->GetPen()->SetColor(0xFF000000u | (Rnd.Bits() & 0xFFFFFF));
      Done.push_back("the tool's pen changed");
    }
  }
  // The mouse over the chart, then out of it.
  if (Rnd.Chance(400)) {
    Paint();
    const TRectF R = C->GetChartRect();
    C->MouseMove({}, R.Left + R.Width() * 0.5f, R.Top + R.Height() * 0.5f);
    C->MouseMove({}, static_cast<float>(C->GetWidth()) - 4, 8);
    C->DoMouseLeave();
    Done.push_back("mouse moved over and out");
  }
  Paint();
  return Done;
}

}  // namespace zel::testing
