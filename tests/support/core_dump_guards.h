#pragma once
// Watches a program start under ptrace and tells whether it forbade core
// images of itself: prctl(PR_SET_DUMPABLE, 0) and a core size limit of 0.
// The program runs with /dev/null as its input and output, stopped at each
// system call until both were seen (or it ended), and is killed then, so
// that nothing it would do afterwards matters.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::test {

struct TCoreDumpGuards {
  bool madeUndumpable = false;  // prctl(PR_SET_DUMPABLE, 0) succeeded
  bool coreLimitZero = false;   // its core limit was set, and reads 0 in /proc afterwards
};

// True when /proc/<pid>/limits gives 0 as the soft and hard core size limits.
inline bool CoreLimitIsZero(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  for (std::string line; std::getline(limits, line);) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    std::istringstream words(line.substr(sizeof "Max core file size" - 1));
    std::string soft, hard;
    words >> soft >> hard;
    return soft == "0" && hard == "0";
  }
  return false;
}

inline TCoreDumpGuards WatchCoreDumpGuards(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  TCoreDumpGuards guards;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return guards;  // the stop at exec
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  enum class TPending { kNone, kDumpable, kCoreLimit } pending = TPending::kNone;
  int signal = 0;
  while (!(guards.madeUndumpable && guards.coreLimitZero)) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return guards;  // it ended
    signal = 0;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);  // a signal for the program: delivered on
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) break;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      const auto& args = info.entry.args;
      const auto nr = static_cast<long>(info.entry.nr);
      if (nr == SYS_prctl && args[0] == PR_SET_DUMPABLE && args[1] == 0) {
        pending = TPending::kDumpable;
      } else if ((nr == SYS_prlimit64 && args[1] == RLIMIT_CORE && args[2] != 0) ||
                 (nr == SYS_setrlimit && args[0] == RLIMIT_CORE)) {
        pending = TPending::kCoreLimit;
      }
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
      const bool succeeded = info.exit.rval == 0;
      if (pending == TPending::kDumpable && succeeded) guards.madeUndumpable = true;
      if (pending == TPending::kCoreLimit && succeeded) guards.coreLimitZero = CoreLimitIsZero(pid);
      pending = TPending::kNone;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return guards;
}

}  // namespace corvane::test
