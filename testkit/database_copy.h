#pragma once
// Helpers that the tests and the benchmarks share: a second copy of a
// database in memory, as opening its saved file would give.

#include <memory>

#include "engine/base.h"
#include "engine/stream.h"

namespace corvane::test {

inline std::unique_ptr<TPwdBase> CopyOf(TPwdBase& base) {
  TMemoryStream bytes;
  base.SaveToStream(bytes);
  bytes.Seek(0, TSeekOrigin::Begin);
  auto copy = std::make_unique<TPwdBase>();
  copy->Password = base.Password;
  copy->LoadFromStream(bytes);
  return copy;
}

}  // namespace corvane::test
