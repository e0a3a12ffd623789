// What a running process holds, read from another process (or itself): kernel handles,
// GDI objects and DCs, window-manager objects, commit charge and working set.
#pragma once

#include <windows.h>

#include <cstdint>

namespace voded::soak {

struct ProcessCounters {
  bool ok = false;
  std::int64_t handles = -1;       // kernel object handles
  std::int64_t gdi_objects = -1;   // GDI objects and DCs, stock objects not counted
  std::int64_t user_objects = -1;  // -1 where the system does not count them
  std::uint64_t commit_bytes = 0;
  std::uint64_t working_set_bytes = 0;
};

// `process` needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
//
// Wine answers 0 for GetProcessHandleCount and GetGuiResources; there the handles come from
// the system handle table filtered by process id, and the GDI objects from the process's
// own GDI handle table (its PEB's GdiSharedHandleTable, read with ReadProcessMemory). Both
// are what the process itself holds, counted from outside, so the process under watch runs
// unchanged. The commit charge is PrivateUsage, or PagefileUsage where that is 0 (Wine:
// anonymous resident plus swapped memory).
ProcessCounters ReadProcessCounters(HANDLE process, DWORD process_id);

// The top-level window of that process whose title is `title`; nullptr when there is none.
HWND FindProcessWindow(DWORD process_id, const char* title);

}  // namespace voded::soak
