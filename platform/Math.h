// Rounding and float-to-int conversions with the library's rules.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zel {

// Saturating conversion of an already whole double to int32 (NaN -> 0).
inline std::int32_t SaturateInt(double V) {
  if (std::isnan(V)) return 0;
  if (V >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (V <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(V);
}

// Nearest integer, halves to even.
inline std::int32_t Round(double V) { return SaturateInt(std::nearbyint(V)); }
inline std::int64_t Round64(double V) {
  if (std::isnan(V)) return 0;
  double R = std::nearbyint(V);
  if (R >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (R <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(R);
}
// Toward zero.
inline std::int32_t Trunc(double V) { return SaturateInt(std::trunc(V)); }

// The original run-time tolerances, for values of about unit size.
constexpr double ZelZeroTolerance = 1e-12;
inline bool IsZero(double V) { return std::fabs(V) <= ZelZeroTolerance; }
inline bool SameValue(double A, double B) {
  double Tol = std::max(ZelZeroTolerance * std::min(std::fabs(A), std::fabs(B)), ZelZeroTolerance);
  return std::fabs(A - B) <= Tol;
}

// Units in the last place within which two values count as one (rounding noise of a few
// operations, at any magnitude).
constexpr double ZelSameUlps = 4;
// The distance below which two values of about Magnitude count as one: ZelSameUlps units in the
// last place of Magnitude (of the smallest subnormal below the normal range).
inline double UlpsTolerance(double Magnitude) {
  return ZelSameUlps * std::max(std::fabs(Magnitude) * std::numeric_limits<double>::epsilon(),
                                std::numeric_limits<double>::denorm_min());
}
// True when A and B are equal, or equal within a few units in the last place of the larger of
// them: the test of equal ends and zero spans, judged at their own magnitude so that data at
// 1e-300 and at 1e300 are told apart as data at 1 are. Infinities are only the same as themselves.
inline bool SameWithinUlps(double A, double B) {
  if (A == B) return true;
  if (!std::isfinite(A) || !std::isfinite(B)) return false;
  // (A - B overflows to infinity only for values far apart.)
  return std::fabs(A - B) <= UlpsTolerance(std::max(std::fabs(A), std::fabs(B)));
}

}  // namespace zel
