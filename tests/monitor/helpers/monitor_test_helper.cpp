// A second process for the monitor's Wine tests.
//   hold PATH EVENT MS   opens PATH with no sharing, signals the named event, holds it MS ms
//   record OUT ...       writes its own command line to OUT (a program started by a test)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Hold(const char* path, const char* event_name, DWORD ms) {
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, event_name);
  if (ready != nullptr) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  Sleep(ms);
  CloseHandle(file);
  return 0;
}

int Record(const char* out) {
  const char* line = GetCommandLineA();
  // Written to a side file and renamed, so a reader never sees half a line.
  char partial[MAX_PATH + 8];
  std::snprintf(partial, sizeof partial, "%s.part", out);
  std::FILE* f = std::fopen(partial, "wb");
  if (f == nullptr) return 2;
  std::fwrite(line, 1, std::strlen(line), f);
  std::fclose(f);
  return MoveFileExA(partial, out, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0) {
    return Hold(argv[2], argv[3], static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)));
  }
  if (argc >= 3 && std::strcmp(argv[1], "record") == 0) return Record(argv[2]);
  return 1;
}
