// The default skin's pictures and definition, drawn from code so that every
// build of the skin is the same to the byte.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct Member {
  const char* Name;  // as stored in the package
  int Width;
  int Height;
  int BitCount;
  void (*Draw)(Canvas& canvas);
};

// The 36 pictures in package order.
const std::vector<Member>& Members();

// The definition's member name and its text (CR LF lines).
const char* DefinitionName();
std::string Definition();

}  // namespace art
