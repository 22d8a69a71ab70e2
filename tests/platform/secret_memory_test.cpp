#include "platform/secret_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace corvane {
namespace {

// The locked memory of this process in kB, from /proc/self/status.
long LockedKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The address sanitizer replaces mlock by a function that locks nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLockingWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLockingWorks = false;
#else
constexpr bool kLockingWorks = true;
#endif
#else
constexpr bool kLockingWorks = true;
#endif

TEST(SecretMemory, APageStaysLockedUntilItsLastBufferIsUnlocked) {
  if (!kLockingWorks) GTEST_SKIP() << "memory locking is replaced under the address sanitizer";
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_MEMLOCK, &limit), 0);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < static_cast<rlim_t>(4 * page)) GTEST_SKIP() << "no lock";
  char* pages = static_cast<char*>(std::aligned_alloc(page, 2 * page));
  const long before = LockedKb();
  // Two secrets on the first page, one reaching into the second.
  LockSecretMemory(pages + 10, 20);
  LockSecretMemory(pages + page - 8, 16);
  EXPECT_EQ(LockedKb() - before, 2 * page / 1024);
  UnlockSecretMemory(pages + page - 8, 16);
  EXPECT_EQ(LockedKb() - before, page / 1024) << "the first page still holds a secret";
  UnlockSecretMemory(pages + 10, 20);
  EXPECT_EQ(LockedKb(), before);
  std::free(pages);
}

}  // namespace
}  // namespace corvane
