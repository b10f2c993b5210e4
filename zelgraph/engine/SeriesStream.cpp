// The "Data" stream of a series, its other named stream properties, data sources and copying.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "platform/Filer.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "zelgraph/constants/Constants.h"
#include "zelgraph/engine/Axis.h"
#include "zelgraph/engine/Function.h"
#include "zelgraph/engine/Series.h"
#include "zelgraph/engine/SeriesLegend.h"
#include "zelgraph/engine/SeriesList.h"

namespace zel {

namespace {

// Content flags of the "Data" stream.
constexpr Byte DataNotMandatory = 1;
// Each content flag is its own bit, so the first byte of the stream can carry any mix of them;
// ReadData refuses a byte with any bit outside these four.
constexpr Byte DataColors = 2;
constexpr Byte DataLabels = 4;
constexpr Byte DataMarkPositions = 8;
// A mark position record takes 34 bytes.

// Little-endian writer into a stream. The bytes gather in a buffer of its own and reach the
// stream in large pieces; Flush hands over the rest.
class TOut {
 public:
  // The 64 KiB buffer is allocated once, up front; FUsed counts the bytes filled in it and not yet
  // handed to the stream.
  explicit TOut(TStream* S) : FStream(S), FBuffer(ChunkSize) {}
  // Copies in pieces that fit what is left of the buffer and flushes each time it fills, so a
  // label longer than a chunk spans several flushes.
  void Bytes(const void* P, std::size_t N) {
    const Byte* B = static_cast<const Byte*>(P);
    while (N > 0) {
      if (FUsed == ChunkSize) Flush();
      const std::size_t Take = std::min(N, ChunkSize - FUsed);
      std::memcpy(FBuffer.data() + FUsed, B, Take);
      FUsed += Take;
      B += Take;
      N -= Take;
    }
  }
  void U8(Byte V) {
    // Room makes space before the fixed-size writers index FBuffer directly, so a value never runs
    // past the buffer's end.
    Room(1);
    FBuffer[FUsed++] = V;
  }
  void I32(std::int32_t V) { U32(static_cast<std::uint32_t>(V)); }
  void U32(std::uint32_t V) {
    Room(4);
    for (int I = 0; I < 4; ++I) FBuffer[FUsed++] = static_cast<Byte>(V >> (8 * I));
  }
  void F64(double V) {
    std::uint64_t U;
    // The double's bit pattern is copied, not converted, and then written low byte first, so the
    // bytes do not depend on the host's byte order.
    std::memcpy(&U, &V, 8);
    Room(8);
    for (int I = 0; I < 8; ++I) FBuffer[FUsed++] = static_cast<Byte>(U >> (8 * I));
  }
  void F32(float V) {
    std::uint32_t U;
    std::memcpy(&U, &V, 4);
    U32(U);
  }
  // The last bytes reach the stream only here: each writer of a stream must end with Flush, as
  // WriteData does.
  void Flush() {
    if (FUsed > 0) FStream->WriteBuffer(FBuffer.data(), static_cast<Int64>(FUsed));
    FUsed = 0;
  }

 private:
  static constexpr std::size_t ChunkSize = 64 * 1024;
  // Flushes only when N more bytes would pass ChunkSize; N is at most 8 here, far below it.
  void Room(std::size_t N) {
    if (FUsed + N > ChunkSize) Flush();
  }
  TStream* FStream;
  std::vector<Byte> FBuffer;
  std::size_t FUsed = 0;
};

// Reads the stream in large pieces; Release gives back what was read ahead and not taken. A
// read that the stream cannot fill raises EReadError: a point is read whole or not at all.
class TIn {
 public:
  // FLeft is the number of bytes from the current position to the end, or 0 if the position is
  // already past the end. Fill never asks for more than FStreamLeft, which starts equal to it.
  explicit TIn(TStream* S) : FStream(S), FBuffer(ChunkSize) {
    const Int64 Size = S->GetSize();
    const Int64 Pos = S->GetPosition();
    FLeft = Size > Pos ? Size - Pos : 0;
    FStreamLeft = FLeft;
  }
  // The bytes not taken yet.
  Int64 Left() const { return FLeft; }
  void Bytes(void* P, Int64 N) {
    // The check against FLeft comes before any copy, so a request longer than the rest of the
    // stream fails with the destination untouched.
    if (N > FLeft) throw EReadError("the data ends inside a point");
    Byte* D = static_cast<Byte*>(P);
    while (N > 0) {
      // The window FNext..FEnd is empty, so the next chunk is read. A read that brings nothing
      // fails here.
      if (FNext == FEnd && !Fill()) throw EReadError(SReadError);
      const Int64 Take = std::min(N, FEnd - FNext);
      std::memcpy(D, FBuffer.data() + FNext, static_cast<std::size_t>(Take));
      FNext += Take;
      FLeft -= Take;
      D += Take;
      N -= Take;
    }
  }
  Byte U8() {
    Byte B = 0;
    Bytes(&B, 1);
    return B;
  }
  std::uint32_t U32() {
    Byte B[4];
    Bytes(B, 4);
    // Reassembles the little-endian order TOut writes: B[0] is the lowest byte.
    return std::uint32_t(B[0]) | std::uint32_t(B[1]) << 8 | std::uint32_t(B[2]) << 16 | std::uint32_t(B[3]) << 24;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    Byte B[8];
    Bytes(B, 8);
    std::uint64_t U = 0;
    // Goes from the last byte down, shifting left each time, so that B[0] ends in the lowest eight
    // bits.
    for (int I = 7; I >= 0; --I) U = U << 8 | B[I];
    double V;
    std::memcpy(&V, &U, 8);
    return V;
  }
  float F32() {
    std::uint32_t U = U32();
    float V;
    std::memcpy(&V, &U, 4);
    return V;
  }
  // The stream's position moves back to just after the bytes taken.
  void Release() {
    // FNext - FEnd is negative: with 1000 bytes buffered and 600 taken, the stream seeks back by
    // 400.
    if (FEnd > FNext) FStream->Seek(FNext - FEnd, soCurrent);
    FNext = FEnd = 0;
  }

 private:
  static constexpr Int64 ChunkSize = 64 * 1024;
  bool Fill() {
    // Never reads past the bytes counted at construction. A read of zero or fewer bytes reports
    // that nothing more can come.
    const Int64 Want = std::min(ChunkSize, FStreamLeft);
    const Int64 Got = Want > 0 ? FStream->Read(FBuffer.data(), Want) : 0;
    if (Got <= 0) return false;
    FStreamLeft -= Got;
    FNext = 0;
    FEnd = Got;
    return true;
  }
  TStream* FStream;
  std::vector<Byte> FBuffer;
  Int64 FLeft;        // bytes not taken, read ahead or not
  Int64 FStreamLeft;  // bytes not read from the stream yet
  // The unread part of FBuffer runs from FNext up to FEnd.
  Int64 FNext = 0, FEnd = 0;
};

// A point with no position gets a default-constructed record, so every point still takes the 34
// bytes RecordSize counts: six floats, two flag bytes and two int32s. The field order must match
// ReadPosition.
void WritePosition(TOut& Out, const TSeriesMarkPosition* P) {
  static const TSeriesMarkPosition Empty;
  if (!P) P = &Empty;
  Out.F32(P->ArrowFrom.X);
  Out.F32(P->ArrowFrom.Y);
  Out.U8(P->ArrowFix ? 1 : 0);
  Out.F32(P->ArrowTo.X);
  Out.F32(P->ArrowTo.Y);
  Out.U8(P->Custom ? 1 : 0);
  Out.I32(P->Height);
  Out.F32(P->LeftTop.X);
  Out.F32(P->LeftTop.Y);
  Out.I32(P->Width);
}

// A flag byte of the data: 0 or 1, as written; anything else is damage.
bool ReadFlag(TIn& In) {
  const Byte B = In.U8();
  if (B > 1) throw EReadError("a mark position holds a flag byte of " + std::to_string(B));
  return B == 1;
}

// Reads the fields in exactly the order WritePosition writes them.
void ReadPosition(TIn& In, TSeriesMarkPosition* P) {
  P->ArrowFrom.X = In.F32();
  P->ArrowFrom.Y = In.F32();
  P->ArrowFix = ReadFlag(In);
  P->ArrowTo.X = In.F32();
  P->ArrowTo.Y = In.F32();
  P->Custom = ReadFlag(In);
  P->Height = In.I32();
  P->LeftTop.X = In.F32();
  P->LeftTop.Y = In.F32();
  P->Width = In.I32();
}

// The bytes of a series' "Data" property.
std::vector<Byte> DataBytes(TChartSeries* S) {
  TMemoryStream M;
  S->WriteData(&M);
  return M.GetBytes();
}

}  // namespace

// Named properties

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
  // Identifier is stored only when non-empty. Style is masked to its low six bits both ways: a raw
  // value of 0x47 is read back as 0x07.
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "Identifier", [this](TReader* R) { FIdentifier = R->ReadString(); },
      [this](TWriter* W) { W->WriteString(FIdentifier); }, !FIdentifier.empty());
  Filer->DefineProperty(
      "Style",
      [this](TReader* R) { FStyle = TChartSeriesStyle::FromRaw(static_cast<std::uint32_t>(R->ReadInteger()) & 0x3F); },
      [this](TWriter* W) { W->WriteInteger(static_cast<Int64>(FStyle.Raw() & 0x3F)); }, !FStyle.Empty());
}

void TChartSeries::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "DataSources",
      [this](TReader* R) {
        // The named components may not exist yet, so only their names are kept in the rare
        // settings; Loaded resolves them.
        TRareSettings& Read = Rare();
        Read.TempDataSources.clear();
        Read.HasTempDataSources = true;
        R->ReadListBegin();
        while (!R->EndOfList()) Read.TempDataSources.push_back(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        // A null entry is written as an empty name, which keeps the position of the entries that
        // follow.
        for (TComponent* C : FDataSources->List) W->WriteString(C ? C->GetName() : String());
        W->WriteListEnd();
      },
      FDataSources && FDataSources->Count() > 1);
  Filer->DefineProperty(
      "CustomHorizAxis", [this](TReader* R) { ReadCustomAxis(R->ReadInteger(), true); },
      [this](TWriter* W) { W->WriteInteger(CustomAxisIndex(FCustomHorizAxis)); }, FCustomHorizAxis != nullptr);
  Filer->DefineProperty(
      "CustomVertAxis", [this](TReader* R) { ReadCustomAxis(R->ReadInteger(), false); },
      [this](TWriter* W) { W->WriteInteger(CustomAxisIndex(FCustomVertAxis)); }, FCustomVertAxis != nullptr);
  // Data is skipped when an ancestor series writes exactly the same bytes.
  bool Stored = IsDataStored();
  if (Stored)
    if (auto* Ancestor = dynamic_cast<TChartSeries*>(Filer->GetAncestor()))
      Stored = DataBytes(this) != DataBytes(Ancestor);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, Stored);
}

void TChartSeries::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  inherited::GetChildren(Proc, Root);
  // The function is listed as a child of the series, so the filer streams it with the series.
  if (FZelFunction && Proc) Proc(FZelFunction);
}

// Linear search. The result is -1 for a null axis, when there is no parent, when there are no
// custom axes, or when the axis is not among them.
std::int32_t TChartSeries::CustomAxisIndex(TChartAxis* Axis) const {
  if (!Axis || !FParent) return -1;
  TChartCustomAxes* Axes = FParent->GetCustomAxes();
  if (!Axes) return -1;
  for (int I = 0; I < Axes->GetCount(); ++I)
    if (Axes->Get(I) == Axis) return I;
  return -1;
}

namespace {
TChartAxis* CustomAxisAt(TCustomAxisPanel* Chart, std::int32_t Index) {
  TChartCustomAxes* Axes = Chart ? Chart->GetCustomAxes() : nullptr;
  // Returns null rather than failing for an index out of range, so a stale index from a stream is
  // simply left unresolved.
  if (!Axes || Index < 0 || Index >= Axes->GetCount()) return nullptr;
  return Axes->Get(Index);
}
}  // namespace

void TChartSeries::ReadCustomAxis(std::int32_t Index, bool Horizontal) {
  TChartAxis* Axis = CustomAxisAt(FParent, Index);
  if (!Axis) {
    // The chart is not known yet (or has fewer axes): resolved when loading ends.
    (Horizontal ? IReadCustomHorizAxis : IReadCustomVertAxis) = Index;
    return;
  }
  if (Horizontal)
    SetCustomHorizAxis(Axis);
  else
    SetCustomVertAxis(Axis);
}

// The deferred indices are reset to -1 before use, so each is tried only once; an index that still
// finds no axis is dropped.
void TChartSeries::Loaded() {
  inherited::Loaded();
  if (IReadCustomHorizAxis >= 0) {
    const std::int32_t I = IReadCustomHorizAxis;
    IReadCustomHorizAxis = -1;
    if (FParent)
      if (TChartAxis* A = CustomAxisAt(FParent, I)) SetCustomHorizAxis(A);
  }
  if (IReadCustomVertAxis >= 0) {
    const std::int32_t I = IReadCustomVertAxis;
    IReadCustomVertAxis = -1;
    if (FParent)
      if (TChartAxis* A = CustomAxisAt(FParent, I)) SetCustomVertAxis(A);
  }
  if (FRare && FRare->HasTempDataSources) {
    FRare->HasTempDataSources = false;
    // The names are moved out, and the clear on the next line puts the moved-from vector into a
    // known empty state.
    const std::vector<String> Names = std::move(FRare->TempDataSources);
    FRare->TempDataSources.clear();
    // Clear unlinks the old series sources, and it also clears the points unless ManualData is
    // set.
    GetDataSources()->Clear();
    // A name that finds nothing adds nothing. A component that may not feed this series (itself,
    // one whose sources lead back here) is left out and fails the read once the others are bound.
    String Refused;
    TComponent* Owner = GetComponentOwner();
    for (const String& Name : Names) {
      TComponent* C = Owner ? Owner->FindComponent(Name) : nullptr;
      // Duplicate names are skipped, so a component is bound at most once.
      if (!C || GetDataSources()->IndexOf(C) >= 0) continue;
      try {
        ValidateDataSource(C);
      } catch (const Exception& E) {
        // Only the first refusal is kept for the message; the loop goes on binding the rest.
        if (Refused.empty()) Refused = Name + ": " + E.what();
        continue;
      }
      InternalAddDataSource(C);
    }
    // Runs before the throw, so the sources that were accepted still fill the series.
    CheckDataSource();
    if (!Refused.empty()) throw EReadError("Error reading " + GetName() + ".DataSources: " + Refused);
    return;
  }
  // Sources and functions were bound while nothing was calculated (and a source series may be
  // read after this one): the points follow them now. A series-source component loads its series
  // from its own Loaded, so it is not asked twice.
  if ((GetDataSource() || FZelFunction) && !dynamic_cast<TZelSeriesSource*>(GetDataSource())) CheckDataSource();
}

// Content guess. Every point is looked at: a guess over the first points only would drop the
// X values, colours or labels of later points when the series is written.

bool TChartSeries::HasNoMandatoryValues() {
  // True as soon as any X differs from its index. The X values 0, 1, 2 give false: they are not
  // written, and ReadData rebuilds them from the index. An empty series gives false.
  if (!IUseNotMandatory) return false;
  const std::int32_t N = Count();
  if (N == 0) return false;
  const TChartValueList* L = NotMandatoryValueList;
  for (std::int32_t I = 0; I < N; ++I)
    if (L->Value[I] != static_cast<double>(I)) return true;
  return false;
}

// A point given the series' own colour holds a colour of its own too: it keeps it when the
// series' colour changes, so it is written like any other.
bool TChartSeries::HasColors() {
  // True if any stored colour is not clZelDefault; a series with no colour vector has nothing to
  // write.
  if (!FColors) return false;
  for (TAlphaColor C : *FColors)
    if (C != clZelDefault) return true;
  return false;
}

Byte TChartSeries::SeriesGuessContents() {
  Byte Flags = 0;
  if (HasNoMandatoryValues()) Flags |= DataNotMandatory;
  if (HasColors()) Flags |= DataColors;
  if (HasLabels()) Flags |= DataLabels;
  // Mark positions are written only when at least one of them is custom.
  if (FMarks && FMarks->GetPositions()->ExistCustom()) Flags |= DataMarkPositions;
  return Flags;
}

namespace {
// The bytes of one point record without its label's text, for the content flags and the number
// of value lists.
Int64 RecordSize(Byte Flags, std::int32_t Lists) {
  // 8 bytes for the mandatory value, plus 8 for each value list past the first two. For example,
  // colours and labels with three lists give 8 + 8 + 4 + 5 = 25 bytes.
  Int64 Size = 8 + 8 * std::max(Lists - 2, 0);
  if (Flags & DataNotMandatory) Size += 8;
  if (Flags & DataColors) Size += 4;
  if (Flags & DataLabels) Size += 5;  // 255 and the int32 length as written (1 byte at least when read)
  if (Flags & DataMarkPositions) Size += 34;
  return Size;
}
}  // namespace

void TChartSeries::WriteData(TStream* Stream) {
  const Byte Flags = SeriesGuessContents();
  const std::int32_t N = Count();
  const std::int32_t Lists = FValuesList->Count();
  // A memory stream takes the room for all the bytes at once.
  if (auto* M = dynamic_cast<TMemoryStream*>(Stream)) {
    // The 5 bytes are the flag byte and the int32 count. With 100 points of 25 bytes plus their
    // labels' text, that is 2505 bytes plus the text.
    Int64 Size = 5 + RecordSize(Flags, Lists) * N;
    if (Flags & DataLabels)
      for (std::int32_t I = 0; I < N && I < FLabels.Count(); ++I)
        Size += static_cast<Int64>(FLabels.GetList()[static_cast<std::size_t>(I)].size());
    // The capacity is counted from the current position, because the data may follow other bytes
    // in the same stream.
    M->SetCapacity(M->GetPosition() + Size);
  }
  TOut Out(Stream);
  Out.U8(Flags);
  Out.I32(N);
  for (std::int32_t I = 0; I < N; ++I) {
    if (Flags & DataNotMandatory) Out.F64(NotMandatoryValueList->Value[I]);
    Out.F64(MandatoryValueList->Value[I]);
    if (Flags & DataColors) Out.U32(InternalColor(I));
    if (Flags & DataLabels) {
      static const String NoLabel;
      // Points past the end of the label list are written with an empty label.
      const String& Label = I < FLabels.Count() ? FLabels.GetList()[static_cast<std::size_t>(I)] : NoLabel;
      // Always the long form: the 255 marker followed by an int32 length. ReadData also accepts a
      // single length byte below 255.
      Out.U8(255);
      Out.I32(static_cast<std::int32_t>(Label.size()));
      Out.Bytes(Label.data(), Label.size());
    }
    for (std::int32_t L = 2; L < Lists; ++L) {
      const TChartValueList* List = FValuesList->Get(L);
      // A value list shorter than the series writes 0.0 for the points it lacks.
      Out.F64(I < List->GetCount() ? List->Value[I] : 0.0);
    }
    // A missing position is written as the default record.
    if (Flags & DataMarkPositions) WritePosition(Out, FMarks->GetPositions()->Get(I));
  }
  Out.Flush();
}

void TChartSeries::ReadData(TStream* Stream) {
  // The existing points go before anything is read.
  Clear();
  TIn In(Stream);
  const Byte Flags = In.U8();
  const std::int32_t N = In.I32();
  constexpr Byte Known = DataNotMandatory | DataColors | DataLabels | DataMarkPositions;
  if (Flags & ~Known) throw EReadError("the data's content flags " + std::to_string(Flags) + " are not known");
  if (N < 0) throw EReadError("the data announces " + std::to_string(N) + " points");
  const std::int32_t Lists = FValuesList->Count();
  // Every point takes its fixed bytes at least: a count beyond what the stream holds is refused
  // before any memory is taken for it.
  const Int64 MinRecord = RecordSize(Flags, Lists) - ((Flags & DataLabels) ? 4 : 0);
  // The product is taken in Int64, so a count near the int32 maximum cannot overflow.
  if (Int64(N) * MinRecord > In.Left())
    throw EReadError("the data announces " + std::to_string(N) + " points and holds " + std::to_string(In.Left()) +
                     " bytes");
  for (std::int32_t L = 0; L < Lists; ++L) FValuesList->Get(L)->ReserveValues(N);
  if (Flags & DataLabels) FLabels.Reserve(static_cast<std::size_t>(N));
  // The points come back in the order they were written: an order set after they were added
  // (or read before them) is only a flag and does not sort them.
  TValueScope<TChartListOrder> AsWritten(FX->FOrder, TChartListOrder::loNone);
  WithinUpdate(*this, [&] {
    for (std::int32_t I = 0; I < N; ++I) {
      // When the X values were not written, each point's index is used, just as
      // HasNoMandatoryValues assumed when it left them out.
      double NotMandatory = (Flags & DataNotMandatory) ? In.F64() : static_cast<double>(I);
      double Mandatory = In.F64();
      TAlphaColor Color = (Flags & DataColors) ? In.U32() : clZelDefault;
      String Label;
      if (Flags & DataLabels) {
        Int64 Length = In.U8();
        // 255 escapes to an int32 length; a byte below 255 is the length itself.
        if (Length == 255) Length = In.I32();
        // The length is checked against the bytes left before resize, so a damaged length never
        // allocates more than the data could fill.
        if (Length < 0 || Length > In.Left())
          throw EReadError("a label of point " + std::to_string(I) + " is " + std::to_string(Length) +
                           " bytes long, more than the data holds");
        Label.resize(static_cast<std::size_t>(Length));
        if (Length > 0) In.Bytes(Label.data(), Length);
      }
      // The extra lists are read in their written place, after the label and before the mark
      // position.
      for (std::int32_t L = 2; L < Lists; ++L) FValuesList->Get(L)->SetTempValue(In.F64());
      if (!YMandatory) std::swap(NotMandatory, Mandatory);
      AddXY(NotMandatory, Mandatory, Label, Color);
      if (Flags & DataMarkPositions) {
        // The unique_ptr frees the record if ReadPosition throws; it is released to the positions
        // list only after a whole record has been read.
        auto P = std::make_unique<TSeriesMarkPosition>();
        ReadPosition(In, P.get());
        GetMarks()->GetPositions()->Add(P.release());
      }
    }
  });
  // Gives back the read-ahead, so the stream stands right after this data for whatever is read
  // next.
  In.Release();
  // With ManualData set, RefillFromSources puts no sample values in, and TDataSourcesList::Clear
  // keeps these points.
  ManualData = true;
}

// Data sources

std::int32_t TDataSourcesList::Add(TComponent* Value) { return Series->InternalSetDataSource(Value, false); }

// Removes only the first occurrence, and does not unlink a series source.
void TDataSourcesList::Remove(TComponent* Value) {
  auto It = std::find(List.begin(), List.end(), Value);
  if (It != List.end()) List.erase(It);
}

std::int32_t TDataSourcesList::IndexOf(const TComponent* Value) const {
  auto It = std::find(List.begin(), List.end(), Value);
  return It == List.end() ? -1 : static_cast<std::int32_t>(It - List.begin());
}

// Series sources are unlinked before the list empties. The points go too, unless they were set by
// hand or read.
void TDataSourcesList::Clear() {
  for (TComponent* C : List)
    if (auto* S = dynamic_cast<TChartSeries*>(C)) S->RemoveLinkedSeries(Series);
  List.clear();
  if (!Series->ManualData) Series->Clear();
}

TDataSourcesList* TChartSeries::GetDataSources() {
  // The list is created on first use; readers that must not create it test FDataSources first.
  if (!FDataSources) FDataSources = std::make_unique<TDataSourcesList>(this);
  return FDataSources.get();
}

TComponent* TChartSeries::GetDataSource() const {
  return FDataSources && FDataSources->Count() > 0 ? FDataSources->Get(0) : nullptr;
}

// A non-null value replaces all sources, except while loading. Null removes only the first source,
// which clears the whole list (see InternalRemoveDataSource).
void TChartSeries::SetDataSource(TComponent* Value) {
  if (Value)
    InternalSetDataSource(Value, true);
  else if (TComponent* First = GetDataSource())
    InternalRemoveDataSource(First);
}

bool TChartSeries::IsValidDataSource(TComponent* Value) {
  auto* S = dynamic_cast<TChartSeries*>(Value);
  // Only a series qualifies here; other component kinds are left to the parent's
  // IsValidDataSource.
  return S && IsValidSourceOf(S);
}

bool TChartSeries::IsValidSeriesSource(TChartSeries* Value) {
  return !FZelFunction || FZelFunction->IsValidSource(Value);
}


void TChartSeries::ValidateDataSource(TComponent* Value) {
  if (FParent) {
    if (!FParent->IsValidDataSource(this, Value))
      throw ChartException(Format(ZelMsg_SeriesInvDataSource,
                                  {Value ? (Value->GetName().empty() ? String(Value->ClassName()) : Value->GetName())
                                         : String()}));
  } else if (!IsValidDataSource(Value)) {
    throw ChartException(ZelMsg_SeriesSetDataSource);
  }
  if (auto* S = dynamic_cast<TChartSeries*>(Value)) TCustomAxisPanel::CheckOtherSeries(this, S);
}

std::int32_t TChartSeries::InternalSetDataSource(TComponent* Value, bool OnlyOne) {
  ValidateDataSource(Value);
  // Validation comes before the duplicate check, so a duplicate that is not allowed still throws.
  if (FDataSources && FDataSources->IndexOf(Value) >= 0) return -1;
  // While loading, sources add up instead of replacing each other, so a stream can list several.
  if (OnlyOne && !IsLoading()) GetDataSources()->Clear();
  const std::int32_t Index = InternalAddDataSource(Value);
  CheckDataSource();
  return Index;
}

// Does no validation; callers validate first. Adding any source clears ManualData, so the points
// follow the sources from now on.
std::int32_t TChartSeries::InternalAddDataSource(TComponent* Value) {
  if (!Value) return -1;
  TDataSourcesList* L = GetDataSources();
  L->List.push_back(Value);
  const std::int32_t Index = L->Count() - 1;
  ManualData = false;
  if (auto* S = dynamic_cast<TChartSeries*>(Value)) {
    S->AddLinkedSeries(this);
  } else {
    Value->FreeNotification(this);
    if (auto* Source = dynamic_cast<TZelSeriesSource*>(Value)) {
      // A series source already feeding another series is closed, taken over and reopened if it
      // was active.
      if (Source->GetSeries() != this) {
        const bool WasActive = Source->GetActive();
        Source->Close();
        TChartSeries* Old = Source->GetSeries();
        // Ownership moves only when the old series owned the source; a source owned elsewhere
        // stays with its owner.
        if (Old && Source->GetComponentOwner() == Old) {
          Old->RemoveComponent(Source);
          InsertComponent(Source);
        }
        // The old series stops listing it too, so that it keeps no reference it is not told about.
        if (Old && Old->FDataSources) Old->FDataSources->Remove(Source);
        Source->AttachSeries(this);
        if (WasActive) Source->Open();
      }
    }
  }
  return Index;
}

void TChartSeries::InternalRemoveDataSource(TComponent* Value) {
  if (!FDataSources) return;
  // During destruction the entry is only dropped, with no notifications and no refill.
  if (IsDestroying()) {
    FDataSources->Remove(Value);
    return;
  }
  if (Value) Value->RemoveFreeNotification(this);
  // The parent is told only while the series has some source at all.
  if (FParent && GetDataSource()) FParent->RemovedDataSource(this, Value);
  // Removing the first source removes all of them, because the others only add to it.
  if (Value == GetDataSource()) {
    FDataSources->Clear();
    CheckDataSource();
  } else if ((FZelFunction && FZelFunction->NoSourceRequired) || FDataSources->IndexOf(Value) >= 0) {
    if (auto* S = dynamic_cast<TChartSeries*>(Value)) S->RemoveLinkedSeries(this);
    FDataSources->Remove(Value);
    CheckDataSource();
  }
}

// Unlinks each series source but keeps the list itself.
void TChartSeries::RemoveAllLinkedSeries() {
  if (!FDataSources) return;
  for (TComponent* C : FDataSources->List)
    if (auto* S = dynamic_cast<TChartSeries*>(C)) S->RemoveLinkedSeries(this);
}

void TChartSeries::CheckDataSource() {
  // Nothing is recalculated while an update is open.
  if (IUpdating > 0) return;
  if (FParent)
    FParent->CheckDatasource(this);
  else
    RefillFromSources();
}

// The cases are tried in order: the first source as a series, the first source as a series source,
// a function that needs no source, and sample values for a series with no data of its own.
void TChartSeries::RefillFromSources() {
  if (IsLoading()) return;
  TComponent* Source = GetDataSource();
  if (auto* S = dynamic_cast<TChartSeries*>(Source)) {
    AddValues(S);
  } else if (auto* SS = dynamic_cast<TZelSeriesSource*>(Source)) {
    SS->Refresh();
  } else if (!Source && FZelFunction && FZelFunction->NoSourceRequired) {
    WithinUpdate(*this, [&] {
      Clear();
      FZelFunction->AddPoints(nullptr);
    });
  } else if (!Source && !ManualData && CanAddRandomPoints()) {
    FillSampleValues(NumSampleValues());
  }
}

TChartValueList* TChartSeries::GetZValueList() {
  // GetYValueList falls back to the mandatory list, so its name is checked again to make sure the
  // list really is Z.
  if (!HasZValues) return nullptr;
  TChartValueList* L = GetYValueList("Z");
  return L && AnsiUpperCase(L->GetName()) == "Z" ? L : nullptr;
}

TChartValueList* TChartSeries::GetYValueList(const String& AListName) {
  const String Name = AnsiUpperCase(AListName);
  // Starts at index 2, past the two main lists, and compares names without regard to case.
  for (std::int32_t I = 2; I < FValuesList->Count(); ++I)
    if (AnsiUpperCase(FValuesList->Get(I)->GetName()) == Name) return FValuesList->Get(I);
  return MandatoryValueList;
}

// Copying

void TChartSeries::AssignFormatting(TChartSeries* Source) {
  SetShowInLegend(Source->GetShowInLegend());
  AssignBrushOf(Source);
  SetPen(Source->GetPen());
  // A source using the default colour gives this series a fresh free colour from its parent rather
  // than the source's own.
  if (Source->FColor == clZelDefault && FParent) {
    FColor = clZelDefault;
    ISeriesColor = FParent->GetFreeSeriesColor(true, this);
  } else {
    FColor = Source->FColor;
    ISeriesColor = Source->ISeriesColor;
  }
  if (Source->FMarks) {
    // The marks' format is copied, but this series' own mark visibility is kept.
    const bool Visible = FMarks ? FMarks->GetVisible() : false;
    GetMarks()->Assign(Source->FMarks);
    FMarks->SetVisible(Visible);
  }
  FValueFormat = Source->FValueFormat;
  FPercentFormat = Source->FPercentFormat;
  FHorizAxis = Source->FHorizAxis;
  FVertAxis = Source->FVertAxis;
  LinkCustomAxis(FCustomHorizAxis, Source->FCustomHorizAxis);
  LinkCustomAxis(FCustomVertAxis, Source->FCustomVertAxis);
  FCursor = Source->FCursor;
  FDepth = Source->FDepth;
  AssignSelected(Source);
  FTransparency = Source->FTransparency;
}

// Any data source is dropped first. When the two series differ in orientation, X and Y are
// assigned crosswise.
void TChartSeries::AssignFormat(TChartSeries* Source) {
  SetDataSource(nullptr);
  if (YMandatory == Source->YMandatory) {
    FX->Assign(Source->FX);
    FY->Assign(Source->FY);
  } else {
    FX->Assign(Source->FY);
    FY->Assign(Source->FX);
  }
  // The rare settings are created only if either series already has them.
  if (FRare || Source->FRare) {
    Rare().LabelsSource = Source->GetXLabelsSource();
    FRare->ColorSource = Source->GetColorSource();
  }
  FColorEachPoint = Source->FColorEachPoint;
  // Only the value lists both series have are copied.
  for (std::int32_t I = 2; I < FValuesList->Count() && I < Source->FValuesList->Count(); ++I)
    FValuesList->Get(I)->Assign(Source->FValuesList->Get(I));
  AssignFormatting(Source);
  ChangeInternalColor(Source->ISeriesColor);
  FRecalcOptions = Source->FRecalcOptions;
  RecalcGetAxis();
}

void TChartSeries::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TChartSeries*>(Source);
  if (S == this) return;
  inherited::Assign(Source);
  if (!S) return;
  AssignFormat(S);
  if (S->FMarks) GetMarks()->SetVisible(S->FMarks->GetVisible());
  // The function is moved, not shared: the source loses it and this series becomes its parent.
  // This happens only when this series has no function of its own.
  if (S->FZelFunction && !FZelFunction) {
    TZelFunction* F = S->FZelFunction;
    S->FZelFunction = nullptr;
    F->RemoveFreeNotification(S);
    F->FParent = nullptr;
    FZelFunction = F;
    F->FParent = this;
    F->FreeNotification(this);
  }
  ManualData = S->ManualData;
  if (S->GetDataSource() && !S->ManualData) {
    GetDataSources()->Clear();
    // A copy of the list is iterated, because InternalAddDataSource can remove a series source
    // from the old series' list, and that may be S's own list.
    for (TComponent* C : std::vector<TComponent*>(S->FDataSources->List)) InternalAddDataSource(C);
    // InternalAddDataSource clears ManualData, so the source's value is set again here.
    ManualData = S->ManualData;
  } else if (S->ManualData || !S->IsDesigning()) {
    CopyPoints(S);
  }
  CheckDataSource();
}

void TChartSeries::CopyPoints(TChartSeries* S) {
  WithinUpdate(*this, [&] {
    ClearLists();
    const std::int32_t N = S->Count();
    for (std::int32_t L = 0; L < FValuesList->Count() && L < S->FValuesList->Count(); ++L) {
      TChartValueList* Dst = FValuesList->Get(L);
      TChartValueList* Src = S->FValuesList->Get(L);
      // A horizontal copy of a vertical series takes the channels crosswise.
      if (L < 2 && YMandatory != S->YMandatory) Src = S->FValuesList->Get(1 - L);
      // The raw arrays are copied point for point, with no per-point notification.
      Dst->Value.SetLength(N);
      std::copy(Src->Value.Data(), Src->Value.Data() + N, Dst->Value.Data());
      Dst->FCount = N;
      Dst->FModified = true;
    }
    // Value lists that the source lacks are resized to the same count, so every list keeps N
    // entries.
    for (std::int32_t L = S->FValuesList->Count(); L < FValuesList->Count(); ++L) FValuesList->Get(L)->SetCount(N);
    if (S->FColors) FColors = std::make_unique<std::vector<TAlphaColor>>(*S->FColors);
    FLabels.Assign(&S->FLabels);
  });
}

}  // namespace zel
