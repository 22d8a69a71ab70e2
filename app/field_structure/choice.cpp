/*
 * Finds the folder whose field structure an edit should change. StructureOwner climbs parent
 * folders, and ChooseStructureFolder asks the user only when the folder has no structure of its
 * own.
 */
#include "app/field_structure/choice.h"

#include "app/field_structure/messages.h"
#include "app/front_end/message_box.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"

namespace corvane {

TPwdFolder& StructureOwner(TPwdFolder& folder) {
  TPwdFolder* owner = &folder;
  while (!owner->HasOwnStructure() && owner->ParentFolder()) owner = owner->ParentFolder();
  return *owner;
}

TPwdFolder* ChooseStructureFolder(TPwdFolder& folder) {
  if (folder.HasOwnStructure()) return &folder;
  TPwdFolder& owner = StructureOwner(folder);
  switch (MsgBox(FormatMessage(sfieldsinherited, AnsiToUtf8(owner.Name)), kMbYesNoCancel | kMbIconQuestion)) {
    case kIdYes: return &folder;
    case kIdNo: return &owner;
    default: return nullptr;
  }
}

}  // namespace corvane
