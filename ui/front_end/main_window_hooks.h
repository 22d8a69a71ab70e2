#pragma once
// What the Qt front end asks of the main window when a service tells it that
// the window no longer shows what is true. The main window implements it and
// registers itself with the front end; without a main window nothing happens.

namespace corvane {

class TPwdBase;

class TMainWindowHooks {
 public:
  virtual ~TMainWindowHooks() = default;
  // The database's tree node, image and caption no longer show its state.
  virtual void RefreshDatabase(TPwdBase& database) = 0;
  // The settings changed: repaint the tree with them.
  virtual void RepaintTree() = 0;
  // Before the database is saved or closed: keep the record list's selection.
  virtual void StoreListSelection(TPwdBase& database) = 0;
};

}  // namespace corvane
