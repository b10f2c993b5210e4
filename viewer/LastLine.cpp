#include "viewer/LastLine.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "viewer/SessionParser.h"

namespace zel {

namespace {

constexpr Int64 NsPerSecond = 1000000000;

}  // namespace

void TRecordPace::Add(TDateTime When) {
  if (FAny) {
    const double Ms = std::nearbyint((When - FLast) * 86400000.0);
    if (Ms >= 0 && Ms < 1e15) FLongestMs = std::max(FLongestMs, static_cast<Int64>(Ms));
  }
  FAny = true;
  FLast = When;
}

bool LastLineShowsCut(std::string_view Line, bool IsRecord, int FieldsBefore) {
  if (WithoutCutCharacter(Line).size() < Line.size()) return true;
  if (!IsRecord) return false;
  if (Line.empty() || Line.back() < '0' || Line.back() > '9') return true;
  const auto Fields = 1 + std::count(Line.begin(), Line.end(), ';');
  return FieldsBefore >= 0 && Fields < FieldsBefore;
}

TLastLineVerdict JudgeLastLine(const TLastLineFacts& Facts) {
  TLastLineVerdict V;
  int Window = FirstRecordWindow;
  if (Facts.LongestGapMs >= 0) {
    // Twice the gap, in whole seconds rounded up.
    const Int64 Twice = (std::min<Int64>(Facts.LongestGapMs, Int64(LongestPaceWindow) * 1000) * 2 + 999) / 1000;
    Window = static_cast<int>(std::clamp<Int64>(Twice, ShortestLastLineWindow, LongestPaceWindow));
  }
  if (Facts.ShowsCut) Window = std::min(2 * Window, LongestLastLineWindow);
  V.Window = Window;
  Int64 AgeNs = 0;
  if (__builtin_sub_overflow(Facts.NowNs, Facts.ModifiedNs, &AgeNs)) return V;  // a time that tells nothing
  V.Age = static_cast<double>(AgeNs) / NsPerSecond;
  // A time further ahead of the clock than any window tells no age; otherwise the line is left out
  // until the window ends.
  if (AgeNs <= -Int64(LongestLastLineWindow) * NsPerSecond) return V;
  const Int64 LeftNs = Int64(Window) * NsPerSecond - AgeNs;
  V.LeftOut = LeftNs > 0;
  if (V.LeftOut) V.Wait = static_cast<int>((LeftNs + NsPerSecond - 1) / NsPerSecond);
  return V;
}

Int64 SystemClockNs() {
  timespec Now{};
  ::clock_gettime(CLOCK_REALTIME, &Now);
  return static_cast<Int64>(Now.tv_sec) * NsPerSecond + Now.tv_nsec;
}

}  // namespace zel
