// A long capture of short records in the viewer: a day at a record a second (86,400 records of
// 1 to 100 samples) and two days, on its own window's chart (640 x 440), beside a one-core
// yardstick run on the same file in the same run:
//
// - "Capture/Yardstick/N": the file read in one thread and every record parsed with
//   std::from_chars into X and Y arrays of its own (the points a chart keeps), nothing else: the
//   least a load of the file costs on one core.
// - "Capture/Load/N": the window's load of the file (fileLoad). Counters: load_s, and
//   bytes_per_record, the heap a record holds after the load beyond its samples (16 bytes each).
//   Targets: load at most 2 s for a day, at most 1 KB a record.
// - "Capture/Repaint", "Capture/Pan", "Capture/Zoom", "Capture/ZoomFew": the day loaded once; a
//   whole repaint, a pan frame (the bottom axis moved by 1 % of its range), a zoom frame (a
//   tenth of the records in view, moved each frame) and a zoom to 10 records, each drawn anew
//   (not the buffered picture), on the calling thread. Target: at most 0.1 s a paint, and less
//   zoomed to a few records.
//
// The session files are written once into the system's temporary folder.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/LibraryMain.h"
#include "bench/ProcessMemory.h"
#include "bench/SessionGenerator.h"
#include "platform/Bitmap.h"
#include "platform/Controls.h"
#include "viewer/MainForm.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Series.h"

using namespace zel;
using zel::bench::HeapInUse;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int Day = 86400;

double SecondsSince(TClock::time_point Start) {
  return std::chrono::duration<double>(TClock::now() - Start).count();
}

std::string CaptureFile(int Records) {
  const std::string Path =
      (std::filesystem::temp_directory_path() / ("zel_capture_bench_" + std::to_string(Records) + "x1-100.csv"))
          .string();
  if (!std::filesystem::exists(Path) && !bench::WriteSessionFile(Path, Records, 1, 100)) return std::string();
  return Path;
}

// The yardstick: one thread, the file in blocks of 8 MB, each record's samples into arrays.
struct TPlainRecord {
  std::vector<double> X, Y;
};

std::size_t PlainLoad(const std::string& Path, std::vector<TPlainRecord>& Records) {
  Records.clear();
  std::ifstream In(Path, std::ios::binary);
  std::vector<char> Block(std::size_t(8) << 20);
  std::string Carry;
  std::size_t Line = 0, Samples = 0;
  auto Record = [&](std::string_view L) {
    if (Line++ < 2) return;
    const std::size_t D = L.find(';'), T = D == std::string_view::npos ? D : L.find(';', D + 1);
    TPlainRecord& R = Records.emplace_back();
    if (T == std::string_view::npos) return;
    const double Base = 1000.0 * static_cast<double>(Records.size() - 1);
    const char* P = L.data() + T + 1;
    const char* End = L.data() + L.size();
    while (P < End) {
      double V = 0;
      const auto Got = std::from_chars(P, End, V);
      R.Y.push_back(V);
      P = Got.ptr + 1;
    }
    const double Step = R.Y.size() > 1 ? 1000.0 / static_cast<double>(R.Y.size() - 1) : 0;
    R.X.resize(R.Y.size());
    for (std::size_t K = 0; K < R.X.size(); ++K) R.X[K] = Base + Step * static_cast<double>(K);
    Samples += R.Y.size();
  };
  while (In) {
    In.read(Block.data(), static_cast<std::streamsize>(Block.size()));
    std::string_view Got(Block.data(), static_cast<std::size_t>(In.gcount()));
    for (std::size_t E; (E = Got.find('\n')) != std::string_view::npos; Got.remove_prefix(E + 1)) {
      if (Carry.empty()) {
        Record(Got.substr(0, E));
      } else {
        Carry.append(Got.substr(0, E));
        Record(Carry);
        Carry.clear();
      }
    }
    Carry.append(Got);
  }
  if (!Carry.empty()) Record(Carry);
  return Samples;
}

void BM_Yardstick(benchmark::State& State) {
  const std::string Path = CaptureFile(static_cast<int>(State.range(0)));
  if (Path.empty()) {
    State.SkipWithError("cannot write the session file");
    return;
  }
  std::vector<TPlainRecord> Records;
  for (auto _ : State) benchmark::DoNotOptimize(PlainLoad(Path, Records));
  State.counters["records"] = static_cast<double>(Records.size());
}
BENCHMARK(BM_Yardstick)->Name("Capture/Yardstick")->Arg(Day)->Arg(2 * Day)->Iterations(2)->Unit(benchmark::kMillisecond);

std::int64_t SamplesIn(TChart* Chart) {
  std::int64_t N = 0;
  for (std::int32_t I = 0; I < Chart->SeriesCount(); ++I) N += Chart->GetSeries(I)->Count();
  return N;
}

void BM_Load(benchmark::State& State) {
  const int Records = static_cast<int>(State.range(0));
  const std::string Path = CaptureFile(Records);
  if (Path.empty()) {
    State.SkipWithError("cannot write the session file");
    return;
  }
  double Load = 0, Bytes = 0;
  int Runs = 0;
  for (auto _ : State) {
    auto* Form = Create<TFrmMain>(nullptr);
    const std::size_t Before = HeapInUse();
    const auto Start = TClock::now();
    Form->fileLoad(Path);
    Load += SecondsSince(Start);
    const std::size_t After = HeapInUse();
    const double Samples = static_cast<double>(SamplesIn(Form->chart_));
    Bytes += (static_cast<double>(After) - static_cast<double>(Before) - Samples * 2 * sizeof(double)) / Records;
    Form->Free();
    ++Runs;
  }
  State.counters["load_s"] = Load / Runs;
  State.counters["bytes_per_record"] = Bytes / Runs;
}
BENCHMARK(BM_Load)->Name("Capture/Load")->Arg(Day)->Arg(2 * Day)->Iterations(2)->Unit(benchmark::kMillisecond);

// The day, loaded once for the paint benchmarks.
TFrmMain* Capture() {
  static TFrmMain* Form = [] {
    const std::string Path = CaptureFile(Day);
    auto* F = Create<TFrmMain>(nullptr);
    if (!Path.empty()) F->fileLoad(Path);
    std::unique_ptr<TBitmap>(PaintToBitmap(F->chart_));  // the first paint lays the chart out
    return F;
  }();
  return Form;
}

enum class TFrame { Repaint, Pan, Zoom, ZoomFew };

void CaptureFrames(benchmark::State& State, TFrame Frame) {
  TChart* Chart = Capture()->chart_;
  TChartAxis* Bottom = Chart->GetBottomAxis();
  const double Whole = 1000.0 * Day;
  const double Range = Frame == TFrame::Zoom ? Whole / 10 : Frame == TFrame::ZoomFew ? 10000.0 : Whole;
  Bottom->SetMinMax(0, Whole);
  int Frames = 0;
  for (auto _ : State) {
    double Min = 0;
    if (Frame == TFrame::Pan) Min = (Frames % 50) * 0.01 * Range;
    if (Frame == TFrame::Zoom) Min = (Frames % 9) * Range + 1234.5;
    if (Frame == TFrame::ZoomFew) Min = (Frames % 97) * 0.01 * Whole + 500.0;
    if (Frame != TFrame::Repaint) Bottom->SetMinMax(Min, Min + Range);
    Chart->Invalidate();  // a whole repaint, not the buffered picture again
    std::unique_ptr<TBitmap> Picture(PaintToBitmap(Chart));
    benchmark::DoNotOptimize(Picture.get());
    ++Frames;
  }
  Bottom->SetMinMax(0, Whole);
}

void BM_Repaint(benchmark::State& State) { CaptureFrames(State, TFrame::Repaint); }
void BM_Pan(benchmark::State& State) { CaptureFrames(State, TFrame::Pan); }
void BM_Zoom(benchmark::State& State) { CaptureFrames(State, TFrame::Zoom); }
void BM_ZoomFew(benchmark::State& State) { CaptureFrames(State, TFrame::ZoomFew); }
BENCHMARK(BM_Repaint)->Name("Capture/Repaint")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pan)->Name("Capture/Pan")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Name("Capture/Zoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomFew)->Name("Capture/ZoomFew")->Unit(benchmark::kMillisecond);

}  // namespace

ZEL_BENCHMARK_MAIN();
