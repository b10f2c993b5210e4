// The whole-file load of the viewer: the input is written to a file and loaded into the main
// window's chart (the block reader, the UTF-8 check, the records read on several threads and
// their merge). The load reads in blocks of about a quarter of the input (at least 16 bytes), so
// that a small input takes the road of a large file: several blocks, several lines to a block
// read together, lines longer than a block, records put in across blocks. A load either
// completes or raises the platform's Exception; either way every bracket is closed, the message
// shows no raw control byte, and the chart holds what parsing the file's lines one after another
// gives, up to the first bad record. The block reader is checked on the same bytes with tiny
// blocks (so that a CR LF, a lone CR or a character may fall across a block) against the string
// list's reading of the text. Half the inputs are files written an hour ago, half a moment ago.
//
// Three inputs in five are changed during the load, as a program writing the file would (the
// input's last byte chooses): bytes of the input appended, the file cut short, or a hole of NUL
// bytes laid over it, once it is opened or once its lines are counted. A load of a file whose
// size changed says so (it raises); a message about the change counts the records shown; and
// every record shown is the changed file's record at its place, exactly (a bad one up to its
// error).
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/StringList.h"
#include "platform/Unicode.h"
#include "viewer/MainForm.h"
#include "viewer/SessionParser.h"
#include "zelgraph/chart/Chart.h"
#include "zelgraph/engine/Series.h"

using namespace zel;

namespace {

// The lines of the bytes as the string list reads them as UTF-8.
std::vector<String> ReferenceLines(const std::uint8_t* Data, std::size_t Size) {
  TMemoryStream In;
  zelfuzz::Fill(In, Data, Size);
  TStringList List;
  List.LoadFromStream(&In, TEncoding::UTF8());
  std::vector<String> Lines;
  for (int I = 0; I < List.GetCount(); ++I) Lines.push_back(List.GetStrings(I));
  return Lines;
}

void CheckBlockReader(const std::uint8_t* Data, std::size_t Size, const std::vector<String>& Reference) {
  for (std::size_t Block : {16, 17, 31}) {
    TMemoryStream In;
    zelfuzz::Fill(In, Data, Size);
    TSessionLines Lines(In, Block);
    std::vector<std::string_view> Got;
    std::vector<String> All;
    while (Lines.NextBlock(Got))
      for (std::string_view L : Got) {
        zelfuzz::Check(IsUtf8Line(L) == IsValidUtf8(L), "the line check differs from the UTF-8 check");
        All.emplace_back(L);
      }
    if (!Lines.GetStoppedAtNonText()) {
      zelfuzz::Check(All == Reference, "the block reader's lines differ from the string list's");
    } else {
      zelfuzz::Check(All.size() < Reference.size() &&
                         std::equal(All.begin(), All.end(), Reference.begin()),
                     "the lines before a stop differ from the string list's");
    }
  }
}

// The chart after a load: record R (line R + 3) as parsing it alone gives, for every record
// before the one that failed (and that one up to its bad sample).
void CheckLoaded(TChart* Chart, const std::vector<String>& Lines, bool Failed) {
  static const TFormatSettings FS = SessionFormatSettings();
  const std::int32_t Count = Chart->SeriesCount();
  zelfuzz::Check(Lines.size() < 3 || Failed || Count == static_cast<std::int32_t>(Lines.size()) - 2,
                 "a load that did not fail left records out");
  zelfuzz::Check(Count <= std::max<std::int32_t>(static_cast<std::int32_t>(Lines.size()) - 2, 0),
                 "more series than records");
  for (std::int32_t R = 0; R < Count; ++R) {
    TOwned<TChartSeries> Expected(Create<TChartSeries>(nullptr));
    try {
      dataLineParse(FS, Lines[static_cast<std::size_t>(R) + 2], 1000.0 * R, Expected.get());
    } catch (const Exception&) {
      zelfuzz::Check(R == Count - 1, "a record that does not parse was not the last one loaded");
    }
    TChartSeries* Got = Chart->GetSeries(R);
    zelfuzz::Check(!Got->IsUpdating(), "a series is left inside its update bracket");
    zelfuzz::Check(Got->GetTitle() == Expected->GetTitle(), "a series' title differs from its record's");
    zelfuzz::Check(Got->Count() == Expected->Count(), "a series' points differ from its record's");
    for (std::int32_t I = 0; I < Got->Count(); ++I) {
      const double GY = Got->GetyValue(I), EY = Expected->GetyValue(I);
      zelfuzz::Check(Got->GetxValue(I) == Expected->GetxValue(I) && (GY == EY || (GY != GY && EY != EY)),
                     "a point differs from its record's");
    }
  }
}

// A change made to the file during the load, chosen by the input's last byte; none for two
// inputs in five.
struct TChange {
  enum class TKind { None, Append, CutShort, Hole } Kind = TKind::None;
  bool WhenCounted = false;  // once the lines are counted, else once the file is opened
  std::size_t At = 0, Length = 0;
};

TChange ChangeFor(const std::uint8_t* Data, std::size_t Size) {
  TChange C;
  if (Size < 2) return C;
  const unsigned Choice = Data[Size - 1];
  C.Kind = static_cast<TChange::TKind>(std::max(0, static_cast<int>(Choice % 5) - 1));
  C.WhenCounted = (Choice / 5) % 2 == 1;
  C.At = Data[0] * Size / 256;
  C.Length = 1 + Data[Size / 2] % 64;
  return C;
}

// Makes the change to the file; returns the file's bytes afterwards.
std::vector<std::uint8_t> MakeChange(const String& Name, const TChange& C, const std::uint8_t* Data,
                                     std::size_t Size) {
  std::vector<std::uint8_t> After(Data, Data + Size);
  switch (C.Kind) {
    case TChange::TKind::None:
      return After;
    case TChange::TKind::Append:
      After.insert(After.end(), Data, Data + Size / 2);
      break;
    case TChange::TKind::CutShort:
      After.resize(C.At);
      break;
    case TChange::TKind::Hole:
      std::fill_n(After.begin() + static_cast<std::ptrdiff_t>(C.At),
                  std::min(C.Length, Size - C.At), 0);
      break;
  }
  // Rewritten in place (not replaced), as a writer changes the file the load holds open.
  std::FILE* F = std::fopen(Name.c_str(), "r+b");
  zelfuzz::Check(F != nullptr, "the file could not be opened to change it");
  const bool Written =
      After.empty() || std::fwrite(After.data(), 1, After.size(), F) == After.size();
  std::fclose(F);
  zelfuzz::Check(Written && ::truncate(Name.c_str(), static_cast<off_t>(After.size())) == 0,
                 "the file could not be changed");
  return After;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  zelfuzz::StartOnce();
  static TFrmMain* Form = Create<TFrmMain>(nullptr);
  static const String Name = "/tmp/zel_fuzz_session_" + std::to_string(::getpid()) + ".csv";

  const std::vector<String> Reference = ReferenceLines(Data, Size);
  CheckBlockReader(Data, Size, Reference);

  if (std::FILE* F = std::fopen(Name.c_str(), "wb")) {
    const bool Written = Size == 0 || std::fwrite(Data, 1, Size, F) == Size;
    std::fclose(F);
    zelfuzz::Check(Written, "the input could not be written to its file");
  }
  // A file written a moment ago whose last line has no line end is still being written, and its
  // last line is left out; an even-sized input is dated an hour back, so that such a line loads
  // where it reads as a whole record.
  if (Size % 2 == 0) {
    timeval Old[2]{};
    ::gettimeofday(&Old[0], nullptr);
    Old[0].tv_sec -= 3600;
    Old[1] = Old[0];
    ::utimes(Name.c_str(), Old);
  }
  Form->SetLoadBlockSize(16 + Size / 4);
  const TChange Change = ChangeFor(Data, Size);
  std::vector<std::uint8_t> After(Data, Data + Size);
  Form->OnFileOpened = Form->OnLinesCounted = nullptr;
  if (Change.Kind != TChange::TKind::None)
    (Change.WhenCounted ? Form->OnLinesCounted : Form->OnFileOpened) = [&](TObject*) {
      After = MakeChange(Name, Change, Data, Size);
    };
  bool Failed = false;
  int Told = -1;  // the records a message about a change says are shown
  try {
    Form->fileLoad(Name);
  } catch (const Exception& E) {
    Failed = true;
    for (char C : E.GetMessage())
      zelfuzz::Check(static_cast<unsigned char>(C) >= 0x20 || C == '\n', "a message holds a raw control byte");
    if (const auto* U = dynamic_cast<const EUnfinishedSessionFile*>(&E))
      Told = U->GetChange().Loaded;
  } catch (const std::exception& E) {
    zelfuzz::Check(false, E.what());
  }
  TChart* Chart = Form->chart_;
  zelfuzz::Check(!Chart->IsUpdating(), "the chart is left inside its update bracket");
  zelfuzz::Check(!Form->progress_->GetVisible(), "the progress bar is left shown");
  zelfuzz::Check(Told < 0 || Told == Chart->SeriesCount(), "a message miscounts the records shown");
  // A change of the size is always seen; one in place within the clock's step may leave the
  // file's time as it was, and loads what the file holds then.
  const bool Changed =
      Change.Kind != TChange::TKind::None && After != std::vector<std::uint8_t>(Data, Data + Size);
  zelfuzz::Check(After.size() == Size || Failed,
                 "a file whose size changed during its load loaded without a word");
  // A file that is not text loads nothing; otherwise the records as they parse one by one, of
  // the file as it is after the change.
  const std::vector<String> Lines =
      Changed ? ReferenceLines(After.data(), After.size()) : Reference;
  if (!Failed || Chart->SeriesCount() > 0) CheckLoaded(Chart, Lines, Failed);
  std::remove(Name.c_str());
  return 0;
}
