// The library's number rules: equality judged at the values' own magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Math.h"

namespace zel {
namespace {

// A value Count units in the last place above V.
double UlpsAbove(double V, int Count) {
  for (int K = 0; K < Count; ++K) V = std::nextafter(V, INFINITY);
  return V;
}

TEST(SameWithinUlps, EqualWithinAFewUnitsInTheLastPlaceAtAnyMagnitude) {
  constexpr double Max = std::numeric_limits<double>::max(), Sub = std::numeric_limits<double>::denorm_min();
  struct TCase {
    double A, B;
    bool Same;
  };
  const TCase Cases[] = {
      {1, 1, true},
      {0, -0.0, true},
      {1, UlpsAbove(1, 2), true},
      {1e-300, UlpsAbove(1e-300, 3), true},
      {-1e300, -UlpsAbove(1e300, 3), true},
      {Sub, 3 * Sub, true},
      // apart: at every magnitude, a span of 10 units in the last place is one
      {1, UlpsAbove(1, 10), false},
      {1e-300, UlpsAbove(1e-300, 10), false},
      {-6.99e-25, -6.03e-25, false},
      {-6.26e-149, 5.77e-149, false},
      {0, 1e-300, false},
      {0, 10 * Sub, false},
      // (the difference of these overflows)
      {-Max, Max, false},
      {INFINITY, INFINITY, true},
      {INFINITY, Max, false},
      {NAN, NAN, false},
      {NAN, 1, false},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SameWithinUlps(C.A, C.B), C.Same) << C.A << " and " << C.B;
    EXPECT_EQ(SameWithinUlps(C.B, C.A), C.Same) << C.B << " and " << C.A;
  }
}

}  // namespace
}  // namespace zel
