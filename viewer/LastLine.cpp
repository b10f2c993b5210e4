#include "viewer/LastLine.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "viewer/SessionParser.h"

namespace zel {

namespace {

constexpr Int64 NsPerSecond = 1000000000;

}  // namespace

Int64 WriteBlockOf(Int64 Size) {
  if (Size <= 0 || Size % SmallestWriteBlock != 0) return 0;
  Int64 Block = SmallestWriteBlock;
  while (Block < LargestWriteBlock && Size % (2 * Block) == 0) Block *= 2;
  return Block;
}

void TRecordPace::Add(TDateTime When, Int64 Bytes) {
  const double Ms = std::nearbyint(When * 86400000.0);
  const Int64 At = std::isfinite(Ms) && std::fabs(Ms) < 1e15 ? static_cast<Int64>(Ms) : 0;
  if (!FTimesMs.empty()) {
    const Int64 Gap = At - FTimesMs.back();
    if (Gap >= 0) FLongestMs = std::max(FLongestMs, Gap);
  }
  FShortest = FShortest < 0 ? Bytes : std::min(FShortest, Bytes);
  FEnds.push_back((FEnds.empty() ? 0 : FEnds.back()) + Bytes);
  FTimesMs.push_back(At);
}

Int64 TRecordPace::LongestFillMs(Int64 Block) const {
  // For each record R, S is the first record after it by whose end Block bytes more were written;
  // S only moves on as R does.
  Int64 Longest = -1;
  const std::size_t N = FEnds.size();
  std::size_t S = 0;
  for (std::size_t R = 0; R < N; ++R) {
    S = std::max(S, R + 1);
    while (S < N && FEnds[S] - FEnds[R] < Block) ++S;
    if (S >= N) break;
    Longest = std::max(Longest, std::max<Int64>(FTimesMs[S] - FTimesMs[R], 0));
  }
  return Longest;
}

bool LastLineShowsCut(std::string_view Line, bool IsRecord, int FieldsBefore) {
  if (WithoutCutCharacter(Line).size() < Line.size()) return true;
  if (!IsRecord) return false;
  if (Line.empty() || Line.back() < '0' || Line.back() > '9') return true;
  const auto Fields = 1 + std::count(Line.begin(), Line.end(), ';');
  return FieldsBefore >= 0 && Fields < FieldsBefore;
}

TLastLineFacts LastLineFactsOf(const TRecordPace& Pace, Int64 NowNs, Int64 ModifiedNs, Int64 Size,
                               std::string_view Line, bool IsRecord, int FieldsBefore) {
  TLastLineFacts F;
  F.NowNs = NowNs;
  F.ModifiedNs = ModifiedNs;
  F.LongestGapMs = Pace.GetLongestGapMs();
  F.ShowsCut = LastLineShowsCut(Line, IsRecord, FieldsBefore);
  const Int64 Block = WriteBlockOf(Size);
  if (Block == 0) return F;
  F.BlockFillMs = Pace.LongestFillMs(Block);
  if (F.BlockFillMs < 0) {
    // No record is followed by a block yet, and the records are too few to tell how long the
    // writer takes to fill one: as many records as the shortest (or, before any, the line being
    // written) fits in a block, each the longest gap apart, and at least a minute.
    const Int64 Shortest = std::max<Int64>(Pace.GetShortestBytes() > 0 ? Pace.GetShortestBytes()
                                                                        : static_cast<Int64>(Line.size()),
                                           1);
    const Int64 Records = (Block + Shortest - 1) / Shortest;
    const Int64 GapMs = std::max(F.LongestGapMs, Int64(FirstRecordWindow) * 500);
    const Int64 Most = Int64(LongestBlockWindow) * 1000;
    F.BlockFillMs = GapMs > 0 && Records > Most / GapMs ? Most : Records * GapMs;
  }
  return F;
}

TLastLineVerdict JudgeLastLine(const TLastLineFacts& Facts) {
  TLastLineVerdict V;
  // Whole seconds, rounded up, of twice Ms (no more than Most).
  auto Twice = [](Int64 Ms, int Most) {
    return static_cast<int>((std::clamp<Int64>(Ms, 0, Int64(Most) * 1000) * 2 + 999) / 1000);
  };
  int Window = FirstRecordWindow;
  if (Facts.LongestGapMs >= 0)
    Window = std::clamp(Twice(Facts.LongestGapMs, LongestPaceWindow), ShortestLastLineWindow, LongestPaceWindow);
  if (Facts.ShowsCut) Window = std::min(2 * Window, LongestLastLineWindow);
  // A writer that fills blocks writes again once it has filled the next one.
  if (Facts.BlockFillMs >= 0) Window = std::max(Window, std::min(Twice(Facts.BlockFillMs, LongestBlockWindow), LongestBlockWindow));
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
