// A second process for the monitor's Wine tests.
//   hold PATH EVENT MS   opens PATH with no sharing, signals the named event, holds it MS ms
//   record OUT ...       writes its own command line to OUT (a program started by a test),
//                        then sets the event named for OUT if the test made one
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

// The event a test waits on for OUT: OUT's path with '/' for '\\', which names may not hold.
void SignalRecorded(const char* out) {
  char name[MAX_PATH + 32];
  std::snprintf(name, sizeof name, "voded-recorded-%s", out);
  for (char* c = name; *c; ++c) {
    if (*c == '\\') *c = '/';
  }
  HANDLE recorded = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
  if (recorded != nullptr) {
    SetEvent(recorded);
    CloseHandle(recorded);
  }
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
  if (!MoveFileExA(partial, out, MOVEFILE_REPLACE_EXISTING)) return 3;
  SignalRecorded(out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0) {
    return Hold(argv[2], argv[3], static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10)));
  }
  if (argc >= 3 && std::strcmp(argv[1], "record") == 0) return Record(argv[2]);
  return 1;
}
