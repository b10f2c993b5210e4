// White space as the number and date readers skip it (SysUtils.cpp, DateTime.cpp).
#pragma once

#include <string_view>

namespace zel {

// A blank that the number and date readers skip around what they read: a space, a tab, a line
// feed, a vertical tab, a form feed or a carriage return. A NUL or any other control byte is no
// blank: it makes the text unreadable, so that a hole of NUL bytes in a file is never read as
// blanks. (Trim removes every byte up to ' ', as the run-time's Trim does.)
constexpr bool IsWhiteSpace(char C) { return C == ' ' || (C >= '\t' && C <= '\r'); }

// Text without the white space at its ends.
constexpr std::string_view TrimWhiteSpace(std::string_view S) {
  while (!S.empty() && IsWhiteSpace(S.front())) S.remove_prefix(1);
  while (!S.empty() && IsWhiteSpace(S.back())) S.remove_suffix(1);
  return S;
}

}  // namespace zel
