// Stored random charts (in the states of UserStates.h) damaged: a byte changed, the stream cut,
// a byte inserted, bytes appended. Each damaged stream is read whole or refused with a read
// error, never read in part: read whole means the chart read writes exactly the bytes it was
// read from, so that nothing in the stream was left out, made up or read as something else. The
// text form is held to the same: ObjectBinaryToText refuses the stream, or gives a text that
// converts back to exactly its bytes. ZEL_DAMAGED_STREAMS=first:count replays one case or widens
// the run (e.g. ZEL_DAMAGED_STREAMS=0:4000); a failing case prints its number.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Filer.h"
#include "platform/Forms.h"
#include "zelgraph/canvas/Font.h"
#include "zelgraph/chart/Legend.h"
#include "tests/support/ChartRoundTrip.h"
#include "tests/support/RandomChart.h"
#include "tests/support/StreamText.h"
#include "tests/support/UserStates.h"

namespace zel::testing {
namespace {

constexpr float ChartWidth = 320, ChartHeight = 240;
constexpr std::uint32_t CasesPerChart = 20;

enum class TDamage { Flip, Cut, Insert, Append };
const char* const DamageNames[] = {"byte changed", "cut", "byte inserted", "bytes appended"};

struct TDamaged {
  std::vector<Byte> Bytes;
  String What;
};

// The damage of a case: its kind by the case number, where and what from the case's seed.
TDamaged Damage(const std::vector<Byte>& Good, std::uint32_t Case) {
  TSeededRandom Rnd(Case * 40503u + 7u);
  const auto Kind = static_cast<TDamage>(Case % 4);
  const auto Size = static_cast<std::uint32_t>(Good.size());
  TDamaged D{Good, DamageNames[Case % 4]};
  std::ostringstream What;
  What << DamageNames[Case % 4];
  switch (Kind) {
    case TDamage::Flip: {
      const std::uint32_t At = Rnd.Below(Size);
      const Byte To = static_cast<Byte>(Good[At] + 1 + Rnd.Below(255));
      D.Bytes[At] = To;
      What << " at " << At << " from " << int(Good[At]) << " to " << int(To);
      break;
    }
    case TDamage::Cut: {
      const std::uint32_t To = Rnd.Below(Size);
      D.Bytes.resize(To);
      What << " to " << To << " of " << Size << " bytes";
      break;
    }
    case TDamage::Insert: {
      const std::uint32_t At = Rnd.Below(Size + 1);
      const Byte B = static_cast<Byte>(Rnd.Below(256));
      D.Bytes.insert(D.Bytes.begin() + At, B);
      What << " at " << At << ": " << int(B);
      break;
    }
    case TDamage::Append: {
      const std::uint32_t N = 1 + Rnd.Below(8);
      for (std::uint32_t I = 0; I < N; ++I) D.Bytes.push_back(static_cast<Byte>(Rnd.Below(256)));
      What << ": " << N;
      break;
    }
  }
  D.What = What.str();
  return D;
}

bool IsReadError(const std::exception& E) {
  return dynamic_cast<const EReadError*>(&E) || dynamic_cast<const EClassNotFound*>(&E);
}

// Whether the text of a chart read says what the text of the bytes it was read from says, line by
// line: the same, but for a property named in other letter case (names match regardless of case,
// which files made by hand or by older programs may rely on) and for an extended float of more
// digits than a double holds, read as the double nearest to it. Neither loses what a chart holds.
bool SameLetters(const String& A, const String& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I]))) return false;
  return true;
}

bool SaysTheSame(const String& Read, const String& Written) {
  std::istringstream R(Read), W(Written);
  for (String L1, L2;;) {
    const bool More1 = static_cast<bool>(std::getline(R, L1));
    const bool More2 = static_cast<bool>(std::getline(W, L2));
    if (More1 != More2) return false;
    if (!More1) return true;
    if (L1 == L2) continue;
    const std::size_t E1 = L1.find(" = "), E2 = L2.find(" = ");
    if (E1 == String::npos || E1 != E2 || !SameLetters(L1.substr(0, E1), L2.substr(0, E2))) return false;
    const String V1 = L1.substr(E1 + 3), V2 = L2.substr(E2 + 3);
    // An identifier value (an enumeration's or a set's names) matches regardless of case too.
    if (V1 == V2 || (std::isalpha(static_cast<unsigned char>(V1[0])) && SameLetters(V1, V2))) continue;
    if (V1.size() != 22 || V1.rfind("E#", 0) != 0) return false;
    Byte X[10];
    for (int I = 0; I < 10; ++I) X[I] = static_cast<Byte>(std::stoi(V1.substr(2 + 2 * I, 2), nullptr, 16));
    const double D1 = ExtendedToDouble(X), D2 = std::strtod(V2.c_str(), nullptr);
    // (A value so small that it reads as -0 is 0 to the setter: no change.)
    if (!(std::isnan(D1) && std::isnan(D2)) && D1 != D2) return false;
  }
}

// What is wrong with the way the damaged bytes read (empty: read whole or refused).
String ReadFault(const std::vector<Byte>& Bytes, bool& WasRead) {
  std::ostringstream Out;
  WasRead = false;
  try {
    TChartOnForm B = ReadOnFreshForm(Bytes, ChartWidth, ChartHeight);
    WasRead = true;
    const std::vector<Byte> Again = Store(B.Chart);
    bool Same = Again == Bytes;
    try {
      Same = Same || SaysTheSame(AsText(Bytes), AsText(Again));
    } catch (const std::exception&) {
      // Bytes without a text form are told below.
    }
    if (!Same) {
      Out << "read without an error, and the chart read writes other bytes";
      // The lines of the two text forms that differ, where the damaged bytes have one.
      try {
        std::istringstream Read(AsText(Bytes)), Written(AsText(Again));
        Out << "; the lines that differ, as read and as written again:";
        for (;;) {
          String L1, L2;
          const bool More1 = static_cast<bool>(std::getline(Read, L1));
          const bool More2 = static_cast<bool>(std::getline(Written, L2));
          if (!More1 && !More2) break;
          if (L1 != L2) Out << "\n  < " << L1 << "\n  > " << L2;
        }
      } catch (const std::exception& E) {
        Out << " (the damaged bytes have no text form: " << E.what() << ")";
      }
    }
  } catch (const std::exception& E) {
    if (!IsReadError(E)) Out << "refused with an error that is not a read error: " << E.what();
  }
  return Out.str();
}

String TextFault(const std::vector<Byte>& Bytes) {
  String Text;
  try {
    Text = AsText(Bytes);
  } catch (const std::exception& E) {
    return IsReadError(E) ? String() : String("refused with an error that is not a read error: ") + E.what();
  }
  try {
    if (FromText(Text) != Bytes) return "turned into a text that converts back to other bytes";
  } catch (const std::exception& E) {
    return String("turned into a text that does not convert back: ") + E.what();
  }
  return String();
}

TEST(DamagedStream, ReadWholeOrRefusedInBothForms) {
  const TSeedRange Range = RandomSeeds(0, 160, "ZEL_DAMAGED_STREAMS");
  std::map<std::uint32_t, std::vector<Byte>> Stored;  // by chart seed
  int Failed = 0, Refused = 0, Read = 0;
  for (std::uint32_t Case = Range.First; Case < Range.First + Range.Count; ++Case) {
    const std::uint32_t Seed = 1 + Case / CasesPerChart;
    auto It = Stored.find(Seed);
    if (It == Stored.end()) {
      TRandomChart A = MakeRandomChart(Seed, 40, ChartWidth, ChartHeight);
      TOwned<TForm> AForm(A.Form);
      BringToUserState(A.Chart, Seed);
      It = Stored.emplace(Seed, Store(A.Chart)).first;
    }
    const TDamaged D = Damage(It->second, Case);
    bool WasRead = false;
    String Fault = ReadFault(D.Bytes, WasRead);
    if (const String T = TextFault(D.Bytes); !T.empty()) Fault += (Fault.empty() ? "" : "\n") + String("as text: ") + T;
    if (Fault.empty()) {
      ++(WasRead ? Read : Refused);
      continue;
    }
    ADD_FAILURE() << "ZEL_DAMAGED_STREAMS=" << Case << " (chart " << Seed << ", " << D.What << "): " << Fault
                  << "\nthe stream before the damage:\n" << AsText(It->second);
    if (++Failed >= 5) break;
  }
  std::cout << "damaged streams: " << Read << " read whole, " << Refused << " refused\n";
}

// The cases of the issue, one of each kind, named.
TEST(DamagedStream, AppendedBytesAndShortDataBlocksAreRefused) {
  TRandomChart A = MakeRandomChart(3, 0, ChartWidth, ChartHeight);
  TOwned<TForm> AForm(A.Form);
  const std::vector<Byte> Good = Store(A.Chart);
  std::vector<Byte> Appended = Good;
  Appended.insert(Appended.end(), {1, 2, 3, 4, 5, 6, 7});
  EXPECT_THROW(ReadOnFreshForm(Appended), EReadError);
  EXPECT_THROW(AsText(Appended), EReadError);
  EXPECT_NO_THROW(ReadOnFreshForm(Good));
}

// A pen's colour is written twice, as its Color and its Fill's Color: a stream that gives them
// different values is refused, since one of them would be dropped. One that gives only the
// Fill's reads.
TEST(DamagedStream, APenWhoseTwoColoursDifferIsRefused) {
  TChartOnForm Made = ChartOnForm();
  Made.Chart->GetBorder()->SetColor(0xFF123456);
  const String Text = AsText(Store(Made.Chart));
  const String Color = "  Border.Color = " + std::to_string(static_cast<std::int32_t>(0xFF123456)) + "\n";
  const String Fill = "  Border.Fill.Color = " + std::to_string(static_cast<std::int32_t>(0xFF123456)) + "\n";
  ASSERT_NE(Text.find(Color), String::npos) << Text;
  ASSERT_NE(Text.find(Fill), String::npos) << Text;
  auto With = [&](const String& From, const String& To) {
    String T = Text;
    T.replace(T.find(From), From.size(), To);
    return FromText(T);
  };
  EXPECT_THROW(ReadOnFreshForm(With(Fill, "  Border.Fill.Color = -16776961\n")), EReadError);
  EXPECT_THROW(ReadOnFreshForm(With(Color, "  Border.Color = -16776961\n")), EReadError);
  TChartOnForm OnlyFill = ReadOnFreshForm(With(Color, ""));
  EXPECT_EQ(OnlyFill.Chart->GetBorder()->GetColor(), 0xFF123456u);
  TChartOnForm Whole = ReadOnFreshForm(FromText(Text));
  EXPECT_EQ(Whole.Chart->GetBorder()->GetColor(), 0xFF123456u);
}

// A font's colour is its brush's, written under both names: the same holds.
TEST(DamagedStream, AFontWhoseTwoColoursDifferIsRefused) {
  TChartOnForm Made = ChartOnForm();
  Made.Chart->GetLegend()->GetFont()->SetColor(0xFF123456);
  const String Text = AsText(Store(Made.Chart));
  const String Value = std::to_string(static_cast<std::int32_t>(0xFF123456));
  const String Color = "  Legend.Font.Color = " + Value + "\n", Brush = "  Legend.Font.Brush.Color = " + Value + "\n";
  ASSERT_NE(Text.find(Color), String::npos) << Text;
  ASSERT_NE(Text.find(Brush), String::npos) << Text;
  String Differ = Text;
  Differ.replace(Differ.find(Brush), Brush.size(), "  Legend.Font.Brush.Color = -16776961\n");
  EXPECT_THROW(ReadOnFreshForm(FromText(Differ)), EReadError);
  TChartOnForm Whole = ReadOnFreshForm(FromText(Text));
  EXPECT_EQ(Whole.Chart->GetLegend()->GetFont()->GetColor(), 0xFF123456u);
}

}  // namespace
}  // namespace zel::testing
