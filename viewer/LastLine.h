// A session file's last line without its line end: whether a load leaves it out as a line a
// program may still be writing. A viewer cannot see whether a program still holds the file open,
// so time decides; what the line holds only makes the wait longer.
//
// The rule:
// - Left out while it may be written: while the file was last written less than a window W ago,
//   an unended last line is left out, and the load says when it will load: in Wait whole
//   seconds, rounded up, so that a load that much later takes it (unless the file is written
//   again meanwhile).
// - W is twice the longest time between two neighbouring records of the file (by their date and
//   time fields), kept between 10 s and 5 minutes; with fewer than two records to go by, 2
//   minutes (a logger writing a record a minute).
// - A line that shows a cut (LastLineShowsCut) keeps twice that window, up to 10 minutes.
// - A buffered writer leaves its file at the end of a block (its size a multiple of 512 bytes or
//   a larger power of two, WriteBlockOf), and writes again only once its records have filled the
//   next block, many records later. A file that ends on a block and inside a line waits at least
//   twice the longest time its records took to fill such a block (TRecordPace::LongestFillMs);
//   where no record is yet followed by a block of records, as many records as the shortest fits
//   in the block, each the longest gap apart (a minute with fewer than two records). That window
//   may reach an hour, and no longer. A finished file ends on a block only by chance: the others
//   keep the short window.
// - A file whose time lies ahead of the clock counts its age from that time; more than 10
//   minutes ahead it tells no age (a clock set wrong), and the line loads.
// - Past the window the line is a record like any other.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/Types.h"

namespace zel {

// The window's bounds, in seconds.
inline constexpr int ShortestLastLineWindow = 10;
inline constexpr int LongestPaceWindow = 300;   // from the records' pace
inline constexpr int FirstRecordWindow = 120;   // with nothing to go by
inline constexpr int LongestLastLineWindow = 600;
inline constexpr int LongestBlockWindow = 3600;  // a file that ends on a write block

// The blocks a buffered writer may write in, in bytes: powers of two from the smallest on (a
// larger one counts as this much).
inline constexpr Int64 SmallestWriteBlock = 512;
inline constexpr Int64 LargestWriteBlock = Int64(1) << 24;

// The write block a file of Size bytes ends on: the largest power of two from SmallestWriteBlock
// up to LargestWriteBlock that Size is a multiple of; 0 when it ends on none (or is empty).
Int64 WriteBlockOf(Int64 Size);

// The pace of a file's records, given their times and sizes in file order.
class TRecordPace {
 public:
  // A record's time and its bytes, its line end included.
  void Add(TDateTime When, Int64 Bytes);
  // The longest time between neighbouring records, in milliseconds; -1 before two records were
  // given. A time earlier than the one before it (a clock set back) gives no gap.
  Int64 GetLongestGapMs() const { return FLongestMs; }
  // The bytes of the shortest record; -1 before one was given.
  Int64 GetShortestBytes() const { return FShortest; }
  // The longest time the records took to fill Block bytes: from a record to the first one after
  // it by which Block bytes more had been written (milliseconds; a clock set back counts 0). -1
  // when no record is followed by that many bytes.
  Int64 LongestFillMs(Int64 Block) const;

 private:
  Int64 FLongestMs = -1;
  Int64 FShortest = -1;
  std::vector<Int64> FTimesMs;  // each record's time
  std::vector<Int64> FEnds;     // the bytes of the records up to each one's end
};

// Whether an unended last line shows a cut: it ends inside a character; or, a record
// (IsRecord: not the title), its last field does not end in a digit (a sample or a time cut
// short: "", "-", "3.", "1e-", "13:45:") or it has fewer fields than the record before it
// (FieldsBefore; -1 for none).
bool LastLineShowsCut(std::string_view Line, bool IsRecord, int FieldsBefore);

// What the rule goes by.
struct TLastLineFacts {
  Int64 NowNs = 0;       // the clock, in nanoseconds since 1970-01-01 UTC
  Int64 ModifiedNs = 0;  // the file's last write, the same way
  Int64 LongestGapMs = -1;  // TRecordPace's
  bool ShowsCut = false;
  // A file that ends on a write block: the longest time its writer takes to fill one
  // (milliseconds); -1 for a file that does not.
  Int64 BlockFillMs = -1;
};

// The facts of a file of Size bytes whose unended last line is Line (a record when IsRecord;
// FieldsBefore as for LastLineShowsCut), after the records Pace was given.
TLastLineFacts LastLineFactsOf(const TRecordPace& Pace, Int64 NowNs, Int64 ModifiedNs, Int64 Size,
                               std::string_view Line, bool IsRecord, int FieldsBefore);

struct TLastLineVerdict {
  bool LeftOut = false;
  int Window = 0;  // W, in seconds
  int Wait = 0;    // when left out: the whole seconds until it loads, rounded up
  double Age = 0;  // the seconds since the file was written (below 0: its time lies ahead)
};

TLastLineVerdict JudgeLastLine(const TLastLineFacts& Facts);

// A clock in nanoseconds since 1970-01-01 UTC; the system's real-time clock.
using TClock = std::function<Int64()>;
Int64 SystemClockNs();

}  // namespace zel
