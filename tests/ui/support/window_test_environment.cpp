/*
 * Builds a throwaway world for window tests. The constructor points the registry hives, runtime,
 * documents and configuration variables into a temporary folder, makes the program and database
 * folders, installs the scripted front end, clears the known databases and starts the services;
 * the destructor clears the databases and stops the services again. MakeDatabase uses the engine
 * to create, fill, save and close a database file, so a test can then open it like any user's
 * file.
 */
#include "tests/ui/support/window_test_environment.h"

#include <QDir>

#include "app/locations/known_databases.h"
#include "app/startup/services.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "engine/password.h"

namespace corvane::test {

namespace {

constexpr std::int32_t kTitle = 0;
constexpr std::int32_t kUserName = 1;
constexpr std::int32_t kUrl = 3;
constexpr std::int32_t kDescription = 4;
constexpr std::int32_t kPassword = 8;

void SetText(TPwdPassword& record, std::int32_t number, const std::string& text) {
  record.Bind()->FieldByNumber(number)->SetAsString(text);
}

void AddRecords(TPwdFolder& folder, const std::string& prefix, int count) {
  static const char* const kUsers[] = {"alice", "bob", "carol", "dave", "erin"};
  for (int i = 0; i < count; ++i) {
    auto* record = static_cast<TPwdPassword*>(folder.Items->AddItem(kItemTypeRecord, false));
    char number[16];
    // The titles are numbered (i * 7919) % count + 1 and padded to four digits: for 5 records they
    // come out as 0001, 0005, 0004, 0003, 0002, so the title order differs from the insertion
    // order.
    std::snprintf(number, sizeof number, "%04d", (i * 7919) % (count > 0 ? count : 1) + 1);
    SetText(*record, kTitle, prefix + " " + number);
    SetText(*record, kUserName, kUsers[i % 5]);
    SetText(*record, kUrl, "https://example.org/" + std::to_string(i));
    SetText(*record, kDescription, "First line\r\nsecond line");
    SetText(*record, kPassword, "secret" + std::to_string(i));
    // Icons cycle through 1 to 22; user names cycle through the five names.
    record->SetIcon(i % 22 + 1);
    record->Post();
  }
}

}  // namespace

TWindowTestEnvironment::TWindowTestEnvironment() {
  const QString root = root_.path();
  // The variables are set before StartApplicationServices, so the services open files only under
  // the temporary root.
  qputenv("CORVANE_USER_REGISTRY", (root + "/user.sqlite").toUtf8());
  qputenv("CORVANE_MACHINE_REGISTRY", (root + "/machine.sqlite").toUtf8());
  qputenv("CORVANE_RUNTIME_DIR", (root + "/run").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (root + "/documents").toUtf8());
  qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
  QDir().mkpath(root + "/program");
  QDir().mkpath(QString::fromStdString(DatabaseFolder()));
  // installed_ is declared after frontEnd, so it is destroyed before the front end it was given.
  installed_ = std::make_unique<TFrontEndInstallation>(frontEnd);
  // Known databases left over from an earlier environment would otherwise still be listed.
  KnownDatabases().clear();
  StartApplicationServices(Path("program"));
}

TWindowTestEnvironment::~TWindowTestEnvironment() {
  KnownDatabases().clear();
  StopApplicationServices();
}

std::string TWindowTestEnvironment::Path(const std::string& relative) const {
  return root_.path().toStdString() + "/" + relative;
}

std::string TWindowTestEnvironment::DatabaseFolder() const { return Path("documents/My databases"); }

void TWindowTestEnvironment::MakeDatabase(const std::string& fileName, const std::string& name, int records,
                                          const std::vector<std::string>& folders) {
  // Each file uses the shared test password and the first registered algorithm, passed as a
  // one-character string.
  std::unique_ptr<TPwdBase> base = CreateDatabaseFile(DatabaseFolder() + "/" + fileName, name, "", kDatabasePassword,
                                                      std::string(1, AllAlgorithms()[0]));
  AddRecords(*base, "Record", records);
  for (const std::string& folderName : folders) {
    auto* folder = static_cast<TPwdFolder*>(base->Items->AddItem(kItemTypeFolder, false));
    folder->SetName(folderName);
    folder->Post();
    AddRecords(*folder, folderName, 3);
  }
  base->Save();
  base->Close();
}

}  // namespace corvane::test
