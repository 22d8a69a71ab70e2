/*
 * Keeps pages that hold secrets locked in memory and keeps core dumps from being written. One page
 * can hold several buffers, so a count per page, guarded by gMutex, locks the page for its first
 * buffer and unlocks it only when its last buffer is released.
 */
#include "platform/secret_memory.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace corvane {

namespace {

// How many locked buffers use each page; mlock does not count, so a page is
// unlocked only when no buffer on it is left.
std::mutex gMutex;
std::unordered_map<std::uintptr_t, int>& LockCounts() {
  // The map is never deleted, so static buffers that unlock during program exit still find it.
  static auto* counts = new std::unordered_map<std::uintptr_t, int>();  // outlives every static buffer
  return *counts;
}

std::uintptr_t PageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

template <class TStep>
void ForEachPage(const void* data, std::size_t size, TStep step) {
  if (data == nullptr || size == 0) return;
  const std::uintptr_t page = PageSize();
  // The start is rounded down to its page. With 4096-byte pages, data at 0x1ff0 with size 0x20
  // ends at 0x2010, so pages 0x1000 and 0x2000 are both visited.
  const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
  for (std::uintptr_t at = begin; at < end; at += page) step(at);
}

}  // namespace

void ForbidCoreDumps() {
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

void LockSecretMemory(const void* data, std::size_t size) {
  std::lock_guard lock(gMutex);
  ForEachPage(data, size, [](std::uintptr_t page) {
    if (LockCounts()[page]++ == 0) mlock(reinterpret_cast<const void*>(page), PageSize());
  });
}

void UnlockSecretMemory(const void* data, std::size_t size) {
  std::lock_guard lock(gMutex);
  ForEachPage(data, size, [](std::uintptr_t page) {
    auto found = LockCounts().find(page);
    // A page never locked here is passed over, so an unmatched unlock leaves no count behind.
    if (found == LockCounts().end()) return;
    if (--found->second > 0) return;
    LockCounts().erase(found);
    munlock(reinterpret_cast<const void*>(page), PageSize());
  });
}

}  // namespace corvane
