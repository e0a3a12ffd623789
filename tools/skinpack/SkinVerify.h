// Checks a loaded skin package the way the engine will read it: the
// definition parses, every bitmap it names is there and loads, and frame
// counts and margins fit the pictures.
#pragma once

#include <string>
#include <vector>

#include "Skinread.h"

struct VerifyReport {
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
  int PicturesChecked = 0;
};

VerifyReport VerifySkin(TSkinReader& Reader);
