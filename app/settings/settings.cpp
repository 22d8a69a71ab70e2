/*
 * Holds one process-wide store, chosen by StartSettings and kept in a function-local static.
 * Settings() starts it for ProgramFolder() when nothing else did. SettingsInIniMode and AppFolder
 * go through Settings() first, so they never report an unstarted state. OpenSettings and
 * CloseSettings forward to the store, and TSettingsAccess ties one bracket to a scope.
 */
#include "app/settings/settings.h"

#include <memory>

#include "app/settings/ini_file.h"
#include "app/settings/registry_ini_file.h"
#include "app/settings/runtime_settings.h"
#include "platform/file_system.h"
#include "platform/folders.h"

namespace corvane {

namespace {

struct TSettingsState {
  std::unique_ptr<TSettingsStore> store;
  std::string programFolder;
  bool iniMode = false;
};

TSettingsState& State() {
  static TSettingsState state;
  return state;
}

std::string InFolder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace

void StartSettings(const std::string& programFolder) {
  TSettingsState& state = State();
  // Trailing slashes are dropped but one is kept, so "/opt/corvane//" becomes "/opt/corvane" and
  // "/" stays "/".
  state.programFolder = programFolder;
  while (state.programFolder.size() > 1 && state.programFolder.back() == '/') state.programFolder.pop_back();
  const std::string iniPath = InFolder(state.programFolder, kIniFileName);
  // An empty folder would make the path "/corvane.ini", so an empty folder always means registry
  // mode.
  state.iniMode = !state.programFolder.empty() && FileExists(iniPath);
  if (state.iniMode) {
    state.store = std::make_unique<TAppIniFile>(iniPath);
  } else {
    state.store = std::make_unique<TRegistryIniFile>(std::string(kSettingsKey));
  }
  ResetRuntimeSettings();
}

void StopSettings() {
  TSettingsState& state = State();
  state.store.reset();
  state.programFolder.clear();
  state.iniMode = false;
}

TSettingsStore& Settings() {
  if (!State().store) StartSettings(ProgramFolder());
  return *State().store;
}

bool SettingsInIniMode() {
  Settings();
  return State().iniMode;
}

const std::string& AppFolder() {
  Settings();
  return State().programFolder;
}

bool OpenSettings(bool forWriting) { return Settings().Open(forWriting); }

void CloseSettings() { Settings().Close(); }

TSettingsAccess::~TSettingsAccess() {
  if (!open_) return;
  try {
    CloseSettings();
  } catch (...) {
  }
}

void TSettingsAccess::Close() {
  if (!open_) return;
  // Cleared before closing, so that when CloseSettings throws, the destructor does not close a
  // second time.
  open_ = false;
  CloseSettings();
}

}  // namespace corvane
