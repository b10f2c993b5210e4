// Axis labels as a chart draws them, and what a reader relies on in them on any axis: labels
// apart by the axis' separation, whole inside the chart, each reading as its tick's value, enough
// of them, at nice steps, listed by the axis' items as drawn, and drawn without an error.
//
// A case (TAxisCase) is a chart with one fast line over a range on one axis (linear,
// logarithmic, date-time, custom items or the depth axis), painted on a recording canvas that
// measures its texts with the platform's font engine and reports the picture scale of a screen
// of the case's ratio. CheckLabels finds where the labels drawn in the axis' own colour break
// a rule, each finding of one class (TFault).
#pragma once

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "support/DrawnText.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/procs/DateTimeSteps.h"
#include "zelgraph/series/FastLine.h"

namespace zel::axistest {

enum class TKind { Linear, Logarithmic, DateTime, CustomItems, Depth };
enum class TSide { Left, Bottom, Right, Top };

// The classes of what can go wrong with an axis' labels.
// (TooFew: fewer labels than fit; Sparse: a stretch of the axis bare where labels fit; Ticks:
// more ticks than an axis of no pixels holds.)
enum class TFault { Overlap, Cut, Untrue, TooFew, Sparse, Step, Items, Ticks, Exception };
inline constexpr TFault AllFaults[] = {TFault::Overlap, TFault::Cut,   TFault::Untrue, TFault::TooFew, TFault::Sparse,
                                       TFault::Step,    TFault::Items, TFault::Ticks,  TFault::Exception};
inline const char* FaultName(TFault F) {
  switch (F) {
    case TFault::Overlap: return "overlap";
    case TFault::Cut: return "cut";
    case TFault::Untrue: return "untrue";
    case TFault::TooFew: return "too few";
    case TFault::Sparse: return "sparse";
    case TFault::Step: return "step";
    case TFault::Items: return "items";
    case TFault::Ticks: return "ticks on no pixels";
    case TFault::Exception: return "exception";
  }
  return "?";
}

inline const char* KindName(TKind K) {
  switch (K) {
    case TKind::Linear: return "linear";
    case TKind::Logarithmic: return "logarithmic";
    case TKind::DateTime: return "date-time";
    case TKind::CustomItems: return "custom items";
    case TKind::Depth: return "depth";
  }
  return "?";
}

inline const char* SideName(TSide S) {
  switch (S) {
    case TSide::Left: return "left";
    case TSide::Bottom: return "bottom";
    case TSide::Right: return "right";
    case TSide::Top: return "top";
  }
  return "?";
}

// The shortest text that reads back as the same double.
inline String Num(double V) {
  char Buffer[64];
  const auto R = std::to_chars(Buffer, Buffer + sizeof Buffer, V);
  return String(Buffer, R.ptr);
}

// A date-time with its milliseconds, or the number where it lies outside the calendar.
inline String Stamp(double V) {
  return IsCalendarDate(V) ? FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", V) : Num(V);
}

struct TAxisCase {
  TKind Kind = TKind::Linear;
  TSide Side = TSide::Bottom;
  // The data's range on the axis (and the axis' ends when SetByHand).
  double Lo = 0, Hi = 1;
  bool SetByHand = false;
  // A logarithmic axis' data holds a 0 besides the range.
  bool ZeroInData = false;
  // A logarithmic axis' base (10, 2 or e).
  double LogBase = 10;
  // The format a program sets (empty: the axis' own): ValueFormat of a number axis, or
  // DateTimeFormat of a date-time one.
  String Format;
  // Custom items: the values of items without a text of their own, and the font size of the
  // format of their own that every other item takes (0: all in the shared format).
  std::vector<double> Items;
  int ItemFontSize = 0;
  // The depth axis: the number of series (each at its own depth, titled).
  int Series = 0;
  int Width = 640, Height = 400;
  float Ratio = 1;
  bool Legend = false;
  // The fine checks (texts read back, counts, steps) need ends that the double's digits can
  // label: not denormal, not closer than a billionth of their magnitude, not equal; dates at
  // least a few milliseconds apart.
  bool Fine() const {
    if (Kind == TKind::Depth || !(Hi > Lo)) return false;
    if (Kind == TKind::DateTime) return Hi - Lo >= 5.0 / 86400000;
    const double Big = std::max(std::fabs(Lo), std::fabs(Hi));
    const double Small = std::min(Lo == 0 ? Big : std::fabs(Lo), Hi == 0 ? Big : std::fabs(Hi));
    if (Small < 1e-300) return false;
    if (Kind == TKind::Logarithmic) return Hi / Lo > 1 + 1e-9 || !std::isfinite(Hi / Lo);
    return 0.5 * Hi - 0.5 * Lo >= 0.5e-9 * Big;
  }
  String Describe() const {
    auto End = [this](double V) { return Kind == TKind::DateTime ? Stamp(V) + " (" + Num(V) + ")" : Num(V); };
    String R = String(KindName(Kind)) + " " + SideName(Side) + " axis ";
    if (Kind == TKind::Depth)
      R += std::to_string(Series) + " series";
    else
      R += End(Lo) + " .. " + End(Hi) + (SetByHand ? " set by hand" : " automatic");
    if (ZeroInData) R += ", data with 0";
    if (Kind == TKind::Logarithmic && LogBase != 10) R += ", base " + Num(LogBase);
    if (!Format.empty()) R += ", format \"" + Format + "\"";
    if (!Items.empty()) R += ", " + std::to_string(Items.size()) + " items from " + Num(Items.front());
    if (ItemFontSize > 0) R += ", every other item in a format of its own at " + std::to_string(ItemFontSize) + " pt";
    R += ", " + std::to_string(Width) + "x" + std::to_string(Height) + " px, ratio " + Num(Ratio) + ", legend " +
         (Legend ? "on" : "off");
    return R;
  }
};

constexpr TAlphaColor LabelColor = 0xFF10A0B0;

// A recording canvas measuring with the font engine that reports the picture scale a screen of
// Ratio gives the control's picture.
class TRatioCanvas : public zeltest::TFontMeasuredCanvas {
 public:
  TRatioCanvas(int Width, int Height, float Ratio) : TFontMeasuredCanvas(Width, Height), FRatio(Ratio) {}
  float GetScale() const override { return FRatio; }

 private:
  float FRatio;
};

struct TPainted {
  TOwned<TChart> Chart;
  TChartAxis* Axis = nullptr;
  std::unique_ptr<TRatioCanvas> Canvas;
  // What setting the chart up or painting it raised ("" when nothing).
  String Error;
  // The colour the axis' labels are drawn in (a chart of many axes gives each its own).
  TAlphaColor Color = LabelColor;
  // Where a label centred at a place along the axis as it is seen stands on the axis' scale (empty:
  // the same place, as in 2D): the 3D view moves the axis, and a rotated one draws it shorter,
  // its labels' text at its own size. The labels are read back at the pixels of the scale.
  std::function<float(float)> AlongScale;
  // How long the axis is seen (0: as long as its scale, as in 2D).
  float SeenLength = 0;
  // 3D: the boxes of the other parts drawn that no label of the axis may lie over (other axes'
  // labels and titles, its own title, the depth axis' labels, the chart's title, foot and
  // legend). A view that carries the axis' labels' line under them leaves no room for a label.
  std::vector<TRectF> KeepOff;
  // A label seen from Lo to Hi along the axis, on the axis' scale (its size kept).
  void ReadAlong(float Lo, float Hi, float& A0, float& A1) const {
    const float Centre = AlongScale ? AlongScale((Lo + Hi) / 2) : (Lo + Hi) / 2;
    A0 = Centre - (Hi - Lo) / 2;
    A1 = Centre + (Hi - Lo) / 2;
  }
  // The stretch of the axis' scale whose points are seen from Lo to Hi and a pixel beyond (what
  // a label seen there covers, a pixel allowed for where its text lies within the pixel it is
  // drawn at: on a scale the view draws shorter, more than a pixel of it).
  void ReadSpan(float Lo, float Hi, float& S0, float& S1) const {
    S0 = AlongScale ? AlongScale(Lo - 1) : Lo - 1;
    S1 = AlongScale ? AlongScale(Hi + 1) : Hi + 1;
    if (S1 < S0) std::swap(S0, S1);
  }
};

inline TChartAxis* SideAxis(TChart* Chart, TSide Side) {
  switch (Side) {
    case TSide::Left: return Chart->GetLeftAxis();
    case TSide::Bottom: return Chart->GetBottomAxis();
    case TSide::Right: return Chart->GetRightAxis();
    case TSide::Top: return Chart->GetTopAxis();
  }
  return nullptr;
}

// Paints Chart on Width x Height pixels of a canvas of the screen ratio Ratio, the canvas kept in
// P (a TPainted, or any paint record with a Canvas).
template <class TPaint>
void DrawAtRatio(TPaint& P, TChart* Chart, int Width, int Height, float Ratio) {
  P.Canvas = std::make_unique<TRatioCanvas>(Width, Height, Ratio);
  Chart->SetBounds(0, 0, static_cast<float>(Width), static_cast<float>(Height));
  Chart->Draw(P.Canvas.get(), TRectF(0, 0, static_cast<float>(Width), static_cast<float>(Height)));
}

// A paint's error, kept as its message (never an empty one).
template <class TPaint>
void KeepError(TPaint& P, const std::exception& E) {
  P.Error = E.what();
  if (P.Error.empty()) P.Error = "an error without a message";
}

// The case's chart, painted. Adjust (when given) changes the chart before the paint.
inline TPainted Paint(const TAxisCase& C, const std::function<void(TChart*, TChartAxis*)>& Adjust = {}) {
  TPainted P;
  P.Chart.reset(Create<TChart>(nullptr));
  TChart* Chart = P.Chart.get();
  try {
    Chart->SetView3D(C.Kind == TKind::Depth);
    Chart->SetBufferedDisplay(false);  // (drawn on the recording canvas itself)
    Chart->GetLegend()->SetVisible(C.Legend);
    const bool Horizontal = C.Side == TSide::Bottom || C.Side == TSide::Top;
    TChartAxis* A = SideAxis(Chart, C.Side);
    if (C.Kind == TKind::Depth) {
      for (int S = 0; S < C.Series; ++S) {
        auto* Line = Create<TFastLineSeries>(Chart);
        Line->SetTitle("Series " + std::to_string(S + 1) + String(static_cast<std::size_t>(S % 3) * 4, 'x'));
        Line->SetParentChart(Chart);
        for (int I = 0; I < 5; ++I) Line->AddXY(I, I * (S + 1));
      }
      A = Chart->GetDepthAxis();
      A->SetVisible(true);
    } else {
      auto* Line = Create<TFastLineSeries>(Chart);
      Line->SetTitle("Samples");
      Line->SetParentChart(Chart);
      if (C.Side == TSide::Right) Line->SetVertAxis(TVertAxis::aRightAxis);
      if (C.Side == TSide::Top) Line->SetHorizAxis(THorizAxis::aTopAxis);
      (Horizontal ? Line->GetXValues() : Line->GetYValues())->SetDateTime(C.Kind == TKind::DateTime);
      const bool Log = C.Kind == TKind::Logarithmic && C.Lo > 0;
      constexpr int Last = 8;
      std::vector<double> Values;
      if (C.ZeroInData) Values.push_back(0);
      for (int I = 0; I <= Last; ++I) {
        const double T = static_cast<double>(I) / Last;
        double V = Log ? std::exp(std::log(C.Lo) + T * (std::log(C.Hi) - std::log(C.Lo))) : C.Lo * (1 - T) + C.Hi * T;
        if (I == 0) V = C.Lo;
        if (I == Last) V = C.Hi;
        Values.push_back(std::clamp(V, C.Lo, C.Hi));
      }
      for (std::size_t I = 0; I < Values.size(); ++I) {
        if (Horizontal)
          Line->AddXY(Values[I], static_cast<double>(I));
        else
          Line->AddXY(static_cast<double>(I), Values[I]);
      }
      if (C.SetByHand) A->SetMinMax(C.Lo, C.Hi);
      if (C.Kind == TKind::Logarithmic) {
        A->SetLogarithmic(true);
        A->SetLogarithmicBase(C.LogBase);
      }
      if (!C.Format.empty()) {
        if (C.Kind == TKind::DateTime)
          A->SetDateTimeFormat(C.Format);
        else
          A->SetAxisValuesFormat(C.Format);
      }
      for (std::size_t I = 0; I < C.Items.size(); ++I) {
        TAxisItem* Item = A->GetItems()->Add(C.Items[I]);
        if (C.ItemFontSize > 0 && I % 2 == 1) {
          Item->GetFormat()->GetFont()->SetSize(static_cast<float>(C.ItemFontSize));
          Item->GetFormat()->GetFont()->SetColor(LabelColor);
        }
      }
    }
    A->GetLabelsFont()->SetColor(LabelColor);
    P.Axis = A;
    if (Adjust) Adjust(Chart, A);
    DrawAtRatio(P, Chart, C.Width, C.Height, C.Ratio);
  } catch (const std::exception& E) {
    KeepError(P, E);
  }
  return P;
}

// One label as drawn.
struct TLabel {
  String Text;
  zel::TRectF Box;
  // Its extent along the axis (x on a horizontal axis, y on a vertical one).
  float A0 = 0, A1 = 0;
  float Centre() const { return (A0 + A1) / 2; }
  float Size() const { return A1 - A0; }
  // The stretch of the scale it covers where it is seen, and a pixel beyond (ReadSpan).
  float S0 = 0, S1 = 0;
  // The value its text reads as, and (dates) the finest unit the text shows.
  bool Read = false;
  double Value = 0;
  double Grain = 0;
  // The value of its tick: its item's value, or where no item has it, the value at its tick.
  double Tick = std::numeric_limits<double>::quiet_NaN();
  int Item = -1;
};

struct TFinding {
  TFault Fault;
  String Detail;
};

// A number written in the library's default format, or the exponent form.
inline bool ReadNumber(const String& Text, double& Value) {
  String S;
  for (char Ch : Text)
    if (Ch != ',') S += Ch;
  if (S.empty()) return false;
  const auto R = std::from_chars(S.data(), S.data() + S.size(), Value);
  return R.ec == std::errc() && R.ptr == S.data() + S.size() && std::isfinite(Value);
}

// A date, a time or both as the date-time labels write them ("yyyy-mm-dd", "hh:nn",
// "hh:nn:ss", "hh:nn:ss.zzz", or a date and a time); a time alone is a time of Day's day. Grain
// is the finest unit the text shows.
inline bool ReadDateTime(const String& Text, double Day, double& Value, double& Grain) {
  String DatePart, TimePart;
  const std::size_t Space = Text.find(' ');
  if (Space != String::npos) {
    DatePart = Text.substr(0, Space);
    TimePart = Text.substr(Space + 1);
  } else if (Text.find(':') != String::npos) {
    TimePart = Text;
  } else {
    DatePart = Text;
  }
  TDateTime Date = 0, Time = 0;
  if (!DatePart.empty() && !TryStrToDate(DatePart, Date, FormatSettings())) return false;
  if (DatePart.empty()) {
    // The day the tick's own text names (a time a rounding error before midnight is midnight).
    if (!IsCalendarDate(Day)) return false;
    int Y, M, D;
    DecodeDate(Day, Y, M, D);
    Date = EncodeDate(Y, M, D);
  }
  Grain = 1;
  if (!TimePart.empty()) {
    if (!TryStrToTime(TimePart, Time, FormatSettings())) return false;
    const auto Colons = std::count(TimePart.begin(), TimePart.end(), ':');
    Grain = TimePart.find('.') != String::npos ? 1.0 / 86400000 : Colons >= 2 ? 1.0 / 86400 : 1.0 / 1440;
  }
  Value = ComposeDateTime(Date, Time);
  return true;
}

// The step of 1, 2 or 5 times a power of ten that S is, within Slack (0 when it is none).
inline double NiceStep(double S, double Slack) {
  if (!(S > 0) || !std::isfinite(S)) return 0;
  const double Power = std::pow(10.0, std::floor(std::log10(S)));
  for (double N : {1.0, 2.0, 5.0, 10.0})
    if (std::fabs(S - N * Power) <= 1e-6 * N * Power + Slack) return N * Power;
  return 0;
}

// The power of 2 that S is, within Slack (0 when it is none).
inline double BinaryStep(double S, double Slack) {
  if (!(S > 0) || !std::isfinite(S)) return 0;
  const double Power = std::exp2(std::nearbyint(std::log2(S)));
  return std::fabs(S - Power) <= 1e-6 * Power + Slack ? Power : 0;
}

// The step S is, even in the numbers of a logarithmic axis of Base (0: a linear axis), within
// Slack, or 0 when it is none: a power of 2 on an axis of base 2; 1, 2 or 5 times a power of ten
// otherwise (no fraction of a power of e is a round number: between the powers of e, the steps of
// the decimal numbers).
inline double EvenStepInBase(double S, double Base, double Slack) {
  return Base == 2 ? BinaryStep(S, Slack) : NiceStep(S, Slack);
}

// Whether V is a power of Base (within a billionth of an exponent).
inline bool PowerOf(double V, double Base) {
  if (!(V > 0)) return false;
  const double E = std::log(V) / std::log(Base);
  return std::fabs(E - std::nearbyint(E)) < 1e-9 * std::max(1.0, std::fabs(E));
}

// Whether a number's text carries the digits a double's rounding leaves (a power of ten read as
// "9.99999999999999E146", a step as "0.30000000000000004"): fourteen significant digits or more,
// more than the ends a billionth of their magnitude apart (TAxisCase::Fine) ever need.
inline bool NoiseDigits(const String& Text) {
  String Digits;
  for (char Ch : Text) {
    if (Ch == 'E' || Ch == 'e') break;
    if (Ch >= '0' && Ch <= '9') Digits += Ch;
  }
  const std::size_t First = Digits.find_first_not_of('0');
  if (First == String::npos) return false;
  Digits.erase(0, First);
  while (!Digits.empty() && Digits.back() == '0') Digits.pop_back();
  return Digits.size() >= 14;
}

// The step of the last digit a number format a program sets writes in the fixed form: 0.01 for
// "#,##0.00", 1 for "#,##0"; 0 for the exponent form, whose last digit depends on the value.
inline double FormatDigitStep(const String& Format) {
  const String First = Format.substr(0, Format.find(';'));
  if (First.find_first_of("Ee") != String::npos) return 0;
  const std::size_t Point = First.find('.');
  const auto Decimals = Point == String::npos ? 0 : std::count_if(First.begin() + static_cast<std::ptrdiff_t>(Point),
                                                                   First.end(), [](char C) { return C == '0' || C == '#'; });
  return std::pow(10.0, -static_cast<double>(Decimals));
}

// The finest unit a date-time format writes, in days (a millisecond for "z", a second for "s", a
// minute for "n", an hour for "h", else a day), and whether it writes a time alone (no "y", "m"
// or "d"). Quoted text is literal.
inline double DateFormatGrain(const String& Format, bool* TimeOnly = nullptr) {
  double Grain = 1;
  bool Date = false;
  char Quote = 0;
  for (char Ch : Format) {
    if (Quote) {
      if (Ch == Quote) Quote = 0;
      continue;
    }
    switch (Ch) {
      case '"': case '\'': Quote = Ch; break;
      case 'z': case 'Z': Grain = std::min(Grain, 1.0 / 86400000); break;
      case 's': case 'S': Grain = std::min(Grain, 1.0 / 86400); break;
      case 'n': case 'N': Grain = std::min(Grain, 1.0 / 1440); break;
      case 'h': case 'H': Grain = std::min(Grain, 1.0 / 24); break;
      case 'y': case 'Y': case 'm': case 'M': case 'd': case 'D': Date = true; break;
      default: break;
    }
  }
  if (TimeOnly) *TimeOnly = !Date;
  return Grain;
}

// The step of the 1-2-5 ladder (1, 2 or 5 times a power of ten) at or above V.
inline double LadderAtLeast(double V) {
  if (!(V > 0) || !std::isfinite(V)) return V;
  const double Power = std::pow(10.0, std::floor(std::log10(V)));
  for (double N : {1.0, 2.0, 5.0})
    if (N * Power >= V * (1 - 1e-9)) return N * Power;
  return 10 * Power;
}

// A number as a text in a set format writes it (thousands separators, the exponent form), read
// in a long double: the general form past the doubles' digits ("1.79769313486232E308") too.
inline bool ReadLongNumber(const String& Text, long double& Value) {
  String S;
  for (char Ch : Text)
    if (Ch != ',') S += Ch;
  if (S.empty() || S.find_first_not_of("0123456789.-+Ee") != String::npos) return false;
  char* End = nullptr;
  Value = std::strtold(S.c_str(), &End);
  return End == S.c_str() + S.size() && std::isfinite(static_cast<double>(Value));
}

// Whether Value is a whole multiple of Step, within Slack.
inline bool MultipleOf(double Value, double Step, double Slack) {
  return std::fabs(Value - std::nearbyint(Value / Step) * Step) <= 1e-6 * Step + Slack;
}

constexpr double Ms = 1.0 / 86400000;
constexpr std::int64_t MsPerDay = 86400000;

// The steps below a month a date-time axis may call a calendar unit, in milliseconds.
inline bool CalendarUnit(std::int64_t Step) {
  constexpr std::int64_t Units[] = {
      1,       2,       5,        10,       20,       50,       100,      200,     500,     // ms
      1000,    2000,    5000,     10000,    15000,    20000,    30000,                      // s
      60000,   120000,  300000,   600000,   900000,   1200000,  1800000,                    // min
      3600000, 7200000, 10800000, 14400000, 21600000, 28800000, 43200000};                  // h
  if (std::find(std::begin(Units), std::end(Units), Step) != std::end(Units)) return true;
  for (std::int64_t Days : {1, 2, 3, 5, 7, 10, 14, 15})
    if (Step == Days * MsPerDay) return true;
  return false;
}

// The shortest calendar step of a date-time axis at or above Days: a fixed unit (milliseconds to
// 15 days), months (1, 2, 3, 4 or 6, of 31 days at most) or years (1, 2 or 5 times a power of ten).
inline double CalendarStepAtLeast(double Days) {
  constexpr double Fixed[] = {1,       2,       5,       10,       20,       50,       100,      200,      500,
                              1000,    2000,    5000,    10000,    15000,    20000,    30000,    60000,    120000,
                              300000,  600000,  900000,  1200000,  1800000,  3600000,  7200000,  10800000, 14400000,
                              21600000, 28800000, 43200000};
  for (double M : Fixed)
    if (M / 86400000 >= Days) return M / 86400000;
  for (double D : {1, 2, 3, 5, 7, 10, 14, 15})
    if (D >= Days) return D;
  for (double M : {1, 2, 3, 4, 6})
    if (31 * M >= Days) return 31 * M;
  for (double Y = 1;; Y *= 10)
    for (double N : {1, 2, 5})
      if (366 * N * Y >= Days || !std::isfinite(366 * N * Y * 10)) return 366 * N * Y;
}

// A date-time in whole milliseconds (of the numbers the axis maps: in order along the axis).
inline std::int64_t WholeMs(double V) { return std::llround(V * static_cast<double>(MsPerDay)); }

// Years a date-time axis may step by: 1, 2 or 5 (or 2.5) times a power of ten, or a power of two.
inline bool CalendarYears(std::int64_t Years) {
  if (Years < 1) return false;
  if ((Years & (Years - 1)) == 0) return true;
  std::int64_t M = Years;
  while (M % 10 == 0) M /= 10;
  return M == 1 || M == 2 || M == 5 || M == 25;
}

// The milliseconds of a date-time's day.
inline std::int64_t MsOfDay(double V) {
  int H, N, S, Z;
  DecodeTime(V, H, N, S, Z);
  return ((std::int64_t(H) * 60 + N) * 60 + S) * 1000 + Z;
}

// Half the room a label of Size pixels along the axis keeps from its neighbours: half its size
// and LabelsSeparation percent of it (the rule the axis keeps its labels apart by).
inline std::int32_t HalfRoom(std::int32_t Size, std::int32_t Separation) {
  return (Size + static_cast<std::int32_t>(std::trunc(Size * 0.02 * Separation))) / 2;
}

// How far apart the centres of two labels of the sizes along the axis must lie: their rooms,
// and never touching (two pixels between the boxes).
inline float NeededDistance(float SizeA, float SizeB, std::int32_t Separation) {
  const auto A = static_cast<std::int32_t>(std::nearbyint(SizeA));
  const auto B = static_cast<std::int32_t>(std::nearbyint(SizeB));
  return std::max((SizeA + SizeB) / 2 + 2, static_cast<float>(HalfRoom(A, Separation) + HalfRoom(B, Separation)));
}

// Whether the axes and legend left the chart a plot area, more than a pixel each way. A chart
// left none leaves its axes no room either: they draw the labels that lie whole inside it, clear
// of its other parts, often none, and are due no count of labels (rule (d)) nor even steps
// between those drawn (rule (e)). Where the axes' rooms take more than the chart has, the layout
// holds the plot at one pixel (TChartAxis::InflateAxisRect), and an axis on its far side starts
// its labels at the plot with what room is left across them: a right axis between a plot of a
// pixel and the legend's strip may hold a "0" and none of its wider labels, however long it is.
// (The plot's edges lie at fractions of a pixel in single precision: one pixel held may measure a
// few units in the last place over it.)
inline bool PlotAreaLeft(const TChart& Chart) {
  const TRectF& Plot = Chart.GetChartRect();
  constexpr float OnePixel = 1 + 1.0f / 64;
  return Plot.Right - Plot.Left > OnePixel && Plot.Bottom - Plot.Top > OnePixel;
}

// The labels a painted case drew in the axis' colour, from the axis' minimum end to its maximum.
inline std::vector<TLabel> LabelsDrawn(const TPainted& P) {
  std::vector<TLabel> Labels;
  if (!P.Axis || !P.Canvas) return Labels;
  const bool Horizontal = P.Axis->GetHorizontal();
  for (const zeltest::TDrawnText& D : zeltest::FontMeasuredTexts(*P.Canvas, P.Color)) {
    // An axis drawn once more over itself (in 3D, after a wall) draws the same labels again.
    const auto Same = [&D](const TLabel& L) {
      return L.Text == D.Text && std::fabs(L.Box.Left - D.Box.Left) < 0.5f && std::fabs(L.Box.Top - D.Box.Top) < 0.5f &&
             std::fabs(L.Box.Right - D.Box.Right) < 0.5f && std::fabs(L.Box.Bottom - D.Box.Bottom) < 0.5f;
    };
    if (std::any_of(Labels.begin(), Labels.end(), Same)) continue;
    TLabel L;
    L.Text = D.Text;
    L.Box = D.Box;
    P.ReadAlong(Horizontal ? D.Box.Left : D.Box.Top, Horizontal ? D.Box.Right : D.Box.Bottom, L.A0, L.A1);
    P.ReadSpan(Horizontal ? D.Box.Left : D.Box.Top, Horizontal ? D.Box.Right : D.Box.Bottom, L.S0, L.S1);
    Labels.push_back(L);
  }
  // (An inverted axis has its minimum at the other end.)
  const bool Rising = Horizontal != P.Axis->GetInverted();
  std::sort(Labels.begin(), Labels.end(), [Rising](const TLabel& X, const TLabel& Y) {
    return Rising ? X.Centre() < Y.Centre() : X.Centre() > Y.Centre();
  });
  return Labels;
}

// What a label's text covers along Axis (Along) or across it (from its labels' line outward),
// turned by its labels' angle, in its labels' font.
inline float TextCovers(TChart& Chart, TChartAxis& Axis, const String& Text, bool Along) {
  TCanvas3D* C3 = Chart.GetCanvas();
  C3->AssignFont(Axis.GetLabelsFont());
  const double Turn = Axis.GetLabelsAngle() * M_PI / 180;
  const double W = C3->TextWidth(Text), H = C3->TextHeight(Text);
  // (Measured along the chart's x: a horizontal axis' length, a vertical one's breadth.)
  return static_cast<float>(Axis.GetHorizontal() == Along ? std::fabs(W * std::cos(Turn)) + std::fabs(H * std::sin(Turn))
                                                          : std::fabs(W * std::sin(Turn)) + std::fabs(H * std::cos(Turn)));
}
inline float TextAlong(TChart& Chart, TChartAxis& Axis, const String& Text) { return TextCovers(Chart, Axis, Text, true); }
inline float TextAcross(TChart& Chart, TChartAxis& Axis, const String& Text) {
  return TextCovers(Chart, Axis, Text, false);
}

// The box a label covers where a 3D view shows it: Along x Across (along and across the axis),
// centred at the place At of the axis' scale, from its labels' line outward (down from a bottom
// axis, left of a left one), where the view carries the point it meets its line at, at the
// axis' depth (its text is drawn flat, at its size).
inline TRectF TextCover(TChart& Chart, TChartAxis& Axis, float At, float Along, float Across) {
  TCanvas3D* C3 = Chart.GetCanvas();
  const bool H = Axis.GetHorizontal();
  const auto Line = static_cast<float>(Axis.GetPosLabels());
  const auto Z = static_cast<float>(Axis.IZPos);
  const TPointF P = H ? C3->Calculate3DPosition(At, Line, Z) : C3->Calculate3DPosition(Line, At, Z);
  const float Out = (H ? !Axis.GetOtherSide() : Axis.GetOtherSide()) ? Across : -Across;
  const float Near = H ? P.Y : P.X, Far = Near + Out;
  return H ? TRectF(P.X - Along / 2, std::min(Near, Far), P.X + Along / 2, std::max(Near, Far))
           : TRectF(std::min(Near, Far), P.Y - Along / 2, std::max(Near, Far), P.Y + Along / 2);
}

// Whether a box lies whole inside a chart of Width x Height, as rule (b) tells it (a pixel
// allowed each way).
inline bool ShowsWhole(const TRectF& Box, int Width, int Height) {
  return Box.Left >= -1 && Box.Top >= -1 && Box.Right <= Width + 1 && Box.Bottom <= Height + 1;
}

// Boxes that share more than a pixel each way (a label over another part of the chart).
inline bool BoxesOverlap(const TRectF& A, const TRectF& B) {
  return std::min(A.Right, B.Right) - std::max(A.Left, B.Left) > 1 &&
         std::min(A.Bottom, B.Bottom) - std::max(A.Top, B.Top) > 1;
}

// The stretch of Axis' scale, From .. To in its pixels, where a 3D view shows a label of Along x
// Across (TextCover) whole inside a chart of Width x Height: the longest run of its pixels that
// do (none: From == To). An axis seen whole keeps its whole length.
inline void SeenWholeStretch(TChart& Chart, TChartAxis& Axis, float Along, float Across, int Width, int Height,
                             float& From, float& To) {
  const std::int32_t Lo = std::min(Axis.IStartPos, Axis.IEndPos), Hi = std::max(Axis.IStartPos, Axis.IEndPos);
  From = To = static_cast<float>(Lo);
  std::int32_t RunFrom = Lo;
  bool In = false;
  for (std::int32_t At = Lo; At <= Hi; ++At) {
    const bool Shows = ShowsWhole(TextCover(Chart, Axis, static_cast<float>(At), Along, Across), Width, Height);
    if (Shows && !In) RunFrom = At;
    In = Shows;
    if (In && At - RunFrom > To - From) {
      From = static_cast<float>(RunFrom);
      To = static_cast<float>(At);
    }
  }
}

// The least room along Axis a text of V that reads true at Step takes: V to the step's last digit,
// in the narrower of the fixed form and the exponent form.
inline float StepTextAlong(TChart& Chart, TChartAxis& Axis, double V, double Step) {
  const double Last = std::floor(std::log10(Step) + 1e-9);
  const int Decimals = static_cast<int>(std::clamp(-Last, 0.0, 400.0));
  const String Fixed = FormatFloat(Decimals == 0 ? String("#,##0") : "#,##0." + String(static_cast<std::size_t>(Decimals), '#'), V);
  if (V == 0) return TextAlong(Chart, Axis, Fixed);
  const int Digits = static_cast<int>(std::clamp(std::floor(std::log10(std::fabs(V))) - Last, 0.0, 16.0));
  const String Exponent = FormatFloat(Digits == 0 ? String("0E-0") : "0." + String(static_cast<std::size_t>(Digits), '#') + "E-0", V);
  return std::min(TextAlong(Chart, Axis, Fixed), TextAlong(Chart, Axis, Exponent));
}

// What the labels a painted case drew break.
inline std::vector<TFinding> CheckLabels(const TAxisCase& C, TPainted& P) {
  std::vector<TFinding> Found;
  auto Add = [&Found](TFault F, const String& Detail) {
    for (const TFinding& Was : Found)
      if (Was.Fault == F) return;  // (the first finding of each class)
    Found.push_back({F, Detail});
  };
  if (!P.Error.empty()) {
    Add(TFault::Exception, P.Error);
    return Found;
  }
  TChartAxis* A = P.Axis;
  const bool Horizontal = A->GetHorizontal();
  const bool DateTime = C.Kind == TKind::DateTime;
  const bool Log = C.Kind == TKind::Logarithmic;
  const std::int32_t Separation = A->GetLabelsSeparation();
  const float FullLength = static_cast<float>(std::abs(A->IEndPos - A->IStartPos));

  std::vector<TLabel> Labels = LabelsDrawn(P);
  auto Quote = [](const TLabel& L) { return "\"" + L.Text + "\""; };

  // An axis whose start and end lie on one pixel draws every tick there: one at most.
  if (FullLength == 0 && A->Tick.size() > 1)
    Add(TFault::Ticks, std::to_string(A->Tick.size()) + " ticks on an axis of no pixels (at " +
                           std::to_string(A->IStartPos) + ")");

  // (b) Whole: inside the chart.
  for (const TLabel& L : Labels) {
    if (L.Box.Left < -1 || L.Box.Top < -1 || L.Box.Right > C.Width + 1 || L.Box.Bottom > C.Height + 1) {
      Add(TFault::Cut, Quote(L) + " at " + Num(L.Box.Left) + "," + Num(L.Box.Top) + " .. " + Num(L.Box.Right) + "," +
                           Num(L.Box.Bottom) + " crosses the chart's edge");
      break;
    }
  }

  // (a) Apart: no two closer than the labels' separation (the depth axis, drawn in depth: no
  // two boxes overlapping or touching).
  for (std::size_t I = 0; I < Labels.size(); ++I) {
    for (std::size_t J = I + 1; J < Labels.size(); ++J) {
      const TLabel& X = Labels[I];
      const TLabel& Y = Labels[J];
      if (C.Kind == TKind::Depth) {
        if (zeltest::OverlapOrTouch(X.Box, Y.Box)) Add(TFault::Overlap, Quote(X) + " and " + Quote(Y) + " touch");
        continue;
      }
      const bool Across = Horizontal ? (X.Box.Bottom <= Y.Box.Top || Y.Box.Bottom <= X.Box.Top)
                                     : (X.Box.Right <= Y.Box.Left || Y.Box.Right <= X.Box.Left);
      if (Across) continue;  // (on rows of their own)
      // (Where they are seen: a rotated 3D view draws the axis shorter than its scale.)
      auto Seen = [Horizontal](const TLabel& L) {
        return Horizontal ? (L.Box.Left + L.Box.Right) / 2 : (L.Box.Top + L.Box.Bottom) / 2;
      };
      const float Distance = std::fabs(Seen(X) - Seen(Y));
      const float Needed = NeededDistance(X.Size(), Y.Size(), Separation);
      // (One pixel for where a text's box lies within the pixel it is drawn at.)
      if (Distance + 1 < Needed) {
        const float Gap = Distance - (X.Size() + Y.Size()) / 2;
        Add(TFault::Overlap, Quote(X) + " and " + Quote(Y) +
                                 (Gap < 0 ? " overlap by " + Num(std::round(-Gap)) + " px"
                                          : " are " + Num(std::round(Gap)) + " px apart") +
                                 "; sizes " + Num(std::round(X.Size())) + " and " + Num(std::round(Y.Size())) +
                                 " keep " + Num(std::round(Needed - (X.Size() + Y.Size()) / 2)) + " px apart");
      }
    }
  }
  if (C.Kind == TKind::Depth) return Found;

  // The axis' items: which one each label is, and whether the items are the labels drawn.
  TAxisItems* Items = A->GetItems();
  const bool AutoItems = Items->GetAuto();
  auto PixelOf = [A](double V) { return static_cast<float>(A->CalcPosValue(V)); };
  // (A label stands at a tick where it is seen over it.)
  auto Covers = [](const TLabel& L, float Pixel) { return Pixel >= L.S0 && Pixel <= L.S1; };
  for (TLabel& L : Labels) {
    // The item under the label that shows its text (a custom item without a text of its own
    // shows its value), nearest to the label's centre; a custom item without it, the nearest.
    float Nearest = 0;
    bool NearestShows = false;
    for (std::int32_t I = 0; I < Items->GetCount(); ++I) {
      TAxisItem* It = Items->Get(I);
      const float At = PixelOf(It->GetValue());
      if (!Covers(L, At)) continue;
      const bool Shows = It->GetText() == L.Text ||
                         (!AutoItems && It->GetText().empty() && FormatFloat(A->GetAxisValuesFormat(), It->GetValue()) == L.Text);
      if (!Shows && AutoItems) continue;
      const float Off = std::fabs(At - L.Centre());
      if (L.Item < 0 || (Shows && !NearestShows) || (Shows == NearestShows && Off < Nearest)) {
        L.Item = I;
        Nearest = Off;
        NearestShows = Shows;
      }
    }
    if (L.Item >= 0) {
      L.Tick = Items->Get(L.Item)->GetValue();
      continue;
    }
    if (AutoItems) Add(TFault::Items, Quote(L) + " is drawn but no item of the axis lists it there");
    // The value at the tick under the label.
    for (std::int32_t T : A->Tick)
      if (Covers(L, static_cast<float>(T)) &&
          (std::isnan(L.Tick) || std::fabs(T - L.Centre()) < std::fabs(PixelOf(L.Tick) - L.Centre())))
        L.Tick = A->CalcPosPoint(T);
  }
  if (AutoItems) {
    // Every item with a text is a label drawn, in the rectangle it is drawn in.
    const std::vector<TRectF> Rects = A->LabelItemRects();
    for (std::int32_t I = 0; I < Items->GetCount(); ++I) {
      TAxisItem* It = Items->Get(I);
      if (It->GetText().empty()) continue;
      const auto Drawn = std::find_if(Labels.begin(), Labels.end(), [I](const TLabel& L) { return L.Item == I; });
      if (Drawn == Labels.end()) {
        Add(TFault::Items, "the item \"" + It->GetText() + "\" (" + (DateTime ? Stamp(It->GetValue()) : Num(It->GetValue())) +
                               ") is not drawn");
        continue;
      }
      if (static_cast<std::size_t>(I) < Rects.size()) {
        const TRectF& R = Rects[static_cast<std::size_t>(I)];
        // (The rectangles lie where the labels are seen drawn, in 3D too: both are read where
        // they are seen, as a pixel off there may be several on a scale a rotated view draws
        // shorter.)
        const float R0 = Horizontal ? R.Left : R.Top, R1 = Horizontal ? R.Right : R.Bottom;
        const float D0 = Horizontal ? Drawn->Box.Left : Drawn->Box.Top;
        const float D1 = Horizontal ? Drawn->Box.Right : Drawn->Box.Bottom;
        if (std::fabs(R0 - D0) > 2 || std::fabs(R1 - D1) > 2)
          Add(TFault::Items, "the item \"" + It->GetText() + "\" lies at " + Num(R0) + " .. " + Num(R1) + ", drawn at " +
                                 Num(D0) + " .. " + Num(D1));
      }
    }
  }

  // (c) True: each text reads back as its tick's value; neighbours never read the same.
  for (std::size_t I = 1; I < Labels.size(); ++I)
    if (Labels[I].Text == Labels[I - 1].Text) Add(TFault::Untrue, "neighbours both read " + Quote(Labels[I]));
  // A format the program sets: each label is its tick's value in that format.
  const bool SetFormat = !C.Format.empty() && C.Kind != TKind::CustomItems;
  // A set format that writes both ends of the axis alike writes every value between them so: that
  // one text is true of any of them ("204" over 204.1 .. 204.4 in "0").
  const auto Written = [&C, DateTime](double V) { return DateTime ? DateTimeToString(C.Format, V) : FormatFloat(C.Format, V); };
  const bool OneText = SetFormat && C.Kind != TKind::Logarithmic && Written(A->IMinimum) == Written(A->IMaximum);
  for (TLabel& L : Labels) {
    if (std::isnan(L.Tick)) {
      Add(TFault::Untrue, Quote(L) + " stands at no tick");
      continue;
    }
    if (SetFormat) {
      const String Own = DateTime ? DateTimeToString(C.Format, L.Tick) : FormatFloat(C.Format, L.Tick);
      if (L.Text != Own) {
        Add(TFault::Untrue, Quote(L) + " is not its tick's value in the set format, \"" + Own + "\"");
        continue;
      }
      // The tick is a value the format writes exactly, not one it rounds to its last digit ("0"
      // at -0.05644 in "#,##0"). (Texts the checker cannot read, words of the format's own, are
      // taken as they are; an axis of one value names it as the format writes it.)
      if (A->IRangeZero || OneText) {
      } else if (DateTime) {
        const std::int64_t Grain = std::max<std::int64_t>(1, WholeMs(DateFormatGrain(C.Format)));
        if (WholeMs(L.Tick) % Grain != 0)
          Add(TFault::Untrue, Quote(L) + " stands at " + Stamp(L.Tick) + ", which the set format rounds");
      } else if (long double Value = 0; ReadLongNumber(L.Text, Value)) {
        const long double Off = std::fabs(Value - static_cast<long double>(L.Tick));
        if (!(Off <= 1e-6 * FormatDigitStep(C.Format) + 1e-14 * std::fabs(L.Tick)))
          Add(TFault::Untrue, Quote(L) + " stands at " + Num(L.Tick) + ", which the set format rounds");
      }
      continue;
    }
    L.Read = DateTime ? ReadDateTime(L.Text, L.Tick, L.Value, L.Grain) : ReadNumber(L.Text, L.Value);
    if (!L.Read) Add(TFault::Untrue, Quote(L) + " reads as no " + (DateTime ? "date" : "number"));
    if (!DateTime && C.Fine() && NoiseDigits(L.Text)) Add(TFault::Untrue, Quote(L) + " carries a double's rounding noise");
  }
  const bool Fine = C.Fine();
  if (Fine) {
    for (std::size_t I = 0; I < Labels.size(); ++I) {
      const TLabel& L = Labels[I];
      if (!L.Read) continue;
      String Wrong;
      if (DateTime) {
        if (!(std::fabs(L.Value - L.Tick) < L.Grain + 0.6 * Ms))
          Wrong = "names " + Stamp(L.Value) + " at the tick of " + Stamp(L.Tick);
      } else {
        // Within half the step to the nearest neighbour (along a logarithmic axis, in
        // logarithms), or for a label alone within its own half size.
        auto Along = [Log](double V) { return Log ? std::log(V) : V; };
        double Half = std::numeric_limits<double>::infinity();
        for (std::size_t J : {I - 1, I + 1})
          if (J < Labels.size() && !std::isnan(Labels[J].Tick))
            Half = std::min(Half, 0.5 * std::fabs(Along(Labels[J].Tick) - Along(L.Tick)));
        if (Log && !(L.Value > 0)) {
          Wrong = "names " + Num(L.Value) + " on a logarithmic axis";
        } else if (Log && !(std::fabs(L.Value - L.Tick) <= 1e-3 * L.Tick)) {
          // (A logarithmic label reads as its own value, a power of 2 or e too, not as the
          // nearest value of one digit.)
          Wrong = "names " + Num(L.Value) + " at the tick of " + Num(L.Tick);
        } else if (std::isfinite(Half)) {
          if (!(std::fabs(Along(L.Value) - Along(L.Tick)) <= Half * (1 + 1e-9)))
            Wrong = "names " + Num(L.Value) + " at the tick of " + Num(L.Tick);
        } else if (!(std::fabs(PixelOf(L.Value) - PixelOf(L.Tick)) <= L.Size() / 2 + 1)) {
          Wrong = "names " + Num(L.Value) + " at the tick of " + Num(L.Tick);
        }
      }
      if (!Wrong.empty()) Add(TFault::Untrue, Quote(L) + " " + Wrong);
    }
  }

  // (d) Enough: two labels where three of the widest fit; where many fit, no third of the axis
  // without a label; on a chart left a plot area (PlotAreaLeft). A 3D view may draw the axis
  // partly outside the chart (turned, raised, zoomed): the rule holds on the stretch of it where
  // a label is seen whole inside the chart (SeenWholeStretch), From .. To on its scale, Min .. Max
  // in its values; on an axis seen whole, on its whole length. Where the view carries the labels'
  // line under other parts of the chart no label may lie over (P.KeepOff), no label can stand:
  // those places count neither in the room for labels (Length) nor in a stretch without a label
  // (Reachable); a third of the axis is still a third of the stretch.
  const bool Counted = Fine && PlotAreaLeft(*P.Chart) && (C.Kind == TKind::Linear || Log || DateTime) &&
                       !A->IRangeZero && FullLength > 0;
  float Widest = 0;
  for (const TLabel& L : Labels) Widest = std::max(Widest, L.Size());
  const float LabelsWidest = Widest;
  float Across = 0;  // (what the widest label covers across the axis)
  for (const TLabel& L : Labels) Across = std::max(Across, TextAcross(*P.Chart, *A, L.Text));
  float From = static_cast<float>(std::min(A->IStartPos, A->IEndPos));
  float To = static_cast<float>(std::max(A->IStartPos, A->IEndPos));
  double Min = A->IMinimum, Max = A->IMaximum;
  std::function<void(double, double)> EndsWidest = [](double, double) {};
  if (Counted) {
    // The widest label may be one not drawn: the ends' texts in the axis' own format stand for
    // them (they carry the most digits).
    // Two date-time labels name two instants of the range, each a whole number of its text's
    // finest unit: a range that holds no two whole units of the default format (less than a
    // minute of "hh:nn") is labelled in a finer one, the first of the formats that has them.
    String Format = DateTime ? DateTimeDefaultFormat(A->IRange) : String();
    if (DateTime) {
      for (const String& F : DateTimeLabelFormats(A->IRange)) {
        Format = F;
        const std::int64_t Grain = std::max<std::int64_t>(1, std::llround(DateTimeFormatGrain(F) * MsPerDay));
        const std::int64_t Lo = WholeMs(A->IMinimum), Hi = WholeMs(A->IMaximum);
        const std::int64_t First = Lo / Grain + (Lo % Grain > 0 ? 1 : 0), Last = Hi / Grain - (Hi % Grain < 0 ? 1 : 0);
        if (Last > First) break;
      }
      if (SetFormat) Format = C.Format;
    }
    EndsWidest = [&, Format](double Lo, double Hi) {
      for (double V : {Lo, Hi}) {
        // (A logarithmic axis in its own format writes its values to four significant digits, in
        // the exponent form below a thousandth or from 1e12 on: "4.758E-7", not "0".)
        const bool LogOwn = Log && !SetFormat && V > 0;
        const String Text = DateTime ? DateTimeToString(Format, V)
                            : LogOwn ? FormatFloat(V < 1e-3 || V >= 1e12 ? "0.###E-0" : "#,##0.###", V)
                                     : FormatFloat(A->GetAxisValuesFormat(), V);
        Widest = std::max(Widest, TextAlong(*P.Chart, *A, Text));
        Across = std::max(Across, TextAcross(*P.Chart, *A, Text));
      }
    };
    EndsWidest(A->IMinimum, A->IMaximum);
  }
  if (Counted && Widest > 0 && P.Chart->GetView3D()) {
    SeenWholeStretch(*P.Chart, *A, Widest, Across, C.Width, C.Height, From, To);
    if (To - From < FullLength) {
      // (The widest text: of the labels drawn, and of the stretch's ends.)
      const double V0 = A->CalcPosPoint(static_cast<std::int32_t>(From));
      const double V1 = A->CalcPosPoint(static_cast<std::int32_t>(To));
      Min = std::min(V0, V1);
      Max = std::max(V0, V1);
      Widest = LabelsWidest;
      EndsWidest(Min, Max);
    }
  }
  // The places of From .. To where even the least label drawn would lie over another part (in
  // 2D too: a legend over a plot of a few pixels reaches over the labels' band). With no label
  // drawn in 2D, where a label lies at its tick on the band, the ends' widest text stands for the
  // least.
  std::vector<bool> Under;
  float LeastAlong = 0, LeastAcross = 0;
  for (const TLabel& L : Labels) {
    const float Along = TextAlong(*P.Chart, *A, L.Text), Out = TextAcross(*P.Chart, *A, L.Text);
    LeastAlong = LeastAlong > 0 ? std::min(LeastAlong, Along) : Along;
    LeastAcross = LeastAcross > 0 ? std::min(LeastAcross, Out) : Out;
  }
  if (Labels.empty() && !P.Chart->GetView3D()) {
    LeastAlong = Widest;
    LeastAcross = Across;
  }
  if (Counted && LeastAlong > 0 && !P.KeepOff.empty())
    for (float At = From; At <= To; ++At) {
      const TRectF Cover = TextCover(*P.Chart, *A, At, LeastAlong, LeastAcross);
      Under.push_back(std::any_of(P.KeepOff.begin(), P.KeepOff.end(), [&Cover](const TRectF& Part) { return BoxesOverlap(Cover, Part); }));
    }
  // How much of the scale from X to Y a label can reach: its pixels but those under other parts.
  const auto Reachable = [&Under, From](float X, float Y) {
    if (Y < X) std::swap(X, Y);
    float Span = Y - X;
    for (float At = std::ceil(X); At <= Y; ++At) {
      const auto I = static_cast<std::size_t>(At - From);
      if (At >= From && I < Under.size() && Under[I]) Span -= 1;
    }
    return std::max(0.0f, Span);
  };
  const float Length = Reachable(From, To);
  // (A 3D view may draw the axis shorter than its scale, P.SeenLength, its labels' text at its
  // size: a label covers more of the scale. Labels lie on whole pixels, up to one closer than
  // their ticks, which (a) allows: they fit with one to spare.)
  const float Scale = P.SeenLength > 0 && FullLength > 0 ? FullLength / P.SeenLength : 1.0f;
  const auto PitchOf = [Separation, Scale](float Size) { return (NeededDistance(Size, Size, Separation) + 1) * Scale; };
  float Pitch = PitchOf(Widest);  // centre to centre, on the scale
  // Where the axis' labels may take no step finer than a grain, fewer labels are enough (and on a
  // number axis, where no step of the ladder has two multiples a pitch apart in the range): a set
  // format writes the values on its last digit exactly (multiples of 0.01 in "#,##0.00", whole
  // minutes in "hh:nn") and its labels stand on them; a series of few points on its X axis
  // takes whole steps (its labels name the points' indexes). Where the range holds fewer than
  // two such values as far apart as labels keep (or a format of times alone can tell none a day
  // apart), fewer labels are drawn. Shows counts them: 0, 1 or 2 (two or more).
  int Shows = 2;
  double Grain = 0;  // the least step, in the axis' values
  if (Counted && Widest > 0 && Length > 0) {
    const double Lo = Min, Hi = Max;
    const double Apart = Pitch * ((Hi - Lo) / Length);  // labels' pitch in the axis' values
    if (DateTime && SetFormat) {
      bool TimeOnly = false;
      Grain = DateFormatGrain(C.Format, &TimeOnly);
      {
        const double Step = CalendarStepAtLeast(std::max(Grain, Apart));
        const std::int64_t G = std::max<std::int64_t>(1, WholeMs(Grain)), S = std::max<std::int64_t>(1, WholeMs(Step));
        const auto Whole = [](std::int64_t Lo, std::int64_t Hi, std::int64_t U) {
          return Hi / U - (Hi % U < 0 ? 1 : 0) - (Lo / U + (Lo % U > 0 ? 1 : 0)) + 1;
        };
        const std::int64_t LoMs = WholeMs(Lo), HiMs = WholeMs(Hi);
        const bool Two = (TimeOnly && Step >= 1) ? false
                         : Step <= 1        ? Whole(LoMs, HiMs, S) >= 2
                                            : Hi - Lo >= 2 * Step + (Step >= 28 ? 31 : 0);
        Shows = Two ? 2 : Whole(LoMs, HiMs, G) >= 1 || OneText ? 1 : 0;
      }
    } else if (!DateTime && (!Log || (!SetFormat && Lo > 0 && Hi < Lo * C.LogBase))) {
      // (A logarithmic axis over less than one power of its base, in its own format, is labelled
      // between its powers at one step even in its base, as a linear axis at the steps of its
      // ladder: powers of 2 for base 2, else 1-2-5 times a power of ten.)
      const bool Binary = Log && C.LogBase == 2;
      const auto StepAtLeast = [Binary](double V) {
        return Binary && V > 0 && std::isfinite(V) ? std::exp2(std::ceil(std::log2(V) - 1e-9)) : LadderAtLeast(V);
      };
      if (SetFormat && FormatDigitStep(C.Format) > 0)
        // (Past the fixed form's digits the format writes 15 significant ones.)
        Grain = std::max(FormatDigitStep(C.Format), LadderAtLeast(1e-14 * std::max(std::fabs(Lo), std::fabs(Hi))));
      if (Hi - Lo >= 1.1 && !Log) {
        for (std::int32_t I = 0; I < P.Chart->SeriesCount(); ++I) {
          auto* S = dynamic_cast<TChartSeries*>(P.Chart->GetSeries(I));
          if (S && S->GetActive() && S->Count() <= FullLength &&
              (S->YMandatory ? S->GetGetHorizAxis() : S->GetGetVertAxis()) == A)
            Grain = std::max(Grain, 1.0);
        }
      }
      // (Labels stand on the multiples of a step of the 1-2-5 ladder, rule (e), a pitch apart:
      // over a range shorter than two such steps only one may lie.)
      const auto Whole = [Lo, Hi](double U) {
        const double N = std::floor(Hi / U) - std::ceil(Lo / U) + 1;
        return std::isfinite(N) ? N : 3.0;
      };
      // (Along a logarithmic axis a pixel spans the most of the values at its top.)
      const double PitchApart = Log ? Pitch * (Hi * std::log(Hi / Lo) / Length) : Apart;
      double Step = StepAtLeast(std::max(Grain, PitchApart));
      // A step's labels carry its last digit (0.1955 at a step of 0.0005 where the ends read 0.195,
      // 5E-83 where they read 0): those near the ends, at the least room a true text of them
      // takes, may be wider than the ends' own texts, and ask for a longer step.
      for (int Round = 0; Round < 4 && !SetFormat && Step > 0 && std::isfinite(Step); ++Round) {
        const float Was = Widest;
        for (const double End : {Lo, Hi})
          for (double K = std::ceil(End / Step) - 1; K <= std::ceil(End / Step) + 1; ++K)
            if (const double V = K * Step; V >= Lo && V <= Hi) Widest = std::max(Widest, StepTextAlong(*P.Chart, *A, V, Step));
        if (!(Widest > Was)) break;
        Pitch = PitchOf(Widest);
        Step = StepAtLeast(std::max(Grain, Pitch * ((Log ? Hi * std::log(Hi / Lo) : Hi - Lo) / Length)));
      }
      if (Step > 0 && std::isfinite(Step))
        Shows = Whole(Step) >= 2 ? 2 : Grain == 0 || Whole(Grain) >= 1 || OneText ? 1 : 0;
    }
  }
  // One value the grain writes: where each the range holds lies under another part at its tick,
  // none is drawn.
  if (Counted && Shows == 1 && Grain > 0 && !Under.empty() && !Log) {
    const double First = std::ceil(Min / Grain), Last = std::floor(Max / Grain);
    if (std::isfinite(First) && std::isfinite(Last) && Last - First < 8) {
      bool Clear = false;
      for (double K = First; K <= Last && !Clear; ++K) {
        const double At = std::round(static_cast<double>(A->CalcPosValue(K * Grain)));
        const double I = At - std::ceil(From);
        Clear = !(I >= 0 && I < static_cast<double>(Under.size()) && Under[static_cast<std::size_t>(I)]);
      }
      if (!Clear) Shows = 0;
    }
  }
  // A logarithmic axis in a set format labels only the values it writes exactly that lie on a
  // step even in the base: the multiples of its last digit (base 2: of the power of 2 that is a
  // whole number of it, 0.5 for "0.0"). Below the first of them no label may stand; where the
  // range holds fewer than two, fewer labels are drawn.
  float BelowWritten = 0;
  if (Counted && Log && SetFormat && FormatDigitStep(C.Format) > 0 && Min > 0 && Max > Min) {
    const double Digit = FormatDigitStep(C.Format);
    const double Unit = C.LogBase == 2 ? std::pow(2.0, std::log10(Digit)) : Digit;
    const double First = std::ceil(Min / Unit * (1 - 1e-12)) * Unit;
    const double Count = std::floor(Max / Unit * (1 + 1e-12)) - std::ceil(Min / Unit * (1 - 1e-12)) + 1;
    if (std::isfinite(Count)) Shows = std::min(Shows, static_cast<int>(std::clamp(Count, 0.0, 2.0)));
    if (First <= Max) BelowWritten = std::fabs(PixelOf(First) - PixelOf(Min));
  }
  if (Counted && Widest > 0 && Length > 0) {
    if (Labels.size() < std::min<std::size_t>(2, static_cast<std::size_t>(Shows)) && Length >= (Widest + 4) * Scale + 2 * Pitch)
      Add(TFault::TooFew, std::to_string(Labels.size()) + " label(s) on " + Num(Length) + " px where three of " +
                              Num(std::round(Widest)) + " px fit" +
                              (Grain > 0 ? " and its grain " + Num(Grain) + " shows " + std::to_string(Shows) : String()));
    if (Length >= 20 * Pitch && !Labels.empty() && Shows >= 2) {
      // Stretches between the axis' ends and the labels' centres.
      const bool Rising = Horizontal != A->GetInverted();
      std::vector<float> At{Rising ? From : To};
      for (const TLabel& L : Labels) At.push_back(L.Centre());
      At.push_back(Rising ? To : From);
      float Allowed = (To - From) / 3 + (Widest / 2 + 2) * Scale;
      bool Powers = Log;
      for (const TLabel& L : Labels) Powers = Powers && L.Read && PowerOf(L.Tick, C.LogBase);
      if (Powers && Min > 0 && Max > Min) {
        // A logarithmic axis labelled at its powers: a power's decade is the least stretch.
        const double Decades = std::log(Max / Min) / std::log(C.LogBase);
        if (Decades > 0) Allowed = std::max(Allowed, static_cast<float>((To - From) / Decades) + Pitch + 2);
      }
      // (The grain is the least stretch; on a logarithmic axis in a set format, the part below
      // the first value it writes.)
      if (BelowWritten > 0) Allowed = std::max(Allowed, BelowWritten + Pitch + 2);
      if (Grain > 0 && !A->IRangeZero)
        Allowed = std::max(Allowed, static_cast<float>(Grain / std::fabs(A->IRange) * FullLength) + Pitch + 2);
      for (std::size_t I = 1; I < At.size(); ++I) {
        if (Reachable(At[I - 1], At[I]) > Allowed) {
          Add(TFault::Sparse, Num(std::round(Reachable(At[I - 1], At[I]))) + " px of " + Num(Length) +
                                  " without a label where " + std::to_string(static_cast<int>(Length / Pitch)) + " fit");
          break;
        }
      }
    }
  }

  // (e) Nice steps, in order: the labels at ticks (one at no tick is untrue, (c)) and their values.
  // (Where no plot area is left, as for (d), no order along the axis reads.)
  const bool Stepped = (C.Kind == TKind::Linear || Log || DateTime) && PlotAreaLeft(*P.Chart);
  std::vector<TLabel> OnTicks;
  std::copy_if(Labels.begin(), Labels.end(), std::back_inserter(OnTicks), [](const TLabel& L) { return !std::isnan(L.Tick); });
  std::vector<double> Values;
  for (const TLabel& L : OnTicks) Values.push_back(L.Tick);
  if (Stepped) {
    for (std::size_t I = 1; I < Values.size(); ++I)
      if (!(Values[I] > Values[I - 1]))
        Add(TFault::Step, "values out of order: " + Quote(OnTicks[I - 1]) + " then " + Quote(OnTicks[I]));
  }
  // (The steps between them on a chart left a plot area, PlotAreaLeft: where none is left the
  // axes' labels meet, and those left out for lying over another axis' labels leave gaps no
  // one step explains.)
  if (Stepped && Fine && PlotAreaLeft(*P.Chart) && Values.size() >= 2 &&
      std::none_of(Found.begin(), Found.end(), [](const TFinding& F) { return F.Fault == TFault::Step; })) {
    auto Listed = [&OnTicks] {
      String R;
      for (std::size_t I = 0; I < OnTicks.size() && I < 12; ++I) R += (I ? ", " : "") + OnTicks[I].Text;
      return R + (OnTicks.size() > 12 ? ", ..." : "");
    };
    bool PowersOnly = Log;
    for (double V : Values) PowersOnly = PowersOnly && PowerOf(V, C.LogBase);
    if (PowersOnly) {
      // Powers of the base: every k-th, k the same throughout (not kept greedily from the top).
      const auto Exponent = [&C](double V) { return std::nearbyint(std::log(V) / std::log(C.LogBase)); };
      const double Stride = Exponent(Values[1]) - Exponent(Values[0]);
      for (std::size_t I = 2; I < Values.size(); ++I)
        if (Exponent(Values[I]) - Exponent(Values[I - 1]) != Stride) {
          Add(TFault::Step, "powers at uneven strides: " + Listed());
          break;
        }
    } else if (DateTime) {
      // In whole milliseconds: the labels' values are millisecond stamps.
      std::vector<std::int64_t> At;
      for (double V : Values) At.push_back(WholeMs(V));
      std::int64_t Step = At[1] - At[0];
      for (std::size_t I = 1; I < At.size(); ++I) Step = std::min(Step, At[I] - At[I - 1]);
      const auto Seconds = [](std::int64_t M) { return Num(static_cast<double>(M) / 1000) + " s"; };
      if (Step < 27 * MsPerDay) {
        // Fixed steps: a calendar unit, every gap a whole number of it, on whole units of it.
        const std::int64_t Unit = Step >= MsPerDay ? MsPerDay : Step >= 3600000 ? 3600000 : Step >= 60000 ? 60000
                                                                                 : Step >= 1000 ? 1000 : 1;
        if (!CalendarUnit(Step)) {
          Add(TFault::Step, "a step of " + Seconds(Step) + " is no calendar unit: " + Listed());
        } else {
          for (std::size_t I = 1; I < At.size(); ++I)
            if ((At[I] - At[I - 1]) % Step != 0) {
              Add(TFault::Step, "gaps of " + Seconds(Step) + " and " + Seconds(At[I] - At[I - 1]) + ": " + Listed());
              break;
            }
          // Off the whole units of the step, the labels may lie on a calendar unit that divides
          // the step into ten or fewer (a day's step at noon, a second's at half past): where
          // two labels on whole days (seconds) do not fit, that is the only even way to draw
          // the two labels (d) asks for.
          bool OnPart = false;
          for (std::int64_t K = 2; K <= 10 && !OnPart; ++K) {
            const std::int64_t Part = Step / K;
            OnPart = Step % K == 0 && CalendarUnit(Part) &&
                     std::all_of(At.begin(), At.end(), [Part](std::int64_t M) { return M % Part == 0; });
          }
          for (std::size_t I = 0; I < At.size() && !OnPart; ++I)
            if (At[I] % Unit != 0) {
              Add(TFault::Step, Quote(OnTicks[I]) + " (" + Stamp(Values[I]) + ") is off the whole " +
                                    (Unit == MsPerDay ? "days" : Unit == 3600000 ? "hours" : Unit == 60000 ? "minutes" : "seconds") +
                                    " of a step of " + Seconds(Step));
              break;
            }
        }
      } else {
        // Months and years: on the first of a month at midnight, a number of months apart.
        std::vector<std::int64_t> Months;
        for (std::size_t I = 0; I < Values.size(); ++I) {
          int Y, M, D;
          DecodeDate(Values[I], Y, M, D);
          if (D != 1 || MsOfDay(Values[I]) != 0) {
            Add(TFault::Step, Quote(OnTicks[I]) + " (" + Stamp(Values[I]) + ") is not the start of a month: " + Listed());
            Months.clear();
            break;
          }
          Months.push_back(std::int64_t(Y) * 12 + (M - 1));
        }
        if (Months.size() >= 2) {
          std::int64_t Least = Months[1] - Months[0];
          for (std::size_t I = 1; I < Months.size(); ++I) Least = std::min(Least, Months[I] - Months[I - 1]);
          const bool Unit = Least >= 12 ? Least % 12 == 0 && CalendarYears(Least / 12)
                                        : (Least == 1 || Least == 2 || Least == 3 || Least == 4 || Least == 6);
          bool Even = Unit;
          for (std::size_t I = 1; I < Months.size() && Even; ++I) Even = (Months[I] - Months[I - 1]) % Least == 0;
          bool Aligned = true;
          for (std::int64_t M : Months) {
            if (Least >= 12) Aligned = Aligned && M % 12 == 0;
            if (Least == 3) Aligned = Aligned && M % 3 == 0;
          }
          if (!Unit || !Even)
            Add(TFault::Step, "steps of " + std::to_string(Least) + " months and more are no calendar unit: " + Listed());
          else if (!Aligned)
            Add(TFault::Step, "labels off the " + String(Least >= 12 ? "first of January" : "quarters' starts") + ": " + Listed());
        }
      }
    } else if (!PowersOnly) {
      // One step even in the axis' numbers (EvenStepInBase); every gap a whole number of it
      // (labels that gave way leave a whole number of steps); the values on its multiples. The
      // values carry the digits of a double: a few units in the last place of the largest is
      // slack.
      double Largest = 0, HalfStep = std::numeric_limits<double>::infinity();
      for (double V : Values) Largest = std::max(Largest, std::fabs(V));
      for (std::size_t I = 1; I < Values.size(); ++I) HalfStep = std::min(HalfStep, 0.5 * Values[I] - 0.5 * Values[I - 1]);
      const double Slack = 16 * DBL_EPSILON * Largest;
      const double Step = 2 * HalfStep;
      const double Base = Log ? C.LogBase : 0;
      const bool Binary = Base == 2;
      const double Nice = EvenStepInBase(Step, Base, Slack);
      if (!std::isfinite(Step)) {
        // (Neighbours further apart than the largest double: no step to tell.)
      } else if (Nice == 0) {
        Add(TFault::Step, "step " + Num(Step) + (Binary ? " is not a power of 2: " : " is not 1, 2 or 5 times a power of ten: ") +
                              Listed());
      } else {
        for (std::size_t I = 1; I < Values.size(); ++I) {
          const double Gap = Values[I] - Values[I - 1];
          if (std::isfinite(Gap) && !MultipleOf(Gap, Nice, 2 * Slack)) {
            Add(TFault::Step, "gaps " + Num(Nice) + " and " + Num(Gap) + ": " + Listed());
            break;
          }
        }
        // (Within a decade of base 10 a step's labels crowd towards its top: two that fit may lie
        // off the step's multiples, on a tenth of it, the decade's own steps. Elsewhere labels
        // off them, 30,000 and 50,000, or 2.718 amid 2 and 4, read as no step at all.)
        const double On = Log && Base == 10 ? Nice / 10 : Nice;
        for (std::size_t I = 0; I < Values.size(); ++I)
          if (!MultipleOf(Values[I], On, Slack)) {
            Add(TFault::Step, Quote(OnTicks[I]) + " (" + Num(Values[I]) + ") is off the steps of " + Num(On) + ": " + Listed());
            break;
          }
      }
    }
  }
  return Found;
}

}  // namespace zel::axistest
