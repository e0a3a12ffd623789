// The monitor's settings file "RaZEVUdurera.INI": where it lives and how values are read
// and written through the system's profile calls.
#pragma once

#include <cstddef>

namespace voded {

inline constexpr char kSettingsFileName[] = "RaZEVUdurera.INI";
// The settings path buffer, terminator included.
inline constexpr std::size_t kSettingsPathBytes = 229;

// The system facts the choice of the settings path asks for. Tests substitute their own.
class SettingsSystem {
 public:
  virtual ~SettingsSystem() = default;
  // The running program's folder with its trailing backslash.
  virtual bool ProgramFolder(char* out, std::size_t size);
  // A common special folder (CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS), created when
  // missing.
  virtual bool CommonFolder(int csidl, char* out, std::size_t size);
  // The user's logon name.
  virtual bool LogonName(char* out, std::size_t size);
  // Whether the probe may try to write `probe_file`. Write access is found by writing; this
  // lets a test mark a folder unwritable where permissions do not stop the writer (root).
  virtual bool MayWrite(const char* probe_file);
};

// The settings path, chosen on the first call and kept for the run: the program's folder
// when it can be written to, else a shared data folder.
const char* SettingsFilePath();

// The profile read of `key` in `section` (`fallback` when missing) into `out`; true when
// the result is not empty.
bool ReadSetting(const char* section, const char* key, char* out, std::size_t size,
                 const char* fallback);
// The profile write; a missing file or section is created. Always true: a failed write is
// lost without notice.
bool WriteSetting(const char* section, const char* key, const char* text);
// An integer written with "%i", read like strtol (0 for text without digits).
int ReadSettingInt(const char* section, const char* key, int fallback);
void WriteSettingInt(const char* section, const char* key, int value);
// The same in section "Settings".
bool ReadSettingsText(const char* key, char* out, std::size_t size, const char* fallback);
bool WriteSettingsText(const char* key, const char* text);

// True when `path` plus ".WRTST" can be created, written and read back; the probe file is
// removed again.
bool ProbeWritable(const char* path);
// True when `folder` exists or can be created (one level) and a probe file in it works.
bool ProbeFolder(const char* folder);

// Replaces the system facts (nullptr: the real system) and forgets the chosen path, so the
// next settings call chooses again. For tests.
void ResetSettingsLocation(SettingsSystem* system);

}  // namespace voded
