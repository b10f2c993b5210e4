// Arithmetic on values anywhere in the doubles that stays finite: a point between two ends and
// its share of their distance, where that distance may pass the largest double, and the
// distance of two positive ends in logarithms.
#pragma once

#include <cmath>
#include <limits>

namespace zel {

// V within the finite doubles: an infinity becomes the largest double of its sign (a NaN stays).
inline double ClampFinite(double V) {
  constexpr double Largest = std::numeric_limits<double>::max();
  return V > Largest ? Largest : V < -Largest ? -Largest : V;
}

// A + (B - A) x Num / Den (finite A and B, Den > 0): the point Num / Den of the way from A to
// B, kept finite. Where the product or the distance B - A overflows, the share Num / Den is
// taken first and the distance in halves; a result beyond the doubles is the largest one.
inline double FiniteLerp(double A, double B, double Num, double Den) {
  const double T = Num * (B - A) / Den;
  if (std::isfinite(T)) return ClampFinite(A + T);
  const double Share = Num / Den;
  if (std::isfinite(B - A)) return ClampFinite(A + Share * (B - A));
  return ClampFinite(2 * (0.5 * A + Share * (0.5 * B - 0.5 * A)));
}

// Its inverse: (V - A) / (B - A) for finite V, A and B with A != B, the differences taken in
// halves where they overflow.
inline double FiniteShare(double V, double A, double B) {
  const double N = V - A, D = B - A;
  if (std::isfinite(N) && std::isfinite(D)) return N / D;
  return (0.5 * V - 0.5 * A) / (0.5 * B - 0.5 * A);
}

// ln(Hi / Lo) for positive finite Lo and Hi: from the ratio where that is a double (its digits
// survive ends close together), else as the difference of the logarithms.
inline double FiniteLogSpan(double Lo, double Hi) {
  const double Ratio = Hi / Lo;
  return std::isfinite(Ratio) && Ratio > 0 ? std::log(Ratio) : std::log(Hi) - std::log(Lo);
}

}  // namespace zel
