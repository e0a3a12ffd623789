/*
 * Turns TWndMethod delegates into Win32 window procedures. MakeObjectInstance takes a record from
 * a pool of executable pages and writes a thunk that passes the record's address to ThunkProc,
 * which calls the stored method; FreeObjectInstance puts the record back. AllocateHWnd instead
 * creates a hidden window of one shared class whose procedure reads a heap copy of the method from
 * GWLP_USERDATA and deletes it at WM_NCDESTROY. Both procedures catch every exception and pass it
 * to the sink set by SetExceptionSink.
 */
#include "WinClasses.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

TExceptionSink gSink = nullptr;

// A thunk loads the address of its own record into the first argument register and jumps to
// ThunkProc; the record carries the method. x64: mov rcx, imm64; mov rax, imm64; jmp rax.
struct Thunk {
  // Code must stay the first member: the WNDPROC handed out is the address of Code, and it is cast
  // straight back to a Thunk*.
  unsigned char Code[32];
  TWndMethod Method;
  Thunk* NextFree;
};

// Self holds the thunk's record address, not a window handle; whatever the method leaves in Result
// is returned.
LRESULT CALLBACK ThunkProc(HWND Self, UINT Msg, WPARAM WParam, LPARAM LParam) {
  Thunk* thunk = reinterpret_cast<Thunk*>(Self);
  TMessage m{Msg, WParam, LParam, 0};
  try {
    thunk->Method(m);
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  return m.Result;
}

class ThunkPool {
 public:
  Thunk* Get() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!free_) Grow();
    Thunk* t = free_;
    free_ = t->NextFree;
    return t;
  }
  // Only relinks the record, so the page stays allocated and the record is reused by a later Get.
  void Put(Thunk* t) {
    std::lock_guard<std::mutex> guard(lock_);
    t->Method = nullptr;
    t->NextFree = free_;
    free_ = t;
  }

 private:
  void Grow() {
    constexpr SIZE_T kPage = 4096;
    void* page = VirtualAlloc(nullptr, kPage, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    if (!page) throw EOutOfMemory("Out of memory for window procedure instances");
    auto* first = static_cast<Thunk*>(page);
    size_t count = kPage / sizeof(Thunk);
    for (size_t i = 0; i < count; ++i) {
      Thunk* t = new (first + i) Thunk{};
      t->NextFree = free_;
      free_ = t;
    }
  }
  std::mutex lock_;
  Thunk* free_ = nullptr;
};

ThunkPool& Pool() {
  static ThunkPool pool;
  return pool;
}

// Writes 22 of the 32 bytes: two 10-byte moves (2 opcode bytes, then an 8-byte value) and a 2-byte
// jump. The flush keeps the processor from running bytes left by an earlier use of the record.
void WriteThunk(Thunk* t) {
  unsigned char* p = t->Code;
  auto put64 = [&p](uint64_t v) {
    std::memcpy(p, &v, 8);
    p += 8;
  };
  *p++ = 0x48;
  *p++ = 0xB9;  // mov rcx, imm64
  put64(reinterpret_cast<uint64_t>(t));
  *p++ = 0x48;
  *p++ = 0xB8;  // mov rax, imm64
  put64(reinterpret_cast<uint64_t>(&ThunkProc));
  *p++ = 0xFF;
  *p++ = 0xE0;  // jmp rax
  FlushInstructionCache(GetCurrentProcess(), t->Code, sizeof t->Code);
}

const char kUtilClass[] = "TPUtilWindow";

LRESULT CALLBACK UtilWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* method = reinterpret_cast<TWndMethod*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
  if (!method) return DefWindowProcA(Wnd, Msg, WParam, LParam);
  TMessage m{Msg, WParam, LParam, 0};
  try {
    (*method)(m);
  } catch (...) {
    HandleCallbackException(nullptr);
  }
  // Freed only after the method has seen this last message; the slot is cleared first so nothing
  // later reaches the deleted copy.
  if (Msg == WM_NCDESTROY) {
    SetWindowLongPtrA(Wnd, GWLP_USERDATA, 0);
    delete method;
  }
  return m.Result;
}

}  // namespace

static_assert(sizeof(void*) == 8, "the window procedure thunk is written for x64");

WNDPROC MakeObjectInstance(TWndMethod Method) {
  Thunk* t = Pool().Get();
  t->Method = Method;
  WriteThunk(t);
  return reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(t->Code));
}

void FreeObjectInstance(WNDPROC Instance) {
  if (Instance) Pool().Put(reinterpret_cast<Thunk*>(reinterpret_cast<void*>(Instance)));
}

HWND AllocateHWnd(TWndMethod Method) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  if (!GetClassInfoA(instance, kUtilClass, &wc)) {
    wc.lpfnWndProc = UtilWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = kUtilClass;
    RegisterClassA(&wc);
  }
  HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, kUtilClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, instance, nullptr);
  if (!wnd) throw EOSError("Cannot create a utility window");
  // The method is read by every message from now on; messages before it pass to DefWindowProc.
  SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TWndMethod(Method)));
  return wnd;
}

void DeallocateHWnd(HWND Wnd) {
  // DestroyWindow leads to WM_NCDESTROY, where UtilWndProc frees the method.
  if (Wnd) DestroyWindow(Wnd);
}

void SetExceptionSink(TExceptionSink Sink) {
  gSink = Sink;
}

void HandleCallbackException(TObject* Sender) {
  if (gSink) {
    try {
      gSink(Sender);
    } catch (...) {
      // The sink itself failed: nothing sensible is left to do with the exception.
    }
  }
}
