// A plain load of a session file, to compare the viewer's --load-and-exit with: one thread, no
// library. It reads the file a block at a time, parses every sample with std::from_chars into X
// and Y arrays (the points a chart keeps, 16 bytes each, as the viewer keeps them), then reduces
// each record to the first, lowest, highest and last point of every pixel column of a 640 x 440
// picture, draws the title, two axes, a legend and the lines with QPainter and writes a PNG.
//
//   load_reference FILE OUT.png
//
// It prints load_ms and paint_ms like the viewer's timing run. Bad input ends it with status 1.
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TRecord {
  std::string Name;
  std::vector<double> X, Y;
};

bool Fail(const char* What, std::size_t Line) {
  std::fprintf(stderr, "load_reference: %s (line %zu)\n", What, Line);
  return false;
}

// One record line: "date;time;sample;..." placed from 1000 * Index to 1000 * (Index + 1).
bool ParseRecord(std::string_view Line, std::size_t Index, std::size_t LineNo, TRecord& R) {
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  const std::size_t D = Line.find(';');
  if (D == std::string_view::npos) return Fail("no date", LineNo);
  const std::size_t T = Line.find(';', D + 1);
  const std::size_t TimeEnd = T == std::string_view::npos ? Line.size() : T;
  R.Name = std::string(Line.substr(0, D)) + " " + std::string(Line.substr(D + 1, TimeEnd - D - 1));
  if (T == std::string_view::npos) return true;
  std::string_view Rest = Line.substr(T + 1);
  const std::size_t Count = static_cast<std::size_t>(std::count(Rest.begin(), Rest.end(), ';')) + 1;
  R.X.resize(Count);
  R.Y.resize(Count);
  const double Span = Count > 1 ? static_cast<double>(Count - 1) : 0.0;
  const char* P = Rest.data();
  const char* End = P + Rest.size();
  for (std::size_t K = 0; K < Count; ++K) {
    double V = 0;
    const auto [Next, Ec] = std::from_chars(P, End, V);
    if (Ec != std::errc() || (Next != End && *Next != ';')) return Fail("bad sample", LineNo);
    R.X[K] = Span > 0 ? static_cast<double>(K) * 1000.0 / Span + 1000.0 * static_cast<double>(Index)
                      : 1000.0 * static_cast<double>(Index);
    R.Y[K] = V;
    P = Next == End ? End : Next + 1;
  }
  return true;
}

bool ReadSession(const char* FileName, std::string& Title, std::vector<TRecord>& Records) {
  std::FILE* F = std::fopen(FileName, "rb");
  if (!F) return Fail("cannot open the file", 0);
  std::vector<char> Block(8 << 20);
  std::string Carry;
  std::size_t LineNo = 0;
  bool Ok = true;
  auto TakeLine = [&](std::string_view Line) {
    ++LineNo;
    if (LineNo == 1) Title = std::string(Line);
    if (LineNo <= 2) return true;
    Records.emplace_back();
    return ParseRecord(Line, Records.size() - 1, LineNo, Records.back());
  };
  for (;;) {
    const std::size_t Got = std::fread(Block.data(), 1, Block.size(), F);
    if (Got == 0) break;
    std::string_view Data(Block.data(), Got);
    std::size_t Start = 0;
    for (std::size_t Nl; Ok && (Nl = Data.find('\n', Start)) != std::string_view::npos; Start = Nl + 1) {
      if (Carry.empty()) {
        Ok = TakeLine(Data.substr(Start, Nl - Start));
      } else {
        Carry.append(Data.substr(Start, Nl - Start));
        Ok = TakeLine(Carry);
        Carry.clear();
      }
    }
    if (!Ok) break;
    Carry.append(Data.substr(Start));
  }
  std::fclose(F);
  if (Ok && !Carry.empty()) Ok = TakeLine(Carry);
  return Ok;
}

void Paint(const std::string& Title, const std::vector<TRecord>& Records, QImage& Picture) {
  Picture.fill(Qt::white);
  QPainter P(&Picture);
  const QRect Plot(50, 30, Picture.width() - 170, Picture.height() - 60);
  double MinY = std::numeric_limits<double>::infinity(), MaxY = -MinY;
  for (const TRecord& R : Records)
    for (double V : R.Y) MinY = std::min(MinY, V), MaxY = std::max(MaxY, V);
  if (!(MinY <= MaxY)) MinY = 0, MaxY = 1;
  if (MaxY == MinY) MaxY = MinY + 1;
  const double MaxX = 1000.0 * static_cast<double>(std::max<std::size_t>(Records.size(), 1));
  P.drawText(QRect(0, 5, Picture.width(), 20), Qt::AlignHCenter, QString::fromStdString(Title));
  P.drawLine(Plot.bottomLeft(), Plot.bottomRight());
  P.drawLine(Plot.bottomLeft(), Plot.topLeft());
  for (int I = 0; I <= 4; ++I) {
    const double V = MinY + (MaxY - MinY) * I / 4;
    const int Y = Plot.bottom() - Plot.height() * I / 4;
    P.drawText(QRect(0, Y - 8, 45, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(V, 'g', 4));
    const int X = Plot.left() + Plot.width() * I / 4;
    P.drawText(QRect(X - 30, Plot.bottom() + 4, 60, 16), Qt::AlignHCenter, QString::number(MaxX * I / 4, 'g', 5));
  }
  const double Sx = Plot.width() / MaxX, Sy = Plot.height() / (MaxY - MinY);
  QPolygonF Line;
  for (std::size_t I = 0; I < Records.size(); ++I) {
    const TRecord& R = Records[I];
    const QColor Colour = QColor::fromHsv(static_cast<int>(I * 47 % 360), 200, 200);
    if (I < 24) {
      P.setPen(Qt::black);
      P.fillRect(QRect(Plot.right() + 10, 30 + static_cast<int>(I) * 16, 10, 10), Colour);
      P.drawText(QPoint(Plot.right() + 24, 40 + static_cast<int>(I) * 16), QString::fromStdString(R.Name));
    }
    // Each pixel column keeps its first, lowest, highest and last point: the same pixels.
    Line.clear();
    int Column = std::numeric_limits<int>::min();
    double First = 0, Low = 0, High = 0, Last = 0;
    auto Flush = [&] {
      if (Column == std::numeric_limits<int>::min()) return;
      for (double V : {First, Low, High, Last})
        Line.append(QPointF(Column, Plot.bottom() - (V - MinY) * Sy));
    };
    for (std::size_t K = 0; K < R.X.size(); ++K) {
      const int C = static_cast<int>(std::lround(Plot.left() + R.X[K] * Sx));
      const double V = R.Y[K];
      if (C != Column) {
        Flush();
        Column = C, First = Low = High = Last = V;
      } else {
        Low = std::min(Low, V), High = std::max(High, V), Last = V;
      }
    }
    Flush();
    P.setPen(Colour);
    P.drawPolyline(Line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE OUT.png\n", argv[0]);
    return 2;
  }
  QGuiApplication App(argc, argv);
  using Clock = std::chrono::steady_clock;
  const auto T0 = Clock::now();
  std::string Title;
  std::vector<TRecord> Records;
  if (!ReadSession(argv[1], Title, Records)) return 1;
  const auto T1 = Clock::now();
  QImage Picture(640, 440, QImage::Format_ARGB32_Premultiplied);
  Paint(Title, Records, Picture);
  const auto T2 = Clock::now();
  if (!Picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) return Fail("cannot write the picture", 0), 1;
  const auto Ms = [](auto D) { return std::chrono::duration<double, std::milli>(D).count(); };
  std::printf("records=%zu load_ms=%.1f paint_ms=%.1f\n", Records.size(), Ms(T1 - T0), Ms(T2 - T1));
  return 0;
}
