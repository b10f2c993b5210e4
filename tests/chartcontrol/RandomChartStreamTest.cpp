// Seeded random charts stored and read back into a fresh chart on a fresh form: the second
// store has the same bytes and the same text, the text form reads back to the same chart, and
// both charts paint the same pixels. A failing seed is narrowed down to the random values that
// make it fail, and tells them with its stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "zelgraph/chart/Titles.h"
#include "zelgraph/series/Area.h"
#include "zelgraph/series/FastLine.h"
#include "zelgraph/series/Spline.h"
#include "zelgraph/tools/Cursor.h"
#include "zelgraph/tools/MarksTip.h"
#include "zelgraph/tools/PageNumber.h"
#include "tests/support/ChartRoundTrip.h"
#include "tests/support/PublishedWalk.h"
#include "tests/support/RandomChart.h"
#include "tests/support/StreamText.h"
#include "tests/support/UserStates.h"

namespace zel::testing {
namespace {

constexpr float ChartWidth = 320, ChartHeight = 240;
constexpr std::uint32_t FirstSeed = 1, Seeds = 40;
constexpr std::uint32_t Permille = 40;  // the share of published values set at random

// Seeds that still fail, with why. They are built and compared like the others, but only a
// note is printed: a seed that passes says so, to be taken off the list.
const std::map<std::uint32_t, const char*> KnownFailures = {};

struct TOutcome {
  String Fault;   // empty when the chart came back
  String Stream;  // the text of the first store
  std::vector<String> Chosen, Changed;
};

// Builds the chart of a seed (with the values Keep lets through), stores it, reads it back from
// its bytes and from its text, and tells what differs.
TOutcome RoundTrip(std::uint32_t Seed, const std::function<bool(std::size_t)>& Keep = nullptr) {
  TRandomChart A = MakeRandomChart(Seed, Permille, ChartWidth, ChartHeight, Keep);
  TOwned<TForm> AForm(A.Form);
  TOutcome R{String(), String(), A.Chosen, A.Changed};
  std::ostringstream Out;
  try {
    const std::vector<Byte> First = Store(A.Chart);
    R.Stream = AsText(First);
    TChartOnForm B = ReadOnFreshForm(First, ChartWidth, ChartHeight);
    const std::vector<Byte> Second = Store(B.Chart);
    if (Second != First)
      Out << "the second store differs; it is:\n" << AsText(Second) << "\n";
    else if (::testing::AssertionResult Same = PaintTheSame(A.Chart, B.Chart); !Same)
      Out << "the paints differ: " << Same.message() << "\n";
    TChartOnForm T = ReadOnFreshForm(FromText(R.Stream), ChartWidth, ChartHeight);
    if (const String Third = AsText(Store(T.Chart)); Third != R.Stream)
      Out << "read from its text, it writes:\n" << Third << "\n";
  } catch (const std::exception& E) {
    Out << "failed: " << E.what() << "\n";
  }
  R.Fault = Out.str();
  return R;
}

// The fewest of the values picked for a failing seed that still make it fail (removing chunks,
// halving their size down to single values).
std::vector<bool> Narrow(std::uint32_t Seed, std::size_t Picked) {
  std::vector<bool> Kept(Picked, true);
  for (std::size_t Chunk = std::max<std::size_t>(Picked / 2, 1);; Chunk /= 2) {
    for (std::size_t From = 0; From < Picked; From += Chunk) {
      std::vector<bool> Try = Kept;
      bool Removes = false;
      for (std::size_t I = From; I < std::min(Picked, From + Chunk); ++I) {
        Removes = Removes || Try[I];
        Try[I] = false;
      }
      if (Removes && !RoundTrip(Seed, [&](std::size_t I) { return Try[I]; }).Fault.empty()) Kept = Try;
    }
    if (Chunk == 1) return Kept;
  }
}

// What a failing seed reports: the values that make it fail and what differs then.
String Report(std::uint32_t Seed, const TOutcome& Full) {
  const std::vector<bool> Kept = Narrow(Seed, Full.Chosen.size());
  const TOutcome Least = RoundTrip(Seed, [&](std::size_t I) { return Kept[I]; });
  std::ostringstream Out;
  Out << "seed " << Seed << " fails with these random values:";
  for (std::size_t I = 0; I < Kept.size(); ++I)
    if (Kept[I]) Out << " " << Full.Chosen[I];
  Out << "\n" << Least.Fault << "written:\n" << Least.Stream;
  return Out.str();
}

TEST(RandomChartStream, ChartsReadBackWriteTheSameAndPaintTheSame) {
  const TSeedRange Range = RandomSeeds(FirstSeed, Seeds);
  for (std::uint32_t Seed = Range.First; Seed < Range.First + Range.Count; ++Seed) {
    const TOutcome Outcome = RoundTrip(Seed);
    const auto Known = KnownFailures.find(Seed);
    if (Known == KnownFailures.end()) {
      if (!Outcome.Fault.empty()) ADD_FAILURE() << Report(Seed, Outcome);
    } else {
      std::cout << "known failure, seed " << Seed << " (" << Known->second << "): "
                << (Outcome.Fault.empty() ? "passes now, take it off the list" : "still fails") << "\n";
    }
  }
}

// Published values that are read but by design never written, so that a chart read back holds
// its own: a setting of the running chart (the zoom's FullRepaint), what each draw makes (a
// title's AutoSize, a page number tool's text) and a marks tip's showing (its text, visibility
// and place).
bool ReadButNotWritten(TChart* C, TObject* Instance, const String& Prop, const TPlace& Place) {
  if (dynamic_cast<TZelZoom*>(Instance)) return Prop == "FullRepaint";
  if (dynamic_cast<TChartTitle*>(Instance)) return Prop == "AutoSize";
  TComponent* Owner = Place.Component.empty() ? nullptr : C->FindComponent(Place.Component);
  const String Part = Place.Steps.size() == 1 ? Place.Steps[0].Prop : String();
  if (dynamic_cast<TMarksTipTool*>(Owner) && Part == "Format")
    return Prop == "Text" || Prop == "Visible" || Prop == "Left" || Prop == "Top";
  if (dynamic_cast<TPageNumTool*>(Owner) && (Place.Steps.empty() || Part == "Shape")) return Prop == "Text";
  return false;
}

// Every published value of the chart and of the components it owns, by place, but those it
// reads and never writes.
std::map<String, String> PublishedValues(TChart* C) {
  std::map<String, String> Values;
  WalkTree(C, [&](TObject* Instance, const TPropInfo* Prop, const TPlace& Place) {
    if (ReadButNotWritten(C, Instance, Prop->Name, Place)) return;
    Values[Place.Text() + "." + Prop->Name] = ValueText(Prop, ValueBytes(Instance, Prop));
  }, false);
  return Values;
}

// A cursor tool's place is not stored: the program and the mouse set it, and a cursor read back
// starts at its axes' centres at its first paint. The chart read back is given the stored
// chart's cursor places before the paints are compared.
void PlaceCursorsAlike(TChart* From, TChart* To) {
  for (std::int32_t I = 0; I < From->GetTools()->GetCount() && I < To->GetTools()->GetCount(); ++I) {
    auto* A = dynamic_cast<TCursorTool*>(From->GetTools()->Get(I));
    auto* B = dynamic_cast<TCursorTool*>(To->GetTools()->Get(I));
    if (!A || !B) continue;
    B->SetXValue(A->GetXValue());
    B->SetYValue(A->GetYValue());
  }
}

// What differs when the chart in its state is stored and read back into a fresh chart on a fresh
// form, from its bytes and from its text: the bytes it writes then, its published values, its
// pixels; and whether looking at every published value of the chart changed what it stores.
// Empty when everything came back.
String StoredStateFault(TChart* A) {
  std::ostringstream Out;
  const std::vector<Byte> First = Store(A);
  const String Text = AsText(First);
  TChartOnForm FromBytes = ReadOnFreshForm(First, ChartWidth, ChartHeight);
  TChartOnForm FromItsText = ReadOnFreshForm(FromText(Text), ChartWidth, ChartHeight);
  const std::pair<const char*, TChart*> Reads[] = {{"bytes", FromBytes.Chart}, {"text", FromItsText.Chart}};
  for (const auto& [Form, B] : Reads) {
    if (const std::vector<Byte> Again = Store(B); Again != First) {
      Out << "read from its " << Form << ", it writes:\n" << AsText(Again) << "\n";
      continue;
    }
    PlaceCursorsAlike(A, B);
    if (::testing::AssertionResult Same = PaintTheSame(A, B); !Same)
      Out << "read from its " << Form << ", the paints differ: " << Same.message() << "\n";
  }
  const std::map<String, String> Values = PublishedValues(A);
  if (const std::vector<Byte> Looked = Store(A); Looked != First)
    Out << "looking at its published values changed what it stores; it now writes:\n" << AsText(Looked) << "\n";
  for (const auto& [Form, B] : Reads) {
    const std::map<String, String> Back = PublishedValues(B);
    for (const auto& [Place, Value] : Values) {
      const auto It = Back.find(Place);
      if (It == Back.end())
        Out << "read from its " << Form << ", it has no " << Place << "\n";
      else if (It->second != Value)
        Out << "read from its " << Form << ", " << Place << " is " << It->second << ", not " << Value << "\n";
    }
  }
  if (!Out.str().empty()) Out << "written:\n" << Text;
  return Out.str();
}

// Random charts in the states users leave them in (UserStates.h: NaN and null points, colours,
// labels, marks placed at other zooms, 3D turned by fractions of a degree, wheel zoom and 3D pan,
// zooms, pans and undo, series switched off, drawn lines at -0 whose pen was read, the mouse in
// and out) come back whole from both forms. ZEL_STORED_STATES=first:count replays or widens the
// run (e.g. ZEL_STORED_STATES=1:2000).
// Seeds of that run that still paint otherwise read back, with what they share. They are built
// and compared like the others, but only a note is printed: a seed that passes says so.
// Seeds past the CI run that still fail (of 964 seeds run between 13 and 1,950):
// - painted otherwise after the read: 19 and 76 (painted zoomed, then unzoomed: the first paint
//   differs from the next), 713 (a custom axis' scroll bar not drawn after the read), and 119,
//   169, 177, 316, 430, 470, 671, 676, 771, 777, 779, 829, 917, 927, 1021, 1076, 1187, 1280,
//   1579, 1613, 1716, 1848, 1874, 1881, 1931, 1943, not sorted yet;
// - values a paint sets that the read chart lacks: annotation and page-number places (283, 565,
//   573, 1170), Legend.Left and Top (1575, 1788), Marks.Symbol.Color (914, 1177, 1869, 1878),
//   the depth axis' range (1665), a custom axis' maximum (573).
const std::map<std::uint32_t, const char*> KnownStateFailures = {};

TEST(RandomChartStream, ChartsInUserStatesComeBackWholeFromBothForms) {
  const TSeedRange Range = RandomSeeds(1, 12, "ZEL_STORED_STATES");
  int Failed = 0;
  for (std::uint32_t Seed = Range.First; Seed < Range.First + Range.Count; ++Seed) {
    TRandomChart A = MakeRandomChart(Seed, Permille, ChartWidth, ChartHeight);
    TOwned<TForm> AForm(A.Form);
    std::vector<String> Steps;
    String Fault;
    try {
      Steps = BringToUserState(A.Chart, Seed);
      Fault = StoredStateFault(A.Chart);
    } catch (const std::exception& E) {
      Fault = String("failed: ") + E.what();
    }
    if (const auto Known = KnownStateFailures.find(Seed); Known != KnownStateFailures.end()) {
      std::cout << "known failure, state seed " << Seed << " (" << Known->second << "): "
                << (Fault.empty() ? "passes now, take it off the list" : "still fails") << "\n";
      continue;
    }
    if (Fault.empty()) continue;
    std::ostringstream Did;
    for (const String& S : Steps) Did << "  " << S << "\n";
    ADD_FAILURE() << "ZEL_STORED_STATES=" << Seed << " (random values:" << A.Changed.size() << ") after:\n"
                  << Did.str() << Fault;
    if (++Failed >= 5) break;
  }
}

// A chart's own axes moved to the other side or turned keep it once read back, and paint so;
// set back to what the chart made them with, they write nothing.
TEST(RandomChartStream, ChartAxesKeepTheirSideAndOrientation) {
  struct TCase {
    const char* Name;
    std::function<TChartAxis*(TChart*)> Axis;
    bool Horizontal;  // else the side
  };
  const std::vector<TCase> Cases = {
      {"left axis side", [](TChart* C) { return C->GetLeftAxis(); }, false},
      {"right axis side", [](TChart* C) { return C->GetRightAxis(); }, false},
      {"top axis side", [](TChart* C) { return C->GetTopAxis(); }, false},
      {"bottom axis side", [](TChart* C) { return C->GetBottomAxis(); }, false},
      {"left axis orientation", [](TChart* C) { return C->GetLeftAxis(); }, true},
      {"bottom axis orientation", [](TChart* C) { return C->GetBottomAxis(); }, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TOwned<TChart> Fresh(Create<TChart>(nullptr));
    Fresh->SetBounds(0, 0, ChartWidth, ChartHeight);
    TOwned<TChart> A(Create<TChart>(nullptr));
    A->SetBounds(0, 0, ChartWidth, ChartHeight);
    auto* S = Create<TFastLineSeries>(A.get());
    S->SetParentChart(A.get());
    for (int I = 0; I < 6; ++I) S->AddXY(I, I * I % 7);
    S->ManualData = true;
    TChartAxis* Axis = Case.Axis(A.get());
    const bool Made = Case.Horizontal ? Axis->GetHorizontal() : Axis->GetOtherSide();
    Case.Horizontal ? Axis->SetHorizontal(!Made) : Axis->SetOtherSide(!Made);
    TChartOnForm B = ReadOnFreshForm(Store(A.get()));
    TChartAxis* BAxis = Case.Axis(B.Chart);
    EXPECT_EQ(Case.Horizontal ? BAxis->GetHorizontal() : BAxis->GetOtherSide(), !Made);
    EXPECT_TRUE(PaintTheSame(A.get(), B.Chart));
    Case.Horizontal ? Axis->SetHorizontal(Made) : Axis->SetOtherSide(Made);
    S->Free();
    EXPECT_EQ(AsText(Store(A.get())), AsText(Store(Fresh.get())));
  }
}

// Parts that follow others (a scroll bar lies along its axis ...) paint the same read back,
// whatever was changed after they were hooked.
TEST(RandomChartStream, PartsThatFollowOthersPaintTheSameReadBack) {
  struct TCase {
    const char* Name;
    std::function<void(TChart*)> Build;
  };
  const std::vector<TCase> Cases = {
      {"scroll bar on an axis turned after it was hooked",
       [](TChart* C) {
         TChartAxis* Axis = C->GetCustomAxes()->Add();
         Axis->SetHorizontal(false);
         auto* Bar = AddToChart<TAxisScrollBarTool>(C, "Bar");
         Bar->SetAxis(Axis);
         Axis->SetHorizontal(true);
       }},
      {"scroll bar on an automatic axis whose ends the program set (not stored)",
       [](TChart* C) {
         TChartAxis* Axis = C->GetBottomAxis();
         auto* Bar = AddToChart<TAxisScrollBarTool>(C, "Bar");
         Bar->SetAxis(Axis);
         Axis->SetMaximum(5.3);
         Axis->SetMinimum(2.05);
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ExpectComesBackOnAFreshForm(Case.Build);
  }
}

// A function's series calculates again once read: the date-time flags and orders its value lists
// were given by the program (or read) are kept over what the calculation gives them, and those
// the calculation gave are not written but calculated again.
TEST(RandomChartStream, FunctionSeriesKeepTheirValueListsFlagsAndOrders) {
  struct TCase {
    const char* Name;
    std::function<void(TChartSeries* Source, TChartSeries* Out)> Before, After;  // the calculation between
    std::function<bool(TChartSeries* Out)> Holds;
    bool Written;  // the function's series writes a line for it
  };
  const std::vector<TCase> Cases = {
      {"x date-time set over the source's", nullptr, [](TChartSeries*, TChartSeries* O) { O->GetXValues()->SetDateTime(true); },
       [](TChartSeries* O) { return O->GetXValues()->GetDateTime(); }, true},
      {"y date-time cleared over the source's", [](TChartSeries* S, TChartSeries*) { S->GetYValues()->SetDateTime(true); },
       [](TChartSeries*, TChartSeries* O) { O->GetYValues()->SetDateTime(false); },
       [](TChartSeries* O) { return !O->GetYValues()->GetDateTime(); }, true},
      {"y date-time taken from the source", [](TChartSeries* S, TChartSeries*) { S->GetYValues()->SetDateTime(true); }, nullptr,
       [](TChartSeries* O) { return O->GetYValues()->GetDateTime(); }, false},
      {"x order set over the calculation's", nullptr,
       [](TChartSeries*, TChartSeries* O) { O->GetXValues()->SetOrder(TChartListOrder::loNone); },
       [](TChartSeries* O) { return O->GetXValues()->GetOrder() == TChartListOrder::loNone; }, true},
      {"x order set before the calculation", [](TChartSeries*, TChartSeries* O) { O->GetXValues()->SetOrder(TChartListOrder::loDescending); },
       nullptr, [](TChartSeries* O) { return O->GetXValues()->GetOrder() == TChartListOrder::loDescending; }, true},
      // The source's flag changed after the calculation: the function's series calculates again
      // and takes it, as reading does; its own flag set alike is then no change to write.
      {"x date-time set on the source after the calculation, and on the series alike", nullptr,
       [](TChartSeries* S, TChartSeries* O) {
         S->GetXValues()->SetDateTime(true);
         O->GetXValues()->SetDateTime(true);
       },
       [](TChartSeries* O) { return O->GetXValues()->GetDateTime(); }, false},
      // The points are calculated again in the new order, as reading calculates them.
      {"x order turned after the calculation", nullptr,
       [](TChartSeries*, TChartSeries* O) { O->GetXValues()->SetOrder(TChartListOrder::loDescending); },
       [](TChartSeries* O) {
         const std::int32_t N = O->Count();
         return O->GetXValues()->GetOrder() == TChartListOrder::loDescending && N > 1 &&
                O->GetXValues()->Value[0] > O->GetXValues()->Value[N - 1];
       },
       true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TChartOnForm Made = ChartOnForm();
    TChart* A = Made.Chart;
    auto* S = AddToChart<TAreaSeries>(A, "Series1");
    for (int I = 0; I < 8; ++I) S->AddXY(40000 + I, I * 3 % 7);
    S->ManualData = true;
    auto* Out = AddToChart<TFastLineSeries>(A, "Series2");
    if (Case.Before) Case.Before(S, Out);
    auto* F = Create<TSmoothingFunction>(A);
    F->SetName("Function1");
    Out->SetFunction(F);
    Out->SetDataSource(S);
    if (Case.After) Case.After(S, Out);
    ASSERT_TRUE(Case.Holds(Out));
    const std::vector<Byte> First = Store(A);
    const String Text = AsText(First);
    const String Own = Text.substr(Text.find("object Series2"));
    const String Lists = Own.substr(0, Own.find("\n  end"));
    EXPECT_EQ(Lists.find("Values.") != String::npos, Case.Written) << Text;
    TChartOnForm B = ReadOnFreshForm(First, ChartWidth, ChartHeight);
    auto* BOut = dynamic_cast<TChartSeries*>(B.Form->FindComponent("Series2"));
    if (!BOut) BOut = dynamic_cast<TChartSeries*>(B.Chart->FindComponent("Series2"));
    ASSERT_NE(BOut, nullptr);
    EXPECT_TRUE(Case.Holds(BOut));
    EXPECT_EQ(AsText(Store(B.Chart)), Text);
    EXPECT_TRUE(PaintTheSame(A, B.Chart));
  }
}

// A series without a colour of its own takes, when read, the first palette colour that no series
// read before it holds and that is not the background's. One that holds another (because the
// colour it took was freed or taken later) writes it, so that every series keeps its colour; one
// that holds what reading gives writes nothing.
TEST(RandomChartStream, AutomaticSeriesColoursComeBackAsTheyWere) {
  struct TCase {
    const char* Name;
    std::function<void(TChart*)> Build;
    std::vector<bool> Written;  // SeriesColor written, series by series
  };
  auto Add = [](TChart* C, int N, bool Fast = false) {
    for (int I = 1; I <= N; ++I) {
      TChartSeries* S = Fast ? static_cast<TChartSeries*>(AddToChart<TFastLineSeries>(C, "Series" + std::to_string(I)))
                             : AddToChart<TAreaSeries>(C, "Series" + std::to_string(I));
      for (int P = 0; P < 4; ++P) S->AddXY(P, P * I % 5);
      S->ManualData = true;
    }
  };
  auto Series = [](TChart* C, int I) { return C->GetSeries(I); };
  const std::vector<TCase> Cases = {
      {"fresh series", [&](TChart* C) { Add(C, 3); }, {false, false, false}},
      {"the first series given another colour", [&](TChart* C) {
         Add(C, 3);
         Series(C, 0)->SetSeriesColor(0xFF123456);
       },
       {true, true, true}},
      {"fast lines, the first given another colour", [&](TChart* C) {
         Add(C, 3, true);
         Series(C, 0)->SetSeriesColor(0xFF123456);
       },
       {true, true, true}},
      {"the middle series removed", [&](TChart* C) {
         Add(C, 3);
         delete Series(C, 1);
       },
       {false, true}},
      {"the background given the first series' colour", [&](TChart* C) {
         Add(C, 2);
         C->SetColor(Series(C, 0)->GetSeriesColor());
       },
       {true, false}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TChartOnForm Made = ChartOnForm();
    TChart* A = Made.Chart;
    Case.Build(A);
    const std::vector<Byte> First = Store(A);
    const String Text = AsText(First);
    ASSERT_EQ(A->SeriesCount(), static_cast<std::int32_t>(Case.Written.size()));
    for (std::int32_t I = 0; I < A->SeriesCount(); ++I) {
      const String Own = Text.substr(Text.find("object " + A->GetSeries(I)->GetName() + ":"));
      EXPECT_EQ(Own.substr(0, Own.find("\n  end")).find("SeriesColor") != String::npos, Case.Written[I])
          << A->GetSeries(I)->GetName() << "\n" << Text;
    }
    TChartOnForm B = ReadOnFreshForm(First, ChartWidth, ChartHeight);
    ASSERT_EQ(B.Chart->SeriesCount(), A->SeriesCount());
    for (std::int32_t I = 0; I < A->SeriesCount(); ++I)
      EXPECT_EQ(B.Chart->GetSeries(I)->GetSeriesColor(), A->GetSeries(I)->GetSeriesColor()) << I;
    EXPECT_EQ(AsText(Store(B.Chart)), Text);
    EXPECT_TRUE(PaintTheSame(A, B.Chart)) << Text;
  }
}

// A seed builds the same chart each time, so that a failing seed can be looked at again, and
// values left out by a narrowing leave the others as they were.
TEST(RandomChartStream, ASeedBuildsTheSameChartEachTime) {
  TRandomChart A = MakeRandomChart(7, Permille, ChartWidth, ChartHeight);
  TOwned<TForm> AForm(A.Form);
  TRandomChart B = MakeRandomChart(7, Permille, ChartWidth, ChartHeight);
  TOwned<TForm> BForm(B.Form);
  EXPECT_GT(A.Changed.size(), 10u);
  EXPECT_EQ(A.Changed, B.Changed);
  EXPECT_EQ(Store(A.Chart), Store(B.Chart));
  TRandomChart Odd = MakeRandomChart(7, Permille, ChartWidth, ChartHeight, [](std::size_t I) { return I % 2 == 1; });
  TOwned<TForm> OddForm(Odd.Form);
  EXPECT_EQ(Odd.Chosen, A.Chosen);
  for (const String& P : Odd.Changed)
    EXPECT_NE(std::find(A.Changed.begin(), A.Changed.end(), P), A.Changed.end()) << P;
}

}  // namespace
}  // namespace zel::testing
