// Random inputs from a fixed seed for property tests: splitmix64, the same numbers on every
// platform and standard library, so that a failing case replays from its seed.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zeltest {

class TSeededRandom {
 public:
  explicit TSeededRandom(std::uint64_t Seed) : FState(Seed) {}
  std::uint64_t Next() {
    std::uint64_t Z = (FState += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Uniform(double A, double B) { return A + (B - A) * Uniform(); }
  int Int(int A, int B) { return A + static_cast<int>(Next() % static_cast<std::uint64_t>(B - A + 1)); }
  bool Chance(double P) { return Uniform() < P; }
  // Log-uniform between A and B (both positive).
  double Spread(double A, double B) { return std::exp(Uniform(std::log(A), std::log(B))); }
  template <class T, std::size_t N>
  const T& Pick(const T (&List)[N]) {
    return List[Next() % N];
  }

 private:
  std::uint64_t FState;
};

}  // namespace zeltest
