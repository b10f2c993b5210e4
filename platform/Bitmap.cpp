/*
 * Wraps a Qt image in premultiplied 32-bit ARGB as an off-screen picture, with a canvas made on
 * demand and a resolution kept in dots per metre. Most calls that read or replace the image
 * directly first suspend that canvas, then change the image and fire OnChange through Changed. Map
 * gives a TBitmapData raw row pointers and sets FMapped; until Unmap, resizing, assigning and
 * loading raise. Pixels pass in and out as straight ARGB and are premultiplied or unpremultiplied
 * on the way. PNG bytes are written and decoded through Qt, with libpng warnings hidden while a
 * picture is decoded.
 */
#include "platform/Bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Canvas.h"
#include "platform/PainterCanvas.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace zel {

ZEL_DEFINE_CLASS(TBitmap, TPersistent)

struct TBitmap::TImpl {
  // A null QImage for a 0 x 0 bitmap; otherwise in Format_ARGB32_Premultiplied, as SetSize and
  // LoadFromBytes make it.
  QImage Image;
  // Made by the first GetCanvas and held here so the destructor can drop it before the image.
  std::unique_ptr<TCanvas> Canvas;
  // Kept even while the image is null, so SetSize stamps them on the next image it makes.
  int DpmX = 3780, DpmY = 3780;  // 96 dots per inch
};

// Writes through this reference bypass Changed, so OnChange does not fire for them.
QImage& BitmapImage(const TBitmap& Bitmap) { return Bitmap.GetImpl()->Image; }

// A bitmap that was never drawn on has no canvas, and there is nothing to suspend.
void SuspendBitmapCanvas(const TBitmap& Bitmap) {
  if (Bitmap.GetImpl()->Canvas) SuspendCanvas(Bitmap.GetImpl()->Canvas.get());
}

namespace {
// What reads outside the picture return: opaque white.
constexpr TAlphaColor OutsideColor = 0xFFFFFFFF;

// Largest picture: 65536 pixels a side and 2^28 pixels (1 GiB) in all.
constexpr int MaxSide = 65536;
constexpr long long MaxPixels = 1LL << 28;

// The product is taken in long long because 65536 x 65536 = 2^32 overflows int. For example, 65536
// x 4096 (exactly 2^28) passes and 65536 x 4097 raises. A side of 0 is allowed.
void CheckSize(int W, int H) {
  if (W < 0 || H < 0 || W > MaxSide || H > MaxSide || (long long)W * H > MaxPixels)
    throw EArgumentOutOfRangeException("Bitmap size out of range (" + std::to_string(W) + " x " +
                                       std::to_string(H) + ")");
}
}  // namespace

// A scale that is zero, negative, NaN or infinite counts as 1, and a NaN or non-positive product
// gives 0. For example, 100 at 1.1f: the float is 1.1000000238, so the product is 110.0000024, and
// ceil(110.0000024 - 0.001) gives 110 rather than 111. An infinite size is capped at 65536.
int ScaledPixels(float Size, float Scale) {
  if (!(Scale > 0) || !std::isfinite(Scale)) Scale = 1;
  const double D = double(Size) * double(Scale);
  if (!(D > 0)) return 0;
  // Products that miss a whole number only by the rounding of the float size count as whole.
  return int(std::min(std::ceil(D - 1e-3), double(MaxSide)));
}

// The negated comparisons make a NaN scale fail and raise too.
void CheckPictureScale(float Scale) {
  if (!(Scale > 0) || !(Scale <= 16))
    throw EArgumentOutOfRangeException("Picture scale out of range (" + FloatToStr(Scale) + ")");
}

// ---------------------------------------------------------------------------------------------
// Pixel access

std::uint32_t* TBitmapData::GetScanline(int Row) const {
  // A null FData means unmapped; the row offset is computed in size_t, not int.
  if (!FData || Row < 0 || Row >= FHeight) return nullptr;
  return reinterpret_cast<std::uint32_t*>(FData + std::size_t(Row) * std::size_t(FPitch));
}

// The stored word is premultiplied. Alpha 0 stores 0 whatever the colour, so such a pixel reads
// back 0x00000000.
TAlphaColor TBitmapData::GetPixel(int X, int Y) const {
  if (!FData || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return OutsideColor;
  return TAlphaColor(qUnpremultiply(QRgb(GetScanline(Y)[X])));
}

// Ignored for data mapped with Read, whose pointer came from constBits.
void TBitmapData::SetPixel(int X, int Y, TAlphaColor Color) {
  if (!FData || FAccess == TMapAccess::Read || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
    return;
  GetScanline(Y)[X] = qPremultiply(QRgb(Color));
}

// ---------------------------------------------------------------------------------------------
// Bitmap

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}

// SetSize may raise here, so an out-of-range size fails construction.
TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The canvas ends its painter before the image goes.
  FImpl->Canvas.reset();
}

void TBitmap::Changed() {
  if (OnChange) OnChange(this);
}

int TBitmap::GetWidth() const { return FImpl->Image.width(); }
int TBitmap::GetHeight() const { return FImpl->Image.height(); }
void TBitmap::SetWidth(int V) { SetSize(V, GetHeight()); }
void TBitmap::SetHeight(int V) { SetSize(GetWidth(), V); }

// The size is checked before the mapped test, so asking a mapped bitmap for its current size is a
// no-op, not an error.
void TBitmap::SetSize(int AWidth, int AHeight) {
  CheckSize(AWidth, AHeight);
  if (AWidth == GetWidth() && AHeight == GetHeight()) return;
  if (FMapped) throw EInvalidOperation("Cannot resize a mapped bitmap");
  SuspendBitmapCanvas(*this);
  QImage Img;
  // A side of 0 leaves Img null, which is the empty bitmap.
  if (AWidth > 0 && AHeight > 0) {
    Img = QImage(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation yields a null QImage; the old image is still in place when this raises.
    if (Img.isNull())
      throw EArgumentOutOfRangeException("Bitmap size out of range (" + std::to_string(AWidth) +
                                         " x " + std::to_string(AHeight) + ")");
    Img.fill(Qt::transparent);
    Img.setDotsPerMeterX(FImpl->DpmX);
    Img.setDotsPerMeterY(FImpl->DpmY);
  }
  FImpl->Image = std::move(Img);
  Changed();
}

// Invalid values become 1 before the comparison, so setting NaN on a bitmap already at scale 1
// changes nothing.
void TBitmap::SetBitmapScale(float V) {
  if (!(V > 0) || !std::isfinite(V)) V = 1;
  if (FBitmapScale == V) return;
  FBitmapScale = V;
  if (FImpl->Canvas) SuspendCanvas(FImpl->Canvas.get());  // the painter takes the new scale
  Changed();
}

int TBitmap::GetDotsPerMeterX() const { return FImpl->DpmX; }
int TBitmap::GetDotsPerMeterY() const { return FImpl->DpmY; }

// Non-positive values are ignored; no OnChange fires, because the pixels are unchanged.
void TBitmap::SetDotsPerMeter(int X, int Y) {
  if (X <= 0 || Y <= 0) return;
  SuspendBitmapCanvas(*this);
  FImpl->DpmX = X;
  FImpl->DpmY = Y;
  if (!FImpl->Image.isNull()) {
    FImpl->Image.setDotsPerMeterX(X);
    FImpl->Image.setDotsPerMeterY(Y);
  }
}

TCanvas* TBitmap::GetCanvas() {
  if (!FImpl->Canvas) FImpl->Canvas = CreateBitmapCanvas(this);
  return FImpl->Canvas.get();
}

// A null source empties the bitmap (raising if it is mapped and not empty already); a source that
// is not a bitmap goes to TPersistent::Assign. Self-assignment returns before the mapped check.
// Both canvases are suspended before QImage::copy takes a deep copy.
void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  auto* S = dynamic_cast<TBitmap*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  if (S == this) return;
  if (FMapped) throw EInvalidOperation("Cannot assign to a mapped bitmap");
  SuspendBitmapCanvas(*this);
  SuspendBitmapCanvas(*S);
  FImpl->Image = S->FImpl->Image.copy();
  FImpl->DpmX = S->FImpl->DpmX;
  FImpl->DpmY = S->FImpl->DpmY;
  FBitmapScale = S->FBitmapScale;
  Changed();
}

// Fails for a bitmap that is already mapped, an empty bitmap, or a Data still mapped elsewhere.
// Read access uses constBits, so the shared image is not detached.
bool TBitmap::Map(TMapAccess Access, TBitmapData& Data) {
  if (FMapped || IsEmpty() || Data.IsMapped()) return false;
  SuspendBitmapCanvas(*this);
  QImage& Img = FImpl->Image;
  Data.FBitmap = this;
  Data.FData = Access == TMapAccess::Read ? const_cast<uchar*>(std::as_const(Img).constBits())
                                          : Img.bits();
  Data.FWidth = Img.width();
  Data.FHeight = Img.height();
  Data.FPitch = int(Img.bytesPerLine());
  Data.FAccess = Access;
  FMapped = true;
  return true;
}

// A Data from another bitmap is ignored. Only Write and ReadWrite mappings fire OnChange.
void TBitmap::Unmap(TBitmapData& Data) {
  if (Data.FBitmap != this) return;
  bool Wrote = Data.FAccess != TMapAccess::Read;
  Data = TBitmapData();
  FMapped = false;
  if (Wrote) Changed();
}

// The bounds test comes first, so an empty bitmap or an outside point answers white without
// suspending the canvas.
TAlphaColor TBitmap::GetPixel(int X, int Y) const {
  const QImage& Img = FImpl->Image;
  if (X < 0 || Y < 0 || X >= Img.width() || Y >= Img.height()) return OutsideColor;
  SuspendBitmapCanvas(*this);
  auto* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(Y));
  return TAlphaColor(qUnpremultiply(Row[X]));
}

// Fires OnChange for each pixel; Map and Unmap fire it once for many pixels.
void TBitmap::SetPixel(int X, int Y, TAlphaColor Color) {
  QImage& Img = FImpl->Image;
  if (X < 0 || Y < 0 || X >= Img.width() || Y >= Img.height()) return;
  SuspendBitmapCanvas(*this);
  reinterpret_cast<QRgb*>(Img.scanLine(Y))[X] = qPremultiply(QRgb(Color));
  Changed();
}

// fill(uint) writes the raw word, so the colour is premultiplied first.
void TBitmap::Clear(TAlphaColor Color) {
  if (IsEmpty()) return;
  SuspendBitmapCanvas(*this);
  FImpl->Image.fill(qPremultiply(QRgb(Color)));
  Changed();
}

// Coordinates are bitmap pixels, and non-finite edges make the call do nothing. Source composition
// replaces the pixels instead of blending, and QColor takes the straight colour.
void TBitmap::ClearRect(const TRectF& R, TAlphaColor Color) {
  if (IsEmpty() || !std::isfinite(R.Left) || !std::isfinite(R.Top) || !std::isfinite(R.Right) ||
      !std::isfinite(R.Bottom))
    return;
  SuspendBitmapCanvas(*this);
  TRectF N = R.Normalized();
  QPainter P(&FImpl->Image);
  P.setCompositionMode(QPainter::CompositionMode_Source);
  P.fillRect(QRectF(QPointF(N.Left, N.Top), QPointF(N.Right, N.Bottom)), QColor::fromRgba(Color));
  P.end();
  Changed();
}

// ---------------------------------------------------------------------------------------------
// PNG

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
  SuspendBitmapCanvas(*this);
  QByteArray Bytes;
  QBuffer Buf(&Bytes);
  Buf.open(QIODevice::WriteOnly);
  // A shallow copy; setting the resolution on it leaves the bitmap's own image untouched.
  QImage Img = FImpl->Image;
  if (Img.isNull()) {
    // A 0 x 0 picture has no PNG form; it is written as a 1 x 1 transparent pixel with a zero
    // resolution marker and read back empty.
    Img = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::transparent);
    // LoadFromBytes recognises this text key and loads an empty image.
    Img.setText("ZelEmpty", "1");
  } else {
    Img.setDotsPerMeterX(FImpl->DpmX);
    Img.setDotsPerMeterY(FImpl->DpmY);
  }
  if (!Img.save(&Buf, "PNG")) throw EWriteError("Bitmap could not be written as PNG");
  return {Bytes.begin(), Bytes.end()};
}

namespace {

// While this thread decodes a picture, the PNG decoder's warnings are not printed: they are about
// a picture it read all the same (a damaged extra chunk, an odd colour profile), and a program
// reading pictures from streams, or a fuzz harness, would fill its log with them. A picture that
// cannot be read still raises. Other messages pass to the handler that was there before.
thread_local bool DecodingPicture = false;
// Set once per process, by the first TDecodingScope.
QtMessageHandler PreviousMessageHandler = nullptr;

// Only messages beginning with "libpng warning:" on a decoding thread are dropped; fatal messages
// always pass. The rest go to the earlier handler or, without one, formatted to stderr.
void QuietPictureWarnings(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (DecodingPicture && Type != QtFatalMsg && Message.startsWith(QLatin1String("libpng warning:"))) return;
  if (PreviousMessageHandler) {
    PreviousMessageHandler(Type, Context, Message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
    std::fflush(stderr);
  }
}

class TDecodingScope {
 public:
  TDecodingScope() {
    // A function-local static, so the handler is installed once even when several threads decode.
    static const bool Installed = [] {
      PreviousMessageHandler = qInstallMessageHandler(QuietPictureWarnings);
      return true;
    }();
    (void)Installed;
    DecodingPicture = true;
  }
  ~TDecodingScope() { DecodingPicture = false; }
  TDecodingScope(const TDecodingScope&) = delete;
  TDecodingScope& operator=(const TDecodingScope&) = delete;
};

// Decodes a picture; the number of bytes the decoder used goes to Used.
QImage Decode(const std::uint8_t* Data, std::size_t Size, std::size_t& Used) {
  // Zeroed first so every failure reports 0 bytes used.
  Used = 0;
  if (!Data || Size == 0) return {};
  TDecodingScope Quiet;
  // fromRawData does not copy, so Data must outlive Buf and Reader, which are both local here.
  QByteArray Bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
  QBuffer Buf(&Bytes);
  Buf.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buf);
  Reader.setDecideFormatFromContent(true);
  QImage Img = Reader.read();
  if (Img.isNull()) return {};
  // The buffer's position after reading; LoadFromStream moves the stream past this many bytes.
  Used = std::size_t(Buf.pos());
  return Img;
}
}  // namespace

// Decoding comes before the mapped check, so unreadable data raises SBitmapInvalidImage even on a
// mapped bitmap. Neither failure touches the image.
void TBitmap::LoadFromBytes(const std::uint8_t* Data, std::size_t Size) {
  std::size_t Used;
  QImage Img = Decode(Data, Size, Used);
  if (Img.isNull()) throw EInvalidOperation(SBitmapInvalidImage);
  if (FMapped) throw EInvalidOperation("Cannot load into a mapped bitmap");
  SuspendBitmapCanvas(*this);
  bool Empty = Img.text("ZelEmpty") == "1";
  // A resolution missing from the file falls back to 3780 (96 dpi).
  FImpl->DpmX = Img.dotsPerMeterX() > 0 ? Img.dotsPerMeterX() : 3780;
  FImpl->DpmY = Img.dotsPerMeterY() > 0 ? Img.dotsPerMeterY() : 3780;
  if (Empty)
    FImpl->Image = QImage();
  else
    FImpl->Image = Img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Changed();
}

void TBitmap::SaveToStream(TStream* Stream) const {
  if (!Stream) throw EStreamError("No stream to write the bitmap to");
  std::vector<std::uint8_t> Bytes = SaveToBytes();
  Stream->WriteBuffer(Bytes.data(), Int64(Bytes.size()));
}

// Reads the rest of the stream, then decodes once to learn Used, or to restore the position on
// failure. LoadFromBytes then decodes again. For example, a picture of 600 bytes read from
// position 100 leaves the stream at 700.
void TBitmap::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EStreamError("No stream to read the bitmap from");
  Int64 Start = Stream->GetPosition();
  Int64 Rest = Stream->GetSize() - Start;
  if (Rest <= 0) throw EInvalidOperation(SBitmapInvalidImage);
  std::vector<std::uint8_t> Bytes(std::size_t(Rest), 0);
  Int64 Got = Stream->Read(Bytes.data(), Rest);
  // A negative read count becomes 0 bytes, which Decode rejects.
  Bytes.resize(std::size_t(std::max<Int64>(Got, 0)));
  std::size_t Used;
  QImage Img = Decode(Bytes.data(), Bytes.size(), Used);
  if (Img.isNull()) {
    Stream->SetPosition(Start);
    throw EInvalidOperation(SBitmapInvalidImage);
  }
  LoadFromBytes(Bytes.data(), Bytes.size());
  Stream->SetPosition(Start + Int64(Used));
}

// Encoding comes before opening, so a failed encode leaves an existing file intact; a short write
// raises EWriteError.
void TBitmap::SaveToFile(const String& FileName) const {
  std::vector<std::uint8_t> Bytes = SaveToBytes();
  QFile F(QString::fromUtf8(FileName.c_str()));
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError("Cannot create file \"" + FileName + "\"");
  if (F.write(reinterpret_cast<const char*>(Bytes.data()), qint64(Bytes.size())) !=
      qint64(Bytes.size()))
    throw EWriteError("Cannot write file \"" + FileName + "\"");
}

// An empty or unreadable file reaches LoadFromBytes and raises SBitmapInvalidImage.
void TBitmap::LoadFromFile(const String& FileName) {
  QFile F(QString::fromUtf8(FileName.c_str()));
  if (!F.open(QIODevice::ReadOnly)) throw EFOpenError("Cannot open file \"" + FileName + "\"");
  QByteArray Bytes = F.readAll();
  LoadFromBytes(reinterpret_cast<const std::uint8_t*>(Bytes.constData()), std::size_t(Bytes.size()));
}

}  // namespace zel
