// Pictures at a fractional ratio (1.25, 1.5, 1.75, 2.25): a unit covers one device pixel or two
// (two or three at 2.25). Strokes in neighbouring units still meet in device pixels, so a line
// crowded into every unit column of a band leaves no device column undrawn; a check mark stays
// one thin mark, the mark of ratio 1 unit for unit; pictures of controls side by side leave no
// device column between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "zelgraph/canvas/PlatformCanvas.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/chart/Legend.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/series/FastLine.h"

namespace zel::hidpi {
namespace {

constexpr TAlphaColor Ink = 0xFFFF0000;

// The device sizes of pictures: rounded up, so that a picture covers every device pixel its
// control touches (rounded to nearest, two charts side by side at 1.25 leave a seam).
TEST(ScaledPixels, RoundUpToCoverEveryDevicePixelTouched) {
  struct TCase {
    float Size, Scale;
    int Pixels;
  };
  const TCase Cases[] = {
      {320, 1.25f, 400}, {301, 1.25f, 377}, {201, 1.25f, 252}, {303, 1.5f, 455}, {303, 1.75f, 531},
      {101, 2.25f, 228}, {100, 2, 200},     {301, 1, 301},
      {10, 1.1f, 11},  // 11.0000002: only the float scale's rounding misses the whole number
      {0, 1.25f, 0},     {-5, 2, 0},        {100, 0, 100},     {100, -2, 100},    {100, NAN, 100},
      {1e9f, 2, 65536},  // no larger than a bitmap can be
  };
  for (const TCase& K : Cases) EXPECT_EQ(ScaledPixels(K.Size, K.Scale), K.Pixels) << K.Size << " at " << K.Scale;
}

TEST(FractionalScale, ChartsSideBySideLeaveNoDeviceColumnBetweenThem) {
  // Two opaque charts of 301 units side by side on a form, from unit Left to Left + 602: every
  // device column from the first one wholly inside (Left x Scale rounded up) to the last one
  // wholly inside ((Left + 602) x Scale rounded down, exclusive) is painted by one chart or the
  // other. (Where a chart's edge falls a quarter into a device pixel, a picture rounded to
  // nearest ends a device pixel before the next chart's begins.)
  struct TCase {
    float Scale;
    int Left, First, End;
  };
  const TCase Cases[] = {{1.25f, 1, 2, 753},  {1.25f, 10, 13, 765}, {1.5f, 1, 2, 904},
                         {1.75f, 1, 2, 1055}, {2.25f, 1, 3, 1356},  {2.25f, 10, 23, 1377}};
  for (const TCase& K : Cases) {
    TOwned<TForm> Form(TForm::CreateNew(nullptr));
    Form->SetBounds(0, 0, 640, 240);
    for (int I = 0; I < 2; ++I) {
      auto* Chart = Create<TChart>(Form.get());
      Chart->SetParent(Form.get());
      Chart->SetBounds(float(K.Left + 301 * I), 10, 301, 201);
      Chart->SetColor(0xFF102030);
    }
    const TOwned<TBitmap> B(PaintToBitmap(Form.get(), K.Scale));
    ASSERT_EQ(B->GetBitmapScale(), K.Scale);
    std::vector<int> Seams;
    for (int X = K.First; X < K.End; ++X)
      for (int Y = int(std::ceil(20 * K.Scale)); Y < int(200 * K.Scale); ++Y)
        if (AlphaOf(B->GetPixel(X, Y)) != 0xFF) {
          Seams.push_back(X);
          break;
        }
    EXPECT_TRUE(Seams.empty()) << "at " << K.Scale << " from " << K.Left << ", " << Seams.size()
                               << " device columns not painted, first " << (Seams.empty() ? -1 : Seams.front());
    if (K.Left == 1) {
      EXPECT_THROW(TOwned<TBitmap>(PaintToBitmap(Form.get(), 0)), EArgumentOutOfRangeException);
      EXPECT_THROW(TOwned<TBitmap>(PaintToBitmap(Form.get(), NAN)), EArgumentOutOfRangeException);
    }
  }
}

// A fast line crowded into every unit column of a band (each column's points go from the
// band's top to its bottom and back), painted at a scale: every device pixel inside the band
// has the line's colour, in both of the fast line's ways of drawing (the merged polyline and the
// strokes point by point).
struct TBandCase {
  float Scale;
  TFastLineDrawStyle Style;
};

class DenseBand : public ::testing::TestWithParam<TBandCase> {};

TEST_P(DenseBand, LeavesNoDeviceColumnUndrawn) {
  const TBandCase K = GetParam();
  constexpr int Width = 320, Height = 220;
  TOwned<TChart> Chart(Create<TChart>(nullptr));
  Chart->SetBounds(0, 0, Width, Height);
  Chart->SetView3D(false);
  Chart->SetBufferedDisplay(false);
  Chart->GetLegend()->SetVisible(false);
  auto* Line = Create<TFastLineSeries>(Chart.get());
  Chart->AddSeries(Line);
  Line->SetSeriesColor(Ink);
  Line->SetDrawStyle(K.Style);
  Chart->GetBottomAxis()->SetMinMax(0, 300);
  Chart->GetLeftAxis()->SetMinMax(0, 100);
  Line->BeginUpdate();
  for (int I = 0; I <= 300 * 16; ++I) Line->AddXY(I / 16.0, I % 2 ? 70 : 30);
  Line->EndUpdate();
  TBitmap B(ScaledPixels(Width, K.Scale), ScaledPixels(Height, K.Scale));
  B.SetBitmapScale(K.Scale);
  TCanvas* C = B.GetCanvas();
  C->BeginScene();
  Chart->Draw(C, TRectF(0, 0, Width, Height));
  C->EndScene();
  // The band's units, a unit inside its ends, and the device pixels wholly inside them.
  const int Left = Chart->GetBottomAxis()->CalcXPosValue(2), Right = Chart->GetBottomAxis()->CalcXPosValue(298);
  const int Top = Chart->GetLeftAxis()->CalcYPosValue(68), Bottom = Chart->GetLeftAxis()->CalcYPosValue(32);
  ASSERT_GT(Right - Left, 250);
  ASSERT_GT(Bottom - Top, 60);
  std::vector<int> Undrawn;
  int Pixels = 0;
  for (int X = int(std::ceil(Left * K.Scale)); X < int(Right * K.Scale); ++X) {
    bool Hole = false;
    for (int Y = int(std::ceil(Top * K.Scale)); Y < int(Bottom * K.Scale); ++Y) {
      Hole |= B.GetPixel(X, Y) != Ink;
      Pixels += B.GetPixel(X, Y) != Ink;
    }
    if (Hole) Undrawn.push_back(X);
  }
  EXPECT_TRUE(Undrawn.empty()) << Undrawn.size() << " device columns with a hole (" << Pixels
                               << " pixels), the first at " << (Undrawn.empty() ? -1 : Undrawn.front());
}

INSTANTIATE_TEST_SUITE_P(
    Scale, DenseBand,
    ::testing::Values(TBandCase{1.25f, TFastLineDrawStyle::flAll}, TBandCase{1.25f, TFastLineDrawStyle::flSegments},
                      TBandCase{1.5f, TFastLineDrawStyle::flAll}, TBandCase{1.5f, TFastLineDrawStyle::flSegments},
                      TBandCase{1.75f, TFastLineDrawStyle::flAll}, TBandCase{1.75f, TFastLineDrawStyle::flSegments},
                      TBandCase{2, TFastLineDrawStyle::flAll}, TBandCase{2, TFastLineDrawStyle::flSegments},
                      TBandCase{2.25f, TFastLineDrawStyle::flAll}, TBandCase{2.25f, TFastLineDrawStyle::flSegments}),
    [](const ::testing::TestParamInfo<TBandCase>& I) {
      std::string S = std::to_string(int(std::lround(I.param.Scale * 100)));
      return "Ratio" + S + (I.param.Style == TFastLineDrawStyle::flAll ? "Polyline" : "Strokes");
    });

// A legend's check mark (seven one-unit strokes in neighbouring unit columns) at a scale: its
// black pixels inside the box are one piece, as at scale 1, not stubs with device columns
// between them.
TEST(FractionalScale, ACheckMarkStaysOneMark) {
  for (float S : {1.25f, 1.5f, 1.75f, 2.0f, 2.25f}) {
    TBitmap B(ScaledPixels(40, S), ScaledPixels(40, S));
    B.SetBitmapScale(S);
    B.Clear(TAlphaColors::White);
    TOwned<TZelCanvas3D> Canvas(Create<TZelCanvas3D>());
    Canvas->SetCanvas(B.GetCanvas());
    B.GetCanvas()->BeginScene();
    Canvas->DrawCheckBox(10, 10, true, TAlphaColors::White, true);
    B.GetCanvas()->EndScene();
    Canvas->SetCanvas(nullptr);
    // The mark lies in units 13 .. 19 across and 13 .. 20 down; the box's black frame in unit 11
    // (widened into unit 12 at most). Its black device pixels from unit 13 on (the first device
    // pixel whose centre lies past the unit's edge), in 4-connected pieces.
    const int X0 = int(std::floor(13 * S + 0.5f)), Y0 = X0, X1 = int(22 * S), Y1 = X1;
    std::vector<std::vector<int>> Piece(std::size_t(Y1 - Y0), std::vector<int>(std::size_t(X1 - X0), 0));
    int Pieces = 0, Black = 0;
    for (int Y = Y0; Y < Y1; ++Y)
      for (int X = X0; X < X1; ++X) {
        if (B.GetPixel(X, Y) != TAlphaColors::Black || Piece[std::size_t(Y - Y0)][std::size_t(X - X0)]) continue;
        ++Pieces;
        std::vector<std::pair<int, int>> Stack{{X, Y}};
        Piece[std::size_t(Y - Y0)][std::size_t(X - X0)] = Pieces;
        while (!Stack.empty()) {
          const auto [PX, PY] = Stack.back();
          Stack.pop_back();
          ++Black;
          for (const auto& [DX, DY] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int NX = PX + DX, NY = PY + DY;
            if (NX < X0 || NY < Y0 || NX >= X1 || NY >= Y1) continue;
            int& Seen = Piece[std::size_t(NY - Y0)][std::size_t(NX - X0)];
            if (Seen || B.GetPixel(NX, NY) != TAlphaColors::Black) continue;
            Seen = Pieces;
            Stack.push_back({NX, NY});
          }
        }
      }
    EXPECT_EQ(Pieces, 1) << "at " << S << " (" << Black << " black pixels)";
    // Every device column from unit 13 to the middle of unit 19 has some of the mark.
    std::vector<int> Empty;
    for (int X = X0; X <= int(19.5f * S); ++X) {
      bool Drawn = false;
      for (int Y = Y0; Y < Y1; ++Y) Drawn |= B.GetPixel(X, Y) == TAlphaColors::Black;
      if (!Drawn) Empty.push_back(X);
    }
    EXPECT_TRUE(Empty.empty()) << "at " << S << ", " << Empty.size() << " device columns without the mark, the first "
                               << (Empty.empty() ? -1 : Empty.front());
  }
}

// A ticked check box drawn at (X, Y) into a picture of 40 x 40 units at a scale, on green.
std::unique_ptr<TBitmap> TickedBox(float S, int X, int Y) {
  auto B = std::make_unique<TBitmap>(ScaledPixels(40, S), ScaledPixels(40, S));
  B->SetBitmapScale(S);
  B->Clear(0xFF00FF00);
  TOwned<TZelCanvas3D> Canvas(Create<TZelCanvas3D>());
  Canvas->SetCanvas(B->GetCanvas());
  B->GetCanvas()->BeginScene();
  Canvas->DrawCheckBox(X, Y, true, TAlphaColors::White, true);
  B->GetCanvas()->EndScene();
  Canvas->SetCanvas(nullptr);
  return B;
}

// The box's inside (units X + 2 .. X + 11) at a scale, a device pixel a character: '#' black,
// '.' white, '?' anything else.
std::string BoxPicture(const TBitmap& B, float S, int X, int Y) {
  std::string Text;
  for (int PY = int(std::ceil((Y + 2) * S)); PY < int((Y + 12) * S); ++PY) {
    for (int PX = int(std::ceil((X + 2) * S)); PX < int((X + 12) * S); ++PX) {
      const TAlphaColor C = B.GetPixel(PX, PY);
      Text += C == TAlphaColors::Black ? '#' : C == TAlphaColors::White ? '.' : '?';
    }
    Text += '\n';
  }
  return Text;
}

// The unit a device pixel belongs to at a scale: the one its centre lies in (a centre on the
// edge between two units, at 1.5 x an odd unit, goes to the one before), as a fill of the unit
// covers it.
int UnitOf(int Pixel, float S) { return int(std::ceil((Pixel + 0.5) / double(S))) - 1; }

// The check mark at every ratio is the mark of ratio 1, unit for unit: each device pixel inside
// the box is black exactly where the unit it lies in is black at ratio 1. The mark stays a thin
// tick (at most 4 units down in any device column) with the box's white between its arms,
// instead of strokes each widened to whole device pixels that fill it into a blob at 1.25 and
// 1.5. Boxes at odd and even units: at 1.5 an odd unit begins inside a device pixel.
TEST(FractionalScale, ACheckMarkIsTheMarkOfRatioOneUnitForUnit) {
  for (const auto& [X, Y] : {std::pair{10, 10}, std::pair{11, 13}}) {
    const std::unique_ptr<TBitmap> One = TickedBox(1, X, Y);
    for (float S : {1.25f, 1.5f, 1.75f, 2.0f, 2.25f}) {
      SCOPED_TRACE("at " + std::to_string(S) + ", the box at " + std::to_string(X) + ", " + std::to_string(Y));
      const std::unique_ptr<TBitmap> B = TickedBox(S, X, Y);
      const std::string Picture = BoxPicture(*B, S, X, Y);
      std::vector<std::pair<int, int>> Wrong;
      int Tallest = 0;
      for (int PX = int(std::ceil((X + 2) * S)); PX < int((X + 12) * S); ++PX) {
        int Run = 0;
        for (int PY = int(std::ceil((Y + 2) * S)); PY < int((Y + 12) * S); ++PY) {
          const bool Black = B->GetPixel(PX, PY) == TAlphaColors::Black;
          Run += Black;
          if (Black != (One->GetPixel(UnitOf(PX, S), UnitOf(PY, S)) == TAlphaColors::Black)) Wrong.push_back({PX, PY});
        }
        Tallest = std::max(Tallest, Run);
      }
      EXPECT_LE(Tallest, int(std::ceil(4 * S))) << "device pixels down in one column\n" << Picture;
      EXPECT_TRUE(Wrong.empty()) << Wrong.size() << " device pixels unlike the mark of ratio 1, the first at "
                                 << (Wrong.empty() ? -1 : Wrong[0].first) << ", "
                                 << (Wrong.empty() ? -1 : Wrong[0].second) << "\n"
                                 << Picture;
    }
  }
}

}  // namespace
}  // namespace zel::hidpi
