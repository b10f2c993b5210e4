// A colour that a stream holds twice: a pen's Color and its Fill's Color, a font's Color and its
// Brush's Color are one colour, always written alike. A read that gives the two different values
// would keep one and drop the other, so it is refused.
#pragma once

#include "platform/Types.h"

namespace zel {

class TZelBrush;

// The owner's Color was read as Value: Holder (the brush that holds it) is noted with it.
void NoteColourRead(const TZelBrush* Holder, TAlphaColor Value);
// Sets a brush's Color from a stream, after the note's check: raises EReadError when the
// owner's Color read just before gave this brush another colour.
void ReadBrushColor(TZelBrush* Brush, TAlphaColor Value);

}  // namespace zel
