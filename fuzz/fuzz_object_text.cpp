// The text form of component streams, both ways. The input as a binary stream: it is taken whole,
// and the text it gives converts back to exactly the input's bytes, or the conversion raises
// EReadError (bytes after the root component's end raise too). The
// input as text: it converts to a binary stream or raises EReadError; that stream (the writer's
// own) converts to text and back to the same bytes, and to the same text again.
#include <exception>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Exceptions.h"
#include "platform/ObjectText.h"
#include "platform/Streams.h"

using namespace zel;

namespace {

std::vector<Byte> Converted(void (*Convert)(TStream*, TStream*), const std::vector<Byte>& In,
                            Int64* Used = nullptr) {
  TMemoryStream Input, Output;
  zelfuzz::Fill(Input, In.data(), In.size());
  Convert(&Input, &Output);
  if (Used) *Used = Input.GetPosition();
  return Output.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  zelfuzz::StartOnce();
  const std::vector<Byte> Input(Data, Data + Size);
  try {
    // As a binary stream.
    Int64 Used = 0;
    std::vector<Byte> Text;
    bool Read = true;
    try {
      Text = Converted(ObjectBinaryToText, Input, &Used);
    } catch (const EReadError&) {
      Read = false;
    }
    if (Read) {
      const std::vector<Byte> Back = Converted(ObjectTextToBinary, Text);
      zelfuzz::Check(Used == static_cast<Int64>(Input.size()), "a stream is turned into text without its end");
      zelfuzz::Check(Back == Input, "a stream's text does not give back the bytes it was made from");
    }
    // As text.
    std::vector<Byte> Binary;
    try {
      Binary = Converted(ObjectTextToBinary, Input);
    } catch (const EReadError&) {
      return 0;
    }
    const std::vector<Byte> AsText = Converted(ObjectBinaryToText, Binary);
    zelfuzz::Check(Converted(ObjectTextToBinary, AsText) == Binary,
                   "a written stream does not survive its text form");
    zelfuzz::Check(Converted(ObjectBinaryToText, Converted(ObjectTextToBinary, AsText)) == AsText,
                   "the text form is not stable");
  } catch (const std::exception& E) {
    zelfuzz::Check(false, E.what());
  }
  return 0;
}
