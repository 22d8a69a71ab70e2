/*
 * Finds an attachment name in two passes, exact then case-insensitive. An exact match therefore
 * wins over an earlier entry that differs only in case.
 */
#include "app/attachments/find_attachment.h"

#include "engine/attachments_list.h"
#include "platform/locale.h"

namespace corvane {

TPwdFileAttach* FindAttachment(const TPwdFilesList& files, std::string_view name) {
  const int index = FindAttachmentName(
      static_cast<std::size_t>(files.Count()), [&](std::size_t i) { return files[static_cast<int>(i)]->FileName; },
      name);
  return index < 0 ? nullptr : files[index];
}

int FindAttachmentName(std::size_t count, const std::function<std::string(std::size_t)>& nameAt,
                       std::string_view name) {
  // With names ["A.txt", "a.txt"] and "a.txt" sought, the result is 1, not 0. nameAt may be called
  // twice per entry.
  for (std::size_t i = 0; i < count; ++i)
    if (nameAt(i) == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < count; ++i)
    if (CompareTextIgnoreCase(nameAt(i), name) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace corvane
