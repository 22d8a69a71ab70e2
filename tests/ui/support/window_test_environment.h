#pragma once
// The environment of a window test: private registry hives, runtime,
// documents and configuration folders, the application services started on
// them, a scripted front end that also forwards the window's hooks, and
// databases made through the engine in the default database folder.

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "app/front_end/front_end.h"
#include "engine/base.h"
#include "tests/app/scripted_front_end.h"
#include "ui/front_end/main_window_hooks.h"

namespace corvane::test {

inline constexpr const char* kDatabasePassword = "pw";

// Scripted answers, and the window's hooks called as the Qt front end does.
class TWindowScriptedFrontEnd : public test::TScriptedFrontEnd {
 public:
  TMainWindowHooks* window = nullptr;
  void RefreshDatabase(TPwdBase& database) override {
    TScriptedFrontEnd::RefreshDatabase(database);
    if (window) window->RefreshDatabase(database);
  }
  void RepaintTree() override {
    TScriptedFrontEnd::RepaintTree();
    if (window) window->RepaintTree();
  }
  void StoreListSelection(TPwdBase& database) override {
    TScriptedFrontEnd::StoreListSelection(database);
    if (window) window->StoreListSelection(database);
  }
};

class TWindowTestEnvironment {
 public:
  // Points the environment at a new temporary folder and starts the services.
  TWindowTestEnvironment();
  // Forgets the known databases and stops the services.
  ~TWindowTestEnvironment();
  TWindowTestEnvironment(const TWindowTestEnvironment&) = delete;
  TWindowTestEnvironment& operator=(const TWindowTestEnvironment&) = delete;

  // The default database folder (made).
  std::string DatabaseFolder() const;
  std::string Path(const std::string& relative) const;

  // A database file `fileName` in the default folder named `name` with
  // `records` records in its root folder ("Record 0001", ...), the folders
  // `folders` (names, each with a few records), closed again. The records
  // have varied titles, user names, multi-line descriptions and icons.
  void MakeDatabase(const std::string& fileName, const std::string& name, int records = 0,
                    const std::vector<std::string>& folders = {});

  TWindowScriptedFrontEnd frontEnd;

 private:
  QTemporaryDir root_;
  std::unique_ptr<TFrontEndInstallation> installed_;
};

}  // namespace corvane::test
