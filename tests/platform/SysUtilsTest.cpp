// Run-time functions: text to numbers, string helpers, message hook.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "tests/support/SeededRandom.h"

using namespace zel;

// Blanks around the number, a leading '+', a bare fraction or a trailing dot, leading zeros and
// exponents all read. StrToFloat and TryStrToFloat must agree on each text.
TEST(StrToFloatTest, AcceptedTexts) {
  struct Case {
    const char* Text;
    double Expected;
  } Cases[] = {
      {"0", 0},
      {"1.5", 1.5},
      {"-1.5", -1.5},
      {"+2", 2},
      {"  3.25\t", 3.25},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1.5E-3", 0.0015},
      {"-2e+2", -200},
      {"007", 7},
      {"123456789.123456789", 123456789.123456789},
      {"1e-400", 0},  // below the smallest double: zero, as the classic reader gives
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
  };
  for (const Case& C : Cases) {
    // Starting at -99 shows a success that never wrote V.
    double V = -99;
    EXPECT_TRUE(TryStrToFloat(C.Text, V)) << C.Text;
    // Exact equality: each text must give the same double as the literal beside it.
    EXPECT_EQ(V, C.Expected) << C.Text;
    EXPECT_EQ(StrToFloat(C.Text), C.Expected) << C.Text;
  }
  // -1e-400 becomes negative zero, which equals 0 under ==, so only its sign bit shows the sign
  // was kept.
  EXPECT_TRUE(std::signbit(StrToFloat("-1e-400")));  // a negative value too small keeps its sign
}

TEST(StrToFloatTest, RejectedTextsNameTheTextAsGiven) {
  // Rejected: a comma under the default settings, words for infinity and NaN, hex, incomplete
  // exponents, a lone sign or dot, inner blanks, and 1e400, which overflows (unlike 1e-400, which
  // gives zero). Also rejected is a multi-byte sequence before the digit.
  const char* Texts[] = {"",   "  ",     "1,5",  "1.5.2", "inf",     "-INF",   "nan",  "infinity", "0x10",
                         "1e", "1e+",    "e5",   "-",     "+",       ".",      "1 2",  "1.5x",     "--1",
                         "$5", "1e400",  "1E99999999999999999999",   "1,000.5", "\xC2\xA0" "1"};
  for (const char* T : Texts) {
    double V = 42;
    EXPECT_FALSE(TryStrToFloat(T, V)) << T;
    // A failed read leaves the output as it was.
    EXPECT_EQ(V, 42) << "left unchanged for " << T;
    try {
      StrToFloat(T);
      ADD_FAILURE() << "no error for " << T;
    } catch (const EConvertError& E) {
      // The message quotes the text exactly as given, so an empty text reads as ''.
      EXPECT_EQ(E.GetMessage(), String("'") + T + "' is not a valid floating point value");
    }
  }
  EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5);
}

TEST(StrToFloatTest, UsesTheSettingsDecimalSeparator) {
  // With ',' as the separator, '.' is rejected outright: nothing falls back to the default
  // separator.
  TFormatSettings FS;
  FS.DecimalSeparator = ',';
  struct Case {
    const char* Text;
    bool Ok;
    double Expected;
  } Cases[] = {
      {"1,5", true, 1.5},
      {"-0,25e1", true, -2.5},
      {"1.5", false, 0},
      {"1,5,0", false, 0},
  };
  for (const Case& C : Cases) {
    double V = 0;
    EXPECT_EQ(TryStrToFloat(C.Text, V, FS), C.Ok) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(V, C.Expected) << C.Text;
    }
  }
  EXPECT_THROW(StrToFloat("1.5", FS), EConvertError);
  // Texts longer than the reader's stack buffer keep the separator's rules.
  EXPECT_EQ(StrToFloat("0," + String(300, '0') + "15e300", FS), 0.15);
  // 200 digits still reject '.' under the ',' setting, and a second ',' after the fraction is
  // rejected too.
  EXPECT_THROW(StrToFloat(String(200, '1') + ".5", FS), EConvertError);
  EXPECT_THROW(StrToFloat(String(200, '1') + ",5,", FS), EConvertError);
}

TEST(StrToFloatTest, ReadsPiecesOfLongerTexts) {
  const TFormatSettings FS;
  // The fields sit at 0..3 "12.5", 5..8 "-3e2", 10..12 " 7 " and 14 "x". TextToFloat reads only
  // the view it gets, so "12.5" parses though ';' follows it in memory.
  const std::string_view Line = "12.5;-3e2; 7 ;x";
  struct Case {
    std::string_view Piece;
    bool Ok;
    double Expected;
  } Cases[] = {
      {Line.substr(0, 4), true, 12.5},
      {Line.substr(5, 4), true, -300},
      {Line.substr(10, 3), true, 7},
      {Line.substr(14, 1), false, 0},
      {Line.substr(0, 0), false, 0},
      {Line.substr(0, 6), false, 0},  // runs into the next field
  };
  for (const Case& C : Cases) {
    double V = 0;
    EXPECT_EQ(TextToFloat(C.Piece, V, FS), C.Ok) << C.Piece;
    if (C.Ok) {
      EXPECT_EQ(V, C.Expected) << C.Piece;
    }
  }
  // Texts longer than the reader's stack buffer.
  const String Long = "  0." + String(300, '0') + "15e300  ";
  EXPECT_EQ(StrToFloat(Long), 0.15);
  // 400 leading zeros still give 2.
  EXPECT_EQ(StrToFloat(String(400, '0') + "2"), 2);
  EXPECT_THROW(StrToFloat(String(200, '1') + "x"), EConvertError);
}

// White space around a number is skipped; a NUL or another control byte is no blank, wherever it
// stands (a field of a file with a hole of NUL bytes is not a number).
TEST(NumberReadersTest, WhiteSpaceIsSkippedAndNoOtherControlByte) {
  using std::string_literals::operator""s;
  // Each case holds a float text and an integer text that must read alike: -1.5 and -1, or both
  // fail.
  struct Case {
    std::string Float, Int;
    bool Ok;
  } Cases[] = {
      {" \t\r\n\v\f-1.5 \t\r\n\v\f", " \t\r\n\v\f-1 \t\r\n\v\f", true},
      {"-1.5\0"s, "-1\0"s, false},
      {"\0-1.5"s, "\0-1"s, false},
      {"-1.\0\0\0"s, "-1\0\0\0"s, false},
      {"-1.5 \0"s, "-1 \0"s, false},
      {"\0"s, "\0"s, false},
      {" \0 "s, " \0 "s, false},
      {"-1.5\x01", "-1\x01", false},
      {"\x1F-1.5", "\x1F-1", false},
      {"-1.5\x7F", "-1\x7F", false},
  };
  for (const Case& C : Cases) {
    // 42 marks a failed read, which must leave both outputs as they were.
    double V = 42;
    EXPECT_EQ(TextToFloat(C.Float, V, FormatSettings()), C.Ok) << ::testing::PrintToString(C.Float);
    EXPECT_EQ(V, C.Ok ? -1.5 : 42) << ::testing::PrintToString(C.Float);
    std::int32_t I = 42;
    EXPECT_EQ(TryStrToInt(C.Int, I), C.Ok) << ::testing::PrintToString(C.Int);
    EXPECT_EQ(I, C.Ok ? -1 : 42) << ::testing::PrintToString(C.Int);
  }
}

// Any number with a byte that is neither white space nor text put in anywhere is rejected; white
// space put at its ends is skipped. Random numbers and places from a fixed seed; a failure prints
// its case on one line.
TEST(NumberReadersTest, AControlByteAnywhereMakesANumberUnreadable) {
  // A fixed seed makes every run draw the same 2000 cases, so the Replay text of a failure
  // reproduces it.
  zeltest::TSeededRandom Random(4101);
  // Bytes 0x09..0x0D count as white space. 0x08 and 0x0E lie just outside that range, with NUL,
  // 0x01, 0x1B, 0x1F and 0x7F, so none of these may be skipped.
  const char Controls[] = {'\0', '\x01', '\x08', '\x0E', '\x1B', '\x1F', '\x7F'};
  for (int Trial = 0; Trial < 2000; ++Trial) {
    // Odd trials test integers and even trials test floats; integers get no fraction or exponent.
    const bool Integer = Trial % 2 == 1;
    String Text = Random.Next() % 2 ? "-" : "";
    Text += std::to_string(Random.Next() % 100000);
    if (!Integer && Random.Next() % 2) Text += "." + std::to_string(Random.Next() % 1000);
    if (!Integer && Random.Next() % 3 == 0) Text += "e-" + std::to_string(Random.Next() % 20);
    // At runs from 0 to the length, so the byte can land before the first character or after the
    // last.
    const std::size_t At = Random.Next() % (Text.size() + 1);
    const char Byte = Controls[Random.Next() % std::size(Controls)];
    String Damaged = Text;
    Damaged.insert(At, 1, Byte);
    // The same number padded with a tab, spaces and CR LF must read to the same value.
    const String Padded =
        String(Random.Next() % 3, ' ') + "\t" + Text + "\r\n" + String(Random.Next() % 3, ' ');
    const String Replay = "trial " + std::to_string(Trial) + ": " + ::testing::PrintToString(Text) +
                          " with byte " + std::to_string(static_cast<unsigned char>(Byte)) +
                          " at " + std::to_string(At);
    if (Integer) {
      std::int32_t V = 0, W = 0;
      // ASSERT stops the test if the clean text fails, since the checks after it would then mean
      // nothing.
      ASSERT_TRUE(TryStrToInt(Text, V)) << Replay;
      EXPECT_FALSE(TryStrToInt(Damaged, W)) << Replay;
      ASSERT_TRUE(TryStrToInt(Padded, W)) << Replay;
      EXPECT_EQ(W, V) << Replay;
    } else {
      double V = 0, W = 0;
      ASSERT_TRUE(TryStrToFloat(Text, V)) << Replay;
      EXPECT_FALSE(TryStrToFloat(Damaged, W)) << Replay;
      ASSERT_TRUE(TryStrToFloat(Padded, W)) << Replay;
      EXPECT_EQ(W, V) << Replay;
    }
  }
}

// $ and 0x hex give a 32-bit pattern, so $FFFFFFFF is -1. Decimal must fit int32, so 2147483648
// fails. $100000000 has 33 bits and fails too.
TEST(StrToIntTest, ValuesAndErrors) {
  struct Case {
    const char* Text;
    bool Ok;
    std::int32_t Expected;
  } Cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-42", true, -42},
      {"+7", true, 7},
      {" 12 ", true, 12},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"$FF", true, 255},
      {"0x1f", true, 31},
      {"0XA", true, 10},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$100000000", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1.0", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"$G1", false, 0},
  };
  for (const Case& C : Cases) {
    std::int32_t V = 0;
    EXPECT_EQ(TryStrToInt(C.Text, V), C.Ok) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(V, C.Expected) << C.Text;
      EXPECT_EQ(StrToInt(C.Text), C.Expected) << C.Text;
    } else {
      // On failure StrToIntDef gives the default -5 and StrToInt raises with the text quoted.
      EXPECT_EQ(StrToIntDef(C.Text, -5), -5) << C.Text;
      try {
        StrToInt(C.Text);
        ADD_FAILURE() << "no error for " << C.Text;
      } catch (const EConvertError& E) {
        EXPECT_EQ(E.GetMessage(), String("'") + C.Text + "' is not a valid integer value");
      }
    }
  }
}

// The same rules at 64 bits: 2147483648 now fits, and the 64-bit all-ones hex pattern is -1, but
// one past either limit still fails.
TEST(StrToIntTest, SixtyFourBits) {
  struct Case {
    const char* Text;
    bool Ok;
    std::int64_t Expected;
  } Cases[] = {
      {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
      {"2147483648", true, 2147483648LL},
      {"$FFFFFFFFFFFFFFFF", true, -1},
      {"9223372036854775808", false, 0},
      {"$10000000000000000", false, 0},
  };
  for (const Case& C : Cases) {
    std::int64_t V = 0;
    EXPECT_EQ(TryStrToInt64(C.Text, V), C.Ok) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(StrToInt64(C.Text), C.Expected) << C.Text;
    }
  }
  EXPECT_THROW(StrToInt64("x"), EConvertError);
}

// Trim drops control bytes as well as blanks. UpperCase and LowerCase change only ASCII letters,
// while the Ansi forms also map non-ASCII ones. Bytes that are not valid UTF-8 pass through
// unchanged.
TEST(StringsTest, TrimAndCase) {
  struct Case {
    String Actual;
    const char* Expected;
  } Cases[] = {
      {Trim(" \t a b \r\n"), "a b"},
      {Trim(""), ""},
      {Trim("   "), ""},
      {Trim("\x01x\x1F"), "x"},
      {Trim("\xC2\xA0x"), "\xC2\xA0x"},  // bytes of non-ASCII characters are not blanks
      {TrimLeft("  a  "), "a  "},
      {TrimRight("  a  "), "  a"},
      {UpperCase("abc-XYZ \xC3\xA9"), "ABC-XYZ \xC3\xA9"},
      {LowerCase("ABC-xyz \xC3\x89"), "abc-xyz \xC3\x89"},
      {AnsiUpperCase("stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9"), "STRASSE \xC3\x89T\xC3\x89"},
      {AnsiLowerCase("\xC3\x89T\xC3\x89 \xCE\xA3"), "\xC3\xA9t\xC3\xA9 \xCF\x83"},
      {AnsiUpperCase("ab\xFF" "c"), "AB\xFF" "C"},  // invalid UTF-8 keeps its bytes
      {AnsiLowerCase("\xC3"), "\xC3"},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Actual, C.Expected);
}

TEST(StringsTest, Comparisons) {
  struct Case {
    const char* A;
    const char* B;
    int Sign;
  } Cases[] = {
      {"abc", "ABC", 0}, {"", "", 0},      {"a", "b", -1},   {"B", "a", 1},
      {"ab", "abc", -1}, {"abc", "ab", 1}, {"a_", "A_", 0}, {"[", "a", 1},  // compared as upper case: '[' is after 'A'
  };
  for (const Case& C : Cases) {
    int R = CompareText(C.A, C.B);
    // Only the sign counts: CompareText may return any magnitude.
    EXPECT_EQ((R > 0) - (R < 0), C.Sign) << C.A << " vs " << C.B;
    EXPECT_EQ(SameText(C.A, C.B), C.Sign == 0) << C.A << " vs " << C.B;
  }
}

TEST(StringsTest, SplitReplacePosCount) {
  using V = std::vector<String>;
  struct SplitCase {
    const char* Text;
    const char* Delims;
    V Expected;
  } Splits[] = {
      {"", ";", {}},
      {"a", ";", {"a"}},
      {"a;;b", ";", {"a", "", "b"}},
      {";", ";", {"", ""}},
      {"a;b,c", ";,", {"a", "b", "c"}},
      {"a;b", "", {"a;b"}},
  };
  for (const SplitCase& C : Splits) EXPECT_EQ(SplitString(C.Text, C.Delims), C.Expected) << C.Text;

  struct Case {
    String Actual;
    String Expected;
  } Cases[] = {
      {StringReplaceAll("a.b.c", ".", "::"), "a::b::c"},
      {StringReplaceAll("aaa", "aa", "a"), "aa"},
      {StringReplaceAll("abc", "", "x"), "abc"},
      {StringReplaceAll("abc", "b", "bb"), "abbc"},
      {StringReplaceAll("", "a", "b"), ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Actual, C.Expected);

  // Pos counts from 1 and gives 0 when the needle is absent, empty or longer than the text.
  EXPECT_EQ(Pos("b", "abcb"), 2);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(Pos("abcd", "abc"), 0);
  EXPECT_EQ(CodePointCount(""), 0);
  EXPECT_EQ(CodePointCount("abc"), 3);
  // Ten bytes in sequences of two, one, three and four bytes count as 4 code points.
  EXPECT_EQ(CodePointCount("\xC3\xA9t\xE2\x82\xAC\xF0\x9F\x98\x80"), 4);
}

TEST(ShowMessageTest, HookReplacesAndRestores) {
  std::vector<String> Shown;
  // SetShowMessageHook returns the hook it replaces, kept here to restore at the end.
  TShowMessageHook Previous = SetShowMessageHook([&](const String& M) { Shown.push_back(M); });
  ShowMessage("hello");
  ShowMessageFmt("%d items", {3});
  // A hook may replace itself while it runs.
  SetShowMessageHook([&](const String& M) {
    Shown.push_back("outer " + M);
    SetShowMessageHook([&](const String& N) { Shown.push_back("inner " + N); });
  });
  ShowMessage("a");
  ShowMessage("b");
  EXPECT_EQ(Shown, (std::vector<String>{"hello", "3 items", "outer a", "inner b"}));
  // Restoring gives back the inner hook, which is not empty.
  EXPECT_TRUE(bool(SetShowMessageHook(Previous)));
  // An empty hook brings back the default, which must not be empty.
  SetShowMessageHook(nullptr);
  EXPECT_TRUE(bool(SetShowMessageHook(Previous)));
}
