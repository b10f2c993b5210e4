// Random legends of every alignment and style on charts of every size, painted as a window paints
// them (the platform's font measures, screen ratios 1, 1.25 and 2) and clicked through the
// control's mouse. After each paint the drawing is read back, item by item (each item is drawn
// in a canvas entity of its own), and held to the rules a user sees:
// - every item drawn is whole inside the chart and inside the legend's frame: its check box and
//   symbol are never cut, and its text only where the text is wider than the room it has;
// - no two items overlap;
// - each symbol is drawn in its series' colour, each text reads the style's text in the
//   legend's font and colour;
// - paging with FirstValue reaches every item;
// - a click on an item's check box or on its text switches exactly its series (or group), a
//   second click switches it back, and a click between items or in an empty cell switches
//   nothing;
// - a plot remains.
// A failing case prints its index and settings. ZEL_LEGEND_CASE=N replays case N alone,
// ZEL_LEGEND_CASES=N runs N cases (ZEL_LEGEND_SEED replaces the seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axis/AxisLabelInvariants.h"
#include "platform/Controls.h"
#include "platform/RecordingCanvas.h"
#include "platform/SysUtils.h"
#include "platform/Canvas.h"
#include "support/SeededRandom.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/canvas/PlatformCanvas.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/series/Series.h"

namespace zel::testing {
namespace {

using zeltest::TSeededRandom;

constexpr TAlphaColor LegendTextColor = 0xFF203040;

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

// ---------------------------------------------------------------------------------------------
// The case

struct TLegendCase {
  int Index = 0;
  int Width = 640, Height = 400;
  float Ratio = 1;
  int Series = 3;
  std::vector<String> Titles;
  std::vector<bool> Active;
  int Groups = 0;
  bool View3D = false;
  bool ChartTitle = false;
  TLegendAlignment Align = TLegendAlignment::laRight;
  bool Custom = false;
  int CustomLeft = 0, CustomTop = 0;
  TLegendStyle Style = TLegendStyle::lsAuto;
  TLegendTextStyle TextStyle = TLegendTextStyle::ltsLeftValue;
  bool CheckBoxes = false, Radio = false;
  int MaxRows = 0;
  TLegendJustify Justify = TLegendJustify::ljAutomatic;
  bool SymbolRight = false, SymbolVisible = true, Squared = true, SymbolPixels = false;
  int SymbolWidth = 20;
  bool Frame = true;
  int FrameWidth = 1;
  bool Bevel = false;
  String Font = "Arial";
  int FontSize = 8;
  bool FontSeriesColor = false;
  int FirstValue = 0;
  bool ResizeChart = true, DrawBehind = false;
  bool Inverted = false, Dividers = false, LegendTitle = false;
  int VertSpacing = 0;
  bool ClickSeriesEvent = false;

  String Text() const {
    static const char* Aligns[] = {"left", "right", "top", "bottom"};
    static const char* Styles[] = {"auto", "series", "values", "last values", "groups"};
    String S = "case " + std::to_string(Index) + ": " + std::to_string(Width) + "x" + std::to_string(Height) +
               " ratio " + FloatToStr(Ratio) + ", " + std::to_string(Series) + " series";
    if (Groups) S += " in " + std::to_string(Groups) + " groups";
    S += String(", legend ") + (Custom ? "at " + std::to_string(CustomLeft) + "," + std::to_string(CustomTop) + " "
                                        : String()) +
         Aligns[int(Align)] + ", style " + Styles[int(Style)] + " text style " + std::to_string(int(TextStyle));
    if (CheckBoxes) S += Radio ? ", radio buttons" : ", check boxes";
    if (MaxRows) S += ", rows up to " + std::to_string(MaxRows);
    S += ", justify " + std::to_string(int(Justify));
    S += String(", symbol ") + (SymbolVisible ? (SymbolRight ? "right" : "left") : "hidden") +
         (Squared ? " squared" : "") + " width " + std::to_string(SymbolWidth) + (SymbolPixels ? "px" : "%");
    S += String(", frame ") + (Frame ? std::to_string(FrameWidth) : "none") + (Bevel ? " bevel" : "");
    S += ", font " + Font + " " + std::to_string(FontSize) + (FontSeriesColor ? " series colours" : "");
    if (FirstValue) S += ", first value " + std::to_string(FirstValue);
    if (!ResizeChart) S += ", over the plot";
    if (DrawBehind) S += ", behind";
    if (Inverted) S += ", inverted";
    if (Dividers) S += ", dividers";
    if (LegendTitle) S += ", titled";
    if (VertSpacing) S += ", spacing " + std::to_string(VertSpacing);
    if (View3D) S += ", 3D";
    if (ChartTitle) S += ", chart title";
    if (ClickSeriesEvent) S += ", OnClickSeries";
    return S;
  }
};

TLegendCase MakeCase(std::uint64_t Seed, int Index) {
  TSeededRandom R(Seed ^ (std::uint64_t(Index) * 0x9E3779B97F4A7C15ull));
  TLegendCase C;
  C.Index = Index;
  static const float Ratios[] = {1.0f, 1.25f, 2.0f};
  C.Ratio = R.Pick(Ratios);
  C.Width = static_cast<int>(R.Spread(120, 2000));
  C.Height = R.Chance(0.3) ? static_cast<int>(R.Spread(120, 2000)) : std::clamp(C.Width * R.Int(40, 90) / 100, 120, 2000);
  C.Series = R.Chance(0.4) ? R.Int(1, 4) : static_cast<int>(R.Spread(1, 80));
  static const char* Others[] = {"Канал", "通道", "Κανάλι", "チャンネル"};
  for (int I = 0; I < C.Series; ++I) {
    String T = "Channel " + std::to_string(I + 1);
    const double K = R.Uniform();
    if (K < 0.08)
      T = "";
    else if (K < 0.16)
      T = "Channel " + std::to_string(I + 1) + " of the logger, sampled at ten kilosamples a second, filtered";
    else if (K < 0.3)
      T = String(R.Pick(Others)) + " " + std::to_string(I + 1);
    C.Titles.push_back(T);
    C.Active.push_back(!R.Chance(0.15));
  }
  C.View3D = R.Chance(0.2);
  C.ChartTitle = R.Chance(0.3);
  static const TLegendAlignment Aligns[] = {TLegendAlignment::laLeft, TLegendAlignment::laRight,
                                            TLegendAlignment::laTop, TLegendAlignment::laBottom};
  C.Align = R.Pick(Aligns);
  C.Custom = R.Chance(0.1);
  if (C.Custom) {
    C.CustomLeft = R.Int(0, C.Width / 2);
    C.CustomTop = R.Int(0, C.Height / 2);
  }
  static const TLegendStyle Styles[] = {TLegendStyle::lsAuto, TLegendStyle::lsSeries, TLegendStyle::lsSeries,
                                        TLegendStyle::lsValues, TLegendStyle::lsLastValues,
                                        TLegendStyle::lsSeriesGroups};
  C.Style = R.Pick(Styles);
  if (C.Style == TLegendStyle::lsSeriesGroups) C.Groups = R.Int(1, std::max(1, C.Series));
  C.TextStyle = static_cast<TLegendTextStyle>(R.Int(0, 10));
  C.CheckBoxes = R.Chance(0.6);
  C.Radio = C.CheckBoxes && R.Chance(0.2);
  C.MaxRows = R.Chance(0.3) ? R.Int(1, 4) : 0;
  C.Justify = static_cast<TLegendJustify>(R.Int(0, 2));
  C.SymbolVisible = R.Chance(0.85);
  C.SymbolRight = R.Chance(0.3);
  C.Squared = R.Chance(0.3);
  C.SymbolPixels = R.Chance(0.3);
  C.SymbolWidth = C.SymbolPixels ? R.Int(4, 40) : R.Int(10, 60);
  C.Frame = R.Chance(0.8);
  C.FrameWidth = R.Int(1, 4);
  C.Bevel = R.Chance(0.15);
  static const char* Fonts[] = {"Arial", "DejaVu Sans", "DejaVu Serif", "Liberation Mono"};
  C.Font = R.Pick(Fonts);
  C.FontSize = R.Int(6, 16);
  C.FontSeriesColor = R.Chance(0.2);
  C.FirstValue = R.Chance(0.2) ? R.Int(1, 12) : 0;
  C.ResizeChart = !R.Chance(0.2);
  C.DrawBehind = R.Chance(0.15);
  C.Inverted = R.Chance(0.2);
  C.Dividers = R.Chance(0.2);
  C.LegendTitle = R.Chance(0.2);
  C.VertSpacing = R.Chance(0.2) ? R.Int(1, 6) : 0;
  // (series drawn over a legend behind them take the clicks there when they tell of clicks)
  C.ClickSeriesEvent = !C.DrawBehind && R.Chance(0.3);
  return C;
}

// ---------------------------------------------------------------------------------------------
// The canvas: notes where each legend item's drawing starts and ends, and its check boxes.

struct TDrawnItem {
  std::size_t First = 0, Last = 0;  // its records on the recording canvas
  std::vector<TRect> Boxes;         // check boxes drawn, as the pixels they cover
};

class TItemCanvas : public TZelCanvas3D {
 public:
  TItemCanvas() { SupportsID = true; }
  void BeginEntity(const String& Name, TVisualBlock* Visual, TZelTransform* Transform) override {
    FNames.push_back(Name);
    if (std::getenv("ZEL_LEGEND_TRACE")) std::fprintf(stderr, "begin %s depth %zu items %zu recs %zu\n", Name.c_str(), FNames.size(), FItemsDepth, RecordCount());
    if (InItems() && FNames.size() == FItemsDepth + 1) Items.push_back({RecordCount(), 0, {}});
    if (Name == "Items" && FNames.size() >= 2 && FNames[FNames.size() - 2] == "Legend") {
      FItemsDepth = FNames.size();
      Items.clear();
      LegendRecords = RecordCount();
    }
    TZelCanvas3D::BeginEntity(Name, Visual, Transform);
  }
  void EndEntity() override {
    TZelCanvas3D::EndEntity();
    if (InItems() && FNames.size() == FItemsDepth + 1 && !Items.empty()) Items.back().Last = RecordCount();
    if (FNames.size() == FItemsDepth) FItemsDepth = 0;
    if (!FNames.empty()) FNames.pop_back();
  }
  void DrawCheckBox(int X, int Y, bool Checked, TAlphaColor Back, bool CheckBox) override {
    if (InItems() && !Items.empty()) Items.back().Boxes.push_back(TRect(X, Y - 1, X + 13, Y + 13));
    TZelCanvas3D::DrawCheckBox(X, Y, Checked, Back, CheckBox);
  }
  std::size_t RecordCount() const { return Recording ? Recording->GetRecords().size() : 0; }
  const TRecordingCanvas* Recording = nullptr;
  std::vector<TDrawnItem> Items;
  std::size_t LegendRecords = 0;

 private:
  bool InItems() const { return FItemsDepth != 0; }
  std::vector<String> FNames;
  std::size_t FItemsDepth = 0;
};

// ---------------------------------------------------------------------------------------------
// The chart

class TLegendCaseChart {
 public:
  explicit TLegendCaseChart(const TLegendCase& C) : Case(C) {
    Chart = Create<TChart>(nullptr);
    Canvas3D = Create<TItemCanvas>();
    Chart->SetInternalCanvas(Canvas3D);
    Chart->GetCanvas()->SetUseBuffer(false);  // (drawn on the recording canvas itself)
    Chart->SetView3D(C.View3D);
    Chart->SetBounds(0, 0, float(C.Width), float(C.Height));
    if (C.ChartTitle) Chart->GetTitle()->SetCaption("Captured session of the logger");
    for (int I = 0; I < C.Series; ++I) {
      auto* S = Create<TCustomSeries>(Chart);
      S->SetTitle(C.Titles[std::size_t(I)]);
      S->SetSeriesColor(ColorOf(I));
      for (int P = 0; P < 4; ++P) S->AddXY(P, (I * 7 + P * 3) % 11);
      S->SetParentChart(Chart);
      S->SetActive(C.Active[std::size_t(I)]);
    }
    for (int G = 0; G < C.Groups; ++G) {
      auto* Group = static_cast<TSeriesGroup*>(Chart->GetSeriesGroups()->Add());
      Group->SetName("Group " + std::to_string(G + 1));
      for (int I = G; I < C.Series; I += C.Groups) Group->Add(Chart->GetSeries(I));
    }
    TChartLegend* L = Chart->GetLegend();
    L->SetAlignment(C.Align);
    L->SetLegendStyle(C.Style);
    L->SetTextStyle(C.TextStyle);
    L->SetCheckBoxes(C.CheckBoxes);
    if (C.Radio) L->SetCheckBoxesStyle(TCheckBoxesStyle::cbsRadio);
    L->SetMaxNumRows(C.MaxRows);
    L->SetHorizJustify(C.Justify);
    TLegendSymbol* Sym = L->GetSymbol();
    Sym->SetVisible(C.SymbolVisible);
    Sym->SetPosition(C.SymbolRight ? TLegendSymbolPosition::spRight : TLegendSymbolPosition::spLeft);
    Sym->SetSquared(C.Squared);
    Sym->SetWidthUnits(C.SymbolPixels ? TLegendSymbolSize::lcsPixels : TLegendSymbolSize::lcsPercent);
    Sym->SetWidth(C.SymbolWidth);
    L->GetFrame()->SetVisible(C.Frame);
    L->GetFrame()->SetWidth(float(C.FrameWidth));
    if (C.Bevel) L->SetBevel(TPanelBevel::bvRaised);
    L->GetFont()->SetName(C.Font);
    L->GetFont()->SetSize(float(C.FontSize));
    L->GetFont()->SetColor(LegendTextColor);
    L->SetFontSeriesColor(C.FontSeriesColor);
    L->SetResizeChart(C.ResizeChart);
    L->SetDrawBehind(C.DrawBehind);
    L->SetInverted(C.Inverted);
    L->GetDividingLines()->SetVisible(C.Dividers);
    L->SetVertSpacing(C.VertSpacing);
    if (C.LegendTitle) L->GetTitle()->SetCaption("Records");
    if (C.Custom) {
      L->SetCustomPosition(true);
      L->SetLeft(float(C.CustomLeft));
      L->SetTop(float(C.CustomTop));
    }
    if (C.ClickSeriesEvent) Chart->OnClickSeries = [this](auto&&...) { ++SeriesClicks; };
  }
  ~TLegendCaseChart() { Chart->Free(); }

  static TAlphaColor ColorOf(int I) {
    return 0xFF000000u | ((std::uint32_t(I) * 2654435761u) & 0x00FFFFFFu) | 0x00010101u;
  }
  TChartLegend* Legend() const { return Chart->GetLegend(); }

  void Paint() {
    Canvas = std::make_unique<axistest::TRatioCanvas>(Case.Width, Case.Height, Case.Ratio);
    Canvas3D->Items.clear();
    Canvas3D->Recording = Canvas.get();
    Chart->Draw(Canvas.get(), TRectF(0, 0, float(Case.Width), float(Case.Height)));
  }
  std::vector<bool> ActiveFlags() const {
    std::vector<bool> A;
    for (int I = 0; I < Chart->SeriesCount(); ++I) A.push_back(Chart->GetSeries(I)->GetActive());
    return A;
  }
  void SetActiveFlags(const std::vector<bool>& A) {
    for (int I = 0; I < Chart->SeriesCount(); ++I) Chart->GetSeries(I)->SetActive(A[std::size_t(I)]);
  }
  void Click(TPointF P) {
    SimulateMouse(Chart, TSimMouseKind::Press, TMouseButton::mbLeft, {}, P.X, P.Y);
    SimulateMouse(Chart, TSimMouseKind::Release, TMouseButton::mbLeft, {}, P.X, P.Y);
  }

  const TLegendCase& Case;
  TChart* Chart = nullptr;
  TItemCanvas* Canvas3D = nullptr;
  std::unique_ptr<axistest::TRatioCanvas> Canvas;
  int SeriesClicks = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading the drawing back

// The box a text record covers, measured by the platform's font engine in its font.
TRectF TextBox(const TCanvasRecord& R) {
  const std::unique_ptr<TTextLayout> Layout = TTextLayoutManager::DefaultTextLayout(nullptr);
  TFont Font;
  Font.SetFamily(R.FontFamily);
  Font.SetSize(R.FontSize);
  Font.SetStyle(R.FontStyle);
  Layout->SetFont(&Font);
  const float W = Layout->MeasureLine(R.Text), H = Layout->GetLineHeight();
  auto Place = [](TTextAlign A, float Lo, float Hi, float Size) {
    if (A == TTextAlign::Center) return (Lo + Hi - Size) / 2;
    return A == TTextAlign::Trailing ? Hi - Size : Lo;
  };
  const float L = Place(R.HAlign, R.Rect.Left, R.Rect.Right, W);
  const float T = Place(R.VAlign, R.Rect.Top, R.Rect.Bottom, H);
  const TPointF A = TPointF(L, T) * R.Matrix, B = TPointF(L + W, T + H) * R.Matrix;
  return TRectF(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

TRectF Union(const TRectF& A, const TRectF& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return TRectF(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom));
}

TRectF Intersection(const TRectF& A, const TRectF& B) {
  return TRectF(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom));
}

// A inside B, allowing Slack pixels.
bool Inside(const TRectF& A, const TRectF& B, float Slack = 0.5f) {
  return A.Left >= B.Left - Slack && A.Top >= B.Top - Slack && A.Right <= B.Right + Slack &&
         A.Bottom <= B.Bottom + Slack;
}

bool Overlap(const TRectF& A, const TRectF& B, float Slack = 0.5f) {
  return A.Left < B.Right - Slack && B.Left < A.Right - Slack && A.Top < B.Bottom - Slack &&
         B.Top < A.Bottom - Slack;
}

String RectText(const TRectF& R) {
  return "(" + FloatToStr(R.Left) + "," + FloatToStr(R.Top) + ")-(" + FloatToStr(R.Right) + "," +
         FloatToStr(R.Bottom) + ")";
}

// The bounds of a drawing record (lines: both ends; shapes: their rectangle).
TRectF RecordBounds(const TCanvasRecord& R) {
  TRectF B = R.Rect;
  if (!R.Points.empty() && R.Kind != TRecordKind::DrawArc && R.Kind != TRecordKind::FillArc) {
    B = TRectF(R.Points[0].X, R.Points[0].Y, R.Points[0].X, R.Points[0].Y);
    for (TPointF P : R.Points) B = Union(B, TRectF(P.X, P.Y, P.X, P.Y));
  }
  const TPointF A = TPointF(B.Left, B.Top) * R.Matrix, C = TPointF(B.Right, B.Bottom) * R.Matrix;
  return TRectF(std::min(A.X, C.X), std::min(A.Y, C.Y), std::max(A.X, C.X), std::max(A.Y, C.Y));
}

// One item as drawn.
struct TReadItem {
  String Text;             // its texts, joined by the column separator
  TAlphaColor TextColor = 0;
  String FontFamily;
  std::vector<TRectF> TextBoxes;  // each text's box as far as it is seen
  std::vector<bool> TextCut;
  std::vector<TRectF> TextWhole;  // each text's whole box
  TRectF Box;              // its check box (empty without)
  int Boxes = 0;
  TRectF Symbol;           // its symbol's records in the item's colour
  bool SymbolCut = false;
  TRectF Extent;           // all of it
};

// What a legend lists, by the rules: the number of items and the text and colour of item I.
struct TExpected {
  int Count = 0;
  bool Boxes = false;
  std::function<String(int)> Text;
  std::function<TAlphaColor(int)> Color;     // the symbol's colour
  std::function<std::vector<int>(int)> Members;  // the series item I switches
};

TExpected Expect(TLegendCaseChart& T) {
  TChart* C = T.Chart;
  TChartLegend* L = T.Legend();
  const TLegendCase& K = T.Case;
  TExpected E;
  TLegendStyle Style = K.Style;
  std::vector<int> Shown;  // series listed, in order
  for (int I = 0; I < C->SeriesCount(); ++I) {
    TChartSeries* S = C->GetSeries(I);
    if (S->GetShowInLegend() && (K.CheckBoxes || S->GetActive())) Shown.push_back(I);
  }
  if (Style == TLegendStyle::lsAuto) {
    int Active = 0;
    for (int I = 0; I < C->SeriesCount(); ++I) Active += C->GetSeries(I)->GetActive() ? 1 : 0;
    Style = K.CheckBoxes || Active > 1 ? TLegendStyle::lsSeries : TLegendStyle::lsValues;
  }
  E.Boxes = K.CheckBoxes && Style != TLegendStyle::lsValues && K.Style != TLegendStyle::lsValues;
  // Without check boxes a legend is drawn only while some series is active.
  const bool Drawn = E.Boxes || C->CountActiveSeries() > 0;
  auto Clean = [](String S) {
    std::replace(S.begin(), S.end(), ZelLineSeparator, ' ');
    return S;
  };
  switch (Style) {
    case TLegendStyle::lsSeries:
    case TLegendStyle::lsLastValues:
    case TLegendStyle::lsAuto:
      E.Count = int(Shown.size());
      E.Text = [=](int I) {
        TChartSeries* S = C->GetSeries(Shown[std::size_t(I)]);
        if (Style == TLegendStyle::lsSeries) return TChartSeries::SeriesTitleOrName(S, true);
        return Clean(S->LegendString(S->CountLegendItems() - 1, K.TextStyle));
      };
      E.Color = [=](int I) { return C->GetSeries(Shown[std::size_t(I)])->GetSeriesColor(); };
      E.Members = [=](int I) { return std::vector<int>{Shown[std::size_t(I)]}; };
      break;
    case TLegendStyle::lsValues: {
      TChartSeries* S = L->GetLegendSeries();
      E.Count = S ? S->CountLegendItems() : 0;
      E.Text = [=](int I) { return Clean(S->LegendString(I, K.TextStyle)); };
      E.Color = [=](int I) { return S->LegendItemColor(S->LegendToValueIndex(I)); };
      E.Members = [](int) { return std::vector<int>{}; };
      break;
    }
    case TLegendStyle::lsSeriesGroups: {
      TSeriesGroups* G = C->GetSeriesGroups();
      E.Count = G->GetCount();
      E.Text = [=](int I) { return G->Get(I)->GetName(); };
      E.Color = [](int) { return TAlphaColor(0); };
      E.Members = [=](int I) {
        std::vector<int> M;
        for (int J = 0; J < G->Get(I)->GetSeries()->GetCount(); ++J) M.push_back(C->IndexOfSeries(G->Get(I)->GetSeries()->Get(J)));
        return M;
      };
      break;
    }
  }
  if (!Drawn) E.Count = 0;
  return E;
}

// The items of the last paint, read from their records.
std::vector<TReadItem> ReadItems(TLegendCaseChart& T) {
  const std::vector<TCanvasRecord>& Records = T.Canvas->GetRecords();
  std::vector<TReadItem> Items;
  const int N = int(T.Canvas3D->Items.size());
  for (int P = 0; P < N; ++P) {
    const TDrawnItem& D = T.Canvas3D->Items[std::size_t(P)];
    TReadItem It;
    for (const TRect& B : D.Boxes) It.Box = Union(It.Box, TRectF(float(B.Left), float(B.Top), float(B.Right), float(B.Bottom)));
    It.Boxes = int(D.Boxes.size());
    for (std::size_t K = D.First; K < D.Last && K < Records.size(); ++K) {
      const TCanvasRecord& R = Records[K];
      if (R.Kind == TRecordKind::FillText) {
        if (R.Text.empty()) continue;
        if (!It.Text.empty() || !It.TextBoxes.empty()) It.Text += ZelColumnSeparator;
        It.Text += R.Text;
        It.TextColor = R.Color;
        It.FontFamily = R.FontFamily;
        const TRectF Whole = TextBox(R);
        TRectF Seen = Whole;
        bool Cut = false;
        if (R.Clipped) {
          Seen = Intersection(Whole, R.ClipRect);
          Cut = Seen.Width() < Whole.Width() - 1;
        }
        It.TextWhole.push_back(Whole);
        It.TextBoxes.push_back(Seen);
        It.TextCut.push_back(Cut);
        It.Extent = Union(It.Extent, Seen);
      }
    }
    It.Extent = Union(It.Extent, It.Box);
    Items.push_back(It);
  }
  return Items;
}

// The symbol of item P: its records in Colour (none for a colour of 0).
void ReadSymbol(TLegendCaseChart& T, int P, TAlphaColor Colour, TReadItem& It) {
  if (Colour == 0) return;
  const std::vector<TCanvasRecord>& Records = T.Canvas->GetRecords();
  const TDrawnItem& D = T.Canvas3D->Items[std::size_t(P)];
  for (std::size_t K = D.First; K < D.Last && K < Records.size(); ++K) {
    const TCanvasRecord& R = Records[K];
    if (R.Kind == TRecordKind::FillText || R.Color != Colour) continue;
    const TRectF B = RecordBounds(R);
    It.Symbol = Union(It.Symbol, B);
    if (R.Clipped && !Inside(B, R.ClipRect, 0.5f)) It.SymbolCut = true;
  }
  It.Extent = Union(It.Extent, It.Symbol);
}

struct TPageResult {
  int Drawn = 0;
  std::vector<TReadItem> Items;
  TRectF Frame;
};

// Paints with FirstValue First and checks the items drawn; returns them.
TPageResult CheckPage(TLegendCaseChart& T, const TExpected& E, int First, std::vector<String>& Faults) {
  TChartLegend* L = T.Legend();
  L->SetFirstValue(First);
  T.Paint();
  TPageResult Page;
  auto Fault = [&](const String& What) {
    if (Faults.size() < 8) Faults.push_back("first value " + std::to_string(First) + ": " + What);
  };
  const TRectF Chart(0, 0, float(T.Case.Width), float(T.Case.Height));
  const TRectF Plot = T.Chart->ChartRect;
  if (!(Plot.Width() >= 1 && Plot.Height() >= 1)) Fault("no plot remains: " + RectText(Plot));
  const TRectF Frame = L->GetFrameRect();
  Page.Frame = Frame;
  // A legend that takes no room lies over the plot the axes left, off their labels (where the
  // plot is within the chart and can hold it).
  if (!T.Case.ResizeChart && !T.Case.Custom && !Frame.IsEmpty() && Inside(Plot, Chart) &&
      Plot.Width() >= Frame.Width() && Plot.Height() >= Frame.Height() && !Inside(Frame, Plot, 1.5f))
    Fault("the legend " + RectText(Frame) + " over the plot reaches out of it " + RectText(Plot));
  Page.Items = ReadItems(T);
  Page.Drawn = int(Page.Items.size());
  const int Shown = Page.Drawn;
  for (int P = 0; P < Shown; ++P) {
    TReadItem& It = Page.Items[std::size_t(P)];
    const int Index = T.Case.Inverted ? First + Shown - 1 - P : First + P;
    const String Name = "item " + std::to_string(Index) + " \"" + It.Text + "\"";
    if (Index >= E.Count) {
      Fault(Name + " is drawn, but there are only " + std::to_string(E.Count) + " items");
      continue;
    }
    const TAlphaColor Colour = T.Case.SymbolVisible ? E.Color(Index) : 0;
    ReadSymbol(T, P, Colour, It);
    // Texts: the style's text, in the legend's font and colour (or the series').
    String Wanted = E.Text(Index);  // (an empty last column draws no text)
    while (!Wanted.empty() && Wanted.back() == ZelColumnSeparator) Wanted.pop_back();
    if (It.Text != Wanted) Fault(Name + " should read \"" + Wanted + "\"");
    if (!It.TextBoxes.empty()) {
      if (It.FontFamily != T.Case.Font) Fault(Name + " is drawn in " + It.FontFamily);
      if (!T.Case.FontSeriesColor && It.TextColor != LegendTextColor) Fault(Name + " is not in the legend's colour");
    }
    // Check boxes and symbols whole, everything inside the chart and the frame.
    if (E.Boxes != (It.Boxes == 1)) Fault(Name + " has " + std::to_string(It.Boxes) + " check boxes");
    if (!It.Box.IsEmpty() && !(Inside(It.Box, Frame) && Inside(It.Box, Chart)))
      Fault(Name + ": its check box " + RectText(It.Box) + " is not inside the frame " + RectText(Frame));
    // (a symbol as wide as a share of empty texts has no width)
    const bool NoWidth = It.Text.empty() && !T.Case.Squared && !T.Case.SymbolPixels;
    if (Colour != 0 && !NoWidth && T.Legend()->GetLegendStyle() != TLegendStyle::lsSeriesGroups) {
      if (It.Symbol.IsEmpty() && It.Symbol.Width() <= 0 && It.Symbol.Height() <= 0 &&
          It.Symbol.Left == 0 && It.Symbol.Top == 0)
        Fault(Name + " has no symbol in its series' colour");
      else if (It.SymbolCut || !Inside(It.Symbol, Frame, 1.5f) || !Inside(It.Symbol, Chart, 1.5f))
        Fault(Name + ": its symbol " + RectText(It.Symbol) + " is cut or outside the frame " + RectText(Frame));
    }
    for (std::size_t K = 0; K < It.TextBoxes.size(); ++K) {
      if (!Inside(It.TextBoxes[K], Frame, 1.5f) || !Inside(It.TextBoxes[K], Chart, 1.5f))
        Fault(Name + ": its text " + RectText(It.TextBoxes[K]) + " reaches out of the frame " + RectText(Frame));
      // A text is cut only at the end of its room: at the frame, its own symbol after it or
      // the next item on its row.
      if (It.TextCut[K]) {
        float End = Frame.Right;
        // (a symbol after the text holds its room, drawn as the series draws it: maybe narrower)
        if (!It.Symbol.IsEmpty() && It.Symbol.Left >= It.TextBoxes[K].Left) End = It.TextBoxes[K].Right;
        for (const TReadItem& O : Page.Items)
          if (&O != &It && O.Extent.Left >= It.TextBoxes[K].Right - 1 &&
              O.Extent.Top < It.Extent.Bottom && It.Extent.Top < O.Extent.Bottom)
            End = std::min(End, O.Extent.Left);
        if (It.TextBoxes[K].Right < End - float(T.Case.FrameWidth + (T.Case.Bevel ? 2 : 0) + 14))
          Fault(Name + ": its text is cut at " + FloatToStr(It.TextBoxes[K].Right) + ", short of its room's end " +
                FloatToStr(End));
      }
    }
    for (int Q = 0; Q < P; ++Q)
      if (Overlap(It.Extent, Page.Items[std::size_t(Q)].Extent, 1.0f))
        Fault(Name + " " + RectText(It.Extent) + " overlaps \"" + Page.Items[std::size_t(Q)].Text + "\" " +
              RectText(Page.Items[std::size_t(Q)].Extent));
  }
  return Page;
}

// Where to click on item Position of the last paint (false when it has no such part).
using TClickPlace = std::function<bool(const std::vector<TReadItem>&, TPointF&)>;

// A click at the place, then one more at the same place of the item drawn again: on item Index
// the first switches its series (group), the second switches them back (check boxes; radio
// buttons leave it on); Index -1: nothing switches.
void CheckClick(TLegendCaseChart& T, const TExpected& E, int Index, const TClickPlace& Place, const String& Where,
                std::vector<String>& Faults) {
  const std::vector<bool> Before = T.ActiveFlags();
  TPointF P;
  if (!Place(ReadItems(T), P)) return;
  auto Switched = [&](const std::vector<bool>& From) {
    std::vector<bool> To = From;
    if (Index < 0 || !E.Boxes) return To;
    const std::vector<int> Members = E.Members(Index);
    if (T.Case.Radio) {
      for (int I = 0; I < E.Count; ++I)
        for (int M : E.Members(I)) To[std::size_t(M)] = false;
      for (int M : Members) To[std::size_t(M)] = true;
    } else if (T.Legend()->GetLegendStyle() == TLegendStyle::lsSeriesGroups) {
      // A group switches on when none of its series is on, else off.
      bool NoneOn = true;
      for (int M : Members) NoneOn = NoneOn && !From[std::size_t(M)];
      for (int M : Members) To[std::size_t(M)] = NoneOn;
    } else {
      for (int M : Members) To[std::size_t(M)] = !From[std::size_t(M)];
    }
    return To;
  };
  auto Fail = [&](const String& What) {
    if (Faults.size() < 8)
      Faults.push_back("a click " + Where + " at " + FloatToStr(P.X) + "," + FloatToStr(P.Y) + " " + What);
  };
  const std::vector<bool> After = Switched(Before);
  T.Click(P);
  if (T.ActiveFlags() != After) {
    Fail(Index >= 0 ? "did not switch exactly item " + std::to_string(Index) : "switched a series");
  } else if (Index >= 0 && E.Boxes && !T.Case.Radio) {
    T.Paint();
    if (!Place(ReadItems(T), P)) {
      Fail("left item " + std::to_string(Index) + " undrawn");
    } else {
      T.Click(P);
      if (T.ActiveFlags() != Switched(After)) Fail("once more did not switch item " + std::to_string(Index) + " back");
    }
  }
  T.SetActiveFlags(Before);
  T.Paint();
}

void RunCase(const TLegendCase& K, std::vector<String>& Faults) {
  TLegendCaseChart T(K);
  const TExpected E = Expect(T);
  // Paging reaches every item: each page lists the items from its first value on.
  int First = 0, Pages = 0;
  while (First < E.Count && Pages < 200) {
    TPageResult Page = CheckPage(T, E, First, Faults);
    if (Page.Drawn == 0 && std::getenv("ZEL_LEGEND_TRACE")) {
      TChartLegend* L = T.Legend();
      std::fprintf(stderr, "plot %s shape %s rows %d cols %d total %d last %d first %d itemh %d\n", RectText(T.Chart->ChartRect).c_str(), RectText(L->ShapeBounds).c_str(), L->NumRows, L->NumCols, L->ITotalItems, L->ILastValue, L->GetFirstValue(), L->ItemHeight);
    }
    if (Page.Drawn == 0) {
      Faults.push_back("first value " + std::to_string(First) + " of " + std::to_string(E.Count) +
                       " items: nothing is listed");
      break;
    }
    First += Page.Drawn;
    ++Pages;
  }
  if (!Faults.empty()) return;
  // Clicks on the page the case starts at.
  const int Start = std::min(K.FirstValue, std::max(E.Count - 1, 0));
  TPageResult Page = CheckPage(T, E, Start, Faults);
  if (!Faults.empty()) return;
  const int Shown = Page.Drawn;
  // At most a few items of each page are clicked (the first, the last and some between).
  std::vector<int> Picks;
  for (int P = 0; P < Shown; ++P)
    if (P == 0 || P == Shown - 1 || P % std::max(1, Shown / 4) == 0) Picks.push_back(P);
  for (int P : Picks) {
    const TReadItem& It = Page.Items[std::size_t(P)];
    const int Index = K.Inverted ? Start + Shown - 1 - P : Start + P;
    const std::size_t At = std::size_t(P);
    auto OnBox = [At](const std::vector<TReadItem>& Items, TPointF& Pt) {
      if (At >= Items.size() || Items[At].Box.IsEmpty()) return false;
      const TRectF& B = Items[At].Box;
      Pt = TPointF((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
      return true;
    };
    auto OnText = [At](const std::vector<TReadItem>& Items, TPointF& Pt) {
      if (At >= Items.size()) return false;
      for (const TRectF& B : Items[At].TextBoxes)
        if (B.Width() >= 2 && B.Height() >= 2) {
          Pt = TPointF((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
          return true;
        }
      return false;
    };
    CheckClick(T, E, Index, OnBox, "on the check box of \"" + It.Text + "\"", Faults);
    CheckClick(T, E, Index, OnText, "on the text of \"" + It.Text + "\"", Faults);
    if (!Faults.empty()) return;
  }
  // Clicks on no item: right of the last item on its row, where no item is drawn (an empty
  // place of a row), and below the items.
  TRectF Items;
  for (const TReadItem& It : Page.Items) Items = Union(Items, It.Extent);
  const TRectF& F = Page.Frame;
  if (Shown > 0) {
    // An empty place of the last row: where the next column would be, when the last row holds
    // fewer items than the first (columns are as far apart as the first row's first two items).
    const TReadItem& Last = Page.Items.back();
    auto Row = [&](const TReadItem& It) { return It.Extent.Top; };
    std::size_t FirstRow = 0, LastRow = 0;
    for (const TReadItem& It : Page.Items) {
      FirstRow += std::abs(Row(It) - Row(Page.Items.front())) < 1 ? 1 : 0;
      LastRow += std::abs(Row(It) - Row(Last)) < 1 ? 1 : 0;
    }
    auto Fixed = [](TPointF At) {
      return [At](const std::vector<TReadItem>&, TPointF& Pt) {
        Pt = At;
        return true;
      };
    };
    if (!T.Legend()->GetVertical() && FirstRow >= 2 && LastRow < FirstRow && !K.Inverted) {
      const float Step = Page.Items[1].Extent.Left - Page.Items[0].Extent.Left;
      const float X = Last.Extent.Left + Step + std::min(8.0f, Step / 2), Y = (Last.Extent.Top + Last.Extent.Bottom) / 2;
      if (Step > 0 && X < F.Right - 3) CheckClick(T, E, -1, Fixed(TPointF(X, Y)), "in an empty place of the last row", Faults);
    }
    // (a row is as high as its texts, boxes and symbols, its spacing and dividing line)
    const float YB = Items.Bottom + float(K.VertSpacing + 6);
    if (YB < F.Bottom - 2) CheckClick(T, E, -1, Fixed(TPointF((Items.Left + Items.Right) / 2, YB)), "below the items", Faults);
  }
}

TEST(LegendProperty, EveryItemIsListedWholeAndSwitchesItsSeries) {
  const std::uint64_t Seed = std::uint64_t(EnvInt("ZEL_LEGEND_SEED", 4807));
  const int One = EnvInt("ZEL_LEGEND_CASE", -1);
  const int Cases = EnvInt("ZEL_LEGEND_CASES", 120);
  int Failed = 0;
  for (int I = One >= 0 ? One : 0; I < (One >= 0 ? One + 1 : Cases); ++I) {
    const TLegendCase K = MakeCase(Seed, I);
    std::vector<String> Faults;
    try {
      RunCase(K, Faults);
    } catch (const std::exception& X) {
      Faults.push_back(String("raised ") + X.what());
    }
    if (Faults.empty()) continue;
    ++Failed;
    String Text = K.Text() + "\n";
    for (const String& F : Faults) Text += "  " + F + "\n";
    Text += "  replay: ZEL_LEGEND_CASE=" + std::to_string(I) + "\n";
    ADD_FAILURE() << Text;
    if (Failed >= 10) break;
  }
}

}  // namespace
}  // namespace zel::testing
