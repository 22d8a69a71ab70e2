#pragma once
// Keeping secrets out of files the system writes on its own: core images of
// a crashed or signalled process, and the swap area.

#include <cstddef>

namespace corvane {

// Forbids core images of this process: marks it not dumpable (which also
// keeps other processes of the user from reading its memory through /proc or
// a debugger) and sets its core size limit to 0. Called first thing by each
// program. Never fails: a refusal by the system is ignored.
void ForbidCoreDumps();

// Locks the memory pages of [data, data + size) in RAM, so that the secret
// held there is never written to swap; as far as the process's locked-memory
// limit allows (beyond it the pages stay unlocked, silently). Pages shared by
// several locked buffers stay locked until the last of them is unlocked.
// Thread-safe.
void LockSecretMemory(const void* data, std::size_t size);
// Undoes one LockSecretMemory of the same range.
void UnlockSecretMemory(const void* data, std::size_t size);

}  // namespace corvane
