/*
 * Holds the modal count in one file-local integer; EndModal stops at zero.
 */
#include "app/session/modal.h"

namespace corvane {

namespace {
int modalCount = 0;
}  // namespace

void BeginModal() { ++modalCount; }

void EndModal() {
  if (modalCount > 0) --modalCount;
}

int ModalCount() { return modalCount; }

}  // namespace corvane
