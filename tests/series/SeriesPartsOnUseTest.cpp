// Property test: the parts a series makes when they are first used (its selection and hover
// settings, its brush and the brush's gradient, its legend settings, the texts a series or a value
// list seldom sets) behave as if they had been made with the series.
//
// Random series from a fixed seed go through the same random steps twice: on chart A as the steps
// come, on chart B with every part the series holds made before and after each step (the eager
// twin). Steps set and read the parts through their getters and setters in random order, free
// the selection settings, follow the mouse onto a point, and copy (Assign) another series that
// went through random steps of its own, lazy for A and eager for B. Then both charts must store
// the same bytes and the same text, paint the same pixels and answer the same through the
// getters; read back, the chart stores and paints as it does with every part made at once.
//
// ZEL_SERIES_PARTS_CASES widens the run (default 60), ZEL_SERIES_PARTS_CASE=n replays case n
// alone, ZEL_SERIES_PARTS_SEED changes the seed. A failure prints its case number and steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "tests/support/ChartRoundTrip.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/StreamText.h"
#include "zelgraph/canvas/Pens.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/series/Area.h"
#include "zelgraph/series/FastLine.h"

namespace zel::testing {
namespace {

using zeltest::TSeededRandom;

constexpr std::uint64_t DefaultSeed = 0x5E7A11E5CA9E0001ull;

int EnvInt(const char* Name, int Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::atoi(V) : Default;
}

enum class TKind { Fast, Area };

enum class TOp {
  ShowSelection,    // ShowSelection(A, B)
  HoverVisible,     // GetSelected()->GetHover()->SetVisible(A)
  SelectedVisible,  // GetSelected()->SetVisible(A)
  HoverPenColor,    // GetSelected()->GetHover()->GetPen()->SetColor(Color)
  FreeSelected,     // SetSelected(nullptr)
  ReadSelected,     // GetSelected()
  BrushColor,       // GetBrush()->SetColor(Color)
  BrushKind,        // GetBrush()->SetKind(None or Solid)
  GradientColor,    // the brush's platform gradient: SetColor(Color)
  ShowInLegend,     // SetShowInLegend(A)
  LegendTitle,      // SetLegendTitle("" or "T")
  ListName,         // X or Y values: SetName(its own or "Other")
  ValueSource,      // Y values: SetValueSource("" or "Y")
  SeriesSources,    // SetColorSource / SetXLabelsSource ("" or "Z")
  Read,             // every getter that may make a part, values thrown away
  Mouse,            // the mouse onto point A (or off the line)
  Assign,           // Assign(another series after steps of its own)
  Count
};

const char* const OpNames[] = {"ShowSelection", "HoverVisible", "SelectedVisible", "HoverPenColor", "FreeSelected",
                               "ReadSelected",  "BrushColor",   "BrushKind",       "GradientColor", "ShowInLegend",
                               "LegendTitle",   "ListName",     "ValueSource",     "SeriesSources", "Read",
                               "Mouse",         "Assign"};
static_assert(std::size(OpNames) == static_cast<std::size_t>(TOp::Count));

struct TStep {
  TOp Op = TOp::Read;
  int A = 0, B = 0;
  TAlphaColor Color = 0;
  TKind SourceKind = TKind::Fast;
  std::vector<TStep> SourceSteps;  // Assign: the steps the copied series went through
};

struct TCase {
  int Index = 0;
  TKind Kind = TKind::Fast;
  bool Legend = false;
  std::vector<double> X, Y;
  std::vector<TStep> Steps;
};

const char* KindName(TKind K) { return K == TKind::Fast ? "fastline" : "area"; }

void Describe(std::ostringstream& S, const std::vector<TStep>& Steps, const String& Indent) {
  for (const TStep& T : Steps) {
    S << Indent << OpNames[static_cast<int>(T.Op)] << " " << T.A << " " << T.B << " " << std::hex << T.Color
      << std::dec;
    if (T.Op == TOp::Assign) {
      S << " from " << KindName(T.SourceKind) << "\n";
      Describe(S, T.SourceSteps, Indent + "    ");
    } else {
      S << "\n";
    }
  }
}

String Describe(const TCase& C) {
  std::ostringstream S;
  S << "case " << C.Index << ": " << KindName(C.Kind) << ", " << C.X.size() << " points"
    << (C.Legend ? ", legend shown" : "") << "\n";
  Describe(S, C.Steps, "  ");
  return S.str();
}

std::vector<TStep> MakeSteps(TSeededRandom& R, int Count, bool OnChart, int Points) {
  static const TAlphaColor Palette[] = {0xFFFF0000, 0xFF00A000, 0xFF2040C0, 0x80FF8000, 0xFF000000};
  std::vector<TStep> Steps;
  for (int I = 0; I < Count; ++I) {
    TStep T;
    do {
      T.Op = static_cast<TOp>(R.Int(0, static_cast<int>(TOp::Count) - 1));
    } while (!OnChart && (T.Op == TOp::Mouse || T.Op == TOp::Assign));
    T.A = R.Int(0, 1);
    T.B = R.Int(0, 1);
    T.Color = R.Pick(Palette);
    if (T.Op == TOp::Mouse) T.A = R.Chance(0.8) ? R.Int(0, Points - 1) : -1;
    if (T.Op == TOp::Assign) {
      T.SourceKind = R.Chance(0.6) ? TKind::Fast : TKind::Area;
      T.SourceSteps = MakeSteps(R, R.Int(0, 5), false, Points);
    }
    Steps.push_back(std::move(T));
  }
  return Steps;
}

TCase MakeCase(std::uint64_t Seed, int Index) {
  TSeededRandom R(Seed ^ (static_cast<std::uint64_t>(Index) + 1) * 0x9E3779B97F4A7C15ull);
  TCase C;
  C.Index = Index;
  C.Kind = R.Chance(0.6) ? TKind::Fast : TKind::Area;
  C.Legend = R.Chance(0.4);
  const int Points = R.Int(2, 12);
  for (int I = 0; I < Points; ++I) {
    C.X.push_back(I * 10.0);
    C.Y.push_back(R.Uniform(0, 100));
  }
  C.Steps = MakeSteps(R, R.Int(1, 10), true, Points);
  return C;
}

// One of the twins: a series, and (for the eager twin) whether its selection settings exist, as
// the program sees them (made or still to be made).
struct TTwin {
  bool Eager = false;
  TChart* Chart = nullptr;
  TChartSeries* Series = nullptr;
  bool SelectedExists = false;

  // The eager twin makes every part the series holds.
  void MakeParts() {
    if (!Eager) return;
    if (SelectedExists) Series->GetSelected();
    TZelBrush* Brush = Series->GetBrush();
    static_cast<TBrush*>(Brush)->GetGradient();
    Series->GetLegend();
    for (TChartValueList* L : {Series->GetXValues(), Series->GetYValues()}) {
      const String Name = L->GetName();
      L->SetName(Name + "~");
      L->SetName(Name);
    }
  }
};

TChartSeries* NewSeries(TKind Kind, TComponent* Owner) {
  if (Kind == TKind::Fast) return Create<TFastLineSeries>(Owner);
  return Create<TAreaSeries>(Owner);
}

void Apply(TTwin& T, const TStep& Step);

// A series of Kind after Steps, lazy or eager as the twin is; the caller frees it.
TTwin MadeSource(const TTwin& Like, TKind Kind, const std::vector<TStep>& Steps) {
  TTwin Source;
  Source.Eager = Like.Eager;
  Source.Series = NewSeries(Kind, nullptr);
  Source.SelectedExists = Kind == TKind::Fast;
  Source.MakeParts();
  for (const TStep& S : Steps) Apply(Source, S);
  return Source;
}

void Apply(TTwin& T, const TStep& Step) {
  TChartSeries* S = T.Series;
  switch (Step.Op) {
    case TOp::ShowSelection:
      S->ShowSelection(Step.A != 0, Step.B != 0);
      T.SelectedExists = true;
      break;
    case TOp::HoverVisible:
      S->GetSelected()->GetHover()->SetVisible(Step.A != 0);
      T.SelectedExists = true;
      break;
    case TOp::SelectedVisible:
      S->GetSelected()->SetVisible(Step.A != 0);
      T.SelectedExists = true;
      break;
    case TOp::HoverPenColor:
      S->GetSelected()->GetHover()->GetPen()->SetColor(Step.Color);
      T.SelectedExists = true;
      break;
    case TOp::FreeSelected:
      S->SetSelected(nullptr);
      T.SelectedExists = false;
      break;
    case TOp::ReadSelected:
      S->GetSelected();
      T.SelectedExists = true;
      break;
    case TOp::BrushColor:
      S->GetBrush()->SetColor(Step.Color);
      break;
    case TOp::BrushKind:
      S->GetBrush()->SetKind(Step.A != 0 ? TBrushKind::None : TBrushKind::Solid);
      break;
    case TOp::GradientColor:
      static_cast<TBrush*>(S->GetBrush())->GetGradient()->SetColor(Step.Color);
      break;
    case TOp::ShowInLegend:
      S->SetShowInLegend(Step.A != 0);
      break;
    case TOp::LegendTitle:
      S->SetLegendTitle(Step.A != 0 ? "T" : "");
      break;
    case TOp::ListName: {
      TChartValueList* L = Step.A != 0 ? S->GetXValues() : S->GetYValues();
      L->SetName(Step.B != 0 ? String("Other") : String(Step.A != 0 ? "X" : "Y"));
      break;
    }
    case TOp::ValueSource:
      S->GetYValues()->SetValueSource(Step.A != 0 ? "Y" : "");
      break;
    case TOp::SeriesSources:
      if (Step.B != 0)
        S->SetColorSource(Step.A != 0 ? "Z" : "");
      else
        S->SetXLabelsSource(Step.A != 0 ? "Z" : "");
      break;
    case TOp::Read: {
      // Reading makes nothing that changes what is stored or shown.
      std::int64_t Sink = S->GetShowInLegend() + S->GetLegendTitle().size() + S->GetColorSource().size() +
                          S->GetXLabelsSource().size() + S->GetYValues()->GetValueSource().size() +
                          S->HoverEnabled() + S->HoverIndex() + S->GetBrush()->GetColor();
      if (Step.A != 0) Sink += S->GetLegend()->GetVisible();
      if (Step.B != 0 && T.SelectedExists) Sink += S->GetSelected()->GetVisible();
      (void)Sink;
      break;
    }
    case TOp::Mouse: {
      // The first paint places the axes; then the mouse goes onto the point (or nowhere).
      const TOwned<TBitmap> Laid(PaintToBitmap(T.Chart));
      // (A copied series may have other points, or none.)
      const bool OnPoint = Step.A >= 0 && Step.A < S->Count();
      const std::int32_t X = OnPoint ? S->CalcXPos(Step.A) : 1;
      const std::int32_t Y = OnPoint ? S->CalcYPos(Step.A) : 1;
      S->CheckMouse(X, Y);
      break;
    }
    case TOp::Assign: {
      TTwin Source = MadeSource(T, Step.SourceKind, Step.SourceSteps);
      S->Assign(Source.Series);
      T.SelectedExists = Source.SelectedExists;
      Source.Series->Free();
      break;
    }
    case TOp::Count:
      break;
  }
  T.MakeParts();
}

TOwned<TChart> MakeChart(const TCase& C, TTwin& T) {
  TOwned<TChart> Chart(Create<TChart>(nullptr));
  Chart->SetName("Chart1");
  Chart->SetBounds(0, 0, 320, 240);
  Chart->GetLegend()->SetVisible(C.Legend);
  T.Chart = Chart.get();
  T.Series = C.Kind == TKind::Fast ? static_cast<TChartSeries*>(AddToChart<TFastLineSeries>(Chart.get(), "Series1"))
                                   : AddToChart<TAreaSeries>(Chart.get(), "Series1");
  T.Series->SetSeriesColor(0xFF3050A0);
  for (std::size_t I = 0; I < C.X.size(); ++I) T.Series->AddXY(C.X[I], C.Y[I]);
  T.SelectedExists = C.Kind == TKind::Fast;
  T.MakeParts();
  return Chart;
}

// What the getters answer; reading may make parts, which is why it runs after the streams.
String Answers(TChartSeries* S) {
  std::ostringstream A;
  A << S->GetShowInLegend() << "|" << S->GetLegendTitle() << "|" << S->GetColorSource() << "|"
    << S->GetXLabelsSource() << "|" << S->GetXValues()->GetName() << "|" << S->GetYValues()->GetName() << "|"
    << S->GetYValues()->GetValueSource() << "|" << S->HoverEnabled() << "|" << S->HoverIndex() << "|" << std::hex
    << S->GetBrush()->GetColor() << "|" << static_cast<int>(S->GetBrush()->GetKind()) << "|"
    << static_cast<TBrush*>(S->GetBrush())->GetGradient()->GetColor() << "|" << S->GetSelected()->GetVisible()
    << "|" << S->GetSelected()->GetHover()->GetVisible() << "|" << S->GetSelected()->GetHover()->GetPen()->GetColor();
  return A.str();
}

// The findings of one case; empty when the twins agree.
String RunCase(const TCase& C) {
  TTwin Lazy, Eager;
  Eager.Eager = true;
  TOwned<TChart> A = MakeChart(C, Lazy);
  TOwned<TChart> B = MakeChart(C, Eager);
  for (const TStep& Step : C.Steps) {
    Apply(Lazy, Step);
    Apply(Eager, Step);
  }
  std::ostringstream F;
  const std::vector<Byte> StoredA = Store(A.get()), StoredB = Store(B.get());
  if (StoredA != StoredB) F << "  the stored bytes differ\n";
  const String TextA = AsText(StoredA), TextB = AsText(StoredB);
  if (TextA != TextB) F << "  the stored text differs:\n--- lazy\n" << TextA << "--- eager\n" << TextB;
  // Read back, as read and with every part of its series made, it stores and paints the same.
  TOwned<TChart> Read = ReadInto(StoredA, 320, 240), ReadEager = ReadInto(StoredA, 320, 240);
  if (ReadEager->SeriesCount() == 1) {
    TTwin T;
    T.Eager = true;
    T.Series = ReadEager->GetSeries(0);
    T.SelectedExists = C.Kind == TKind::Fast || T.Series->ExistingSelected() != nullptr;
    T.MakeParts();
  }
  if (Store(Read.get()) != Store(ReadEager.get())) F << "  the stream read back stores other bytes made eagerly\n";
  if (const ::testing::AssertionResult Same = PaintTheSame(Read.get(), ReadEager.get()); !Same)
    F << "  the chart read back paints otherwise made eagerly: " << Same.message() << "\n";
  if (const ::testing::AssertionResult Same = PaintTheSame(A.get(), B.get()); !Same)
    F << "  the paint differs: " << Same.message() << "\n";
  const String AnswersA = Answers(Lazy.Series), AnswersB = Answers(Eager.Series);
  if (AnswersA != AnswersB) F << "  the getters answer " << AnswersA << " (lazy), " << AnswersB << " (eager)\n";
  return F.str();
}

// A series copied from one that never made its parts takes the parts a new series has: the
// brush, the brush's gradient and the selection settings of the source's kind.
TEST(SeriesPartsOnUse, CopyingPartsNeverMadeGivesThePartsOfANewSeries) {
  TOwned<TChartSeries> Fresh(Create<TFastLineSeries>(nullptr)), Copy(Create<TFastLineSeries>(nullptr));
  const TAlphaColor Brush = Fresh->GetBrush()->GetColor();
  const TAlphaColor Gradient = static_cast<TBrush*>(Fresh->GetBrush())->GetGradient()->GetColor();
  TOwned<TChartSeries> Source(Create<TFastLineSeries>(nullptr));
  Copy->GetBrush()->SetColor(0xFF123456);
  static_cast<TBrush*>(Copy->GetBrush())->GetGradient()->SetColor(0xFF654321);
  Copy->GetSelected()->GetHover()->SetVisible(true);
  Copy->GetSelected()->SetVisible(true);
  Copy->Assign(Source.get());
  EXPECT_EQ(Copy->GetBrush()->GetColor(), Brush);
  EXPECT_EQ(static_cast<TBrush*>(Copy->GetBrush())->GetGradient()->GetColor(), Gradient);
  EXPECT_FALSE(Copy->HoverEnabled());
  EXPECT_FALSE(Copy->GetSelected()->GetVisible());
  EXPECT_EQ(Store(Copy.get()), Store(Fresh.get()));
}

TEST(SeriesPartsOnUse, PartsMadeOnFirstUseStoreAndPaintAsPartsMadeWithTheSeries) {
  const char* SeedText = std::getenv("ZEL_SERIES_PARTS_SEED");
  const std::uint64_t Seed = SeedText && *SeedText ? std::strtoull(SeedText, nullptr, 0) : DefaultSeed;
  const int One = EnvInt("ZEL_SERIES_PARTS_CASE", -1);
  const int Cases = EnvInt("ZEL_SERIES_PARTS_CASES", 60);
  int Failed = 0, Ran = 0;
  for (int I = One >= 0 ? One : 0; I < (One >= 0 ? One + 1 : Cases); ++I) {
    const TCase C = MakeCase(Seed, I);
    const String Findings = RunCase(C);
    ++Ran;
    if (Findings.empty()) continue;
    if (++Failed <= 5) ADD_FAILURE() << Describe(C) << Findings;
  }
  EXPECT_EQ(Failed, 0) << Failed << " of " << Ran << " cases failed (replay one with ZEL_SERIES_PARTS_CASE=n)";
}

}  // namespace
}  // namespace zel::testing
