// Reading and writing values of the settings file through the system's profile calls.
#include <windows.h>

#include <cstdio>

#include "settings.h"
#include "text_convert.h"

namespace voded {
namespace {

constexpr char kSettingsSection[] = "Settings";
constexpr std::size_t kIntTextBytes = 128;

}  // namespace

bool ReadSetting(const char* section, const char* key, char* out, std::size_t size,
                 const char* fallback) {
  if (size == 0) return false;
  // Sizes too big for the profile call's DWORD are clamped to 0x7FFFFFFF rather than wrapped.
  const DWORD capacity = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
  // A missing key gives the fallback text, or "" when there is none.
  GetPrivateProfileStringA(section, key, fallback != nullptr ? fallback : "", out, capacity,
                           SettingsFilePath());
  // A key that is present with an empty value also returns false.
  return out[0] != '\0';
}

bool WriteSetting(const char* section, const char* key, const char* text) {
  // The profile call's result is ignored, which is why this always returns true.
  WritePrivateProfileStringA(section, key, text, SettingsFilePath());
  return true;
}

int ReadSettingInt(const char* section, const char* key, int fallback) {
  char fallback_text[16];
  // The fallback is turned into text so that a missing key goes through the same parse: -5 becomes
  // "-5" and reads back as -5.
  std::snprintf(fallback_text, sizeof fallback_text, "%i", fallback);
  char text[kIntTextBytes];
  ReadSetting(section, key, text, sizeof text, fallback_text);
  return ParseIntPrefix(text);
}

void WriteSettingInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  WriteSetting(section, key, text);
}

bool ReadSettingsText(const char* key, char* out, std::size_t size, const char* fallback) {
  return ReadSetting(kSettingsSection, key, out, size, fallback);
}

bool WriteSettingsText(const char* key, const char* text) {
  return WriteSetting(kSettingsSection, key, text);
}

}  // namespace voded
