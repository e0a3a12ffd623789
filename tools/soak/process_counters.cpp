/*
 * Samples a running process's handle, GDI and USER object counts and its memory use, and finds a
 * top-level window of that process by exact title. ReadProcessCounters prefers the documented
 * Win32 counters and falls back to ntdll when one reads zero: the system-wide handle table
 * filtered by process id, or the GDI handle table whose address it reads from the target's PEB.
 * Each fallback returns -1 when it cannot get its data, and ok is set only when handles and GDI
 * objects are known and commit is nonzero.
 */
#include "process_counters.h"

#include <psapi.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace voded::soak {

namespace {

// NtQuerySystemInformation(SystemHandleInformation) rows.
struct SystemHandleRow {
  USHORT process_id;
  USHORT creator_back_trace_index;
  UCHAR object_type;
  UCHAR attributes;
  USHORT handle;
  PVOID object;
  ULONG granted_access;
};
struct SystemHandleTable {
  ULONG count;
  SystemHandleRow rows[1];
};
constexpr int kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

// One row of the GDI handle table as the system lays it out for 64-bit processes.
struct GdiHandleEntry {
  std::uint64_t object;
  std::uint32_t owner;   // process id in the low 16 bits (0 under Wine)
  std::uint16_t unique;  // bit 7: stock object
  std::uint8_t type;     // 0: free
  std::uint8_t flags;
  std::uint64_t user_pointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr std::size_t kGdiTableEntries = 0x10000;
constexpr std::size_t kPebGdiTableOffset = 0xF8;  // 64-bit PEB

using QuerySystemInformation = NTSTATUS(NTAPI*)(int, PVOID, ULONG, PULONG);
using QueryProcessInformation = NTSTATUS(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);

FARPROC NtFunction(const char* name) {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), name);
}

std::int64_t CountSystemHandles(DWORD process_id) {
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(NtFunction("NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  // Starts at 256 KiB and doubles while the call reports a length mismatch, stopping growth at 256
  // MiB; the needed size is not used.
  std::vector<std::byte> buffer(1 << 18);
  NTSTATUS status;
  for (;;) {
    ULONG needed = 0;
    status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status != kInfoLengthMismatch || buffer.size() >= (1u << 28)) break;
    buffer.resize(buffer.size() * 2);
  }
  // Any failure status, including a mismatch still reported at the size cap, gives -1.
  if (status < 0) return -1;
  const auto* table = reinterpret_cast<const SystemHandleTable*>(buffer.data());
  const std::size_t fits =
      (buffer.size() - offsetof(SystemHandleTable, rows)) / sizeof(SystemHandleRow);
  // Rows are clamped to what the buffer holds, so a larger reported count cannot read past it.
  const std::size_t rows = table->count < fits ? table->count : fits;
  std::int64_t count = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    // Only the low 16 bits of the id are compared, since rows hold a 16-bit process id.
    if (table->rows[i].process_id == static_cast<USHORT>(process_id)) ++count;
  }
  return count;
}

std::int64_t CountGdiTable(HANDLE process, DWORD process_id) {
  const auto query = reinterpret_cast<QueryProcessInformation>(
      reinterpret_cast<void*>(NtFunction("NtQueryInformationProcess")));
  if (query == nullptr) return -1;
  PROCESS_BASIC_INFORMATION basic{};
  if (query(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) < 0 ||
      basic.PebBaseAddress == nullptr) {
    return -1;
  }
  std::uint64_t table_address = 0;
  SIZE_T got = 0;
  // Reads the 8-byte table pointer from the target's PEB; a zero pointer means there is no table
  // to walk.
  if (!ReadProcessMemory(
          process, reinterpret_cast<const std::byte*>(basic.PebBaseAddress) + kPebGdiTableOffset,
          &table_address, sizeof table_address, &got) ||
      table_address == 0) {
    return -1;
  }
  std::vector<GdiHandleEntry> table(kGdiTableEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table_address), table.data(),
                         table.size() * sizeof(GdiHandleEntry), &got)) {
    return -1;
  }
  std::int64_t count = 0;
  // Only entries fully covered by the bytes actually read are counted.
  for (std::size_t i = 0; i < got / sizeof(GdiHandleEntry); ++i) {
    const GdiHandleEntry& entry = table[i];
    // Free entries and stock objects are skipped.
    if (entry.type == 0 || (entry.unique & 0x80) != 0) continue;
    const USHORT owner = static_cast<USHORT>(entry.owner & 0xFFFF);
    // Windows shares one table among a session's processes; Wine keeps one per process.
    if (owner != 0 && owner != static_cast<USHORT>(process_id)) continue;
    ++count;
  }
  return count;
}

}  // namespace

ProcessCounters ReadProcessCounters(HANDLE process, DWORD process_id) {
  ProcessCounters counters;
  DWORD exit_code = 0;
  // A process that has exited or cannot be queried gets a default-constructed ProcessCounters with
  // nothing filled in.
  if (!GetExitCodeProcess(process, &exit_code) || exit_code != STILL_ACTIVE) return counters;

  DWORD handles = 0;
  // Zero from GetProcessHandleCount is treated like failure and replaced by the system table
  // count.
  counters.handles = GetProcessHandleCount(process, &handles) && handles > 0
                         ? static_cast<std::int64_t>(handles)
                         : CountSystemHandles(process_id);
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  counters.gdi_objects =
      gdi > 0 ? static_cast<std::int64_t>(gdi) : CountGdiTable(process, process_id);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  // USER objects have no fallback and read -1 when zero.
  counters.user_objects = user > 0 ? static_cast<std::int64_t>(user) : -1;

  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    // PrivateUsage is used when nonzero; otherwise the pagefile usage is reported.
    counters.commit_bytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
    counters.working_set_bytes = memory.WorkingSetSize;
  }
  counters.ok = counters.handles >= 0 && counters.gdi_objects >= 0 && counters.commit_bytes > 0;
  return counters;
}

// Returns the first top-level window of process_id whose title matches exactly and
// case-sensitively, or null; only the first 127 characters of each title are read, so a longer
// title never matches.
HWND FindProcessWindow(DWORD process_id, const char* title) {
  struct Search {
    DWORD pid;
    const char* title;
    HWND found;
  } search{process_id, title, nullptr};
  EnumWindows(
      [](HWND wnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        char text[128];
        if (pid == s->pid && GetWindowTextA(wnd, text, sizeof text) > 0 &&
            std::strcmp(text, s->title) == 0) {
          s->found = wnd;
          // Returning FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace voded::soak
