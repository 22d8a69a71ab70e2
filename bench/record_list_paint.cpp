// How fast the main window shows a folder of many records: a database with
// 100,000 records in its root folder is opened, its node selected, and the
// record list drawn (first paint), then scrolled to its end and drawn again
// (last row). Prints the times and the process's resident memory.
//
//   build/bench/corvane_record_list_paint [RECORDS]
//   build/bench/corvane_record_list_paint --make FILE [RECORDS]   (password "pw")
//   build/bench/corvane_record_list_paint --show FILE
//
// The last two split making the database from showing it, so that the
// memory of a process that only shows it can be compared with another
// program's (for instance corvane-cli ls).
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise, in a
// private temporary registry and documents folder.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <memory>
#include <string>

#include "app/locations/known_databases.h"
#include "app/locations/path.h"
#include "app/session/open.h"
#include "app/startup/services.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "engine/password.h"
#include "ui/application/console_front_end.h"
#include "ui/main_window/main_window.h"

namespace {

using namespace corvane;

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void MakeDatabase(const std::string& path, int records) {
  std::unique_ptr<TPwdBase> base = CreateDatabaseFile(path, "Large", "", "pw", std::string(1, AllAlgorithms()[0]));
  for (int i = 0; i < records; ++i) {
    auto* record = static_cast<TPwdPassword*>(base->Items->AddItem(kItemTypeRecord, false));
    TPwdFieldsList* fields = record->Bind();
    fields->FieldByNumber(0)->SetAsString("Record " + std::to_string(i));
    fields->FieldByNumber(1)->SetAsString("user" + std::to_string(i % 97));
    fields->FieldByNumber(3)->SetAsString("https://example.org/" + std::to_string(i));
    fields->FieldByNumber(4)->SetAsString("Line one\r\nline two");
    record->Post();
  }
  base->Save();
  base->Close();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--make" && argc > 2) {
    MakeDatabase(argv[2], argc > 3 ? std::atoi(argv[3]) : 100000);
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir root;
  qputenv("CORVANE_USER_REGISTRY", (root.path() + "/user.sqlite").toUtf8());
  qputenv("CORVANE_MACHINE_REGISTRY", (root.path() + "/machine.sqlite").toUtf8());
  qputenv("CORVANE_RUNTIME_DIR", (root.path() + "/run").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (root.path() + "/documents").toUtf8());
  const std::string folder = root.path().toStdString() + "/documents/My databases";
  std::filesystem::create_directories(folder);
  if (mode == "--show" && argc > 2)
    std::filesystem::copy_file(argv[2], folder + "/CVBase1.dat");
  else
    MakeDatabase(folder + "/CVBase1.dat", argc > 1 ? std::atoi(argv[1]) : 100000);

  QApplication application(argc, argv);
  TConsoleFrontEnd console(std::cerr);
  TFrontEndInstallation installed(console);
  StartApplicationServices(root.path().toStdString());
  const long before = ResidentKiB();
  {
    TMainWindow window;
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    TPwdBase* base = KnownDatabases().front().base.get();
    const TSecretText password("pw");
    QElapsedTimer opening;
    opening.start();
    TOpenOptions options;
    options.password = &password;
    if (!OpenDatabase(*base, options)) return 1;
    const qint64 openMs = opening.elapsed();
    auto* list = window.findChild<QTreeView*>("recordList");

    QElapsedTimer timer;
    timer.start();
    window.ShowDatabases(QStringLiteral("database:") + QString::fromStdString(FileNameKey(base->FileName)));
    list->viewport()->repaint();
    const qint64 firstPaint = timer.elapsed();
    timer.restart();
    list->scrollToBottom();
    list->viewport()->repaint();
    const qint64 lastRow = timer.elapsed();

    std::printf("records shown: %d\n", list->model()->rowCount());
    std::printf("open (read and decrypt, not the window): %lld ms\n", static_cast<long long>(openMs));
    std::printf("first paint of the list: %lld ms\n", static_cast<long long>(firstPaint));
    std::printf("scrolled to the last row and painted: %lld ms\n", static_cast<long long>(lastRow));
    std::printf("resident memory: %ld KiB (before the window: %ld KiB)\n", ResidentKiB(), before);
    base->Close();
  }
  KnownDatabases().clear();
  StopApplicationServices();
  return 0;
}
