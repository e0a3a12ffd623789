/*
 * Replaces the global new and delete so that, while a PoisonFreedMemory object is alive, each
 * freed block is filled with kFreedByte and held instead of going back to the heap. A test can
 * then check that memory was released and that no code reads it afterwards. Held blocks are freed
 * when the object is destroyed; once the table is full, blocks are still poisoned but freed at
 * once.
 */
#include "freed_memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

std::atomic<bool> gPoison{false};
std::mutex gLock;
// A fixed table: holding a block never allocates.
constexpr std::size_t kMaxHeld = 1 << 16;
void* gHeld[kMaxHeld];
std::size_t gHeldCount = 0;

void* Allocate(std::size_t Size) noexcept {
  // Zero-size requests get one byte, so each successful allocation returns a distinct non-null
  // block.
  return std::malloc(Size ? Size : 1);
}

void Release(void* Block) noexcept {
  if (!Block) return;
  if (gPoison.load(std::memory_order_relaxed)) {
    // _msize gives the block's usable size, so the whole block is overwritten and not just the
    // object that lived in it.
    std::memset(Block, voded::test::kFreedByte, _msize(Block));
    std::lock_guard<std::mutex> guard(gLock);
    // Once the table is full, the poisoned block falls through to free.
    if (gHeldCount < kMaxHeld) {
      gHeld[gHeldCount++] = Block;
      return;
    }
  }
  std::free(Block);
}

}  // namespace

void* operator new(std::size_t Size) {
  if (void* block = Allocate(Size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t Size) {
  // The array forms share the scalar path, and every delete form below ends in Release.
  return operator new(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  return Allocate(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  return Allocate(Size);
}
void operator delete(void* Block) noexcept {
  Release(Block);
}
void operator delete[](void* Block) noexcept {
  Release(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
  Release(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
  Release(Block);
}
void operator delete(void* Block, const std::nothrow_t&) noexcept {
  Release(Block);
}
void operator delete[](void* Block, const std::nothrow_t&) noexcept {
  Release(Block);
}

namespace voded::test {

PoisonFreedMemory::PoisonFreedMemory() {
  gPoison.store(true);
}

PoisonFreedMemory::~PoisonFreedMemory() {
  // Poisoning is switched off first, so blocks deleted from here on go straight back to the heap.
  gPoison.store(false);
  std::lock_guard<std::mutex> guard(gLock);
  for (std::size_t i = 0; i < gHeldCount; ++i) std::free(gHeld[i]);
  gHeldCount = 0;
}

std::size_t PoisonFreedMemory::Held() {
  std::lock_guard<std::mutex> guard(gLock);
  return gHeldCount;
}

const void* PoisonFreedMemory::LastHeld() {
  std::lock_guard<std::mutex> guard(gLock);
  // Null when nothing is held.
  return gHeldCount ? gHeld[gHeldCount - 1] : nullptr;
}

bool IsPoisoned(const void* Block, std::size_t Size) {
  const auto* bytes = static_cast<const unsigned char*>(Block);
  for (std::size_t i = 0; i < Size; ++i)
    if (bytes[i] != kFreedByte) return false;
  return true;
}

}  // namespace voded::test
