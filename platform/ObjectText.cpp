/*
 * Converts component streams between the binary form that TReader reads and TWriter writes and an
 * indented text form. TTextOut walks the binary recursively and prints each value in its text
 * notation: a header, then properties, then child objects. TTextIn keeps a one-token lookahead
 * (Next fills FKind and FTok), parses the text and writes the matching binary through TWriter.
 * ObjectBinaryToText runs both: it renders the text into memory and parses it back, and it emits
 * the text only if the rebuilt bytes equal the input it consumed. Both sides cap object depth at
 * MaxTextNesting and value depth at four times that, so deep input raises EReadError before
 * recursion runs away.
 */
#include "platform/ObjectText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Filer.h"
#include "platform/Unicode.h"

namespace zel {

namespace {

// Caps component nesting; values may nest four times as deep (256 levels).
constexpr int MaxTextNesting = 64;

// The bytes of a name or identifier in the text form.
bool IsIdentChar(char C) {
  // The '.' lets a dotted property path such as Legend.Visible be one identifier.
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_' ||
         C == '.';
}

// ---------------------------------------------------------------------------------------------
// Binary to text

class TTextOut {
 public:
  TTextOut(TStream* Input, TStream* Output) : FReader(Input), FOut(Output) {}

  // The order matters: signature, then the root object, then CheckEndOfStream, so bytes after the
  // root's final list end raise instead of being dropped.
  void Run() {
    FReader.ReadSignature();
    Object(0);
    FReader.CheckEndOfStream();
  }

 private:
  void Put(const String& S) { FOut->WriteBuffer(S.data(), static_cast<Int64>(S.size())); }
  // Two spaces per level, e.g. Indent 2 gives four spaces before S.
  void Line(int Indent, const String& S) { Put(String(static_cast<std::size_t>(Indent) * 2, ' ') + S + "\n"); }

  // A name read from the stream, which the text holds as an identifier: letters, digits, '_' and
  // '.', not starting with a digit (a damaged stream has anything there).
  String ReadName(const char* What, bool MayBeEmpty = false) {
    String S = FReader.ReadStr();
    // "1abc" and "a b" are rejected; an empty name passes only with MayBeEmpty (an unnamed
    // component, or the empty string that ends a set).
    const bool Ok =
        S.empty() ? MayBeEmpty
                  : !(S[0] >= '0' && S[0] <= '9') && std::all_of(S.begin(), S.end(), IsIdentChar);
    if (!Ok) throw EReadError(String("Invalid ") + What + " in the stream: " + Quoted(S));
    return S;
  }

  // The stream holds class, then name, then property name/value pairs up to a list end, then child
  // objects up to a second list end; the text header puts the name before the class.
  void Object(int Depth) {
    if (Depth >= MaxTextNesting) throw EReadError("Components nested too deeply");
    const String Class = ReadName("class name");
    // An unnamed component prints as "object : TClass", which TTextIn accepts because its name
    // before ':' is optional.
    const String Name = ReadName("component name", true);
    Line(Depth, "object " + Name + ": " + Class);
    while (!FReader.EndOfList()) {
      const String Prop = ReadName("property name");
      Put(String(static_cast<std::size_t>(Depth + 1) * 2, ' ') + Prop + " = ");
      Value(Depth + 1);
      Put("\n");
    }
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) Object(Depth + 1);
    FReader.ReadListEnd();
    Line(Depth, "end");
  }

  // Printable bytes (including UTF-8 bytes from 0x80 up) go inside quotes with ' doubled; control
  // bytes go outside as #n. Example: "a\tb" gives 'a'#9'b', and an empty string gives ''.
  static String Quoted(const String& S) {
    String R;
    bool InQuote = false;
    for (unsigned char C : S) {
      if (C < 0x20 || C == 0x7F) {
        if (InQuote) R += '\'';
        InQuote = false;
        R += '#' + std::to_string(C);
      } else {
        if (!InQuote) R += '\'';
        InQuote = true;
        if (C == '\'') R += '\'';
        R += static_cast<char>(C);
      }
    }
    if (InQuote) R += '\'';
    if (R.empty()) R = "''";
    return R;
  }

  // to_chars without a precision gives the shortest text that parses back to the same value; ".0"
  // is added when that text has neither '.' nor an exponent, e.g. 3.0 gives "3" then "3.0", so
  // TTextIn reads it as a float rather than an integer.
  template <typename F>
  static String Shortest(F V) {
    if (std::isnan(V)) return "NAN";
    if (std::isinf(V)) return V < 0 ? "-INF" : "INF";
    char Buf[64];
    auto Res = std::to_chars(Buf, Buf + sizeof(Buf), V);
    String S(Buf, Res.ptr);
    if (S.find_first_of(".e") == String::npos) S += ".0";
    return S;
  }

  void Value(int Depth) {
    if (Depth >= MaxTextNesting * 4) throw EReadError("Values nested too deeply");
    Byte B[10];
    // NextValue only peeks. Cases that then call ReadValue take the tag before reading the payload
    // by hand; the other cases hand the whole value to one TReader call.
    switch (FReader.NextValue()) {
      case TValueType::vaList:
        FReader.ReadValue();
        Put("(");
        while (!FReader.EndOfList()) {
          Put("\n" + String(static_cast<std::size_t>(Depth + 1) * 2, ' '));
          Value(Depth + 1);
        }
        FReader.ReadListEnd();
        Put(")");
        return;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64:
        // Every integer width prints as plain decimal; TTextIn writes it back with WriteInteger,
        // and the round-trip check in ObjectBinaryToText catches a width that does not come back
        // the same.
        Put(std::to_string(FReader.ReadInt64()));
        return;
      case TValueType::vaExtended: {
        FReader.ReadValue();
        FReader.Read(B, 10);
        const double D = ExtendedToDouble(B);
        Byte Back[10];
        DoubleToExtended(D, Back);
        // The double form is used only when converting it back reproduces all ten bytes; otherwise
        // the raw bytes are printed in stream order as E# plus 20 hex digits, which
        // TTextIn::Number copies back unchanged.
        if (std::memcmp(Back, B, 10) == 0) {
          Put(Shortest(D));
        } else {
          static const char* Hex = "0123456789ABCDEF";
          String S = "E#";
          for (Byte X : B) {
            S += Hex[X >> 4];
            S += Hex[X & 15];
          }
          Put(S);
        }
        return;
      }
      case TValueType::vaSingle:
        FReader.ReadValue();
        FReader.Read(B, 4);
        // The four payload bytes are little-endian float bits; the 's' suffix marks a single.
        Put(Shortest(std::bit_cast<float>(B[0] | (std::uint32_t(B[1]) << 8) | (std::uint32_t(B[2]) << 16) |
                                          (std::uint32_t(B[3]) << 24))) + "s");
        return;
      case TValueType::vaDouble:
      case TValueType::vaDate:
      case TValueType::vaCurrency: {
        const TValueType T = FReader.ReadValue();
        FReader.Read(B, 8);
        std::uint64_t U = 0;
        // Assembled little-endian: B[0] is the lowest byte, so bytes 01 00 00 00 00 00 00 00 give
        // U = 1.
        for (int I = 7; I >= 0; --I) U = (U << 8) | B[I];
        if (T == TValueType::vaCurrency) {
          // Exactly: the count of ten-thousandths.
          Put(std::to_string(static_cast<Int64>(U)) + "c");
        } else {
          // Double and date share the bit pattern and differ only in the suffix, 'x' or 'd'.
          Put(Shortest(std::bit_cast<double>(U)) + (T == TValueType::vaDate ? "d" : "x"));
        }
        return;
      }
      case TValueType::vaString:
      case TValueType::vaLString:
      case TValueType::vaUTF8String:
      case TValueType::vaWString:
        // All four string encodings print the same quoted form, and TTextIn writes every one back
        // with WriteString.
        Put(Quoted(FReader.ReadString()));
        return;
      case TValueType::vaIdent:
        FReader.ReadValue();
        Put(ReadName("identifier"));
        return;
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
      case TValueType::vaNull:
        // These tags print as the word ReadIdent returns, which TTextIn writes back through
        // WriteIdent.
        Put(FReader.ReadIdent());
        return;
      case TValueType::vaBinary: {
        const std::vector<Byte> Data = FReader.ReadBinary();
        static const char* Hex = "0123456789ABCDEF";
        Put("{");
        for (std::size_t I = 0; I < Data.size(); ++I) {
          // A new indented line starts every 32 bytes (64 hex digits).
          if (I % 32 == 0) Put("\n" + String(static_cast<std::size_t>(Depth + 1) * 2, ' '));
          const char H[2] = {Hex[Data[I] >> 4], Hex[Data[I] & 15]};
          Put(String(H, 2));
        }
        Put("}");
        return;
      }
      case TValueType::vaSet: {
        FReader.ReadValue();
        Put("[");
        bool First = true;
        // Elements are read until the empty name that ends a set, the same terminator TTextIn
        // writes at the closing ']'.
        for (String N = ReadName("set element", true); !N.empty();
             N = ReadName("set element", true)) {
          Put(First ? N : ", " + N);
          First = false;
        }
        Put("]");
        return;
      }
      case TValueType::vaCollection: {
        FReader.ReadValue();
        Put("<");
        while (!FReader.EndOfList()) {
          String Head = "item";
          // An integer before an item's property list is that item's index, printed as "item [n]".
          switch (FReader.NextValue()) {
            case TValueType::vaInt8:
            case TValueType::vaInt16:
            case TValueType::vaInt32:
            case TValueType::vaInt64:
              Head += " [" + std::to_string(FReader.ReadInt64()) + "]";
              break;
            default:
              break;
          }
          Put("\n" + String(static_cast<std::size_t>(Depth + 1) * 2, ' ') + Head);
          FReader.ReadListBegin();
          while (!FReader.EndOfList()) {
            const String Prop = ReadName("property name");
            Put("\n" + String(static_cast<std::size_t>(Depth + 2) * 2, ' ') + Prop + " = ");
            Value(Depth + 2);
          }
          FReader.ReadListEnd();
          Put("\n" + String(static_cast<std::size_t>(Depth + 1) * 2, ' ') + "end");
        }
        FReader.ReadListEnd();
        Put(">");
        return;
      }
    }
    // Reached only by a tag the switch does not handle, since every handled case returns.
    throw EReadError(SInvalidPropertyValue);
  }

  TReader FReader;
  TStream* FOut;
};

// ---------------------------------------------------------------------------------------------
// Text to binary

class TTextIn {
 public:
  // The whole rest of the input, from its current position, is read into FText; a negative
  // remaining size is clamped to zero.
  TTextIn(TStream* Input, TStream* Output) : FWriter(Output) {
    const Int64 Size = Input->GetSize() - Input->GetPosition();
    FText.resize(static_cast<std::size_t>(std::max<Int64>(Size, 0)));
    if (!FText.empty()) Input->ReadBuffer(FText.data(), static_cast<Int64>(FText.size()));
  }

  void Run() {
    // Next primes the lookahead before anything is written.
    Next();
    FWriter.WriteSignature();
    Object(0);
    // Any token after the root's "end" is an error.
    if (FKind != TTok::End) Error("end of text expected");
  }

 private:
  enum class TTok { End, Ident, Number, Text, Symbol };

  [[noreturn]] void Error(const String& What) {
    throw EReadError("Line " + std::to_string(FTokLine) + ": " + What);
  }

  void Next() {
    // Skips blanks and counts newlines, so FTokLine below is the line the token starts on.
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' || FText[FPos] == '\n')) {
      if (FText[FPos] == '\n') ++FLine;
      ++FPos;
    }
    FTokLine = FLine;
    FTok.clear();
    if (FPos >= FText.size()) {
      FKind = TTok::End;
      return;
    }
    const char C = FText[FPos];
    // A text token is a run of adjacent quoted pieces and #n codes, joined: 'a'#9'b' gives a, tab,
    // b, and '' inside quotes gives one quote. A quoted piece may not cross a newline.
    if (C == '\'' || C == '#') {
      FKind = TTok::Text;
      while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
        if (FText[FPos] == '\'') {
          ++FPos;
          for (;;) {
            if (FPos >= FText.size() || FText[FPos] == '\n') Error("unterminated string");
            if (FText[FPos] == '\'') {
              if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                FTok += '\'';
                FPos += 2;
                continue;
              }
              ++FPos;
              break;
            }
            FTok += FText[FPos++];
          }
        } else {
          ++FPos;
          std::size_t Start = FPos;
          while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') ++FPos;
          int Code = 0;
          auto Res = std::from_chars(FText.data() + Start, FText.data() + FPos, Code);
          // The code needs at least one digit and must lie in 0..255, so "#" alone and "#256" both
          // fail.
          if (Start == FPos || Res.ec != std::errc() || Code < 0 || Code > 255) Error("bad character code");
          FTok += static_cast<char>(Code);
        }
      }
      // A stream's strings are UTF-8, and its reader refuses any other bytes.
      if (!IsValidUtf8(FTok)) Error("a string that is not UTF-8");
      return;
    }
    // A number runs over identifier characters, so suffixes and letters are included, and takes a
    // sign only right after 'e' or 'E'. Example: "-1.5e-3x" is one token, and "-INF" is a number.
    if ((C >= '0' && C <= '9') || C == '-' || C == '+') {
      FKind = TTok::Number;
      std::size_t Start = FPos++;
      while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || ((FText[FPos] == '-' || FText[FPos] == '+') &&
                                                                  (FText[FPos - 1] == 'e' || FText[FPos - 1] == 'E'))))
        ++FPos;
      FTok = FText.substr(Start, FPos - Start);
      return;
    }
    if (IsIdentChar(C)) {
      FKind = TTok::Ident;
      std::size_t Start = FPos;
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      // "E#" turns the token into a number only when the identifier so far is exactly "E"; the hex
      // digits after it are checked later by Number.
      if (FPos < FText.size() && FText[FPos] == '#' && FPos - Start == 1 && C == 'E') {  // E#hex
        ++FPos;
        while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
        FKind = TTok::Number;
      }
      FTok = FText.substr(Start, FPos - Start);
      // Names and identifiers are stored with a one-byte length.
      if (FKind == TTok::Ident && FTok.size() > 255) Error("name longer than 255 bytes");
      // NAN and INF, alone or followed by one of s, x, d (e.g. "INFx"), are numbers rather than
      // identifiers.
      for (const char* Special : {"NAN", "INF"})
        if (FTok.rfind(Special, 0) == 0 && (FTok.size() == 3 || (FTok.size() == 4 && std::strchr("sxd", FTok[3]))))
          FKind = TTok::Number;
      return;
    }
    // Any other character is a one-character symbol such as '=', '(' or '<'.
    FKind = TTok::Symbol;
    FTok = String(1, C);
    ++FPos;
  }

  bool IsSymbol(char C) const { return FKind == TTok::Symbol && FTok.size() == 1 && FTok[0] == C; }
  bool IsWord(const char* W) const { return FKind == TTok::Ident && FTok == W; }
  void Expect(char C) {
    if (!IsSymbol(C)) Error(String("'") + C + "' expected");
    Next();
  }
  String Ident(const char* What) {
    if (FKind != TTok::Ident) Error(String(What) + " expected");
    String S = FTok;
    Next();
    return S;
  }

  // The class is written before the name to match the binary order. The first WriteListEnd closes
  // the properties and the second closes the children.
  void Object(int Depth) {
    if (Depth >= MaxTextNesting) Error("components nested too deeply");
    if (!IsWord("object")) Error("'object' expected");
    Next();
    String Name;
    if (FKind == TTok::Ident) Name = Ident("name");
    Expect(':');
    const String Class = Ident("class name");
    FWriter.WriteStr(Class);
    FWriter.WriteStr(Name);
    while (!IsWord("object") && !IsWord("end")) {
      // Hitting the end of text here gives a clearer message than Property's "property name
      // expected".
      if (FKind == TTok::End) Error("'end' expected");
      Property(Depth);
    }
    FWriter.WriteListEnd();
    while (IsWord("object")) Object(Depth + 1);
    if (!IsWord("end")) Error("'end' expected");
    Next();
    FWriter.WriteListEnd();
  }

  void Property(int Depth) {
    const String Name = Ident("property name");
    FWriter.WriteStr(Name);
    Expect('=');
    Value(Depth + 1);
  }

  static int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
  }

  // The token and its line are saved before Next moves on, so Bad reports the number's own line.
  void Number() {
    const String T = FTok;
    const int Line = FTokLine;
    Next();
    auto Bad = [&]() -> void { throw EReadError("Line " + std::to_string(Line) + ": bad number " + T); };
    if (T.rfind("E#", 0) == 0) {
      // "E#" plus 10 bytes of two hex digits each is 22 characters.
      if (T.size() != 22) Bad();
      Byte B[11];
      B[0] = static_cast<Byte>(TValueType::vaExtended);
      for (int I = 0; I < 10; ++I) {
        const int H = HexDigit(T[2 + 2 * I]), L = HexDigit(T[3 + 2 * I]);
        if (H < 0 || L < 0) Bad();
        B[1 + I] = static_cast<Byte>(H * 16 + L);
      }
      FWriter.Write(B, 11);
      return;
    }
    const char Last = T.back();
    String Body = T;
    // The last character selects the kind: "12.5x" gives Body "12.5" for WriteDouble, "+3" gives
    // integer 3, and "3s" has no '.' or exponent, so it is rejected as an integer with a float
    // suffix.
    if (Last == 's' || Last == 'x' || Last == 'd' || Last == 'c') Body.pop_back();
    if (!Body.empty() && Body[0] == '+') Body.erase(0, 1);
    const bool IsFloat = Body.find_first_of(".eE") != String::npos || Body == "NAN" || Body == "INF" || Body == "-INF";
    // Currency text is the integer count of ten-thousandths, written as 8 little-endian bytes
    // after the tag; "1.5c" fails because from_chars stops at the '.'.
    if (Last == 'c') {
      Int64 V = 0;
      auto Res = std::from_chars(Body.data(), Body.data() + Body.size(), V);
      if (Res.ec != std::errc() || Res.ptr != Body.data() + Body.size()) Bad();
      Byte B[9];
      B[0] = static_cast<Byte>(TValueType::vaCurrency);
      for (int I = 0; I < 8; ++I) B[1 + I] = static_cast<Byte>(static_cast<std::uint64_t>(V) >> (8 * I));
      FWriter.Write(B, 9);
      return;
    }
    if (!IsFloat) {
      if (Last == 's' || Last == 'x' || Last == 'd') Bad();
      Int64 V = 0;
      auto Res = std::from_chars(Body.data(), Body.data() + Body.size(), V);
      if (Res.ec != std::errc() || Res.ptr != Body.data() + Body.size()) Bad();
      FWriter.WriteInteger(V);
      return;
    }
    double D = 0;
    if (Body == "NAN")
      D = std::numeric_limits<double>::quiet_NaN();
    else if (Body == "INF")
      D = std::numeric_limits<double>::infinity();
    else if (Body == "-INF")
      D = -std::numeric_limits<double>::infinity();
    else if (Last == 's') {
      // Parsing straight to float avoids rounding twice through double, so the shortest float text
      // TTextOut printed comes back to the same bits.
      float F = 0;
      auto Res = std::from_chars(Body.data(), Body.data() + Body.size(), F);
      if (Res.ec != std::errc() || Res.ptr != Body.data() + Body.size()) Bad();
      FWriter.WriteSingle(F);
      return;
    } else {
      auto Res = std::from_chars(Body.data(), Body.data() + Body.size(), D);
      if (Res.ec != std::errc() || Res.ptr != Body.data() + Body.size()) Bad();
    }
    // Only NAN, INF and -INF reach here with 's'; other singles returned above.
    if (Last == 's')
      FWriter.WriteSingle(static_cast<float>(D));
    else if (Last == 'x')
      FWriter.WriteDouble(D);
    else if (Last == 'd')
      FWriter.WriteDate(D);
    else
      FWriter.WriteFloat(D);
  }

  void Value(int Depth) {
    if (Depth >= MaxTextNesting * 4) Error("values nested too deeply");
    switch (FKind) {
      case TTok::Number:
        Number();
        return;
      case TTok::Text:
        FWriter.WriteString(FTok);
        Next();
        return;
      case TTok::Ident:
        FWriter.WriteIdent(FTok);
        Next();
        return;
      case TTok::End:
        // Error never returns, so this case does not fall through.
        Error("value expected");
      case TTok::Symbol:
        break;
    }
    if (IsSymbol('(')) {
      Next();
      FWriter.WriteListBegin();
      while (!IsSymbol(')')) {
        if (FKind == TTok::End) Error("')' expected");
        Value(Depth + 1);
      }
      Next();
      FWriter.WriteListEnd();
    } else if (IsSymbol('[')) {
      Next();
      FWriter.WriteValue(TValueType::vaSet);
      while (!IsSymbol(']')) {
        const String N = Ident("set element");
        FWriter.WriteStr(N);
        // Elements are separated by commas; a comma right before ']' is also accepted.
        if (IsSymbol(',')) Next();
        else if (!IsSymbol(']')) Error("']' expected");
      }
      Next();
      // An empty name ends the set, as TTextOut expects.
      FWriter.WriteStr(String());
    } else if (IsSymbol('{')) {
      // The hex digits up to '}', read straight from the text.
      std::vector<Byte> Data;
      // The lookahead token is '{' and FPos lies just past it, so the digits are read raw rather
      // than as tokens. High holds a pending high nibble: "{ 0A FF }" gives bytes 0A FF, and
      // "{ABC}" raises.
      int High = -1;
      for (;;) {
        if (FPos >= FText.size()) Error("'}' expected");
        const char C = FText[FPos++];
        if (C == '}') break;
        if (C == '\n') ++FLine;
        if (C == ' ' || C == '\t' || C == '\r' || C == '\n') continue;
        const int D = HexDigit(C);
        if (D < 0) Error("bad hex digit in binary data");
        if (High < 0) {
          High = D;
        } else {
          Data.push_back(static_cast<Byte>(High * 16 + D));
          High = -1;
        }
      }
      if (High >= 0) Error("odd number of hex digits");
      FWriter.WriteBinary(Data.data(), static_cast<Int64>(Data.size()));
      // Tokenizing resumes after the '}'.
      Next();
    } else if (IsSymbol('<')) {
      Next();
      FWriter.WriteValue(TValueType::vaCollection);
      while (!IsSymbol('>')) {
        if (!IsWord("item")) Error("'item' expected");
        Next();
        // The optional index is written by Number as a plain value before the item's list begins,
        // mirroring the integer TTextOut reads there.
        if (IsSymbol('[')) {
          Next();
          if (FKind != TTok::Number) Error("item index expected");
          Number();
          Expect(']');
        }
        FWriter.WriteListBegin();
        while (!IsWord("end")) {
          if (FKind == TTok::End) Error("'end' expected");
          Property(Depth + 1);
        }
        Next();
        FWriter.WriteListEnd();
      }
      Next();
      FWriter.WriteListEnd();
    } else {
      Error("value expected");
    }
  }

  TWriter FWriter;
  String FText;
  // Read cursor into FText; FLine counts newlines passed, while FTokLine is the line where the
  // current token began.
  std::size_t FPos = 0;
  int FLine = 1;
  int FTokLine = 1;
  // FKind and FTok hold the current lookahead token; FTok keeps decoded text for strings.
  TTok FKind = TTok::End;
  String FTok;
};

}  // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
  // The text is made aside and converted back: it goes out only when it gives the stream's bytes
  // back. What the text cannot hold exactly (a value in another encoding than the writer's, a NaN
  // of another pattern, a name the text reads otherwise) is an error, never a quiet change.
  const Int64 Start = Input->GetPosition();
  TMemoryStream Text;
  TTextOut(Input, &Text).Run();
  // Start and End bracket exactly the bytes TTextOut consumed, which are re-read below for
  // comparison, so Input must allow seeking back.
  const Int64 End = Input->GetPosition();
  const auto Unfaithful = [](const String& Where) {
    return EReadError("The stream holds what its text form cannot give back" + Where);
  };
  TMemoryStream Back;
  Text.SetPosition(0);
  try {
    TTextIn(&Text, &Back).Run();
  } catch (const EReadError&) {
    // Any failure to parse the generated text becomes the same error.
    throw Unfaithful(String());
  }
  std::vector<Byte> Read(static_cast<std::size_t>(End - Start));
  Input->SetPosition(Start);
  Input->ReadBuffer(Read.data(), static_cast<Int64>(Read.size()));
  const std::vector<Byte>& Given = Back.GetBytes();
  if (Given != Read) {
    // The index of the first differing byte; if the rebuilt bytes are a shorter equal prefix, e.g.
    // 90 of 100, it is 90.
    const auto Differ =
        std::mismatch(Read.begin(), Read.end(), Given.begin(), Given.end()).first - Read.begin();
    throw Unfaithful(" (at byte " + std::to_string(Differ) + ")");
  }
  // Output is written only after the check, so an error leaves it untouched.
  Text.SaveToStream(Output);
}

// Parses and writes directly to Output, with no round-trip comparison.
void ObjectTextToBinary(TStream* Input, TStream* Output) { TTextIn(Input, Output).Run(); }

}  // namespace zel
