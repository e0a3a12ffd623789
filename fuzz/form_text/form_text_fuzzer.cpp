// Form description parser: any text gives a tree or EParserError, never a crash.
#include <cstddef>
#include <cstdint>

#include "FormText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  String text(reinterpret_cast<const char*>(data), size);
  try {
    TFormObject root = ParseFormText(text);
    (void)root;
  } catch (const EParserError&) {
  }
  return 0;
}
