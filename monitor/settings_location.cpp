// Choosing the settings path: the program's folder, else a probed shared data folder.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "file_access.h"
#include "file_system.h"
#include "settings.h"
#include "text_convert.h"

namespace voded {
namespace {

constexpr std::size_t kDataFolderChars = 260;
constexpr std::size_t kProgramFolderChars = 196;  // without the trailing backslash
constexpr std::size_t kCandidateChars = 227;
constexpr std::size_t kProbeFileChars = 275;
constexpr std::size_t kFolderProbeChars = 291;
constexpr std::size_t kLogonNameChars = 127;
constexpr std::size_t kProbeBytes = 13;

// The probes and folder queries go through g_system, which stays the real system unless
// ResetSettingsLocation swaps it.
SettingsSystem g_real_system;
SettingsSystem* g_system = &g_real_system;

// Chosen once per run; empty until first use.
char g_settings_path[kSettingsPathBytes];
// This holds the last folder that was formed. ChooseSettingsPath uses any non-empty value here.
char g_data_folder[kDataFolderChars + 1];

template <typename... Args>
bool FormatWhole(char* out, std::size_t size, const char* format, Args... args) {
  const int n = std::snprintf(out, size, format, args...);
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool CopyWhole(char* out, std::size_t size, const char* text) {
  return FormatWhole(out, size, "%s", text);
}

// Good: the folder exists or was made, and a probe file can be written in it.
bool FolderIsGood(const char* folder) {
  // EnsureFolder creates the folder, IsFolder rejects a file of that name, and the probe proves
  // the folder can be written.
  return EnsureFolder(folder) && IsFolder(folder) && ProbeFolder(folder);
}

// Steps 3-6 of the data folder choice; `folder` receives the last folder formed.
void ChooseSharedFolder(const char* common_appdata, char* folder, std::size_t size) {
  // The "~Temp" folder under common application data is tried first. If it does not exist, the
  // same folder under common documents is tried.
  if (!FormatWhole(folder, size, "%s\\%s", common_appdata, "~Temp")) return;
  char documents[MAX_PATH];
  if (!IsFolder(folder) &&
      g_system->CommonFolder(CSIDL_COMMON_DOCUMENTS, documents, sizeof documents)) {
    if (!FormatWhole(folder, size, "%s\\%s", documents, "~Temp")) return;
  }
  if (!FolderIsGood(folder)) return;

  char temp_folder[kDataFolderChars + 1];
  // The base folder is kept apart because folder is overwritten by the per-user or "All Users"
  // form below.
  std::strcpy(temp_folder, folder);
  char user[kLogonNameChars + 1] = "";
  bool formed = false;
  if (g_system->LogonName(user, sizeof user) && user[0] != '\0') {
    MapUserNameForFile(user);
    // Only a per-user folder that exists already is used; nothing creates it.
    formed = FormatWhole(folder, size, "%s\\%s", temp_folder, user) && IsFolder(folder);
  }
  // With no user name, or no existing per-user folder, the "All Users" subfolder is used.
  if (!formed && !FormatWhole(folder, size, "%s\\All Users", temp_folder)) return;
  // A longer folder would leave no room for the file name in the settings path.
  if (std::strlen(folder) > kCandidateChars) {
    folder[0] = '\0';
    return;
  }
  // Attributes are reset only after the folder passes the probe.
  if (FolderIsGood(folder)) SetFileAttributesA(folder, FILE_ATTRIBUTE_NORMAL);
}

void ChooseDataFolder(const char* program_folder) {
  char* folder = g_data_folder;
  // The program's folder without its backslash; it normally fails again here.
  const std::size_t n = std::strlen(program_folder);
  // The length must be more than 1 so something remains besides the backslash: "C:\Prog\" (n = 8)
  // copies the 7 characters "C:\Prog".
  if (n > 1 && n - 1 <= kProgramFolderChars) {
    std::memcpy(folder, program_folder, n - 1);
    folder[n - 1] = '\0';
    if (ProbeFolder(folder)) return;
  } else {
    folder[0] = '\0';
  }
  char common_appdata[MAX_PATH];
  // If common application data is unknown, g_data_folder keeps the copy of the program folder, or
  // stays empty.
  if (!g_system->CommonFolder(CSIDL_COMMON_APPDATA, common_appdata, sizeof common_appdata)) return;
  ChooseSharedFolder(common_appdata, folder, sizeof g_data_folder);
}

void ChooseSettingsPath() {
  char program_folder[MAX_PATH + 1] = "";
  if (!g_system->ProgramFolder(program_folder, sizeof program_folder)) program_folder[0] = '\0';
  char* path = g_settings_path;
  // Without room for the name, "?" makes an invalid name: reads give defaults, writes fail.
  if (program_folder[0] == '\0' ||
      !FormatWhole(path, kSettingsPathBytes, "%s%s", program_folder, kSettingsFileName)) {
    // At most 227 characters are kept, leaving room for "?" and the terminator in the 229 bytes.
    const std::size_t keep = std::min(std::strlen(program_folder), kSettingsPathBytes - 2);
    std::memcpy(path, program_folder, keep);
    std::strcpy(path + keep, "?");
  }
  // ProbeWritable writes path + ".WRTST" beside the settings file, so this tests the program
  // folder itself.
  if (!ProbeWritable(path)) {
    ChooseDataFolder(program_folder);
    char shared[kSettingsPathBytes];
    if (g_data_folder[0] != '\0' &&
        FormatWhole(shared, sizeof shared, "%s\\%s", g_data_folder, kSettingsFileName)) {
      // The shared path replaces the first one only when it was formed whole; otherwise the
      // program-folder path stays.
      std::strcpy(path, shared);
    }
  }
  const DWORD attributes = GetFileAttributesA(path);
  // A read-only settings file would make profile writes fail, so that attribute is replaced by
  // archive.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_ARCHIVE);
  }
}

}  // namespace

bool SettingsSystem::ProgramFolder(char* out, std::size_t size) {
  char path[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A result of sizeof path or more means the module path was truncated.
  if (n == 0 || n >= sizeof path) return false;
  char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return false;
  // The name is cut after the last backslash, which keeps the trailing backslash.
  slash[1] = '\0';
  return CopyWhole(out, size, path);
}

bool SettingsSystem::CommonFolder(int csidl, char* out, std::size_t size) {
  return SpecialFolderPath(csidl, out, size, true);
}

bool SettingsSystem::LogonName(char* out, std::size_t size) {
  DWORD n = static_cast<DWORD>(size);
  // On success GetUserNameA updates n, but only the buffer is used.
  if (!GetUserNameA(out, &n)) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool SettingsSystem::MayWrite(const char*) {
  return true;
}

const char* SettingsFilePath() {
  // An empty path means no path is chosen yet; ResetSettingsLocation empties it to force a new
  // choice.
  if (g_settings_path[0] == '\0') ChooseSettingsPath();
  return g_settings_path;
}

bool ProbeWritable(const char* path) {
  char probe[kProbeFileChars + 1];
  if (path == nullptr || !FormatWhole(probe, sizeof probe, "%s.WRTST", path)) return false;
  // A leftover probe is removed first; if it cannot be removed, the location counts as unwritable.
  if (PathExists(probe) && !RemoveFile(probe)) return false;

  unsigned char pattern[kProbeBytes];
  // OR with 1 makes every byte nonzero, so a file of zero bytes can never match the pattern.
  for (unsigned char& b : pattern) b = static_cast<unsigned char>(std::rand() | 1);
  if (!g_system->MayWrite(probe) || !WriteFileBytes(probe, pattern, sizeof pattern)) return false;
  if (!PathExists(probe)) return false;
  // A wrong listed size fails the probe before any read; the file is still removed.
  if (ListedFileSize(probe) != static_cast<std::int64_t>(kProbeBytes)) {
    RemoveFile(probe);
    return false;
  }
  WholeFile back;
  const bool same = ReadWholeFile(probe, back) && back.length == kProbeBytes &&
                    std::memcmp(back.bytes.get(), pattern, kProbeBytes) == 0;
  RemoveFile(probe);
  return same;
}

bool ProbeFolder(const char* folder) {
  if (folder == nullptr || folder[0] == '\0') return false;
  if (!EnsureFolder(folder)) return false;
  char path[kFolderProbeChars + 1];
  // The probe file is folder + "\testtest.WRTST".
  return FormatWhole(path, sizeof path, "%s\\testtest", folder) && ProbeWritable(path);
}

void ResetSettingsLocation(SettingsSystem* system) {
  g_system = system != nullptr ? system : &g_real_system;
  g_settings_path[0] = '\0';
  g_data_folder[0] = '\0';
}

}  // namespace voded
