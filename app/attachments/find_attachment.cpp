#include "app/attachments/find_attachment.h"

#include "engine/attachments_list.h"
#include "platform/locale.h"

namespace corvane {

TPwdFileAttach* FindAttachment(const TPwdFilesList& files, std::string_view name) {
  for (int i = 0; i < files.Count(); ++i)
    if (files[i]->FileName == name) return files[i];
  for (int i = 0; i < files.Count(); ++i)
    if (CompareTextIgnoreCase(files[i]->FileName, name) == 0) return files[i];
  return nullptr;
}

}  // namespace corvane
