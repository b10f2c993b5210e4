/*
 * Checks the session reader from both ends. dataLineParse turns one record line into a series
 * titled with its date and time, with its samples spread evenly over 1000 X units from a given
 * offset. TSessionLines hands out a stream's lines block by block. Parser results are compared
 * with a series whose own AddXY counts single additions, down to the bits of every value, the
 * error text and the array lengths. Reader results are compared with a TStringList loaded from the
 * same bytes, at several block sizes, so they must not depend on where the blocks split.
 * TBytesDigest, the read limit, the end-of-file flags and message escaping are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../engine/TestPanel.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/SysUtils.h"
#include "viewer/SessionParser.h"
#include "zelgraph/engine/Engine.h"

namespace zel {
namespace {

// Copies of a series' values, so that whole vectors can be compared with one EXPECT_EQ.
struct Points {
  std::vector<double> X, Y;
};

Points Read(TChartSeries* S) {
  Points P;
  for (std::int32_t I = 0; I < S->Count(); ++I) {
    P.X.push_back(S->GetxValue(I));
    P.Y.push_back(S->GetyValue(I));
  }
  return P;
}

// Frees the owner-less series at scope end, even when a test fails or throws midway, so each loop
// pass starts with a fresh empty series.
struct SeriesHolder {
  SeriesHolder() : S(Create<TChartSeries>(nullptr)) {}
  ~SeriesHolder() { S->Free(); }
  TChartSeries* S;
};

TEST(SessionParser, RecordsBecomePointsAcrossTheirSpan) {
  struct Case {
    const char* Line;
    double XOffset;
    std::vector<double> X, Y;
  };
  // With n samples the points step 1000/(n-1) from the offset: five samples at offset 2000 step
  // 250 up to 3000. A record without samples still sets the title. The last case shows signs, bare
  // leading or trailing dots, exponents and blanks around a sample (" 7. ") all being accepted.
  const Case Cases[] = {
      {"2016-04-25;13:45:10", 0, {}, {}},
      {"2016-04-25;13:45:10;1;2;3;4;5", 2000, {2000, 2250, 2500, 2750, 3000}, {1, 2, 3, 4, 5}},
      {"2016-04-25;13:45:10;1.5", 1000, {1000}, {1.5}},  // a lone sample sits at the offset
      {"2016-04-25;13:45:10;-1.25e3;+.5; 7. ;1E-2", 0, {0, 1000.0 / 3, 2000.0 / 3, 1000}, {-1250, 0.5, 7, 0.01}},
  };
  const TFormatSettings FS = SessionFormatSettings();
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Line);
    SeriesHolder H;
    dataLineParse(FS, C.Line, C.XOffset, H.S);
    // The title joins date and time with a space where the record has its field separator.
    EXPECT_EQ(H.S->GetTitle(), "2016-04-25 13:45:10");
    Points P = Read(H.S);
    EXPECT_EQ(P.X, C.X);
    EXPECT_EQ(P.Y, C.Y);
    // Whatever the record, the series is not left updating, and no per-point colours or labels are
    // stored.
    EXPECT_FALSE(H.S->IsUpdating());
    EXPECT_EQ(H.S->GetColors(), nullptr);
    EXPECT_EQ(H.S->GetLabels()->Count(), 0);
  }
}

TEST(SessionParser, BadSamplesAreRejectedWhateverTheLocale) {
  // None of these may pass as a sample: a comma decimal, infinities and NaN in any case, hex
  // forms, blanks, an overflow (1e999), malformed dots or exponents, and trailing text.
  const char* Bad[] = {"1,5", "inf", "-inf", "nan", "NAN", "0x1p3", "0x10", "", " ", "1e999", "1.2.3", "--1", "1e", "e5", ".", "12abc", "1 2"};
  const TFormatSettings FS = SessionFormatSettings();
  for (const char* Sample : Bad) {
    SCOPED_TRACE(Sample);
    SeriesHolder H;
    // The bad sample sits between two good ones, so the test shows that parsing stops there: 7 is
    // kept and 8 is never added.
    const String Line = String("2016-04-25;13:45:10;7;") + Sample + ";8";
    try {
      dataLineParse(FS, Line, 0, H.S);
      FAIL() << "expected EConvertError";
    } catch (const EConvertError& E) {
      EXPECT_EQ(String(E.what()), String("'") + Sample + "' is not a valid floating point value");
    }
    // A throw still ends the series' update state.
    EXPECT_FALSE(H.S->IsUpdating());
    EXPECT_EQ(H.S->GetTitle(), "2016-04-25 13:45:10");
    EXPECT_EQ(Read(H.S).Y, std::vector<double>{7});  // points before the bad sample stay
  }
}

TEST(SessionParser, RecordsWithoutDateAndTimeAreRejected) {
  const TFormatSettings FS = SessionFormatSettings();
  // Lines without a second field fail before any title is set, so the series stays empty and
  // untitled.
  for (const char* Line : {"", "2016-04-25", "no separators at all"}) {
    SCOPED_TRACE(Line);
    SeriesHolder H;
    EXPECT_THROW(dataLineParse(FS, Line, 0, H.S), EConvertError);
    EXPECT_EQ(H.S->Count(), 0);
    EXPECT_EQ(H.S->GetTitle(), "");
    EXPECT_FALSE(H.S->IsUpdating());
  }
  SeriesHolder H;
  try {
    // Fields that split but do not form a real date fail on the joined text, and nothing is added
    // or titled.
    dataLineParse(FS, "2016-13-45;13:45:10;1;2", 0, H.S);
    FAIL() << "expected EConvertError";
  } catch (const EConvertError& E) {
    EXPECT_EQ(String(E.what()), "'2016-13-45 13:45:10' is not a valid date and time");
  }
  EXPECT_EQ(H.S->Count(), 0);
  EXPECT_EQ(H.S->GetTitle(), "");
  // A null series is refused with EArgumentException, not EConvertError.
  EXPECT_THROW(dataLineParse(FS, "2016-04-25;13:45:10;1", 0, nullptr), EArgumentException);
}

// The series sits on a panel so that notifications are counted. The bulk load fires no per-point
// OnAfterAdd and exactly one seDataChanged for the record; three samples land at X 0, 500 and
// 1000.
TEST(SessionParser, OneRefreshPerRecord) {
  auto* P = Create<TTestPanel>(nullptr);
  auto* S = Create<TChartSeries>(nullptr);
  P->AddSeries(S);
  int AfterAdd = 0;
  S->OnAfterAdd = [&](TChartSeries*, std::int32_t) { ++AfterAdd; };
  dataLineParse(SessionFormatSettings(), "2016-04-25;13:45:10;3;1;2", 0, S);
  EXPECT_EQ(AfterAdd, 0);
  EXPECT_EQ(P->Count(TChartSeriesEvent::seDataChanged), 1);
  EXPECT_EQ(Read(S).X, (std::vector<double>{0, 500, 1000}));
  P->Free();
}

// The decimal separator comes from the settings passed in: with ',' the text "1,5" reads 1.5, and
// "1.5" is then refused.
TEST(SessionParser, SampleReaderHonoursTheDecimalSeparator) {
  TFormatSettings FS = SessionFormatSettings();
  FS.DecimalSeparator = ',';
  double V = 0;
  EXPECT_TRUE(TextToFloat("1,5", V, FS));
  EXPECT_EQ(V, 1.5);
  EXPECT_FALSE(TextToFloat("1.5", V, FS));
}

// A series kind that adds its points one at a time (its own AddXY), for comparison.
class TOneByOneSeries : public TChartSeries {
 public:
  explicit TOneByOneSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
  // Counts each call, so that the test can require every point to have come through this override
  // (Adds == Count).
  std::int32_t AddXY(double X, double Y, const String& Label, TAlphaColor Color) override {
    ++Adds;
    return TChartSeries::AddXY(X, Y, Label, Color);
  }
  int Adds = 0;
};

// Compares raw bytes, so -0.0 against 0.0, or a last-bit rounding difference, counts as a mismatch
// that == would not always show.
bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

TEST(SessionParser, PointsReadInOneBlockAreThoseAddedOneByOne) {
  const TFormatSettings FS = SessionFormatSettings();
  // Samples of every form the reader takes, and a record long enough to grow the arrays twice.
  String Long = "2016-04-25;13:45:10";
  for (int I = 0; I < 2500; ++I) Long += ";" + std::to_string((I * 7919) % 20011 - 10000) + "." + std::to_string(I % 97);
  // The last line has a bad "x" third, so both series must fail with the same message and keep
  // only 1 and 2.
  const String Lines[] = {
      "2016-04-25;13:45:10;-0.0;+5;.5;5.;1e3;-2.5E-3;123456789012345678;0.1234567890123456789;007;0.30000000000000004",
      Long,
      "2016-04-25;13:45:10;1;2;x;4",
  };
  for (const String& Line : Lines) {
    SCOPED_TRACE(Line.substr(0, 60));
    SeriesHolder Bulk;
    auto* One = Create<TOneByOneSeries>(nullptr);
    String BulkError, OneError;
    try {
      dataLineParse(FS, Line, 3000.0, Bulk.S);
    } catch (const Exception& E) {
      BulkError = E.GetMessage();
    }
    try {
      dataLineParse(FS, Line, 3000.0, One);
    } catch (const Exception& E) {
      OneError = E.GetMessage();
    }
    EXPECT_EQ(BulkError, OneError);
    EXPECT_EQ(One->Adds, One->Count());
    ASSERT_EQ(Bulk.S->Count(), One->Count());
    for (std::int32_t I = 0; I < One->Count(); ++I) {
      EXPECT_TRUE(SameBits(Bulk.S->GetxValue(I), One->GetxValue(I))) << I;
      EXPECT_TRUE(SameBits(Bulk.S->GetyValue(I), One->GetyValue(I))) << I;
    }
    // Array capacities must match as well as counts, so the bulk path grows its storage as single
    // adds do.
    EXPECT_EQ(Bulk.S->GetXValues()->Value.Length(), One->GetXValues()->Value.Length());
    EXPECT_EQ(Bulk.S->GetYValues()->Value.Length(), One->GetYValues()->Value.Length());
    EXPECT_EQ(Bulk.S->MaxYValue(), One->MaxYValue());
    One->Free();
  }
  // A series that holds points already takes the record after them.
  SeriesHolder H;
  // A point already held at (-1, 9) stays first, and the record's points follow it.
  H.S->AddXY(-1, 9);
  dataLineParse(FS, "2016-04-25;13:45:10;1;2", 0.0, H.S);
  EXPECT_EQ(Read(H.S).Y, (std::vector<double>{9, 1, 2}));
}

TEST(SessionParser, LinesAreSplitAsTheStringListSplitsThemWhateverTheBlocks) {
  // The texts cover an empty text, lone CR, lone LF and CR LF ends, empty lines, a BOM before the
  // first line, and a cut-off BOM.
  const std::string Texts[] = {"",         "x",          "a\nb",         "a\r\nb\r\n",    "a\rb\r",
                               "\r\n\r\n", "a\r",         "\n",           "a\n\r\nb\r\r\n", "\xEF\xBB\xBFtitle\nb",
                               "\xEF\xBB", "long line\r\nnext\rlast"};
  for (const std::string& Text : Texts) {
    TMemoryStream Reference;
    Reference.Write(Text.data(), static_cast<Int64>(Text.size()));
    Reference.SetPosition(0);
    TStringList Expected;
    // A TStringList read as UTF-8 defines the expected lines, including how the BOM and each kind
    // of line end are treated.
    Expected.LoadFromStream(&Reference, TEncoding::UTF8());
    // Blocks of 1 to 5 bytes split CR LF pairs and BOM bytes across block edges; 64 bytes hold
    // each text whole.
    for (std::size_t Block : {1, 2, 3, 5, 64}) {
      SCOPED_TRACE("text \"" + Text + "\", block " + std::to_string(Block));
      TMemoryStream In;
      In.Write(Text.data(), static_cast<Int64>(Text.size()));
      In.SetPosition(0);
      TSessionLines Lines(In, Block);
      std::vector<std::string_view> Got;
      std::vector<String> All;
      // NextBlock fills Got with views and returns false at the end. Each view is copied into a
      // String at once, so nothing relies on it after the next call.
      while (Lines.NextBlock(Got))
        for (std::string_view L : Got) All.emplace_back(L);
      std::vector<String> Want;
      for (int I = 0; I < Expected.GetCount(); ++I) Want.push_back(Expected.GetStrings(I));
      EXPECT_EQ(All, Want);
    }
  }
}

// A file whose writer has not finished its last line ends inside it: the reader says so, however
// the blocks fall, and says nothing of a file whose last line has its end (CR, LF or CR LF).
TEST(SessionParser, LinesTellWhetherTheFileEndsInsideItsLastLine) {
  struct Case {
    std::string Text;
    bool EndsInside;
  };
  // A lone BOM is no unfinished line, and a final lone CR counts as a line end.
  const Case Cases[] = {
      {"", false},          {"\n", false},           {"x", true},
      {"a\nb", true},       {"a\nb\n", false},        {"a\nb\r", false},
      {"a\r\nb\r\n", false}, {"title\n2016-04-25;13:4", true}, {"\xEF\xBB\xBF", false},
  };
  for (const Case& C : Cases) {
    for (std::size_t Block : {1, 2, 3, 5, 64}) {
      SCOPED_TRACE("text \"" + EscapedForMessage(C.Text) + "\", block " + std::to_string(Block));
      TMemoryStream In;
      In.Write(C.Text.data(), static_cast<Int64>(C.Text.size()));
      In.SetPosition(0);
      TSessionLines Lines(In, Block);
      std::vector<std::string_view> Got;
      // Drains the reader; only the flag is checked once the end is reached.
      while (Lines.NextBlock(Got)) {
      }
      EXPECT_EQ(Lines.GetEndedInsideLine(), C.EndsInside);
    }
  }
}

TEST(SessionParser, LinesStopAtOnceAtALineThatIsPlainlyNotText) {
  // A line that fills a whole block holding a NUL byte ends the reading there: nothing of it is
  // given out, whatever follows. Text runs on (the buffer grows), and a short line with a NUL is
  // a line like any other (its record reports it).
  struct Case {
    std::string Text;
    std::vector<String> Lines;
    bool Stopped;
  };
  // 100 NUL bytes exceed the 16-byte block, so the hole fills a whole block.
  const std::string Hole(100, '\0');
  const Case Cases[] = {
      {"title\n" + Hole + "\nnext\n", {"title"}, true},
      {Hole, {}, true},
      {"title\n" + std::string(100, 'a') + "\nnext", {"title", std::string(100, 'a'), "next"}, false},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(EscapedForMessage(C.Text));
    TMemoryStream In;
    In.Write(C.Text.data(), static_cast<Int64>(C.Text.size()));
    In.SetPosition(0);
    // The 100-character 'a' line is longer than the block yet comes out whole, because plain text
    // makes the buffer grow.
    TSessionLines Lines(In, 16);
    std::vector<std::string_view> Got;
    std::vector<String> All;
    while (Lines.NextBlock(Got))
      for (std::string_view L : Got) All.emplace_back(L);
    EXPECT_EQ(All, C.Lines);
    EXPECT_EQ(Lines.GetStoppedAtNonText(), C.Stopped);
    // Once stopped, the reader keeps returning false.
    EXPECT_FALSE(Lines.NextBlock(Got));
  }
}

// The digest of bytes does not depend on the pieces they come in, and tells a changed byte or
// length.
TEST(SessionParser, ADigestOfBytesIsTheSameHoweverTheyArriveAndTellsAChange) {
  // A fixed seed, with the trial number in Replay, lets a failure be reproduced.
  std::mt19937 Random(3502);
  for (int Trial = 0; Trial < 200; ++Trial) {
    std::string Bytes(std::uniform_int_distribution<std::size_t>(0, 300)(Random), '\0');
    for (char& B : Bytes) B = static_cast<char>(Random());
    TBytesDigest Whole;
    Whole.Add(Bytes.data(), Bytes.size());
    TBytesDigest Pieces;
    for (std::size_t At = 0; At < Bytes.size();) {
      // Pieces of 0 to 70 bytes, empty adds included, are clipped to the bytes that are left.
      const std::size_t Piece = std::min(Bytes.size() - At, std::uniform_int_distribution<std::size_t>(0, 70)(Random));
      Pieces.Add(Bytes.data() + At, Piece);
      At += Piece;
    }
    const std::string Replay = "trial " + std::to_string(Trial) + ", " + std::to_string(Bytes.size()) + " bytes";
    ASSERT_EQ(Pieces.Get(), Whole.Get()) << Replay;
    // An extra zero byte must change the digest, so the length counts even when the added byte is
    // zero.
    std::string Longer = Bytes + '\0';
    TBytesDigest Other;
    Other.Add(Longer.data(), Longer.size());
    ASSERT_NE(Other.Get(), Whole.Get()) << Replay;
    if (Bytes.empty()) continue;
    std::string Changed = Bytes;
    // Flips one random bit of one random byte.
    Changed[std::uniform_int_distribution<std::size_t>(0, Bytes.size() - 1)(Random)] ^= 1 << (Random() % 8);
    TBytesDigest Third;
    Third.Add(Changed.data(), Changed.size());
    ASSERT_NE(Third.Get(), Whole.Get()) << Replay;
  }
}

// With a limit the reader sees the file as if it ended there: its lines, whether it ends inside
// the last one, and the digest of the bytes it read, whatever the blocks.
TEST(SessionParser, LinesStopAtALimit) {
  const std::string Text = "title\nheader\n2016-04-25;13:45:10;1;2\r\n2016-04-25;13:45:11;3;4\n";
  // Every limit from 0 to the full length cuts inside lines, between CR and LF, and at line ends.
  for (std::size_t Limit = 0; Limit <= Text.size(); ++Limit) {
    const std::string Seen = Text.substr(0, Limit);
    TMemoryStream Expected;
    Expected.Write(Seen.data(), static_cast<Int64>(Seen.size()));
    Expected.SetPosition(0);
    // The reference reads exactly the cut bytes, so its lines and flag are what the limited reader
    // must give.
    TSessionLines Reference(Expected, 64);
    std::vector<std::string_view> Got;
    std::vector<String> Want;
    while (Reference.NextBlock(Got))
      for (std::string_view L : Got) Want.emplace_back(L);
    TBytesDigest SeenDigest;
    SeenDigest.Add(Seen.data(), Seen.size());
    for (std::size_t Block : {1, 3, 16, 64}) {
      SCOPED_TRACE("limit " + std::to_string(Limit) + ", block " + std::to_string(Block));
      TMemoryStream In;
      In.Write(Text.data(), static_cast<Int64>(Text.size()));
      In.SetPosition(0);
      TBytesDigest Digest;
      TSessionLines Lines(In, Block, static_cast<Int64>(Limit), &Digest);
      std::vector<String> All;
      while (Lines.NextBlock(Got))
        for (std::string_view L : Got) All.emplace_back(L);
      EXPECT_EQ(All, Want);
      EXPECT_EQ(Lines.GetEndedInsideLine(), Reference.GetEndedInsideLine());
      // The stream is consumed exactly up to the limit, never a block beyond it.
      EXPECT_EQ(In.GetPosition(), static_cast<Int64>(Limit));
      EXPECT_EQ(Digest.Get(), SeenDigest.Get());
    }
  }
}

TEST(SessionParser, MessagesShowControlBytesEscaped) {
  // A NUL shows as \0, and tab and CR as \t and \r, while LF stays as it is. Other control bytes,
  // DEL, C1 controls and invalid UTF-8 bytes show as uppercase \xHH. Valid multi-byte UTF-8 passes
  // unchanged.
  const struct {
    std::string Text, Shown;
  } Cases[] = {
      {std::string("1\0002", 3), "1\\02"},
      {"a\tb\rc\nd", "a\\tb\\rc\nd"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"\x01\x7f", "\\x01\\x7F"},
      {"C1 \xC2\x85 end", "C1 \\xC2\\x85 end"},
      {"not UTF-8 \xFF\xC3", "not UTF-8 \\xFF\\xC3"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88 \xEF\xBF\xBD", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88 \xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Shown);
    EXPECT_EQ(EscapedForMessage(C.Text), C.Shown);
  }
}

}  // namespace
}  // namespace zel
