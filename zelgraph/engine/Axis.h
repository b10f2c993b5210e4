// The chart axis: its scale (automatic and manual ends, rounding, logarithmic and date-time
// modes, label increment), its labels and their text, its layout inside the chart rectangle with
// the value-to-pixel mapping, and its drawing (line, ticks, grid, title, labels, sub-axes).
//
// The pens of the axis (TChartAxisPen, TTicks, TAxisGridPen) and the label settings
// (TAxisLabels) are declared here; the text shapes it owns (title, labels format, back shape) and
// the custom label items live in AxisItems.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/Types.h"
#include "zelgraph/canvas/Geometry.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/engine/AxisLabelLayout.h"
#include "zelgraph/procs/DateTimeSteps.h"

namespace zel {

class TCustomAxisPanel;
class TChartSeries;
class TChartValueList;
class TCustomTextShape;
class TZelTransform;
class TZelFont;
class TAutomaticText;
class TZelSelected;
class TChartAxis;
class TChartAxisTitle;
class TAxisBackShape;
class TAxisItem;
class TAxisItems;
class TAxisLabelsFormat;
class TChartCustomAxes;
class TCanvas3D;
class TFiler;

// Engine-wide limits of the axes.
// The smallest label step and half the span given to equal ends, at values of about unit size
// (TChartAxis::SmallestIncrement and EqualEndsHalfSpan take them to other magnitudes).
constexpr double MinAxisIncrement = 1e-12;
constexpr double MinAxisRange = 1e-10;
// Value labels write at most 15 significant digits: no label step is finer than this share of
// the values it labels.
constexpr double FinestLabelStep = 1e-14;
// The share of their value that equal ends span at each side where MinAxisRange is too fine
// for labels (a thousand of the finest steps they show) or too wide for the value.
constexpr double EqualEndsShare = 1e3 * FinestLabelStep;
// Half the span SetMinMax gives to ends that are one value (SameWithinUlps) at Value:
// MinAxisRange, or EqualEndsShare of a value at which MinAxisRange would make no range that
// labels show.
double EqualEndsHalfSpan(double Value);
// The pixel clamp of the checked mappings (32767 once the engine unit started).
extern std::int32_t ZelMaxPixelPos;
// Pixels beyond the axis line that still hit the axis.
inline std::int32_t ZelAxisClickGap = 3;

enum class TAxisLabelAlign { alDefault, alOpposite, alCenter };
enum class TAxisLabelStyle { talAuto, talNone, talValue, talMark, talText, talPointValue };
enum class TAxisLabelsPosition { lpAtTick, lpBeforeTick, lpAfterTick, lpCenter };
enum class TPenLineMode { lmLine, lmCylinder, lmRectangle };
enum class TAxisTitlePosition { tpStart, tpCenter, tpEnd };
// Units of an axis position shift.
enum class TAxisPosUnits { muPercent, muPixels };
ZEL_ENUM_NAMES(TAxisPosUnits, "muPercent", "muPixels");
ZEL_ENUM_NAMES(TAxisLabelAlign, "alDefault", "alOpposite", "alCenter");
ZEL_ENUM_NAMES(TAxisLabelStyle, "talAuto", "talNone", "talValue", "talMark", "talText", "talPointValue");
ZEL_ENUM_NAMES(TAxisLabelsPosition, "lpAtTick", "lpBeforeTick", "lpAfterTick", "lpCenter");
ZEL_ENUM_NAMES(TPenLineMode, "lmLine", "lmCylinder", "lmRectangle");
ZEL_ENUM_NAMES(TAxisTitlePosition, "tpStart", "tpCenter", "tpEnd");

using TAxisDrawLabelEvent = std::function<void(TChartAxis* Sender, std::int32_t& X, std::int32_t& Y,
                                               std::int32_t& Z, String& Text, bool& DrawLabel)>;
using TAxisDrawGrids = std::function<void(TChartAxis* Sender)>;
using TAxisOnGetNextLabel =
    std::function<void(TChartAxis* Sender, std::int32_t LabelIndex, double& LabelValue, bool& Stop)>;
using TChartAxisLabelValue = std::function<void(TChartAxis* Sender, double& tmpValue)>;
// The panel's label text event: Series nullptr and ValueIndex -1 for value labels.
using TAxisOnGetLabel = std::function<void(TChartAxis* Sender, TChartSeries* Series, std::int32_t ValueIndex,
                                           String& LabelText)>;
// The hook of the axes list that may change the labels band size of an axis.
using TAxisCalcPosLabels = std::function<std::int32_t(TChartAxis* Axis, std::int32_t Value)>;

// Pen of the axis line: width 2, flat ends, and a line mode for 3D views.
class TChartAxisPen : public TZelPen {
  ZEL_CLASS(TChartAxisPen, TZelPen)
  ZEL_PUBLISHED_PROPS
 public:
  explicit TChartAxisPen(TNotifyEvent OnChange = nullptr);
  void Assign(TPersistent* Source) override;
  TPenLineMode GetLineMode() const { return FLineMode; }
  void SetLineMode(TPenLineMode Value);

 private:
  TPenLineMode FLineMode = TPenLineMode::lmLine;
};

// Pen of the ticks (dark grey).
class TTicks : public TDarkGrayPen {
  ZEL_CLASS(TTicks, TDarkGrayPen)
 public:
  using TDarkGrayPen::TDarkGrayPen;
};

// Pen of the grid: light grey, with centring, drawing frequency and depth position.
class TAxisGridPen : public TZelPen {
  ZEL_CLASS(TAxisGridPen, TZelPen)
  ZEL_PUBLISHED_PROPS
 public:
  explicit TAxisGridPen(TNotifyEvent OnChange = nullptr);
  // Centered, DrawAlways, DrawEvery and ZPosition, then the pen.
  void Assign(TPersistent* Source) override;

  bool GetCentered() const { return FCentered; }
  void SetCentered(bool Value);
  bool GetDrawAlways() const { return FDrawAlways; }
  void SetDrawAlways(bool Value);
  std::int32_t GetDrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(std::int32_t Value);
  double GetZPosition() const { return FZ; }
  void SetZPosition(double Value);
  bool IsZStored() const { return FZ != IDefaultZ; }

  // Streaming of the "ZZero" flag: written, True, only when the default depth is not 0 and the
  // depth is 0; reading True sets the depth to 0.
  void DefineProperties(TFiler* Filer) override;

  double IDefaultZ = 0;

 private:
  bool FCentered = false;
  bool FDrawAlways = false;
  std::int32_t FDrawEvery = 1;
  double FZ = 0;
};

// The label settings of an axis.
class TAxisLabels : public TPersistent {
  ZEL_CLASS(TAxisLabels, TPersistent)
 public:
  explicit TAxisLabels(TChartAxis* AAxis);
  ~TAxisLabels() override;
  void Assign(TPersistent* Source) override;

  TAxisLabelAlign GetAlign() const { return FAlign; }
  void SetAlign(TAxisLabelAlign Value);
  bool GetAlternate() const { return FAlternate; }
  void SetAlternate(bool Value);
  std::int32_t GetAngle() const { return FAngle; }
  // Stored modulo 360 (0..359).
  void SetAngle(std::int32_t Value);
  TAutomaticText* GetAutomatic() const { return FAutomatic; }
  void SetAutomatic(TAutomaticText* Value);
  bool GetBehind() const { return FBehind; }
  void SetBehind(bool Value);
  bool GetExponent() const { return FExponent; }
  void SetExponent(bool Value);
  // Plain store without repaint (drawing switches it off for one label).
  void SetExponentPlain(bool Value) { FExponent = Value; }
  bool GetGridIgnoresLabelSize() const { return FGridIgnoresSize; }
  void SetGridIgnoresLabelSize(bool Value);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  bool GetOnAxis() const { return FOnAxis; }
  void SetOnAxis(bool Value);
  bool GetRoundFirst() const { return FRoundFirst; }
  void SetRoundFirst(bool Value);
  std::int32_t GetSeparation() const { return FSeparation; }
  // Negative values raise AxisException (ZelMsg_AxisLabelSep).
  void SetSeparation(std::int32_t Value);
  std::int32_t GetSize() const { return FSize; }
  void SetSize(std::int32_t Value);
  TAxisLabelStyle GetStyle() const { return FStyle; }
  void SetStyle(TAxisLabelStyle Value);
  TAxisLabelsPosition GetPosition() const { return FPosition; }
  void SetPosition(TAxisLabelsPosition Value);
  // The axis' shared label format: its visibility and font.
  bool GetVisible() const;
  void SetVisible(bool Value);
  TZelFont* GetFont() const;
  void SetFont(TZelFont* Value);
  TAxisLabelsFormat* GetFormat() const;
  void SetFormat(TAxisLabelsFormat* Value);
  // The custom items' selection settings, created on first access.
  TZelSelected* GetSelected() const;

  std::int32_t IHeightFactor = 0;
  TChartAxis* Axis;

 private:
  void Changed();

  TAxisLabelAlign FAlign = TAxisLabelAlign::alDefault;
  bool FAlternate = false;
  std::int32_t FAngle = 0;
  TAutomaticText* FAutomatic = nullptr;  // owned
  bool FBehind = false;
  bool FGridIgnoresSize = false;
  bool FOnAxis = true;
  std::int32_t FSeparation = 10;
  std::int32_t FSize = 0;
  TAxisLabelStyle FStyle = TAxisLabelStyle::talAuto;
  bool FExponent = false;
  bool FMultiLine = false;
  bool FRoundFirst = true;
  TAxisLabelsPosition FPosition = TAxisLabelsPosition::lpAtTick;
};

// Pixel positions of the ticks of the last drawing.
using TAxisTicks = std::vector<std::int32_t>;

// One axis of a chart: a standard axis, a custom axis or a sub-axis.
class TChartAxis : public TCollectionItem {
  ZEL_CLASS(TChartAxis, TCollectionItem)
  ZEL_PUBLISHED_PROPS
  friend class TChartDepthAxis;

 public:
  // Joins Collection when there is a chart and a collection. The panel creates its standard
  // axes with no collection.
  TChartAxis(TCustomAxisPanel* Chart, TCollection* Collection);
  // The collection-item constructor: the collection's owner is either an axis (this becomes one
  // of its sub-axes) or a chart (this becomes a custom axis appended to the chart's axes).
  explicit TChartAxis(TCollection* Collection);
  // A custom axis of Chart (an item of the chart's custom-axes collection).
  explicit TChartAxis(TCustomAxisPanel* Chart);
  ~TChartAxis() override;

  void Assign(TPersistent* Source) override;

  // --- scale ---
  void AdjustMaxMin();
  void CalcMinMax(double& AMin, double& AMax);
  void InternalCalcRange();
  void CalcRoundScales();
  // The label step: measured, or within a paint the step already measured on the same ends,
  // pixels and texts (IStepMemo).
  double CalcIncrement();
  double CalcXYIncrement(std::int32_t MaxLabelSize);
  double CalcLabelsIncrement(std::int32_t MaxNumLabels);
  // The smallest label step: MinAxisIncrement, or the first 1-2-5 step from FinestLabelStep of
  // the ends where MinAxisIncrement is no step at their magnitude (not below the range, or finer
  // than their labels tell apart); never finer than the last digit of a number format the
  // program sets (FormatFloatDecimals), whose labels then stand on values it writes exactly.
  double SmallestIncrement() const;
  // The smallest step of date-time labels: DateTimeStep[dsMicrosecond], or the finest unit a
  // DateTimeFormat the program sets writes (a minute in "hh:nn", a day in "yyyy-mm-dd"), so that
  // each label stands on a time its text names exactly.
  double SmallestDateTimeIncrement() const;
  // Whether an active series on this axis, as its non-mandatory axis, has no more points than
  // MaxNumLabels: its labels then take no fractional step.
  bool FewPointsOnAxis(std::int32_t MaxNumLabels) const;
  // IRange / Divisor, finite when only the range overflows.
  double RangeOver(double Divisor) const;
  double CalcDateTimeIncrement(std::int32_t MaxNumLabels);
  double RoundLogPower(double Value) const;
  // The logarithmic growth factor (the base, or its inverse for a base below 1) and the power of
  // it at or just below a positive value: the decade a value lies in.
  double LogGrowth() const;
  // The lowest value of a logarithmic axis whose minimum is not positive: where its mapping and
  // its labels start, at or below the smallest positive value it shows and below its maximum.
  double LogLowest() const;
  double FloorLogPower(double Value) const;
  // The factor between neighbouring ticks of a logarithmic axis whose decades start at Start:
  // LogGrowth, or a power of it when the range holds more decades than the axis has pixels.
  double LogStride(double Start) const;
  bool IsDateTime() const;
  bool IncDecDateTime(bool Increment, double& Value, double AnIncrement, TDateTimeStep tmpWhichDateTime) const;
  // The same step, on an axis that is date-time or not as given rather than as the last layout
  // found it (code that runs outside a paint decides with IsDateTime).
  bool IncDecDateTime(bool Increment, double& Value, double AnIncrement, TDateTimeStep tmpWhichDateTime,
                      bool DateTime) const;
  void SetMinMax(double AMin, double AMax);
  void Hide() { SetVisible(false); }
  // True for sub-axes and for axes at index 6 or later of the chart's axes list.
  bool IsCustom() const;
  bool IsDepthAxis() const { return IDepthAxis; }

  // --- labels ---
  virtual TAxisLabelStyle InternalCalcLabelStyle();
  virtual void SetInverted(bool Value);
  virtual String LabelValue(double Value);
  std::int32_t LabelWidth(double Value) { return InternalLabelSize(Value, true); }
  std::int32_t LabelHeight(double Value) { return InternalLabelSize(Value, false); }
  std::int32_t InternalLabelSize(double Value, bool IsWidth);
  TAxisLabelStyle CalcLabelStyle();
  std::int32_t MaxLabelsWidth();
  void CalcAllSeries();
  bool GetAxisSeriesLabel(TAxisLabelStyle AStyle, TChartSeries* Series, std::int32_t ValueIndex,
                          double& Value, String& Text);
  void DrawAxisLabel(std::int32_t X, std::int32_t Y, std::int32_t Angle, const String& St,
                     TCustomTextShape* Format = nullptr, std::int32_t Z = 0);
  // The layout of the one label DrawAxisLabel draws (its only label, placed).
  TAxisLabelLayout PlaceAxisLabel(std::int32_t X, std::int32_t Y, std::int32_t Angle, const String& St,
                                  TCustomTextShape* Format = nullptr, std::int32_t Z = 0);
  std::int32_t DepthAxisAlign() const { return FOtherSide ? 0 : 2; }
  std::int32_t DepthAxisPos();

  // --- layout and mapping ---
  void SetCalcPosValue();
  // Value to pixel through the mapping chosen by SetCalcPosValue.
  std::int32_t CalcXPosValue(double Value) const { return Dispatch(IXCalc, Value, true); }
  std::int32_t CalcYPosValue(double Value) const { return Dispatch(IYCalc, Value, false); }
  std::int32_t CalcPosValue(double Value) const { return FHorizontal ? CalcXPosValue(Value) : CalcYPosValue(Value); }
  double CalcPosPoint(std::int32_t Value) const { return InternalCalcPosPoint(Value); }

  std::int32_t XPosValue(double Value) const {
    if (IRangeZero) return ICenterPos;
    const double R = std::nearbyint(OffsetPixels(Value));
    return FInverted ? ZelClampPixel(IEndPos - R) : ZelClampPixel(IStartPos + R);
  }
  std::int32_t YPosValue(double Value) const {
    if (IRangeZero) return ICenterPos;
    const double R = std::nearbyint(OffsetPixels(Value));
    return FInverted ? ZelClampPixel(IStartPos + R) : ZelClampPixel(IEndPos - R);
  }
  // The distance of Value from the minimum, in (unrounded) pixels. Over a range wider than the
  // largest double (IRangeHalved) the distance and the range are taken in halves, which stay finite.
  double OffsetPixels(double Value) const { return Span(IMinimum, Value) * IAxisSizeRange; }
  // B - A, scaled by IRangeScale: in halves where the range overflows, multiplied up (exactly)
  // where it is very narrow.
  double Span(double A, double B) const {
    return IRangeScale == 1 ? B - A : IRangeHalved ? 0.5 * B - 0.5 * A : (B - A) * IRangeScale;
  }
  // ln(Value) - ILogMin for a positive Value, with the digits of a very narrow range; and its
  // inverse, the value at that distance from the lowest value of a logarithmic axis.
  double LogOffset(double Value) const;
  double LogValueAt(double Offset) const;
  // As XPosValue and YPosValue; with IUseZelMaxPixelPos pixels beyond ZelMaxPixelPos clamp to it.
  std::int32_t XPosValueCheck(double Value) const {
    return IUseZelMaxPixelPos ? ClampedPosValue(Value, true) : XPosValue(Value);
  }
  std::int32_t YPosValueCheck(double Value) const {
    return IUseZelMaxPixelPos ? ClampedPosValue(Value, false) : YPosValue(Value);
  }
  std::int32_t LogXPosValue(double Value) const;
  std::int32_t LogYPosValue(double Value) const;
  std::int32_t InternalCalcDepthPosValue(double Value) const;
  double InternalCalcPosPoint(std::int32_t Value) const;

  std::int32_t CalcSizeValue(double Value) const { return CalcSizeValue(0, Value); }
  std::int32_t CalcSizeValue(double Start, double Finish) const;
  void InternalCalcPositions();
  void RecalcSizeCenter();
  std::int32_t CalcZPos();
  void AdjustMaxMinRect(const TRectF& Rect);
  void CalcRect(TRectF& R, bool InflateChartRectangle);
  std::int32_t ApplyPosition(std::int32_t APos, const TRectF& R) const;
  std::int32_t GetRectangleEdge(const TRectF& R) const;
  std::int32_t InflateAxisPos(std::int32_t Value, std::int32_t Amount) const;
  void InflateAxisRect(TRectF& R, std::int32_t Value) const;
  // After CalcRect took the axis' room from the outer edge of a lane: its labels move Inward
  // towards the chart, and its axis line lies at the lane's inner edge Inner of R.
  void PlaceInLane(std::int32_t Inward, std::int32_t Inner, const TRectF& R);
  // Where the axis' labels are drawn whole (the layout's panel): the chart's bounds (labels lie
  // beside the chart's titles and legend, in the strips those took, and keep off the parts' own
  // boxes, LabelsKeepOff), along an axis over a stretch of its side only that stretch.
  TRectF LabelsArea() const;
  // Area, along an axis over a stretch of its side, only that stretch (in 3D where it is seen).
  TRectF WithinPane(TRectF Area) const;
  // While a paint draws the axes: the boxes, where they are seen, that the labels this axis draws
  // keep clear of (the chart's titles and legend, every axis' title, and the labels the axes
  // drawn before it drew). Else none.
  std::vector<TRectF> LabelsKeepOff() const;
  // How much deeper than their ticks the depth axis' labels lie: half a line of the labels' font
  // in an orthogonal view, else none.
  std::int32_t DepthLabelShift() const;
  // In a rotated 3D view, how long a pixel across the axis is drawn, at the least (1 elsewhere).
  float AcrossScale3D() const;
  std::int32_t SizeTickAxis(bool DrawTicks);
  std::int32_t SizeLabels();
  // The room the labels take across the axis: SizeLabels, as the axes list's CalcPosLabels hook
  // changes it, and at least ILabelsRoomAtLeast.
  std::int32_t LabelsRoom();
  // True when the labels this axis draws now (its length and ends laid out) need more room than
  // CalcRect took for them; ILabelsRoomAtLeast then asks for it.
  bool LabelsNeedMoreRoom();
  std::int32_t InternalCalcSize(TCustomTextShape* Shape, std::int32_t Angle, const String& Text, std::int32_t Size);
  TRectF AxisRect() const;
  bool Clicked(const TPointF& P);
  bool Clicked(std::int32_t X, std::int32_t Y) { return Clicked(TPointF{static_cast<float>(X), static_cast<float>(Y)}); }
  void Scroll(double Offset, bool CheckLimits);
  // (Maximum - Minimum) x F for a fraction F: the part of the range a scroll step moves by, taken
  // as a difference of parts where the range itself lies past the double range.
  double RangePart(double F) const;
  void CustomDraw(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis, bool GridVisible);
  void CustomDrawStartEnd(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis, bool GridVisible,
                          std::int32_t AStartPos, std::int32_t AEndPos);
  void CustomDrawMinMax(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis, bool GridVisible,
                        double AMinimum, double AMaximum, double AIncrement);
  void CustomDrawMinMaxStartEnd(std::int32_t APosLabels, std::int32_t APosTitle, std::int32_t APosAxis,
                                bool GridVisible, double AMinimum, double AMaximum, double AIncrement,
                                std::int32_t AStartPos, std::int32_t AEndPos);

  // --- drawing ---
  void Draw(bool CalcPosAxis);
  void DrawTitle(std::int32_t X, std::int32_t Y);
  // Whether the title is drawn (visible, with a caption); the point Draw draws it at (along the
  // axis at its place, across at its line); the box of its shape drawn there (its bounds
  // calculated); and what its text covers there, turned by its angle (a title a 3D view turns:
  // where it is seen, drawn as a label; the depth axis' title, drawn as one of its labels at
  // TitleDepth, likewise).
  bool TitleShown() const;
  // What the title covers laid out as one of the axis' labels at At, at depth Z (as a 3D view
  // that turns it draws it), its exponent not raised.
  TRectF TitleLabelCover(TPoint At, std::int32_t Z);
  TPoint TitleAnchor();
  // A paint lays the title out once, before any axis draws (TCustomAxisPanel::InternalDraw): the
  // point it lies at, which the drawing takes and the box the labels keep off is taken from, so
  // that an axis drawn twice draws it where the labels kept off it; returns what it covers
  // (TitleCover). ForgetTitle drops the point once the axes are drawn.
  TRectF LayTitle();
  void ForgetTitle() { ITitleLaid.reset(); }
  // A rotated 3D view draws the axis aslant, and the labels' line with it, but the title flat
  // where its middle is seen: the title at At (Pos along the axis) moved out across the axis as
  // far as the labels' line is seen further out along it and half the widest label beyond either
  // of its ends (where a label whose box reaches it stands), up to the chart's edge, and beyond
  // the band of the labels beside it where they are seen (their text flat at its size from their
  // line), up to the axes' area's edge; by the move seen over how far the view draws a pixel's
  // move across the axis, to the whole pixel past the labels.
  TPoint OutOfTheSlant(TPoint At, std::int32_t Pos);
  // The depth the depth axis' title lies at: the middle of the chart's depth.
  std::int32_t TitleDepth() const { return ChartWidth3D() / 2; }
  TRectF TitleBounds(std::int32_t X, std::int32_t Y) const;
  // An orthogonal 3D view draws the title's box B flat, as it draws the labels: carried as they
  // are, by how far the view carries the middle of its side facing the axis at the axis' depth
  // (beyond the labels where they are seen), then moved whole inside the axes' area.
  TRectF CarriedTitle(TRectF B);
  TRectF TitleCover();
  void DrawGrids(std::int32_t NumTicks);
  void DrawGridLine(std::int32_t Pos);
  void DrawLineSegment(std::int32_t Start, std::int32_t End);
  // The rectangles the label items were drawn in by the last drawing, in item order (hover
  // tests); an empty one for an item whose label was not drawn.
  std::vector<TRectF> LabelItemRects();
  // Copies the direction settings of this axis into a sub-axis.
  void AssignToSub(TChartAxis* Sub);

  // --- properties ---
  TCustomAxisPanel* GetParentChart() const { return FParentChart; }
  TChartAxis* GetMaster() const { return FMaster; }
  bool GetAutomatic() const { return FAutomatic; }
  void SetAutomatic(bool Value);
  bool GetAutomaticMaximum() const { return FAutomaticMaximum; }
  void SetAutomaticMaximum(bool Value);
  bool GetAutomaticMinimum() const { return FAutomaticMinimum; }
  void SetAutomaticMinimum(bool Value);
  TChartAxisPen* GetAxis() const { return FAxis; }
  void SetAxis(TChartAxisPen* Value) { FAxis->Assign(Value); }
  const String& GetAxisValuesFormat() const { return FAxisValuesFormat; }
  void SetAxisValuesFormat(const String& Value);
  bool IsAxisValuesFormatStored() const;
  const String& GetDateTimeFormat() const { return FDateTimeFormat; }
  void SetDateTimeFormat(const String& Value);
  bool GetExactDateTime() const { return FExactDateTime; }
  void SetExactDateTime(bool Value);
  TAxisGridPen* GetGrid() const { return FGrid; }
  void SetGrid(TAxisGridPen* Value) { FGrid->Assign(Value); }
  bool GetGridCentered() const { return FGrid->GetCentered(); }
  void SetGridCentered(bool Value) { FGrid->SetCentered(Value); }
  double GetIncrement() const { return FDesiredIncrement; }
  void SetIncrement(double Value) { SetDesiredIncrement(Value); }
  void SetDesiredIncrement(double Value);
  bool GetInverted() const { return FInverted; }
  bool GetHorizontal() const { return FHorizontal; }
  void SetHorizontal(bool Value);
  bool GetOtherSide() const { return FOtherSide; }
  void SetOtherSide(bool Value);
  // The orientation and side an axis is made with (a chart's bottom axis is horizontal, its
  // right axis on the other side ...), and so their stored defaults.
  void InitHorizontal(bool Value);
  void InitOtherSide(bool Value);
  // A custom axis writes both always; a chart's own axes when they left what they were made with.
  bool IsHorizontalStored() const { return IsCustom() || FHorizontal != FDefaultHorizontal; }
  bool IsOtherSideStored() const { return IsCustom() || FOtherSide != FDefaultOtherSide; }
  bool GetLogarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool Value);
  double GetLogarithmicBase() const { return FLogarithmicBase; }
  void SetLogarithmicBase(double Value);
  double GetMaximum() const { return FMaximumValue; }
  void SetMaximum(double Value);
  double GetMinimum() const { return FMinimumValue; }
  void SetMinimum(double Value);
  void InternalSetMaximum(double Value);
  void InternalSetMinimum(double Value);
  bool IsMaxStored() const { return !FAutomatic && !FAutomaticMaximum; }
  bool IsMinStored() const { return !FAutomatic && !FAutomaticMinimum; }
  std::int32_t GetMaximumOffset() const { return FMaximumOffset; }
  void SetMaximumOffset(std::int32_t Value);
  std::int32_t GetMinimumOffset() const { return FMinimumOffset; }
  void SetMinimumOffset(std::int32_t Value);
  bool GetMaximumRound() const { return FMaximumRound; }
  void SetMaximumRound(bool Value);
  bool GetMinimumRound() const { return FMinimumRound; }
  void SetMinimumRound(bool Value);
  TZelHiddenPen* GetMinorGrid() const { return FMinorGrid; }
  void SetMinorGrid(TZelHiddenPen* Value) { FMinorGrid->Assign(Value); }
  TTicks* GetMinorTicks() const { return FMinorTicks; }
  void SetMinorTicks(TTicks* Value) { FMinorTicks->Assign(Value); }
  TTicks* GetTicks() const { return FTicks; }
  void SetTicks(TTicks* Value) { FTicks->Assign(Value); }
  TTicks* GetTicksInner() const { return FTicksInner; }
  void SetTicksInner(TTicks* Value) { FTicksInner->Assign(Value); }
  std::int32_t GetMinorTickCount() const { return FMinorTickCount; }
  void SetMinorTickCount(std::int32_t Value);
  std::int32_t GetMinorTickLength() const { return FMinorTickLength; }
  void SetMinorTickLength(std::int32_t Value);
  std::int32_t GetTickLength() const { return FTickLength; }
  void SetTickLength(std::int32_t Value);
  std::int32_t GetTickInnerLength() const { return FTickInnerLength; }
  void SetTickInnerLength(std::int32_t Value);
  bool GetTickOnLabelsOnly() const { return FTickOnLabelsOnly; }
  void SetTickOnLabelsOnly(bool Value);
  double GetStartPosition() const { return FStartPosition; }
  void SetStartPosition(double Value);
  double GetEndPosition() const { return FEndPosition; }
  void SetEndPosition(double Value);
  double GetPositionPercent() const { return FPositionPercent; }
  void SetPositionPercent(double Value);
  TAxisPosUnits GetPositionUnits() const { return FPosUnits; }
  void SetPositionUnits(TAxisPosUnits Value);
  TChartAxis* GetPartnerAxis() const { return FPartnerAxis; }
  void SetPartnerAxis(TChartAxis* Value) { FPartnerAxis = Value; }
  bool GetUsePartnerAxis() const { return FUsePartnerAxis; }
  void SetUsePartnerAxis(bool Value) { FUsePartnerAxis = Value; }
  std::int32_t GetTitleSize() const { return FTitleSize; }
  void SetTitleSize(std::int32_t Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  double GetZPosition() const { return FZPosition; }
  // Depth in percent of the 3D width; 0 becomes 0.01, so an axis never holds 0.
  void SetZPosition(double Value);
  // The depth the axis is made with, and so its stored default.
  void InitZPosition(double Value);
  // Any depth other than the one the axis was made with, on a depth axis too.
  bool IsZPositionStored() const;
  std::int32_t GetPosAxis() const { return FPosAxis; }
  std::int32_t GetPosLabels() const { return FPosLabels; }
  std::int32_t GetPosTitle() const { return FPosTitle; }
  // Moved by the series margins during the paint sequence.
  void SetPosTitle(std::int32_t Value) { FPosTitle = Value; }

  // Lazily created sub-objects: nullptr frees, any other value is copied in.
  TChartAxisTitle* GetTitle();
  // The title's angle follows the axis' side and orientation (its stored default with it),
  // unless a program or a stream gave it one.
  void TitleFollowsSide();
  void SetTitle(TChartAxisTitle* Value);
  TChartAxisTitle* ExistingTitle() const { return FAxisTitle; }
  TAxisBackShape* GetShape();
  void SetShape(TAxisBackShape* Value);
  TAxisBackShape* ExistingShape() const { return FShape; }
  TChartCustomAxes* GetSubAxes();
  void SetSubAxes(TChartCustomAxes* Value);
  TChartCustomAxes* ExistingSubAxes() const { return FSubAxes; }
  TAxisItems* GetItems() const { return FAxisItems; }
  void SetItems(TAxisItems* Value);
  TAxisLabels* GetLabelsObject() const { return FLabels; }

  // The label settings under the axis' own names.
  bool GetLabels() const;
  void SetLabels(bool Value);
  TAxisLabelAlign GetLabelsAlign() const;
  void SetLabelsAlign(TAxisLabelAlign Value);
  bool GetLabelsAlternate() const;
  void SetLabelsAlternate(bool Value);
  std::int32_t GetLabelsAngle() const;
  void SetLabelsAngle(std::int32_t Value);
  bool GetLabelsBehind() const;
  void SetLabelsBehind(bool Value);
  bool GetLabelsExponent() const;
  void SetLabelsExponent(bool Value);
  TZelFont* GetLabelsFont() const;
  void SetLabelsFont(TZelFont* Value);
  TAxisLabelsFormat* GetLabelsFormat() const;
  void SetLabelsFormat(TAxisLabelsFormat* Value);
  bool GetLabelsGridIgnoresLabelSize() const;
  void SetLabelsGridIgnoresLabelSize(bool Value);
  bool GetLabelsMultiLine() const;
  void SetLabelsMultiLine(bool Value);
  bool GetLabelsOnAxis() const;
  void SetLabelsOnAxis(bool Value);
  std::int32_t GetLabelsSeparation() const;
  void SetLabelsSeparation(std::int32_t Value);
  std::int32_t GetLabelsSize() const;
  void SetLabelsSize(std::int32_t Value);
  TAxisLabelStyle GetLabelStyle() const;
  void SetLabelStyle(TAxisLabelStyle Value);
  bool GetRoundFirstLabel() const;
  void SetRoundFirstLabel(bool Value);
  TAxisLabelsPosition GetLabelsPosition() const;
  void SetLabelsPosition(TAxisLabelsPosition Value);

  // Repaints the chart (the change closure of the pens and label options).
  void CanvasChanged(TObject* Sender);

  TAxisDrawLabelEvent OnDrawLabel;

  // --- working state of the last scale, layout and drawing ---
  bool IAxisDateTime = false;
  String IAxisID;
  double IAxisLogSizeRange = 0;
  std::int32_t ICenterPos = 0;
  bool IDepthAxis = false;
  double ILogMax = 0;
  double ILogMin = 0;
  double IRange = 0;
  double IRangeLog = 0;
  // The ends are one value (SameWithinUlps): linear and logarithmic (no two positive ends).
  bool IRangeZero = true;
  bool IRangeLogZero = true;
  // The lowest value of a logarithmic axis (its minimum, or LogLowest), 0 where none is positive.
  double ILogLowest = 0;
  std::vector<TChartSeries*> ISeriesList;
  bool IsVisible = true;
  std::int32_t IWallSize = 0;
  std::int32_t IZPos = 0;
  // Pixels per unit of the values scaled by IRangeScale (see Span).
  double IAxisSizeRange = 0;
  // The range IMaximum - IMinimum overflows: values are taken in halves (IRangeScale 0.5).
  bool IRangeHalved = false;
  // The power of two values are scaled by before their distances are taken: 1; 0.5 when
  // IRangeHalved; a large power when the range is so narrow that pixels per unit would overflow.
  double IRangeScale = 1;
  std::int32_t IExtraSpace = 0;
  std::int32_t IGapSize = 0;
  // The room the labels took from the chart rectangle in this layout (CalcRect), whether they
  // took it (the axes that shrink the rectangle), and the least room the panel asks them to take
  // (LabelsNeedMoreRoom).
  std::int32_t ILabelsRoom = 0;
  bool ILabelsRoomTaken = false;
  std::int32_t ILabelsRoomAtLeast = 0;
  // A custom axis at the edge of the chart rectangle takes its room in a lane of its side, shared
  // with the custom axes over other stretches of that side (TCustomAxisPanel::TakeCustomAxesRoom);
  // its axis line lies at the lane's inner edge, where the layout put it.
  bool IAxisLineLaid = false;
  bool IHideBackGrid = false;
  bool IHideSideGrid = false;
  bool IUseZelMaxPixelPos = false;
  double IMaximum = 0;
  double IMinimum = 0;
  std::int32_t IStartPos = 0;
  std::int32_t IEndPos = 0;
  std::int32_t IAxisSize = 0;
  TZelTransform* Transform = nullptr;  // owned
  // Keeps the label steps of one paint (from TCustomAxisPanel::InternalDraw) or forgets them.
  void KeepLabelSteps(bool Keep) {
    IStepMemoOn = Keep;
    IStepMemo.clear();
    IExtentMemo.clear();
  }
  TAxisTicks Tick;

  // Free notification for components that keep a pointer to this axis (tools), wherever they
  // are: AComponent's Notification hears opRemove from the axis' notifier (IsFreeNotifier) when
  // the axis is freed. Axes are not components, so a small component of the axis carries the link.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  bool IsFreeNotifier(const TComponent* AComponent) const { return AComponent && AComponent == FFreeNotifier; }

  // Hooks for tools and derived code.
  TAxisOnGetNextLabel OnCalcMaxLabel;
  TNotifyEvent OnDrawAxis;
  TChartAxisLabelValue OnNextLabelValue;
  TAxisDrawGrids OnDrawGrids;

 protected:
  void AfterConstructionInit();
  // Repaints through the chart; nothing without one.
  void Invalidate();
  void SetBooleanProperty(bool& Variable, bool Value);
  void SetIntegerProperty(std::int32_t& Variable, std::int32_t Value);
  void SetDoubleProperty(double& Variable, double Value);
  void SetStringProperty(String& Variable, const String& Value);

  // One label walk of the drawing (see AxisLabels.cpp): the labels it offers are laid out in
  // Layout, which keeps those that keep clear of the others; the drawing draws what it kept.
  struct TLabelWalk {
    TAxisLabelStyle Style = TAxisLabelStyle::talNone;
    double Inc = 0;
    TDateTimeStep Step = dsNone;
    TAxisLabelLayout Layout;
    // The labels are decided from the last offered (the logarithmic walk: from the top end).
    bool Reverse = false;
  };
  // The labels laid out by the axis' first drawing in a paint of a 3D view, where it lies (its
  // labels' line, its ends in pixels and in values): drawn again in that paint (over a wall drawn
  // after it) at the same place, the axis draws them again as they were laid out.
  struct TLaidLabels {
    std::uint64_t Paint = 0;
    std::int32_t Line = 0, Start = 0, End = 0;
    double Minimum = 0, Maximum = 0;
    TLabelWalk Walk;
  };
  TLaidLabels ILaid;
  std::optional<TPoint> ITitleLaid;  // (LayTitle)
  bool LaidInThisPaint() const;
  void DrawLabelsStep(TLabelWalk& W);
  // The calendar step of the value labels for the label step Inc (dsNone: plain steps): a set
  // Increment's, or the unit of a step the axis takes by itself from a month on.
  TDateTimeStep LabelDateTimeStep(double Inc) const;
  // Where a walk down the value labels starts (the highest label) and the lowest value it still
  // labels, for the label step Inc and the calendar step Step. An end of the range that is a
  // multiple of the step gets its label although the arithmetic misses it by a rounding error.
  struct TLabelEnds {
    double First = 0;
    double Limit = 0;
  };
  TLabelEnds ValueLabelEnds(double Inc, TDateTimeStep Step) const;
  // The label N whole steps Inc below First (a sum of steps would drift over many labels). On an
  // axis wider than the largest double (IRangeHalved) the product N x Inc overflows where the walk
  // crosses zero: the value is taken in halves, as the mapping takes the distance.
  double LabelBelow(double First, std::int64_t N, double Inc) const;
  // How the value labels of one walk are written, so that neighbours read apart and one axis
  // uses one notation (see ReadableLabels in AxisLabelTexts.cpp). Inactive outside a walk.
  struct TLabelTexts {
    bool Active = false;
    double Quantum = 0;     // label values are rounded to multiples of it (the step's last digit)
    bool Exponent = false;  // every label in the exponent form
    String Format;          // the fixed form with enough decimals; empty: the axis' own format
    String DateTimeFormat;  // date-time labels' format when the program sets none; empty: the range's default
    // Each label rounded to this many significant digits of its own, its integer digits whole
    // (the powers of 2 or e and the steps between powers of 2, which no decimal quantum writes);
    // 0: the quantum's rule.
    std::int32_t Significant = 0;
    bool operator==(const TLabelTexts&) const = default;
  };
  TLabelTexts ReadableLabels(double Inc, TDateTimeStep Step);
  // The date-time labels of the label step Inc when the program sets no DateTimeFormat: the
  // range's default format unless two neighbouring labels would read the same in it, then the
  // first of DateTimeLabelFormats that tells every two neighbours apart.
  TLabelTexts DateTimeLabelTexts(double Inc, TDateTimeStep Step);
  // The label format under which no two neighbouring Values (in order along the axis) read the
  // same: empty while the default one does, else the first of DateTimeLabelFormats that does.
  // With Whole, each value's text also names the value itself (FirstDistinctFormat).
  String DistinctDateTimeFormat(const std::vector<double>& Values, bool Whole = false) const;
  // The date-time labels of the points' own values (talPointValue) when the program sets no
  // DateTimeFormat: the value labels' format for the label step Inc (the room measured), or the
  // first format after it under which no two neighbouring labels the series walk draws read the same.
  TLabelTexts PointValueLabelTexts(double Inc, TDateTimeStep Step);
  // The date-time labels of custom items made from their value (an empty text), when the program
  // sets no DateTimeFormat: the first of DateTimeLabelFormats under which no two neighbouring
  // such items that are drawn read the same.
  TLabelTexts CustomItemsLabelTexts();
  // Whether a custom item's value lies on the axis (it is ticked, and labelled when its format is
  // visible), and the text its label shows.
  bool CustomItemOnAxis(TAxisItem* Item) const;
  String CustomItemText(TAxisItem* Item);
  // Calls Visit(Value) with the values of the default (linear) label walk for the label step Inc
  // and the calendar step Step, from the highest down, as the labels show them; Visit returns
  // false to end the walk. Every loop over these values (the labels drawn, their room, the texts
  // checked for repeats, the steps tried) takes them from here.
  template <class TVisit>
  void ForEachDefaultLabel(double Inc, TDateTimeStep Step, TVisit&& Visit);
  // A label value a rounding error past an end of the range is that end.
  double ShownLabelValue(double Value) const;
  // The label step Inc that CalcIncrement measured with the default date-time texts, widened
  // while the labels take a longer format at it, so that the texts drawn are the texts measured.
  double DateTimeLabelsIncrement(double Inc);
  // True for the value labels of the default walk on a date-time axis.
  bool DateTimeValueLabels();
  // True when the axis chooses the step of such labels itself (no Increment set):
  // CalendarLabelsIncrement.
  bool AutomaticDateTimeSteps();
  // The step of such labels: the calendar step LabelStepThatFits chooses from the shortest one
  // (CalendarStepAtLeast) that fits the axis' pixels.
  double CalendarLabelsIncrement();
  // The step of date-time value labels grown from the step Inc of a set Increment: the first
  // step from Inc on (NextSetDateTimeStep) as LabelStepThatFits chooses it.
  double SetDateTimeLabelsIncrement(double Inc);
  // The step of numeric value labels of the default walk grown from the step Inc the label sizes
  // give (CalcXYIncrement): along the 1-2-5 ladder (doubling a set Increment, by the base on a
  // logarithmic axis with an Increment) as LabelStepThatFits chooses it. Inc itself where the
  // labels ignore their size (GridIgnoresLabelSize) or are not drawn.
  double ValueLabelsIncrement(double Inc);
  // The shortest step of the 1-2-5 ladder worth laying out for labels over Lo .. Hi: no shorter
  // than half the smaller of the ends' texts, than the labels' digits show (SmallestIncrement),
  // nor than the default walk refuses.
  double ShortestLabelStep(double Lo, double Hi);
  // How many labels of a step lie on the axis, how many of them are drawn, whether they fit
  // (every one drawn but those moved inside the panel at an end, which give way), and how many
  // of those gave way.
  struct TLabelsDrawn {
    std::int32_t Labels = 0;
    std::int32_t Drawn = 0;
    bool Fit = false;
    std::int32_t GaveWay = 0;
    // The labels drawn step evenly: those of a step that all fit (or one label, or none), or
    // every k-th of a walk on its even stride (EvenStride).
    bool Even = true;
    // The labels drawn lie on whole multiples of the step they are drawn at (k x the walk's).
    bool Aligned = true;
  };
  // A label step of a walk and which of its values are labelled: every Stride-th from the
  // walk's first (its highest), from the Phase-th on; the others keep their tick alone. A
  // stride draws a longer step where the step itself would draw fewer than two labels.
  struct TLabelStep {
    double Inc = 0;
    std::int32_t Stride = 1;
    std::int32_t Phase = 0;
    // Whether the walk's N-th value (from 0) is labelled.
    bool Labelled(std::int32_t N) const { return Stride <= 1 || N % Stride == Phase; }
  };
  // The first step from Start (each next one Next of the last) whose labels, in the texts they
  // take at it and laid out as the drawing lays them out (Drawn), fit, unless a longer step
  // draws as many labels with none giving way. Where that draws fewer than two: of the shorter
  // steps S from Shortest on, with Strides also every k-th of their labels (k x S a step of the
  // ladder Next: LabelStrides, at each phase), the longest step k x S whose two or more labels
  // all fit and step evenly, those on whole multiples of it first; where none is, the step that
  // draws the most labels evenly (one rather than none).
  TLabelStep LabelStepThatFits(double Shortest, double Start, const std::function<double(double)>& Next,
                               const std::function<TLabelsDrawn(const TLabelStep&)>& Drawn, bool Strides);
  // The strides k > 1 that may thin the default walk at step Inc of the ladder Next, of which
  // Labels lie on the axis: k x Inc a step of the ladder (for months and years, a calendar unit
  // of months) and two labels at least.
  std::vector<std::int32_t> LabelStrides(double Inc, const std::function<double(double)>& Next,
                                         std::int32_t Labels) const;
  // The label step of the default walk that CalcIncrement chose (LabelStepThatFits), and the
  // one the walk at Inc takes: that one where its step is Inc, else every label of Inc.
  TLabelStep IDefaultLabelStep;
  TLabelStep DefaultLabelStep(double Inc) const;
  // Keeps Step as the default walk's (IDefaultLabelStep) and returns its step.
  double KeepDefaultLabelStep(const TLabelStep& Step);
  // The labels of the default walk at the label step Step, in the texts they take at its step,
  // laid out (Drawing: as the drawing lays them out, LabelLayout).
  TAxisLabelLayout DefaultLabelsLayout(const TLabelStep& Step, bool Drawing = false);
  // The labels of the default walk at Step, in the texts under way, offered to Layout (which
  // holds none yet) and laid out.
  TAxisLabelLayout LayOutDefaultLabels(const TLabelStep& Step, TAxisLabelLayout Layout);
  TLabelsDrawn LabelsDrawn(const TAxisLabelLayout& Layout) const;
  // Whether the labels Values that a walk at Step draws (every Stride-th) step evenly: Stride x
  // its step a step of the ladder Next, on that step's own units: a tenth of it for numbers
  // (the stride divides 10), its whole milliseconds, seconds, minutes, hours or days under a
  // month (and not a month, which fixed days miss), and for months and years a calendar unit
  // of months with every label on its boundaries. Aligned: on whole multiples of it.
  void EvenStride(const std::vector<double>& Values, const TLabelStep& Step, TLabelsDrawn& D) const;
  // Whether two neighbouring labels Layout keeps read the same (in a format the program sets).
  bool KeptLabelsReadAlike(const TAxisLabelLayout& Layout) const;
  // Whether the labels take a format the program set (ValueFormat, or DateTimeFormat on a
  // date-time axis): one that may write values a step or more apart alike.
  bool LabelsInSetFormat() const;
  // The labels of the default walk at Step laid out (DefaultLabelsLayout), as LabelsDrawn
  // counts them, with whether they step evenly (EvenStride); neighbours that read the same do
  // not fit (KeptLabelsReadAlike).
  TLabelsDrawn DefaultLabelsDrawn(const TLabelStep& Step);
  // The label step the default walk at Inc draws: DefaultLabelStep, unless the drawing's layout
  // (which also keeps labels whole, off the other parts of the chart and where a 3D view shows
  // them) would leave out one of its labels between two it keeps and so step unevenly; then
  // every k-th of them, at the least even stride (LabelStrides, EvenStride) and a phase whose
  // two or more labels it keeps in one run (on whole multiples of the longer step first). Where
  // none does and the labels it keeps step unevenly (KeptOnEvenStride), or where it keeps fewer
  // than two, the step is chosen again as drawn; where that keeps fewer than two in one run, the
  // drawing keeps the longest run of the uneven labels. Laid comes as the drawing's layout with
  // nothing offered, and goes with the labels of the step returned laid out in it, in the
  // drawing's texts: the layout the drawing draws, made once.
  TLabelStep DrawnLabelStep(double Inc, TAxisLabelLayout& Laid);
  // Whether the labels Laid keeps of the default walk at Step step evenly: every gap between two
  // kept a whole number of the least, which leaves them the step's own or every k-th of the walk
  // on a stride it may thin to (LabelStrides), even and, for numbers whose first label is
  // rounded, on that stride's multiples (EvenStride).
  bool KeptOnEvenStride(const TAxisLabelLayout& Laid, const TLabelStep& Step) const;
  // The step after Inc on the ladder the default walk's step is chosen on (ValueLabelsIncrement's).
  double NextDefaultLabelStep(double Inc) const;
  // Whether a label at Pos is drawn: inside the axis' ends, or anywhere with LabelsOnAxis.
  bool LabelOnAxis(std::int32_t Pos) const;
  TLabelTexts ILabelTexts;
  // The label step measured anew (CalcIncrement).
  double MeasureIncrement();
  // The label steps measured in the paint under way (CalcIncrement), by what each was measured
  // on: the layouts that choose a step run once per paint for each set of ends, pixels and
  // texts, however often the room of the labels and their drawing ask (in 3D once more when the
  // axes draw, UnseenGiveWay). Kept only while IStepMemoOn (the panel's paint, KeepLabelSteps).
  struct TStepMemo {
    double Minimum = 0, Maximum = 0;
    std::int32_t StartPos = 0, EndPos = 0, AxisSize = 0;
    TLabelTexts Texts;
    double Inc = 0;
    TLabelStep Step;             // the stride the default walk labels Inc at
    bool UnseenGiveWay = false;  // measured with labels seen outside the panel giving way
    std::int32_t Widest = -1;    // the widest label drawn at Inc (MaxLabelsWidth); -1: not measured
  };
  std::vector<TStepMemo> IStepMemo;
  bool IStepMemoOn = false;
  // The texts of the shared label format measured in this paint (MeasureLabel): the steps tried
  // lay out many of the same texts.
  std::unordered_map<String, TLabelExtent> IExtentMemo;
  // The step measured on the present ends, pixels and texts in this paint (nullptr: none yet, or
  // no paint under way).
  TStepMemo* FindStepMemo();
  // True when the value labels come from the default (linear) walk.
  bool DefaultValueWalk() const;
  // The layout of this axis' labels as the drawing places them, its texts measured on the chart's
  // canvas (MeasureLabel). Drawing: the layout of the drawing itself, which also places centred
  // and opposite labels in their band, keeps every label whole inside the panel and inside the
  // band's opaque back; the layouts that try a step need neither.
  TAxisLabelGeometry LabelGeometry(bool Drawing);
  TAxisLabelLayout LabelLayout(bool Drawing);
  // While a step is chosen again as drawn (DrawnLabelStep, DoDefaultLogLabels): the drawing's
  // geometry, in which LabelLayout then lays out every step tried (nullptr: none).
  const TAxisLabelGeometry* IStepsAsDrawn = nullptr;
  TLabelExtent MeasureLabel(const String& Text, TCustomTextShape* Format);
  // A label's size along the axis, as the series walk's fit test measures it with the canvas'
  // current font: what its text covers turned by the labels' angle (its width on a horizontal
  // axis, its lines' height on a vertical one, the other way round turned 90 or 270 degrees).
  std::int32_t LabelSizeAlongAxis(const String& Text) const;
  // The same across the page (IsWidth) or down it.
  std::int32_t LabelTextSize(const String& Text, bool IsWidth) const;
  // Whether two labels' boxes (as they cover the panel) keep clear of each other
  // (TAxisLabelLayout::LabelsClear with this axis' direction and separation).
  bool LabelsClear(const TRectF& A, const TRectF& B) const;
  // True when steps of the given kind move by calendar units on this axis (not by a fixed span).
  bool CalendarStep(TDateTimeStep Step, bool DateTime) const;
  // How far a label value may miss the range end End and still lie on it, for the label step Inc:
  // never so far that the label leaves the axis.
  double LabelEndTolerance(double End, double Inc) const;
  // Counts one candidate value: its tick, and its label when Labelled, when it lies on the axis
  // (LabelOnAxis). A value without its label keeps its tick.
  void InternalDrawLabel(TLabelWalk& W, double Value, bool Labelled = true);
  // The tick of a walk's Value at Pos (false, and no tick, where it lies off the axis); Labelled:
  // whether the walk labels it.
  bool ValueTick(double Value, bool Labelled, std::int32_t& Pos);
  // A tick at Pos and the label of Value offered to the walk's layout (Format: a custom item's,
  // which is ItemIndex).
  void AddTickAndSaveLabel(TLabelWalk& W, double Value, std::int32_t Pos, const String& Text,
                           TCustomTextShape* Format, std::int32_t ItemIndex = -1);
  // Once a walk offered its labels: lays them out, makes an automatic item of each label kept,
  // and draws them when they go behind the grid.
  void LayOutLabels(TLabelWalk& W);
  // Draws the labels the walk's layout kept; an automatic item whose label OnDrawLabel refused
  // leaves the items.
  void DrawLaidLabels(TLabelWalk& W);
  // Draws one label as laid out (with the hover format when its item is under the mouse); false
  // when OnDrawLabel refused it. Its item, when it has one, keeps the rectangle it covers.
  bool DrawThisLabel(const TAxisLabelLayout& Layout, const TAxisLabel& Label);
  void DoDefaultLabels(TLabelWalk& W);
  void DoDefaultLogLabels(TLabelWalk& W);
  // The logarithmic walk's lowest value (the minimum, or LogLowest for one that is not positive)
  // and the power its labels count from; false where it makes no label.
  bool LogWalkEnds(double& Lowest, double& Start) const;
  // Calls Visit(Value, Step) with the values of the logarithmic walk from Lowest and Start, from
  // the lowest up. Between 0: the powers (Step 0), or, where no power lies in the range, the
  // multiples of the power below the range's decade. Otherwise the powers and, in each decade,
  // the multiples of Between times its power (Step that multiple).
  template <class TVisit>
  void ForEachLogLabel(double Lowest, double Start, double Between, TVisit&& Visit) const;
  // The values ForEachLogLabel visits, from the lowest up, the smallest step between them
  // (0: powers) and the Between they were made with.
  struct TLogLabels {
    std::vector<double> Values;
    double Step = 0;
    double Between = 0;
    // Values of the walk that keep their tick without a label (StridedLogLabels).
    std::vector<double> Ticks;
  };
  TLogLabels LogLabelValues(double Lowest, double Start, double Between) const;
  // The multiples of Step from Lowest to the maximum, as a linear axis labels them.
  TLogLabels LogEvenLabelValues(double Lowest, double Step) const;
  // The logarithmic walk's labels: the powers over two decades or more; over less, the powers
  // and, between them, the multiples of the smallest step (1-2-5 times each decade's power)
  // whose labels fit (LabelStepThatFits).
  TLogLabels LogLabels(double Lowest, double Start);
  // The labels of a span narrower than two powers at one step even in the base throughout (base
  // 2: a power of 2; else 1-2-5 times a power of ten), where they fit and label the axis better
  // than ByPowers; else ByPowers.
  TLogLabels EvenLogLabels(double Lowest, TLogLabels ByPowers);
  // The powers' labels Powers, or where they do not all fit, every k-th power's (k of 2, 3, 5,
  // 10, 20 ...: the least whose two labels or more fit, k powers apart from the highest), the
  // others ticks alone; where none does, the highest power's alone.
  TLogLabels PowerStrideLabels(TLogLabels Powers);
  // The powers of Powers whose exponent lies Phase on from a multiple of Stride labelled, the
  // others ticks alone: an even stride of powers.
  TLogLabels EvenlyKept(const TLogLabels& Powers, double Stride, double Phase) const;
  // Base 10 within two decades: the lowest decade's labels at the finest step of 1-2-5 times a
  // tenth of its power, or of its power, whose labels fit, each decade above at the finest step
  // of its own that is a whole number of the step below and whose labels fit; all of them fit
  // and step evenly (their least gap a step, every gap and value a whole number of it). No
  // values where none does with two labels or more.
  TLogLabels DecadeStepLabels(double Lowest, double Start);
  // The multiples of a step S of the 1-2-5 ladder from Lowest to the maximum, every k-th of them
  // labelled from a phase (k x S on the ladder, k dividing 10), the others ticks: the shortest
  // step k x S whose two labels or more all fit, those on whole multiples of it first. No values
  // where none does.
  TLogLabels StridedLogLabels(double Lowest);
  // Labels from the lowest up at a step even in the base that grows where the next label would
  // not fit (values crowd towards a logarithmic axis' top), each step a whole number of the one
  // below: of the first steps tried, the labels that all fit, step evenly and leave the shortest
  // stretch without a label. No values where none does with two labels or more.
  TLogLabels ClimbingLogLabels(double Lowest);
  // Chosen, or the climbing labels where they label the axis better: where Chosen keeps fewer
  // than Fewer labels, or (Stretches) leaves over a third of the axis without one where they
  // leave less. The values chosen keep their ticks.
  TLogLabels ClimbWhereBetter(double Lowest, TLogLabels Chosen, std::int32_t Fewer, bool Stretches);
  // The labels of one climb from the first step First (ClimbingLogLabels): each step's
  // multiples, or (Phased) each step on from the last label of the step below (base 10 labels
  // may lie on a tenth of their step).
  TLogLabels ClimbLogLabels(double Lowest, double First, bool Phased);
  // The least step a number format the program sets writes exactly on a logarithmic axis (0.1
  // for "#,##0.0"; 0 for the axis' own format or one whose last digit depends on the value), and
  // whether it writes Value exactly: the walk labels no other value.
  double LogFormatGrain() const;
  bool LogLabelWritten(double Value) const;
  // The longest stretch of the axis, in pixels, between its ends and the ticks of the labels a
  // layout keeps.
  std::int32_t LongestUnlabelled(const TAxisLabelLayout& Layout) const;
  // The labels of L in the texts they take (LogLabelTexts), laid out from the top end down.
  TAxisLabelLayout LogLabelsLayout(const TLogLabels& L);
  // The texts of the logarithmic walk's Values in the axis' default format: more decimals, or
  // the exponent form, where that format does not write a label's last digit.
  TLabelTexts LogLabelTexts(const std::vector<double>& Values, double Step) const;
  // Whether value labels come from the logarithmic walk (on a logarithmic axis not over one
  // value, which the default walk labels).
  bool LogValueWalk() const;
  void DoCustomLabels(TLabelWalk& W);
  // The points' labels; with Drawn, only the labels that would be offered, as (position, text),
  // and nothing is ticked or saved.
  struct TDrawnLabel {
    std::int32_t Pos = 0;
    String Text;
  };
  void DoSeriesLabels(TLabelWalk& W, std::vector<TDrawnLabel>* Drawn = nullptr);
  // The values the labels of a series' points stand at on this axis, when they rise with the index
  // (each point's value is Values[I], or I itself when Values is null) and the positions follow
  // them; otherwise Ordered is false.
  struct TAxisPointValues {
    bool Ordered = false;
    const double* Values = nullptr;
  };
  TAxisPointValues AxisPointValues(TChartSeries* S);
  void DoSeriesTitleLabels(TLabelWalk& W);
  void DoCustomItems(TLabelWalk& W);
  void DrawTicksAndGrid();
  void InternalDrawTick(std::int32_t Pos, std::int32_t Offset, std::int32_t Length);
  std::vector<std::int32_t> MinorPositions();
  bool IsLabelsVisible() const;
  bool IsGridVisibleAlways() const;

  std::int32_t ClampedPosValue(double Value, bool X) const;

  enum class TCalcKind : std::uint8_t { ckLinear, ckLinearCheck, ckLog, ckDepth };
  std::int32_t Dispatch(TCalcKind Kind, double Value, bool X) const {
    switch (Kind) {
      case TCalcKind::ckLinear:
        return X ? XPosValue(Value) : YPosValue(Value);
      case TCalcKind::ckLinearCheck:
        return X ? XPosValueCheck(Value) : YPosValueCheck(Value);
      case TCalcKind::ckLog:
        return X ? LogXPosValue(Value) : LogYPosValue(Value);
      case TCalcKind::ckDepth:
        return InternalCalcDepthPosValue(Value);
    }
    return ICenterPos;
  }
  TCalcKind IXCalc = TCalcKind::ckLinearCheck;
  TCalcKind IYCalc = TCalcKind::ckLinearCheck;

  bool FAutomatic = true;
  bool FAutomaticMaximum = true;
  bool FAutomaticMinimum = true;
  double FDesiredIncrement = 0;
  double FMaximumValue = 0;
  double FMinimumValue = 0;
  bool FLogarithmic = false;
  double FLogarithmicBase = 10;
  std::int32_t FMaximumOffset = 0;
  std::int32_t FMinimumOffset = 0;
  bool FMaximumRound = false;
  bool FMinimumRound = false;
  TAxisItems* FAxisItems = nullptr;  // owned
  TAxisLabels* FLabels = nullptr;    // owned
  std::int32_t FPosLabels = 0;
  String FAxisValuesFormat;
  String FDateTimeFormat;
  bool FExactDateTime = true;
  TChartAxisPen* FAxis = nullptr;  // owned
  std::int32_t FPosAxis = 0;
  double FZPosition = 0.01;
  double FDefaultZPosition = 0.01;
  bool FDefaultHorizontal = false;
  bool FDefaultOtherSide = false;
  std::int32_t FTitleSize = 0;
  std::int32_t FPosTitle = 0;
  TAxisGridPen* FGrid = nullptr;         // owned
  TZelHiddenPen* FMinorGrid = nullptr;   // owned
  std::int32_t FMinorTickCount = 3;
  std::int32_t FMinorTickLength = 2;
  TTicks* FMinorTicks = nullptr;  // owned
  TTicks* FTicks = nullptr;       // owned
  TTicks* FTicksInner = nullptr;  // owned
  std::int32_t FTickInnerLength = 0;
  std::int32_t FTickLength = 4;
  bool FTickOnLabelsOnly = true;
  bool FUsePartnerAxis = false;
  TChartAxis* FPartnerAxis = nullptr;
  TChartCustomAxes* FSubAxes = nullptr;  // owned
  bool FInverted = false;
  bool FHorizontal = false;
  bool FOtherSide = false;
  TCustomAxisPanel* FParentChart = nullptr;
  bool FVisible = true;
  double FStartPosition = 0;
  double FEndPosition = 100;
  double FPositionPercent = 0;
  TAxisPosUnits FPosUnits = TAxisPosUnits::muPercent;
  TAxisBackShape* FShape = nullptr;  // owned
  TChartAxis* FMaster = nullptr;
  TChartAxisTitle* FAxisTitle = nullptr;  // owned

 private:
  void Init(TCustomAxisPanel* Chart);

  TComponent* FFreeNotifier = nullptr;  // owned; made by the first FreeNotification

  // The chart panel as the axis sees it (AxisLink.cpp); neutral answers without a chart.
  TCanvas3D* ChartCanvas() const;
  TRectF ChartRectOf() const;
  std::int32_t ChartWidth3D() const;
  std::int32_t ChartHeight3D() const;
  bool ChartView3D() const;
  // A 3D view whose axes draw (their lines and the view laid out): labels seen outside the panel
  // give way (TAxisLabelGeometry::UnseenGiveWay), and the steps are measured again for it.
  bool UnseenGiveWay() const;
  bool ChartOrthogonal() const;
  bool ChartReading() const;
  bool ChartFastCalc() const;
  bool ChartAxisBehind() const;
  double ChartMinMax(bool IsMin);
  std::pair<double, double> ChartMinMax();
  // The smallest value above 0 of the data the axis (its outermost master) shows; 0 when none.
  double ChartMinPositive() const;
  void ChartChangedAxisScale();
  std::int32_t ChartWallSize(TChartAxis* Axis) const;
  bool ChartIsAxisVisible() const;
  std::int32_t ChartMaxMarkWidth() const;
  std::int32_t ChartMaxTextWidth() const;
  String ChartSeriesTitleLegend(std::int32_t Index) const;
  const TAxisOnGetLabel* ChartOnGetAxisLabel() const;
  const TAxisOnGetNextLabel* ChartOnGetNextAxisLabel() const;
  std::int32_t ChartAxisIndex() const;
  TChartAxis* ChartAxisAt(std::int32_t Index) const;
  bool SeriesAssociated(TChartSeries* Series) const;
  TChartValueList* SeriesValueListOfAxis(TChartSeries* Series) const;
  bool SeriesHasPointLabels(TChartSeries* Series) const;
  String SeriesMarkText(TChartSeries* Series, std::int32_t Index) const;
  std::int32_t ChartMultiLineTextWidth(const String& Text, std::int32_t& NumLines) const;
  const TAxisCalcPosLabels* ChartCalcPosLabels() const;
  bool ChartHoverHighlight() const;
  TCollection* ChartCustomAxes() const;
  void ChartAddAxis();
  void ChartRemoveAxis();
  void ChartResetSubScales();
};

// Inner lies inside Outer, edges included.
bool RectangleContains(const TRectF& Outer, const TRectF& Inner);
// The next step of the 1-2-5 ladder above Value (1 for an infinite or non-positive value): the
// double nearest to that rung, at any decade.
double ZelNextStep(double Value);
// The double nearest to Mantissa x 10^Exponent (0 or infinity past the doubles' range).
double ZelDecimalStep(std::int32_t Mantissa, std::int32_t Exponent);
// The next step a set date-time increment (in days) grows to when its labels do not fit:
// milliseconds 1-2-5 below a second, the date-time steps up to a year, doubled from a year on.
double NextSetDateTimeStep(double Step);

// The depth axis: labels are series titles unless a series has Z values; hidden by default.
class TChartDepthAxis : public TChartAxis {
  ZEL_CLASS(TChartDepthAxis, TChartAxis)
  ZEL_PUBLISHED_PROPS
 public:
  TChartDepthAxis(TCustomAxisPanel* Chart, TCollection* Collection);

  TAxisLabelStyle InternalCalcLabelStyle() override;
  // Also inverts the partner depth axis (depth and top depth axis follow each other).
  void SetInverted(bool Value) override;
  bool GetLabelsAsSeriesTitles() const { return FLabelsAsTitles; }
  void SetLabelsAsSeriesTitles(bool Value);

 private:
  bool FLabelsAsTitles = true;
};

}  // namespace zel
