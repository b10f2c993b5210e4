/*
 * Implements the chart component on top of the axis panel. AfterConstruction creates the parts and
 * picks a starting palette, and the destructor frees them. Palette selection keeps -2 as the
 * custom palette held in ColorPalette, which is streamed only in that case; BackColor is read from
 * old streams as a name or a number but never written. ClearChart empties series, tools,
 * animations and axes, then takes its defaults by assigning from a fresh chart of the same class.
 * Other methods list child components for streaming, reorder series, step pages and give display
 * names to parts and axes.
 */
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/chart/Walls.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/Filer.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesList.h"
#include "zelgraph/engine/Tools.h"
#include "zelgraph/engine/ValueList.h"
#include "zelgraph/procs/Procs.h"

namespace zel {

ZEL_DEFINE_COMPONENT_CLASS(TCustomChart, TCustomAxisPanel)
ZEL_DEFINE_COMPONENT_CLASS(TChart, TCustomChart)

TZelNewChartHook ZelNewChartHook;
TShiftState ZelScrollKeyShift;
double AnimatedZoomFactor = 3.0;

// The palette a new chart takes when the options name none.
static constexpr int DefaultChartPalette = 13;

// Only the base is built here; the parts and the palette are set up in AfterConstruction.
TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {}

void TCustomChart::AfterConstruction() {
  TCustomAxisPanel::AfterConstruction();
  TAutoRepaintScope Quiet(this, false);
  // Creation runs while Quiet is still in scope, before any palette is applied.
  CreateParts();
  RestoredAxisScales = true;
  // With no hook, the palette comes from the option; for example, an option above
  // ZelMaxPaletteIndex or below 0 falls back to 13. With a hook, the hook runs only at design time
  // and only when the owner is absent or not loading a stream.
  if (!ZelNewChartHook) {
    // An option that names no palette is ignored as one that cannot be read.
    const int Option = ZelReadIntegerOption("DefaultPalette", DefaultChartPalette);
    SetColorPaletteIndex(Option >= 0 && Option <= ZelMaxPaletteIndex ? Option
                                                                     : DefaultChartPalette);
  } else if (IsDesigning()) {
    TComponent* O = GetComponentOwner();
    if (!O || !O->IsLoading()) ZelNewChartHook(this);
  }
}

// The saved scales are dropped and auto repaint is turned off before the parts are freed.
TCustomChart::~TCustomChart() {
  FSavedScales.clear();
  SetAutoRepaint(false);
  FreeParts();
}

// ---------------------------------------------------------------------------------------------
// Palette

void TCustomChart::SetColorPaletteIndex(std::int32_t Value) {
  // Setting the index already held applies nothing again. Switching to -2 first applies the
  // current palette: a positive index applies that palette, otherwise the colours of
  // ZelColorPalette. Only then is -2 recorded. For example, going from 5 to -2 applies palette 5
  // and stores -2, and no palette is applied for -2 itself.
  if (Value == FColorPaletteIndex) return;
  if (Value == -2) {
    if (FColorPaletteIndex > 0)
      TColorPalettes::ApplyPalette(this, FColorPaletteIndex);
    else
      TColorPalettes::ApplyPalette(this, ZelColorPalette, static_cast<int>(ZelColorPalette.size()) - 1);
  }
  FColorPaletteIndex = Value;
  if (Value != -2) TColorPalettes::ApplyPalette(this, Value);
}

// ---------------------------------------------------------------------------------------------
// Stored properties

namespace {

struct TNamedColor {
  const char* Name;
  TAlphaColor Color;
};

// The colour names old streams may hold (with the "cl" or "cla" prefix).
constexpr TNamedColor NamedColors[] = {
    {"black", 0xFF000000},   {"maroon", 0xFF800000}, {"green", 0xFF008000},  {"olive", 0xFF808000},
    {"navy", 0xFF000080},    {"purple", 0xFF800080}, {"teal", 0xFF008080},   {"gray", 0xFF808080},
    {"silver", 0xFFC0C0C0},  {"red", 0xFFFF0000},    {"lime", 0xFF00FF00},   {"yellow", 0xFFFFFF00},
    {"blue", 0xFF0000FF},    {"fuchsia", 0xFFFF00FF}, {"aqua", 0xFF00FFFF},  {"white", 0xFFFFFFFF},
    {"null", 0x00000000},    {"none", 0x00000000},   {"grey", 0xFF808080},   {"cream", 0xFFF0FBFF},
    {"skyblue", 0xFF87CEEB}, {"moneygreen", 0xFFC0DCC0}, {"ltgray", 0xFFC0C0C0}, {"dkgray", 0xFF808080},
};

// A colour identifier of an old stream: a colour name with its prefix, or a number in "$" or
// "#" hexadecimal. Anything else is a read error.
TAlphaColor ColorFromIdent(const String& Ident) {
  String S;
  // Lowercasing first lets "clRed", "CLRED" and "$ff" match like their lowercase forms.
  for (char C : Ident) S += static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  // The prefix must be followed by 1 to 8 digits, so the value fits 32 bits. For example,
  // "$FF0000" gives 0x00FF0000.
  if (!S.empty() && (S[0] == '$' || S[0] == '#') && S.size() > 1 && S.size() <= 9) {
    std::uint32_t V = 0;
    for (std::size_t I = 1; I < S.size(); ++I) {
      const char C = S[I];
      int D;
      if (C >= '0' && C <= '9')
        D = C - '0';
      else if (C >= 'a' && C <= 'f')
        D = C - 'a' + 10;
      else
        throw EReadError(SInvalidPropertyValue);
      // Each digit shifts in four more bits, left to right.
      V = (V << 4) | static_cast<std::uint32_t>(D);
    }
    return V;
  }
  String Name;
  // The "cla" pass runs first, and when its remainder is unknown the "cl" pass still runs. For
  // example, "claqua" finds no "qua" but then finds "aqua".
  if (S.rfind("cla", 0) == 0) {
    Name = S.substr(3);
    for (const TNamedColor& N : NamedColors)
      if (Name == N.Name) return N.Color;
  }
  if (S.rfind("cl", 0) == 0) {
    Name = S.substr(2);
    for (const TNamedColor& N : NamedColors)
      if (Name == N.Name) return N.Color;
  }
  throw EReadError(SInvalidPropertyValue);
}

// Values outside the int32 range saturate: 5000000000 becomes 2147483647.
std::int32_t ClampToInt32(Int64 V) {
  return static_cast<std::int32_t>(std::clamp<Int64>(V, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void TCustomChart::DefineProperties(TFiler* Filer) {
  TCustomAxisPanel::DefineProperties(Filer);
  // This line has no writer and is not stored, so BackColor is only ever read.
  Filer->DefineProperty("BackColor", [this](TReader* R) { ReadBackColor(R); }, nullptr, false);
  bool StoreIndex;
  // Under an ancestor, such as an inherited form, the index is stored only when it differs from
  // the ancestor's.
  if (auto* A = dynamic_cast<TCustomChart*>(Filer->GetAncestor()))
    StoreIndex = A->FColorPaletteIndex != FColorPaletteIndex;
  else
    // -1 (no palette of its own) is stored too: a new chart starts with a palette, so leaving
    // it out would give the chart back a palette when it is read again.
    StoreIndex = true;
  // Reading goes through SetColorPaletteIndex, so the loaded index applies its palette.
  Filer->DefineProperty(
      "ColorPaletteIndex", [this](TReader* R) { SetColorPaletteIndex(ClampToInt32(R->ReadInt64())); },
      [this](TWriter* W) { W->WriteInteger(FColorPaletteIndex); }, StoreIndex);
  // The custom colours are written only while the index is -2.
  Filer->DefineProperty(
      "ColorPalette", [this](TReader* R) { ReadColorPalette(R); }, [this](TWriter* W) { WriteColorPalette(W); },
      FColorPaletteIndex == -2);
}

void TCustomChart::ReadBackColor(TReader* Reader) {
  TAlphaColor C;
  // Old streams hold the colour either as an identifier or as an integer.
  if (Reader->NextValue() == TValueType::vaIdent)
    C = ColorFromIdent(Reader->ReadIdent());
  else
    C = static_cast<TAlphaColor>(Reader->ReadInt64());
  SetBackColor(C);
}

void TCustomChart::ReadColorPalette(TReader* Reader) {
  // Read the whole list first, so that a bad stream leaves the palette as it was.
  std::vector<TAlphaColor> Colors;
  // The colours collect in a local list and replace ColorPalette only after the list end is read.
  // Each entry is read as a 64-bit integer and truncated to TAlphaColor.
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) Colors.push_back(static_cast<TAlphaColor>(Reader->ReadInt64()));
  Reader->ReadListEnd();
  ColorPalette = std::move(Colors);
  // An empty list drops the custom palette by setting the index to -1.
  if (ColorPalette.empty()) SetColorPaletteIndex(-1);
}

void TCustomChart::WriteColorPalette(TWriter* Writer) {
  Writer->WriteListBegin();
  for (TAlphaColor C : ColorPalette) Writer->WriteInteger(C);
  Writer->WriteListEnd();
}

// ---------------------------------------------------------------------------------------------
// Assignment and children

void TCustomChart::Assign(TPersistent* Source) {
  // The palette index is set before the parts are assigned, and the base Assign runs last in every
  // case. A source that is not a chart gets only the base Assign.
  if (auto* C = dynamic_cast<TCustomChart*>(Source)) {
    SetColorPaletteIndex(C->FColorPaletteIndex);
    AssignParts(C);
  }
  TCustomAxisPanel::Assign(Source);
}

void TCustomChart::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  TCustomAxisPanel::GetChildren(Proc, Root);
  // This loops over copies of the tool and animation lists, so a Proc that changes either list
  // does not disturb the loop. Tools come after the base children, and animations come last.
  for (TZelCustomTool* T : std::vector<TZelCustomTool*>(FTools->GetList())) Proc(T);
  for (TZelCustomTool* A : std::vector<TZelCustomTool*>(FAnimations->GetList())) Proc(A);
}

void TCustomChart::FillValueSourceItems(TObject* ValueList, const std::function<void(const String&)>& Proc) {
  auto* V = dynamic_cast<TChartValueList*>(ValueList);
  // Proc is never called when the value list is not a chart value list, has no owner series, or
  // when no Proc is given. It is also skipped when the owner's data source is not a series.
  if (!V || !V->GetOwnerSeries() || !Proc) return;
  auto* Source = dynamic_cast<TChartSeries*>(V->GetOwnerSeries()->GetDataSource());
  if (!Source) return;
  TChartValueLists* Lists = Source->GetValuesList();
  for (std::int32_t I = 0; I < Lists->Count(); ++I) Proc(Lists->Get(I)->GetName());
}

// ---------------------------------------------------------------------------------------------
// Series and pages

void TCustomChart::RemoveAllSeries() {
  while (SeriesCount() > 0) RemoveSeries(0);
}

void TCustomChart::SeriesUp(TChartSeries* Series) {
  const std::int32_t I = IndexOfSeries(Series);
  // This excludes the first series (index 0) and a series not in the chart (-1).
  if (I > 0) ExchangeSeries(I, I - 1);
}

void TCustomChart::SeriesDown(TChartSeries* Series) {
  const std::int32_t I = IndexOfSeries(Series);
  // The upper bound leaves the last series in place; -1 is excluded as above.
  if (I >= 0 && I < SeriesCount() - 1) ExchangeSeries(I, I + 1);
}

void TCustomChart::NextPage() { FPage->NextPage(); }
void TCustomChart::PreviousPage() { FPage->PreviousPage(); }

TChartSeries* TCustomChart::GetASeries() const {
  // This returns the first active series in list order, or nullptr when none is active or the
  // chart has none.
  for (std::int32_t I = 0; I < SeriesCount(); ++I)
    if (GetSeries(I)->GetActive()) return GetSeries(I);
  return nullptr;
}

void TCustomChart::ClearChart() {
  // Each series is detached from its data source before all series are freed.
  for (std::int32_t I = 0; I < SeriesCount(); ++I)
    if (GetSeries(I)->GetDataSource()) GetSeries(I)->SetDataSource(nullptr);
  FreeAllSeries(nullptr);
  FSeriesList->Clear();
  FTools->Clear();
  FAnimations->Clear();
  for (TChartAxis* A : std::vector<TChartAxis*>(FAxes->GetList()))
    if (A->GetItems()) A->GetItems()->Clear();
  // Axis items are cleared before the axes are reset.
  FAxes->Reset();
  // A fresh chart of the same class carries every default.
  const TClass* Cls = ClassType();
  // A class without a factory yields a TCustomChart. Fresh is owned by TOwned and goes when the
  // method returns.
  TOwned<TObject> Fresh(Cls->Factory ? Cls->Create(nullptr) : Create<TCustomChart>(nullptr));
  auto* C = dynamic_cast<TCustomChart*>(Fresh.get());
  // If the cast fails, the chart stays emptied but keeps its other settings.
  if (!C) return;
  // The fresh chart takes this chart's parent before its settings, palette index included, are
  // assigned here.
  C->SetParent(GetParent());
  Assign(C);
}

std::vector<TRectF> TCustomChart::PartsAroundPlot() {
  // Titles are listed in the order title, subtitle, foot, subfoot, and only those drawn at their
  // automatic position. The legend frame is added last.
  std::vector<TRectF> Parts;
  for (TChartTitle* T : {FTitle, FSubTitle, FFoot, FSubFoot})
    if (T && T->ShouldDraw() && !T->GetCustomPosition()) Parts.push_back(T->GetShapeBounds());
  // The legend's frame as drawn (none when it lists nothing).
  if (FLegend)
    if (const TRectF Frame = FLegend->GetFrameRect(); Frame.Width() > 0) Parts.push_back(Frame);
  return Parts;
}

String TCustomChart::AxisTitleOrName(TChartAxis* Axis) {
  if (!Axis) return String();
  // A non-empty title caption takes precedence over every built-in name.
  if (TChartAxisTitle* T = Axis->ExistingTitle()) {
    const String Caption = T->GetCaption();
    if (!Caption.empty()) return Caption;
  }
  // The depth axes are matched by identity before orientation is checked. For example, a
  // horizontal axis on the other side with no caption is named with ZelMsg_TopAxis.
  if (Axis == GetDepthAxis()) return ZelMsg_DepthAxis;
  if (Axis == GetDepthTopAxis()) return ZelMsg_DepthTopAxis;
  if (Axis->GetHorizontal()) return Axis->GetOtherSide() ? ZelMsg_TopAxis : ZelMsg_BottomAxis;
  return Axis->GetOtherSide() ? ZelMsg_RightAxis : ZelMsg_LeftAxis;
}

// ---------------------------------------------------------------------------------------------
// Published properties

ZEL_BEGIN_PUBLISHED(TCustomChart)
  P::Obj("BackWall", &Self::GetBackWall),
  P::Obj("BottomWall", &Self::GetBottomWall),
  P::Obj("Foot", &Self::GetFoot, &Self::ExistingFoot),
  P::Obj("LeftWall", &Self::GetLeftWall),
  P::Obj("Legend", &Self::GetLegend),
  P::Obj("RightWall", &Self::GetRightWall, [](Self* C) { return C->GetWalls()->ExistingRight(); }),
  P::Obj("SubFoot", &Self::GetSubFoot, &Self::ExistingSubFoot),
  P::Obj("SubTitle", &Self::GetSubTitle, &Self::ExistingSubTitle),
  P::Obj("Title", &Self::GetTitle, &Self::ExistingTitle),
  // The back wall's pen, written as BackWall.Pen; read, not written.
  P::Obj("Frame", &Self::GetFrame, &Self::GetFrame, [](Self*) { return false; }),
  P::Event("OnAllowScroll", &Self::OnAllowScroll),
  P::Event("OnClickAxis", &Self::OnClickAxis),
  P::Event("OnClickBackground", &Self::OnClickBackground),
  P::Event("OnClickLegend", &Self::OnClickLegend),
  P::Event("OnClickSeries", &Self::OnClickSeries),
  P::Event("OnClickTitle", &Self::OnClickTitle),
  P::Event("OnGetLegendPos", &Self::OnGetLegendPos),
  P::Event("OnGetLegendRect", &Self::OnGetLegendRect),
  P::Event("OnGetLegendText", &Self::OnGetLegendText),
ZEL_END_PUBLISHED

}  // namespace zel
