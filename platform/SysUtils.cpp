// Run-time functions: settings, string helpers and text-to-number conversions.
#include "platform/SysUtils.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/Unicode.h"
#include "platform/WhiteSpace.h"

namespace zel {

// The settings object is created on the first call and shared by the whole process, so a change
// made through the returned reference is seen by every later call to the overloads without a
// settings argument.
TFormatSettings& FormatSettings() {
  static TFormatSettings Settings;
  return Settings;
}

// ---------------------------------------------------------------------------------------------
// Strings

namespace {

// What Trim removes: every byte up to ' ', control bytes and NUL included.
bool IsTrimmed(char C) { return static_cast<unsigned char>(C) <= ' '; }

// Only the bytes a–z and A–Z change, so the bytes of multi-byte UTF-8 sequences (all at or above
// 0x80) pass through unchanged.
char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? char(C - 'a' + 'A') : C; }
char AsciiLower(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

}  // namespace

// B and E close in from both ends, so text made only of trimmed bytes gives an empty string.
String Trim(const String& S) {
  size_t B = 0, E = S.size();
  while (B < E && IsTrimmed(S[B])) ++B;
  while (E > B && IsTrimmed(S[E - 1])) --E;
  return S.substr(B, E - B);
}

String TrimLeft(const String& S) {
  size_t B = 0;
  while (B < S.size() && IsTrimmed(S[B])) ++B;
  return S.substr(B);
}

String TrimRight(const String& S) {
  size_t E = S.size();
  while (E > 0 && IsTrimmed(S[E - 1])) --E;
  return S.substr(0, E);
}

String UpperCase(const String& S) {
  String R = S;
  for (char& C : R) C = AsciiUpper(C);
  return R;
}

String LowerCase(const String& S) {
  String R = S;
  for (char& C : R) C = AsciiLower(C);
  return R;
}

// Text that is not valid UTF-8 keeps its bytes and gets the ASCII rules only, rather than having
// its bad sequences replaced.
String AnsiUpperCase(const String& S) {
  if (!IsValidUtf8(S)) return UpperCase(S);
  // The text is converted to UTF-16, case-mapped and converted back, so the result's byte length
  // can differ from S.
  return QString::fromUtf8(S.data(), qsizetype(S.size())).toUpper().toStdString();
}

String AnsiLowerCase(const String& S) {
  if (!IsValidUtf8(S)) return LowerCase(S);
  return QString::fromUtf8(S.data(), qsizetype(S.size())).toLower().toStdString();
}

bool SameText(const String& A, const String& B) { return CompareText(A, B) == 0; }

// Returns the difference of the first pair of upper-cased bytes that differ: "abc" against "ABD"
// gives 'C' - 'D' = -1.
int CompareText(const String& A, const String& B) {
  size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    int CA = static_cast<unsigned char>(AsciiUpper(A[I]));
    int CB = static_cast<unsigned char>(AsciiUpper(B[I]));
    if (CA != CB) return CA - CB;
  }
  // When one text is a prefix of the other, the shorter one sorts first.
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

std::vector<String> SplitString(const String& S, const String& Delimiters) {
  std::vector<String> Result;
  if (S.empty()) return Result;
  size_t Start = 0;
  for (size_t I = 0; I < S.size(); ++I) {
    if (Delimiters.find(S[I]) != String::npos) {
      Result.push_back(S.substr(Start, I - Start));
      Start = I + 1;
    }
  }
  // The text after the last delimiter is always a field, so "a;" gives "a" and "".
  Result.push_back(S.substr(Start));
  return Result;
}

String StringReplaceAll(const String& S, const String& Old, const String& New) {
  if (Old.empty()) return S;
  String R;
  R.reserve(S.size());
  size_t From = 0;
  for (;;) {
    size_t At = S.find(Old, From);
    if (At == String::npos) break;
    R.append(S, From, At - From);
    R += New;
    // The search resumes after the replaced occurrence, so matches never overlap and New is never
    // rescanned: "aaa" with Old "aa" and New "b" gives "ba".
    From = At + Old.size();
  }
  R.append(S, From, String::npos);
  return R;
}

int Pos(const String& Sub, const String& S) {
  if (Sub.empty()) return 0;
  size_t At = S.find(Sub);
  // Converts the 0-based index to the classic 1-based position: "b" in "abc" gives 2.
  return At == String::npos ? 0 : int(At) + 1;
}

// Counts every byte that is not a continuation byte (10xxxxxx), so each well-formed sequence
// counts once: "é" (2 bytes) counts 1.
int CodePointCount(const String& S) {
  int N = 0;
  for (char C : S)
    if (!IsUtf8Continuation(C)) ++N;
  return N;
}

// ---------------------------------------------------------------------------------------------
// Integers

namespace {

// -1 marks a byte that is not a hexadecimal digit.
int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Reads an integer of Bits (32 or 64) bits. Decimal text must fit the signed range; hexadecimal
// text may use all the bits and is read as the two's-complement pattern ("$FFFFFFFF" is -1).
bool ParseInteger(const String& Text, int Bits, std::int64_t& Value) {
  const std::string_view S = TrimWhiteSpace(Text);
  size_t I = 0, N = S.size();
  bool Negative = false;
  if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  bool Hex = false;
  if (I < N && S[I] == '$') {
    Hex = true;
    ++I;
  } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Hex = true;
    I += 2;
  }
  // A sign or prefix with no digits after it, such as "-", "$" or "0x", is rejected.
  if (I == N) return false;
  const std::uint64_t Mask = Bits == 64 ? ~std::uint64_t(0) : 0xFFFFFFFFull;
  std::uint64_t Acc = 0;
  if (Hex) {
    for (; I < N; ++I) {
      int D = HexValue(S[I]);
      // Before each shift, the top 4 bits must be clear, or the next digit would go past Bits.
      // Leading zeros never trip this, but a ninth significant digit in 32 bits does.
      if (D < 0 || (Acc >> (Bits - 4)) != 0) return false;
      Acc = (Acc << 4) | std::uint64_t(D);
    }
    // A minus sign negates the pattern in two's complement within Bits: "-$1" gives 0xFFFFFFFF,
    // that is -1.
    if (Negative) Acc = (~Acc + 1) & Mask;
    // A 32-bit pattern is sign-extended, so "$FFFFFFFF" reads as -1 and not as 4294967295.
    std::int64_t V = Bits == 64 ? std::int64_t(Acc) : std::int64_t(std::int32_t(std::uint32_t(Acc)));
    Value = V;
    return true;
  }
  // A negative number may reach one further than a positive one: for 32 bits, 2147483647 positive
  // and 2147483648 negative.
  const std::uint64_t Limit = (Mask >> 1) + (Negative ? 1 : 0);
  for (; I < N; ++I) {
    char C = S[I];
    if (C < '0' || C > '9') return false;
    std::uint64_t D = std::uint64_t(C - '0');
    // This rejects any step where Acc * 10 + D would exceed Limit, so Acc never overflows.
    if (Acc > (Limit - D) / 10) return false;
    Acc = Acc * 10 + D;
  }
  // Acc equal to 2^63 negates to INT64_MIN through the unsigned complement.
  Value = Negative ? std::int64_t(~Acc + 1) : std::int64_t(Acc);
  return true;
}

[[noreturn]] void RaiseInvalidInteger(const String& S) {
  throw EConvertError("'" + S + "' is not a valid integer value");
}

}  // namespace

bool TryStrToInt(const String& S, std::int32_t& Value) {
  std::int64_t V;
  if (!ParseInteger(S, 32, V)) return false;
  // V already lies within the 32-bit range, since ParseInteger checked it against 32 bits.
  Value = std::int32_t(V);
  return true;
}

bool TryStrToInt64(const String& S, std::int64_t& Value) { return ParseInteger(S, 64, Value); }

std::int32_t StrToInt(const String& S) {
  std::int32_t V;
  if (!TryStrToInt(S, V)) RaiseInvalidInteger(S);
  return V;
}

std::int64_t StrToInt64(const String& S) {
  std::int64_t V;
  if (!TryStrToInt64(S, V)) RaiseInvalidInteger(S);
  return V;
}

std::int32_t StrToIntDef(const String& S, std::int32_t Default) {
  std::int32_t V;
  return TryStrToInt(S, V) ? V : Default;
}

String IntToStr(std::int64_t Value) { return std::to_string(Value); }

String IntToHex(std::int64_t Value, int Digits) {
  static const char HexDigits[] = "0123456789ABCDEF";
  std::uint64_t U = std::uint64_t(Value);
  String R;
  // The do-while writes at least one digit, so 0 gives "0".
  do {
    R.insert(R.begin(), HexDigits[U & 0xF]);
    U >>= 4;
  } while (U != 0);
  // No more than 64 digits of padding are added; a Digits of 0 or below adds none.
  Digits = std::min(Digits, 64);
  if (int(R.size()) < Digits) R.insert(0, size_t(Digits) - R.size(), '0');
  return R;
}

// ---------------------------------------------------------------------------------------------
// Floating point from text

namespace {

// For a number that std::from_chars found out of range ('.' as the separator, no sign): true when
// it lies below the smallest double, false when above the largest.
bool IsBelowRange(std::string_view Number) {
  // Finds the decimal exponent of the first significant digit and adds the written exponent to it.
  bool SeenSignificant = false, InFraction = false;
  long long IntDigits = 0, LeadingFracZeros = 0;
  size_t I = 0, N = Number.size();
  for (; I < N && Number[I] != 'e' && Number[I] != 'E'; ++I) {
    const char C = Number[I];
    if (C == '.') {
      InFraction = true;
    } else {
      if (C != '0') SeenSignificant = true;
      if (!InFraction) {
        if (SeenSignificant) ++IntDigits;
      } else if (!SeenSignificant) {
        ++LeadingFracZeros;
      }
    }
  }
  long long Exp = 0;
  if (I < N) {
    ++I;
    const bool ExpNeg = I < N && Number[I] == '-';
    if (I < N && (Number[I] == '+' || Number[I] == '-')) ++I;
    for (; I < N; ++I)
      if (Exp < 100000) Exp = Exp * 10 + (Number[I] - '0');
    if (ExpNeg) Exp = -Exp;
  }
  // For "0.0012e-400", LeadingFracZeros is 2, so the magnitude is -(2+1) - 400 = -403 and the
  // number is below the range. For "12e400" it is 1 + 400, which is above.
  const long long Magnitude = (IntDigits > 0 ? IntDigits - 1 : -(LeadingFracZeros + 1)) + Exp;
  return !SeenSignificant || Magnitude < 0;
}

}  // namespace

bool TextToFloat(std::string_view Text, double& Value, const TFormatSettings& FS) {
  const std::string_view S = TrimWhiteSpace(Text);
  size_t I = 0, N = S.size();
  bool Negative = false;
  if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  // Number is S without its sign; the sign is applied after conversion, at the end.
  std::string_view Number = S.substr(I);
  char Small[128];
  String Large;
  if (FS.DecimalSeparator == '.') {
    // from_chars reads the classic grammar with '.', and also "inf", "nan" and a leading '-': a
    // number that must start with a digit or the separator is left with the classic forms only,
    // read where it stands.
    if (Number.empty() || !((Number[0] >= '0' && Number[0] <= '9') || Number[0] == '.')) return false;
  } else {
    // from_chars reads '.' only: the shape is checked here and the text copied with the separator
    // replaced, on the stack when it is short, as it nearly always is.
    size_t SeparatorAt = std::string_view::npos;
    // Digits and at most one separator form the mantissa. Any other byte, including '.' under a
    // different separator, ends it and must be an exponent or the end of the text.
    int MantissaDigits = 0;
    for (; I < N; ++I) {
      const char C = S[I];
      if (C >= '0' && C <= '9') {
        ++MantissaDigits;
      } else if (C == FS.DecimalSeparator && SeparatorAt == std::string_view::npos) {
        SeparatorAt = I;
      } else {
        break;
      }
    }
    if (MantissaDigits == 0) return false;
    if (I < N && (S[I] == 'e' || S[I] == 'E')) {
      ++I;
      if (I < N && (S[I] == '+' || S[I] == '-')) ++I;
      const size_t ExpStart = I;
      while (I < N && S[I] >= '0' && S[I] <= '9') ++I;
      if (I == ExpStart) return false;
    }
    if (I != N) return false;
    if (SeparatorAt != std::string_view::npos) {
      char* Buf = Small;
      // Text longer than the 128-byte stack buffer is copied into a heap string instead.
      if (Number.size() > sizeof Small) {
        Large.resize(Number.size());
        Buf = Large.data();
      }
      Number.copy(Buf, Number.size());
      // SeparatorAt indexes S, and Number starts after the sign. For "-1,5", SeparatorAt is 2 and
      // the offset is 1, so Buf[1] becomes '.'.
      Buf[SeparatorAt - (N - Number.size())] = '.';
      Number = std::string_view(Buf, Number.size());
    }
  }
  double V = 0;
  auto [Ptr, Ec] = std::from_chars(Number.data(), Number.data() + Number.size(), V, std::chars_format::general);
  // Any unread tail fails the whole conversion, so "1.5x" is rejected.
  if (Ptr != Number.data() + Number.size()) return false;
  // An underflow such as "1e-400" reads as 0; an overflow such as "1e400" fails.
  if (Ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large is an error.
    if (!IsBelowRange(Number)) return false;
    V = 0.0;
  } else if (Ec != std::errc()) {
    return false;
  }
  // A result that is still infinite or NaN is rejected.
  if (!std::isfinite(V)) return false;
  Value = Negative ? -V : V;
  return true;
}

bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& FS) { return TextToFloat(S, Value, FS); }

bool TryStrToFloat(const String& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings()); }

double StrToFloat(const String& S, const TFormatSettings& FS) {
  double V;
  if (!TryStrToFloat(S, V, FS)) throw EConvertError("'" + S + "' is not a valid floating point value");
  return V;
}

double StrToFloat(const String& S) { return StrToFloat(S, FormatSettings()); }

// The process-wide FormatSettings apply, and any malformed text gives Default.
double StrToFloatDef(const String& S, double Default) {
  double V;
  return TryStrToFloat(S, V) ? V : Default;
}

}  // namespace zel
