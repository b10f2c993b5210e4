/*
 * Turns session-file text into chart series and reads such files block by block. ReadSessionRecord
 * splits a line at ';' into date, time and samples, reads the samples (a fast plain-decimal path
 * first, TextToFloat otherwise) and spreads them over a span of 1000 from XOffset.
 * ApplySessionRecord then checks the record and puts its points into a series, in one block where
 * the series type allows. TSessionLines reads a stream into a buffer that grows as needed and
 * gives out lines split at LF, CR or CR LF. With a TBytesDigest it records or compares a digest
 * mark after each read, so a load can tell whether the file's bytes changed.
 */
#include "viewer/SessionParser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Unicode.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/series/FastLine.h"

namespace zel {

namespace {

// Used after the good samples of a record were already added, so the series keeps them when this
// raises.
[[noreturn]] void InvalidFloat(std::string_view Text) {
  throw EConvertError("'" + String(Text) + "' is not a valid floating point value");
}

// The fields of a record: every ';' separates, an empty line has none.
class TFieldSplitter {
 public:
  // An empty line yields no field at all, while "a;" yields two, the second empty.
  explicit TFieldSplitter(std::string_view Line) : FLine(Line), FDone(Line.empty()) {}
  bool Next(std::string_view& Field) {
    if (FDone) return false;
    const char* Begin = FLine.data() + FPos;
    const std::size_t Left = FLine.size() - FPos;
    // When no ';' is left, the rest, possibly empty after a final ';', is the last field.
    const void* End = Left ? std::memchr(Begin, ';', Left) : nullptr;
    if (!End) {
      Field = std::string_view(Begin, Left);
      FDone = true;
    } else {
      const std::size_t Length = static_cast<std::size_t>(static_cast<const char*>(End) - Begin);
      Field = std::string_view(Begin, Length);
      FPos += Length + 1;
    }
    return true;
  }
  // Number of fields still to come.
  std::size_t Remaining() const {
    if (FDone) return 0;
    // Matches what Next will still give: for "d;t;1;2" at the start this is 1 + 3 = 4.
    return 1 + static_cast<std::size_t>(std::count(FLine.begin() + static_cast<std::ptrdiff_t>(FPos), FLine.end(), ';'));
  }

 private:
  std::string_view FLine;
  std::size_t FPos = 0;
  bool FDone;
};

// Reads the plain decimal form "[sign]digits[.digits]" of at most 15 digits, the form of nearly
// every sample, with the value TextToFloat gives (m / 10^f of two exact doubles is the correctly
// rounded value, as from_chars gives). False for any other text: TextToFloat then decides.
bool ReadPlainDecimal(std::string_view Text, double& Value) {
  // Every power up to 1e22 is an exact double; with at most 15 digits, Fraction never passes 15.
  static constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* P = Text.data();
  const char* End = P + Text.size();
  bool Negative = false;
  if (P < End && (*P == '-' || *P == '+')) Negative = *P++ == '-';
  std::uint64_t M = 0;
  int Digits = 0, Fraction = 0;
  // A longer digit run may wrap M, but it is rejected below, so only values below 10^15 (exact as
  // doubles) are used.
  for (; P < End && *P >= '0' && *P <= '9'; ++P, ++Digits) M = M * 10 + static_cast<unsigned>(*P - '0');
  if (P < End && *P == '.') {
    for (++P; P < End && *P >= '0' && *P <= '9'; ++P, ++Digits, ++Fraction) M = M * 10 + static_cast<unsigned>(*P - '0');
  }
  // Rejects trailing text, a lone sign or ".", and more than 15 digits. For example, "-12.50"
  // gives M = 1250 and Fraction = 2, so V = 12.5 and Value = -12.5.
  if (P != End || Digits == 0 || Digits > 15) return false;
  const double V = static_cast<double>(M) / Pow10[Fraction];
  Value = Negative ? -V : V;
  return true;
}

// At most 60 bytes of a line or field for a message, cut at the start of a character.
String ShownPart(std::string_view Text) {
  constexpr std::size_t Most = 60;
  // When Text[60] is a continuation byte, the cut moves back to its lead byte so that no character
  // is split.
  if (Text.size() <= Most) return String(Text);
  std::size_t Cut = Most;
  while (Cut > 0 && IsUtf8Continuation(Text[Cut])) --Cut;
  return String(Text.substr(0, Cut)) + "...";
}

// Series whose AddXY is the series base's, so that a record's points may go in as one block.
bool AddsPointsInBulk(const TChartSeries* Series) {
  // The dynamic type must match exactly; a class derived from either one goes point by point.
  const std::type_info& T = typeid(*Series);
  return T == typeid(TFastLineSeries) || T == typeid(TChartSeries);
}

}  // namespace

// Fixed settings, so that reading a file does not depend on the user's locale.
TFormatSettings SessionFormatSettings() {
  TFormatSettings FS = TFormatSettings::Create();
  FS.DecimalSeparator = '.';
  FS.DateSeparator = '-';
  FS.TimeSeparator = ':';
  FS.ShortDateFormat = "yyyy-MM-dd";
  FS.ShortTimeFormat = "hh:nn:ss";
  FS.LongTimeFormat = FS.ShortTimeFormat;
  return FS;
}

void ReadSessionRecord(std::string_view Line, double XOffset, const TFormatSettings& FS, TSessionRecord& Record) {
  // Resets the record, so that nothing of a record read earlier into the same object remains.
  Record = TSessionRecord();
  TFieldSplitter Fields(Line);
  const std::size_t M = Fields.Remaining();
  std::string_view Date, Time;
  // A line with fewer than two fields has no date and time; Shown keeps a part of it for
  // ApplySessionRecord's message.
  if (M < 2 || !Fields.Next(Date) || !Fields.Next(Time)) {
    Record.Shown = ShownPart(Line);
    return;
  }
  Record.HasDateTime = true;
  Record.Title.reserve(Date.size() + 1 + Time.size());
  // Date and time joined by a space form both the text parsed as the date and time and the series
  // title.
  Record.Title.append(Date).append(" ").append(Time);
  Record.DateTimeRead = TryStrToDateTime(Record.Title, Record.DateTime, FS);
  // A record of only a date and a time has no samples and Count stays 0.
  if (M < 3) return;
  const auto Samples = static_cast<std::int32_t>(M - 2);
  Record.Samples = Samples;
  Record.X = TValueBuffer(Samples);
  Record.Y = TValueBuffer(Samples);
  double* XV = Record.X.Data();
  double* YV = Record.Y.Data();
  // Sample i lies at i * 1000 / Span + XOffset. For example, 3 samples at offset 2000 lie at 2000,
  // 2500 and 3000.
  const double Span = static_cast<double>(M - 3);
  std::string_view Field;
  std::int32_t K = 0;
  for (std::size_t I = 2; Fields.Next(Field); ++I, ++K) {
    double Y;
    // The fast path gives the same value, but only for a '.' separator; other settings always go
    // to TextToFloat.
    if (!(FS.DecimalSeparator == '.' && ReadPlainDecimal(Field, Y)) && !TextToFloat(Field, Y, FS)) {
      Record.HasBadSample = true;
      Record.BadSample = ShownPart(Field);
      // Reading stops at the first bad sample: the samples before it are kept (Count = K), and the
      // error is raised later by ApplySessionRecord.
      break;
    }
    // A lone sample has no spacing: it sits at the start of the record's span.
    XV[K] = Span > 0 ? (static_cast<double>(I - 2) * 1000.0) / Span + XOffset : XOffset;
    YV[K] = Y;
  }
  Record.Count = K;
  // Y blocks are built only for records of at least TValueBlocks::From points.
  if (K >= TValueBlocks::From) Record.YBlocks.Build(YV, K);
  bool Ascending = true;
  // True only if every X is finite and none is below the one before; an infinite or NaN XOffset
  // makes it false.
  for (std::int32_t I = 0; I < K; ++I) Ascending &= std::isfinite(XV[I]) && !(I > 0 && XV[I] < XV[I - 1]);
  Record.XAscending = Ascending;
  Record.XStatistics.Compute(XV, K);
  Record.YStatistics.Compute(YV, K);
}

// Drops a final UTF-8 character that has fewer bytes than its lead announces. For example, a line
// ending in E2 82 loses both bytes (lead of 3, 2 present), while a line ending in ASCII is kept
// whole.
std::string_view WithoutCutCharacter(std::string_view Line) {
  const std::size_t N = Line.size();
  for (std::size_t Back = 1; Back <= 4 && Back <= N; ++Back) {
    const auto B = static_cast<unsigned char>(Line[N - Back]);
    if (IsUtf8Continuation(static_cast<char>(B))) continue;  // its lead byte lies further back
    const std::size_t Length = B >= 0xC2 && B <= 0xDF ? 2 : B >= 0xE0 && B <= 0xEF ? 3 : B >= 0xF0 && B <= 0xF4 ? 4 : 1;
    return Back < Length ? Line.substr(0, N - Back) : Line;
  }
  return Line;
}

void ApplySessionRecord(const TFormatSettings& FS, TSessionRecord& Record, TChartSeries* Series) {
  // These checks run before the series is touched, so a record without a readable date and time
  // adds nothing.
  if (!Series) throw EArgumentException("No series to parse the record into");
  if (!Record.HasDateTime)
    throw EConvertError("'" + Record.Shown + "' is not a valid record: a date and a time separated by ';' are expected");
  // Called only for its exception, which names the text it could not read.
  if (!Record.DateTimeRead) StrToDateTime(Record.Title, FS);  // raises with the text it cannot read

  // The title and points go in inside WithinUpdate, and a bad sample raises from inside it after
  // the good points were added.
  WithinUpdate(*Series, [&] {
    Series->SetTitle(Record.Title);
    const std::int32_t N = Record.Count;
    if (N > 0) {
      const double* XV = Record.X.Data();
      const double* YV = Record.Y.Data();
      // The points go in as one block where that is what adding them one by one gives.
      bool Done = false;
      if (AddsPointsInBulk(Series)) {
        // The ascending flag, statistics and blocks describe this record's points alone, so they
        // are handed to the series only when it held no points before.
        const bool Empty = Series->Count() == 0;
        TValueBuffer X = std::move(Record.X), Y = std::move(Record.Y);
        Done = Series->AppendXY(std::move(X), std::move(Y), N);
        if (Done && Empty) {
          Series->GetXValues()->SetAscendingFinite(Record.XAscending, N);
          Series->GetXValues()->SetStatistics(Record.XStatistics);
          Series->GetYValues()->SetStatistics(Record.YStatistics);
          if (N >= TValueBlocks::From) Series->GetYValues()->SetBlocks(std::move(Record.YBlocks));
        }
        // When AppendXY declines, the buffers go back into Record and the pointers are read again
        // from them for the point-by-point path.
        if (!Done) {
          Record.X = std::move(X);
          Record.Y = std::move(Y);
          XV = Record.X.Data();
          YV = Record.Y.Data();
        }
      }
      if (!Done)
        for (std::int32_t K = 0; K < N; ++K) Series->AddXY(XV[K], YV[K], String(), 0x00FFFFFF);
    }
    if (Record.HasBadSample) InvalidFloat(Record.BadSample);
  });
}

// The single-line path: both steps on one line, with the same checks and errors as a load.
void dataLineParse(const TFormatSettings& FS, const String& Line, double XOffset, TChartSeries* Series) {
  if (!Series) throw EArgumentException("No series to parse the record into");
  TSessionRecord Record;
  ReadSessionRecord(Line, XOffset, FS, Record);
  ApplySessionRecord(FS, Record, Series);
}

// TBytesDigest

namespace {

constexpr std::uint64_t DigestPrime1 = 0x9E3779B185EBCA87ull, DigestPrime2 = 0xC2B2AE3D27D4EB4Full,
                        DigestPrime3 = 0x165667B19E3779F9ull;

// One round mixes a word into a lane: multiply, rotate left by 31, multiply.
inline std::uint64_t DigestRound(std::uint64_t Lane, std::uint64_t Word) {
  return std::rotl(Lane + Word * DigestPrime2, 31) * DigestPrime1;
}

}  // namespace

// Whole stripes go through the same rounds however the bytes are split across calls; a partial
// stripe waits in FPending. Adding the same bytes in any pieces therefore gives the same digest.
void TBytesDigest::Add(const char* Data, std::size_t Size) {
  FTotal += Size;
  // Four lanes of 8 bytes at a time, each stripe of 32 bytes into all four.
  auto Stripes = [this](const unsigned char* P, std::size_t Count) {
    std::uint64_t L0 = FLanes[0], L1 = FLanes[1], L2 = FLanes[2], L3 = FLanes[3];
    for (std::size_t S = 0; S < Count; ++S, P += Stripe) {
      std::uint64_t W[4];
      std::memcpy(W, P, Stripe);
      L0 = DigestRound(L0, W[0]);
      L1 = DigestRound(L1, W[1]);
      L2 = DigestRound(L2, W[2]);
      L3 = DigestRound(L3, W[3]);
    }
    FLanes[0] = L0, FLanes[1] = L1, FLanes[2] = L2, FLanes[3] = L3;
  };
  const auto* P = reinterpret_cast<const unsigned char*>(Data);
  if (FPendingSize > 0) {
    // Tops up a waiting partial stripe first. For example, with 20 bytes waiting and Size 5, 25
    // wait and the call returns.
    const std::size_t Take = std::min(Stripe - FPendingSize, Size);
    std::memcpy(FPending + FPendingSize, P, Take);
    FPendingSize += Take;
    P += Take;
    Size -= Take;
    if (FPendingSize < Stripe) return;
    Stripes(FPending, 1);
    FPendingSize = 0;
  }
  // The remaining whole stripes are read straight from the caller's bytes, and only the tail is
  // copied to wait.
  const std::size_t Whole = Size / Stripe;
  Stripes(P, Whole);
  FPendingSize = Size - Whole * Stripe;
  if (FPendingSize > 0) std::memcpy(FPending, P + Whole * Stripe, FPendingSize);
}

// Get changes no state, so a mark can be taken after every read while Add goes on.
std::uint64_t TBytesDigest::Get() const {
  std::uint64_t H = std::rotl(FLanes[0], 1) + std::rotl(FLanes[1], 7) + std::rotl(FLanes[2], 12) + std::rotl(FLanes[3], 18);
  for (const std::uint64_t L : FLanes) H = (H ^ DigestRound(0, L)) * DigestPrime1 + DigestPrime3;
  // The length read so far and the waiting bytes are folded in, so that inputs with the same whole
  // stripes but different tails differ.
  H += FTotal;
  for (std::size_t I = 0; I < FPendingSize; ++I) H = std::rotl(H ^ (FPending[I] * DigestPrime3), 11) * DigestPrime1;
  H ^= H >> 33;
  H *= DigestPrime2;
  H ^= H >> 29;
  H *= DigestPrime3;
  H ^= H >> 32;
  return H;
}

// TSessionLines

TSessionLines::TSessionLines(TStream& Stream, std::size_t BlockSize, Int64 Limit, TBytesDigest* Digest)
    : FStream(Stream), FLeft(Limit), FDigest(Digest) {
  // The buffer is never smaller than 16 bytes, whatever block size is asked for.
  Resize(std::max<std::size_t>(BlockSize, 16));
}

TSessionLines::~TSessionLines() {
  if (FBuffer) munmap(FBuffer, FSize);
}

void TSessionLines::Resize(std::size_t Size) {
  // A new anonymous mapping receives the FEnd bytes held, then the old one is unmapped. This
  // relies on FStart being 0, which Fill ensures before it grows the buffer. A failed mapping
  // raises std::bad_alloc.
  void* P = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (P == MAP_FAILED) throw std::bad_alloc();
  char* B = static_cast<char*>(P);
  if (FBuffer) {
    std::memcpy(B, FBuffer, FEnd);
    munmap(FBuffer, FSize);
  }
  FBuffer = B;
  FSize = Size;
}

bool TSessionLines::Fill() {
  // Keep what was not given out, then read behind it; a buffer that is full grows.
  if (FStart > 0) {
    // Moves the unfinished line to the front, so the next read goes behind it.
    std::memmove(FBuffer, FBuffer + FStart, FEnd - FStart);
    FEnd -= FStart;
    FStart = 0;
  }
  // A buffer still full after that move holds one line with no end.
  if (FEnd == FSize) {
    // One line fills the buffer. Text goes on; a line that holds a NUL byte is plainly not text,
    // and reading stops here rather than holding a hole of any size.
    if (std::memchr(FBuffer, 0, FEnd)) {
      FStoppedAtNonText = FAtEnd = true;
      FStart = FEnd;
      return false;
    }
    Resize(FSize * 2);
  }
  Int64 Want = static_cast<Int64>(FSize - FEnd);
  // A negative FLeft means no limit; otherwise reads stop at the bytes the limit allows.
  if (FLeft >= 0) Want = std::min(Want, FLeft);
  const Int64 Got = Want > 0 ? FStream.Read(FBuffer + FEnd, Want) : 0;
  // Stops giving out lines: the bytes not yet given out are not those expected.
  auto Differ = [this] {
    FDiffered = FAtEnd = true;
    FStart = FEnd;
    return false;
  };
  // The stream ended. If marks taken on an earlier pass remain unmatched, the file is now shorter
  // than it was, which counts as a change.
  if (Got <= 0) {
    FAtEnd = true;
    if (FExpected && FNextMark < FExpected->size()) return Differ();
    return false;
  }
  if (FLeft >= 0) FLeft -= Got;
  FRead += Got;
  if (FDigest) {
    FDigest->Add(FBuffer + FEnd, static_cast<std::size_t>(Got));
    // Marks hold the bytes read so far and the digest after each read. A compared mark matches
    // only if this read ends at the same size with the same digest as the pass that took it.
    if (FTaken || FExpected) {
      const TDigestMark Mark{FRead, FDigest->Get()};
      if (FTaken) FTaken->push_back(Mark);
      if (FExpected) {
        if (FNextMark >= FExpected->size() || (*FExpected)[FNextMark].Size != Mark.Size ||
            (*FExpected)[FNextMark].Digest != Mark.Digest)
          return Differ();
        ++FNextMark;
      }
    }
  }
  FEnd += static_cast<std::size_t>(Got);
  if (FFirst) {
    FFirst = false;
    static const char Bom[] = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark is skipped only at the start of the first read.
    if (FEnd >= 3 && std::memcmp(FBuffer, Bom, 3) == 0) FStart = 3;
  }
  return true;
}

// The lines are views into the buffer, valid only until the next call, since Fill moves bytes and
// may remap the buffer.
bool TSessionLines::NextBlock(std::vector<std::string_view>& Lines) {
  Lines.clear();
  for (;;) {
    if (!FAtEnd) Fill();
    // Once the data is found not to be text or to have changed, no line is given out, even those
    // already in the buffer.
    if (FStoppedAtNonText || FDiffered) return false;
    const char* Data = FBuffer;
    std::size_t Pos = FStart;
    while (Pos < FEnd) {
      const std::size_t Left = FEnd - Pos;
      const void* LF = std::memchr(Data + Pos, '\n', Left);
      const std::size_t Scan = LF ? static_cast<std::size_t>(static_cast<const char*>(LF) - (Data + Pos)) : Left;
      // A CR is searched only before the first LF, so the earlier break wins.
      const void* CR = std::memchr(Data + Pos, '\r', Scan);
      std::size_t Break;
      if (CR) {
        Break = static_cast<std::size_t>(static_cast<const char*>(CR) - Data);
        // A CR at the end of what was read may be the first half of CR LF.
        if (Break + 1 == FEnd && !FAtEnd) break;
      } else if (LF) {
        Break = Pos + Scan;
      } else {
        // At the end of the data, a final line without a break is given out and FEndedInsideLine
        // is set.
        if (!FAtEnd) break;  // the line goes on in the next block
        Lines.emplace_back(Data + Pos, Left);
        FEndedInsideLine = true;
        Pos = FEnd;
        break;
      }
      Lines.emplace_back(Data + Pos, Break - Pos);
      Pos = Break + 1;
      // CR LF counts as one break; a lone CR or a lone LF each end a line.
      if (Data[Break] == '\r' && Pos < FEnd && Data[Pos] == '\n') ++Pos;
    }
    FStart = Pos;
    // When a read completed no line (a long line), the loop reads again rather than returning an
    // empty block.
    if (!Lines.empty()) return true;
    if (FAtEnd) return false;
  }
}

bool IsUtf8Line(std::string_view S) {
  std::size_t I = 0;
  // Checks 8 bytes at a time for ASCII; the full UTF-8 check runs only once a byte with its high
  // bit set appears.
  for (; I + 8 <= S.size(); I += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, S.data() + I, 8);
    if (Word & 0x8080808080808080ull) return IsValidUtf8(S);
  }
  for (; I < S.size(); ++I)
    if (static_cast<unsigned char>(S[I]) > 0x7F) return IsValidUtf8(S);
  return true;
}

// Shows control characters and bytes that are not UTF-8 as escapes and keeps everything else,
// including LF. For example, a tab becomes "\t" and byte 0x1B becomes "\x1B".
String EscapedForMessage(std::string_view Text) {
  String Out;
  Out.reserve(Text.size());
  auto Escape = [&Out](unsigned char B) {
    static const char Hex[] = "0123456789ABCDEF";
    switch (B) {
      case 0: Out += "\\0"; break;
      case '\t': Out += "\\t"; break;
      case '\r': Out += "\\r"; break;
      default: Out.append("\\x").append(1, Hex[B >> 4]).append(1, Hex[B & 15]);
    }
  };
  for (std::size_t I = 0; I < Text.size();) {
    const std::size_t Start = I;
    const std::uint32_t CP = NextCodePoint(Text, I);
    // A replacement character from a single byte marks a byte that is not UTF-8, since a real
    // U+FFFD takes three bytes.
    const bool NotUtf8 = CP == 0xFFFD && I - Start == 1;
    // C0 controls other than LF, DEL and C1 controls are escaped byte by byte, so U+0085 becomes
    // "\xC2\x85".
    const bool Control = (CP < 0x20 && CP != '\n') || (CP >= 0x7F && CP <= 0x9F);
    if (NotUtf8 || Control) {
      for (std::size_t K = Start; K < I; ++K) Escape(static_cast<unsigned char>(Text[K]));
    } else {
      Out.append(Text.substr(Start, I - Start));
    }
  }
  return Out;
}

}  // namespace zel
