// Axis labels: the text of a value, the formats the labels take (readable numbers, date-time
// formats that tell neighbours apart, the logarithmic labels' digits), and the sizes of the texts
// (the widest label, one value's label).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Scope.h"
#include "platform/SysUtils.h"
#include "zelgraph/canvas/Canvas3D.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/AxisItems.h"
#include "zelgraph/engine/AxisLabelWalks.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/procs/DateTimeSteps.h"

namespace zel {

// --- text and sizes ---

String TChartAxis::LabelValue(double Value) {
  String Result;
  if (IAxisDateTime) {
    const String& Fmt = FDateTimeFormat.empty() ? ILabelTexts.DateTimeFormat : FDateTimeFormat;
    Result = DateTimeToString(Fmt.empty() ? DateTimeDefaultFormat(IRange) : Fmt, Value);
  } else if (ILabelTexts.Active) {
    const double Q = ILabelTexts.Quantum;
    double V = Value;
    if (Q > 0) {
      const double Rounded = std::nearbyint(Value / Q) * Q;
      if (std::isfinite(Rounded)) V = Rounded;
    }
    if (V == 0) V = 0;  // no "-0"
    if (const std::int32_t S = ILabelTexts.Significant; S > 0 && V != 0 && std::isfinite(V)) {
      // Significant digits of the value's own, from its leading one.
      const std::int32_t Lead = Trunc(std::floor(std::log10(std::fabs(V))));
      if (ILabelTexts.Exponent) {
        Result = FormatFloat("0." + String(static_cast<std::size_t>(S - 1), '#') + "E-0", V);
      } else {
        const std::int32_t Decimals = std::max(0, S - 1 - Lead);
        Result = FormatFloat(Decimals == 0 ? String("#,##0") : "#,##0." + String(static_cast<std::size_t>(Decimals), '#'), V);
      }
    } else if (!ILabelTexts.Exponent) {
      Result = FormatFloat(ILabelTexts.Format.empty() ? FAxisValuesFormat : ILabelTexts.Format, V);
    } else if (V == 0) {
      Result = "0";
    } else {
      // The mantissa keeps the digits down to the step's last one; without a step, the leading
      // digit alone (a power of ten).
      const double Digits = Q > 0 ? std::floor(std::log10(std::fabs(V))) - std::round(std::log10(Q)) : 0;
      // (A value near the largest double keeps the digits that write it below infinity: 2E308
      // names none.)
      for (std::int32_t D = std::clamp(Trunc(Digits), 0, 14);; ++D) {
        Result = FormatFloat(D == 0 ? String("0E-0") : "0." + String(D, '#') + "E-0", V);
        if (D >= 14 || std::isfinite(std::strtod(Result.c_str(), nullptr))) break;
      }
    }
  } else {
    Result = FormatFloat(FAxisValuesFormat, Value);
  }
  if (const TAxisOnGetLabel* E = ChartOnGetAxisLabel(); E && *E) (*E)(this, nullptr, -1, Result);
  if (GetLabelsMultiLine()) std::replace(Result.begin(), Result.end(), ' ', ZelLineSeparator);
  return Result;
}

std::int32_t TChartAxis::InternalLabelSize(double Value, bool IsWidth) {
  if (GetLabelsGridIgnoresLabelSize()) return 1;
  return LabelTextSize(LabelValue(Value), IsWidth);
}

std::int32_t TChartAxis::MaxLabelsWidth() {
  TCanvas3D* C = ChartCanvas();
  if (!FAxisItems->GetAuto()) {
    // The texts the items draw (DoCustomItems).
    TValueScope<TLabelTexts> Texts(ILabelTexts, CustomItemsLabelTexts());
    std::int32_t Result = 0;
    for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) {
      TAxisItem* Item = FAxisItems->Get(I);
      const String Text = CustomItemText(Item);
      if (C) C->AssignFont(Item->ActiveFormat()->GetFont());
      std::int32_t Lines = 1;
      Result = std::max(Result, ChartMultiLineTextWidth(Text, Lines));
    }
    return Result;
  }
  switch (const TAxisLabelStyle Style = CalcLabelStyle()) {
    case TAxisLabelStyle::talValue:
    case TAxisLabelStyle::talPointValue: {
      // The texts of the labels the walk makes: the same ends, the same steps. Ends that lie the
      // wrong way round (a maximum below the minimum) are put in order before the axis draws
      // (AdjustMaxMinRect), and the walk labels them in order.
      const double Lo = IMinimum, Hi = IMaximum;
      const bool Reversed = Hi < Lo;
      TRestoreOnExit Ends([&] {
        if (!Reversed) return;
        IMinimum = Lo;
        IMaximum = Hi;
        InternalCalcRange();
      });
      if (Reversed) {
        IMinimum = Hi;
        IMaximum = Lo;
        InternalCalcRange();
      }
      const double Inc = CalcIncrement();
      const std::int32_t Space = C ? C->TextWidth(" ") : 0;
      // The widest label a walk's layout keeps at the step, measured once in a paint (the step's
      // memo keeps it).
      const auto WidestOnce = [&](auto&& Layout) {
        TStepMemo* M = FindStepMemo();
        if (M && M->Widest >= 0) return M->Widest + Space;
        const std::int32_t Widest = Layout().WidestKept();
        if (M) M->Widest = Widest;
        return Widest + Space;
      };
      if (double Lowest, Start; Inc > 0 && Style == TAxisLabelStyle::talValue && LogValueWalk()) {
        // The texts of the labels the logarithmic walk draws.
        if (!LogWalkEnds(Lowest, Start)) return Space;
        return WidestOnce([&] { return LogLabelsLayout(LogLabels(Lowest, Start)); });
      }
      if (Inc > 0 && Style == TAxisLabelStyle::talValue && DefaultValueWalk())
        // The texts of the labels the default walk draws at the step.
        return WidestOnce([&] { return DefaultLabelsLayout(DefaultLabelStep(Inc)); });
      std::int32_t Result = 0;
      auto Measure = [&](double V) {
        std::int32_t Lines = 1;
        Result = std::max(Result, ChartMultiLineTextWidth(LabelValue(V), Lines));
      };
      if (Inc > 0) {
        const TDateTimeStep Step = LabelDateTimeStep(Inc);
        // The texts in the format the labels take (DrawLabelsStep).
        TLabelTexts T;
        if (Style == TAxisLabelStyle::talPointValue && IAxisDateTime)
          T = PointValueLabelTexts(Inc, Step);
        else if (DefaultValueWalk())
          T = ReadableLabels(Inc, Step);
        TValueScope<TLabelTexts> Texts(ILabelTexts, std::move(T));
        ForEachDefaultLabel(Inc, Step, [&](double V) {
          Measure(V);
          return true;
        });
      } else {
        Measure(IMaximum);
        Measure(IMinimum);
      }
      return Result + Space;
    }
    case TAxisLabelStyle::talMark:
      return ChartMaxMarkWidth();
    case TAxisLabelStyle::talText: {
      if (auto* D = dynamic_cast<TChartDepthAxis*>(this); IDepthAxis && D && D->GetLabelsAsSeriesTitles()) {
        // The series' titles the depth axis draws (its ticks as they were).
        TValueScope<std::vector<std::int32_t>> Ticks(Tick, Tick);
        TLabelWalk W;
        W.Layout = LabelLayout(false);
        DoSeriesTitleLabels(W);
        std::int32_t Result = 0;
        for (const TAxisLabel& L : W.Layout.GetLabels()) Result = std::max(Result, L.Extent.TextWidth);
        return Result;
      }
      const TAxisOnGetLabel* E = ChartOnGetAxisLabel();
      if (!E || !*E) return ChartMaxTextWidth();
      std::int32_t Result = 0;
      for (std::int32_t I = 0; I < FParentChart->SeriesCount(); ++I) {
        auto* S = dynamic_cast<TChartSeries*>(FParentChart->GetSeries(I));
        if (!S) continue;
        for (std::int32_t J = 0; J < S->Count(); ++J) {
          String Text = S->GetXLabel(J);
          (*E)(this, S, J, Text);
          std::int32_t Lines = 1;
          if (!Text.empty()) Result = std::max(Result, ChartMultiLineTextWidth(Text, Lines));
        }
      }
      return Result;
    }
    default:
      return 0;
  }
}

TChartAxis::TLabelTexts TChartAxis::ReadableLabels(double Inc, TDateTimeStep Step) {
  // Only the library's own number format is adapted: a format a program sets is its choice.
  if (IAxisDateTime) return DateTimeLabelTexts(Inc, Step);
  TLabelTexts T;
  if (FAxisValuesFormat != ZelMsg_DefValueFormat || !(Inc > 0) || !std::isfinite(Inc)) return T;
  T.Active = true;
  // The step's last significant digit.
  const double E = std::floor(std::log10(Inc));
  double Quantum = std::pow(10.0, E);
  for (std::int32_t D = 0; D <= 15; ++D) {
    Quantum = std::pow(10.0, E - D);
    if (std::fabs(std::nearbyint(Inc / Quantum) * Quantum - Inc) <= 1e-9 * Inc) break;
  }
  // Labels are multiples of the step only when the first one is rounded to it.
  if (GetRoundFirstLabel() && !SameWithinUlps(IMinimum, IMaximum)) T.Quantum = Quantum;
  // A range the format writes in the general form (very large values) is written in the
  // exponent form throughout, not part fixed and part exponent.
  const double Big = std::max(std::fabs(IMinimum), std::fabs(IMaximum));
  if (std::isfinite(Big) && FormatFloat(FAxisValuesFormat, Big).find_first_of("Ee") != String::npos) {
    T.Exponent = true;
    return T;
  }
  // More decimals only when the format would write two neighbouring labels alike, every value
  // of the range as 0 (very small values, a single label), or a label without its step's last
  // digit (a single label: 0.0015 read as "0.002").
  const std::size_t Dot = FAxisValuesFormat.find('.');
  const std::int32_t Shown = Dot == String::npos ? 0 : static_cast<std::int32_t>(std::count_if(
                                                           FAxisValuesFormat.begin() + static_cast<std::ptrdiff_t>(Dot),
                                                           FAxisValuesFormat.end(), [](char C) { return C == '#' || C == '0'; }));
  const double Scale = std::pow(10.0, Shown);
  bool Alike = false, Any = false, Dropped = false;
  String Previous;
  ForEachDefaultLabel(Inc, Step, [&](double V) {
    const double R = T.Quantum > 0 ? std::nearbyint(V / T.Quantum) * T.Quantum : V;
    String Text = FormatFloat(FAxisValuesFormat, R);
    Alike = Any && Text == Previous;
    Any = true;
    Previous = std::move(Text);
    if (Quantum * Scale < 1 - 1e-9 && std::fabs(R * Scale - std::nearbyint(R * Scale)) > 1e-6) Dropped = true;
    return !Alike;
  });
  // An axis of one value labels that value alone, which no step rounds: where the format would
  // write it more than a thousandth off (0.001 for 0.001367, 0 for 1.064E-5), it reads as its own
  // value to four significant digits, in the exponent form below a thousandth.
  if (SameWithinUlps(IMinimum, IMaximum) && Big > 0 && std::isfinite(Big) &&
      !(std::fabs(std::nearbyint(Big * Scale) / Scale - Big) <= 1e-3 * Big)) {
    T.Significant = 4;
    T.Exponent = Big < 1e-3;
    return T;
  }
  // (Values below the default format's last decimal, a thousandth, have no digit of their own in
  // its texts: they read as 0 or 0.001.)
  const bool Small = Big > 0 && Big < 1e-3;
  if (!Alike && !Dropped && !Small) return T;
  const std::int32_t Decimals = std::max(0, -Trunc(std::floor(std::log10(Quantum) + 1e-9)));
  // Very small values read better as exponents than as a run of zeros. Larger ones (a fine step
  // over values of a thousandth or more) lead with few zeros or none: their exponent form would
  // only add its "E" and power to the same digits, and take more room along the axis than the
  // labels need.
  if (Decimals > 6 && Small)
    T.Exponent = true;
  else
    T.Format = "#,##0." + String(Decimals, '#');
  return T;
}

String TChartAxis::DistinctDateTimeFormat(const std::vector<double>& Values, bool Whole) const {
  const std::vector<String> Formats = DateTimeLabelFormats(IRange);
  const std::size_t Chosen = FirstDistinctFormat(Formats, Values, Whole);
  return Chosen > 0 ? Formats[Chosen] : String();
}

TChartAxis::TLabelTexts TChartAxis::DateTimeLabelTexts(double Inc, TDateTimeStep Step) {
  TLabelTexts T;
  if (!FDateTimeFormat.empty() || !(Inc > 0)) return T;
  std::vector<double> Values;
  ForEachDefaultLabel(Inc, Step, [&Values](double V) {
    Values.push_back(V);
    return true;
  });
  if (Values.empty()) return T;
  // Each label at a step names its own tick's time, not a time before it.
  T.DateTimeFormat = DistinctDateTimeFormat(Values, true);
  return T;
}

TChartAxis::TLabelTexts TChartAxis::PointValueLabelTexts(double Inc, TDateTimeStep Step) {
  TLabelTexts T;
  if (!IAxisDateTime || !FDateTimeFormat.empty() || !DefaultValueWalk()) return T;
  T = DateTimeLabelTexts(Inc, Step);
  const std::vector<String> Formats = DateTimeLabelFormats(IRange);
  std::size_t I = FormatIndex(Formats, T.DateTimeFormat);
  // Which points get a label depends on the texts' sizes: each format is tried with the labels it
  // would draw.
  TLabelWalk W;
  W.Style = TAxisLabelStyle::talPointValue;
  std::vector<TDrawnLabel> Drawn;
  for (; I + 1 < Formats.size(); ++I) {
    T.DateTimeFormat = I == 0 ? String() : Formats[I];
    Drawn.clear();
    {
      TValueScope<TLabelTexts> Texts(ILabelTexts, T);
      DoSeriesLabels(W, &Drawn);
    }
    std::stable_sort(Drawn.begin(), Drawn.end(),
                     [](const TDrawnLabel& A, const TDrawnLabel& B) { return A.Pos < B.Pos; });
    const auto Same = std::adjacent_find(Drawn.begin(), Drawn.end(), [](const TDrawnLabel& A, const TDrawnLabel& B) {
      return A.Text == B.Text;
    });
    if (Same == Drawn.end()) return T;
  }
  T.DateTimeFormat = I == 0 ? String() : Formats[I];
  return T;
}

TChartAxis::TLabelTexts TChartAxis::CustomItemsLabelTexts() {
  TLabelTexts T;
  if (!IAxisDateTime || !FDateTimeFormat.empty()) return T;
  std::vector<double> Values;
  for (std::int32_t I = 0; I < FAxisItems->GetCount(); ++I) {
    TAxisItem* Item = FAxisItems->Get(I);
    if (Item->GetText().empty() && CustomItemOnAxis(Item) && Item->ActiveFormat()->GetVisible())
      Values.push_back(Item->GetValue());
  }
  // Neighbours along the axis; items at one value are one label.
  std::sort(Values.begin(), Values.end());
  Values.erase(std::unique(Values.begin(), Values.end()), Values.end());
  if (Values.size() < 2) return T;
  T.DateTimeFormat = DistinctDateTimeFormat(Values);
  return T;
}

String TChartAxis::CustomItemText(TAxisItem* Item) {
  return Item->GetText().empty() ? LabelValue(Item->GetValue()) : Item->GetText();
}

TChartAxis::TLabelTexts TChartAxis::LogLabelTexts(const std::vector<double>& Values, double Step) const {
  // Only the library's own number format is adapted: a format a program sets is its choice.
  TLabelTexts T;
  if (FAxisValuesFormat != ZelMsg_DefValueFormat || Values.empty()) return T;
  const double Largest = *std::max_element(Values.begin(), Values.end());
  if (const double Growth = LogGrowth(); Growth != 10 && (Step == 0 || Growth == 2)) {
    // The powers of another base, and the steps of a power of 2 between the powers of 2, have no
    // last decimal digit: each reads as its own value to four significant digits (2.718, 0.25,
    // 1,024, 20.09), or more where a step is finer than that against the largest; the exponent
    // form where one would lead with more than three zeros or carry over twelve integer digits.
    const double Smallest = *std::min_element(Values.begin(), Values.end());
    T.Active = true;
    T.Significant = 4;
    if (Step > 0 && Largest > 0)
      T.Significant = std::clamp(2 + Trunc(std::ceil(std::log10(Largest / Step))), 4, 15);
    T.Exponent = Smallest < 1e-3 || Largest >= 1e12;
    return T;
  }
  // Each label's last digit: the power's leading digit, or the step's last one.
  double Quantum = 0;
  if (Step > 0) {
    Quantum = std::pow(10.0, std::floor(std::log10(Step) + 1e-9));
  } else {
    for (double V : Values) {
      const double Q = std::pow(10.0, std::floor(std::log10(V) + 1e-9));
      if (Q > 0 && (Quantum == 0 || Q < Quantum)) Quantum = Q;
    }
  }
  if (!(Quantum > 0)) return T;
  // The default format writes three decimals.
  const std::int32_t Decimals = std::max(0, -Trunc(std::floor(std::log10(Quantum) + 1e-9)));
  if (Decimals <= 3) return T;
  T.Active = true;
  // Values below a thousandth read as exponents, as those of the other bases do, not as a run
  // of zeros that grows as wide as their digits; powers keep their own leading digit (no common
  // quantum), multiples of a step the step's last digit. A fine step over values of a thousandth
  // or more takes more decimals, as linear labels do (ReadableLabels).
  if (*std::min_element(Values.begin(), Values.end()) < 1e-3) {
    T.Exponent = true;
    if (Step > 0) T.Quantum = Quantum;
  } else {
    T.Format = "#,##0." + String(Decimals, '#');
  }
  return T;
}

}  // namespace zel
