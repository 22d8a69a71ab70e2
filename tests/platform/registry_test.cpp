/*
 * Tests TRegKey, a store of keys and typed values kept in one SQLite file per hive, whose file
 * HiveFile chooses from environment variables. Each test gets private files through TTempRegistry.
 * Keys are addressed by backslash-separated paths, and their parts and value names match without
 * regard to case. The tests cover value types, listing order, path checks, keys deleted under an
 * open handle, switching or losing the store, damaged files, writers in two processes and file
 * permissions. Files are also read or changed directly with sqlite3 to see how the library treats
 * them.
 */
#include "platform/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/error.h"
#include "platform/registry_location.h"
#include "tests/platform/ipc_test_support.h"
#include "tests/platform/registry_test_support.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;
using namespace std::string_literals;

namespace fs = std::filesystem;

// Returns names in the order Values() lists them, so ElementsAre can check both order and stored
// case.
std::vector<std::string> NamesOf(const std::vector<TRegValue>& values) {
  std::vector<std::string> names;
  for (const TRegValue& value : values) names.push_back(value.name);
  return names;
}

// Returns the whole file as bytes, or an empty string when the file cannot be opened. It is used
// to compare a file before and after an operation.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates missing parent folders first, so a hand-made file can sit where the hive expects its
// store.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file directly, as a foreign program or a damaging tool would.
void RunSql(const std::string& file, const char* sql) {
  // A failed open ends the helper through ASSERT. A failed statement is reported with SQLite's
  // message, and the connection is still closed.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class RegistryTest : public ::testing::Test {
 protected:
  test::TTempRegistry registry_;
};

TEST_F(RegistryTest, ValuesOfEachTypeReadBackAsWritten) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  // The s suffix keeps the embedded NUL and the bytes after it; both the UTF-8 letters and the NUL
  // must survive a round trip.
  const std::string withNul = "C:\\Bases\\\xC3\xA9t\xC3\xA9\0end"s;  // UTF-8 with an embedded NUL
  const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x00, 0x7F};
  key.SetString("File", withNul);
  // The empty name is an ordinary value name, kept apart from every other value.
  key.SetString("", "default value");
  key.SetString("Empty", "");
  key.SetDWord("OID", 0xFFFFFFFFu);
  key.SetBinary("Modified1", bytes);
  // An empty binary reads back as an empty vector, not as a missing value.
  key.SetBinary("Nothing", {});

  EXPECT_EQ(key.QueryString("File"), withNul);
  EXPECT_EQ(key.QueryString(""), "default value");
  EXPECT_EQ(key.QueryString("Empty"), "");
  EXPECT_EQ(key.QueryDWord("OID"), 0xFFFFFFFFu);
  EXPECT_EQ(key.QueryBinary("Modified1"), bytes);
  EXPECT_EQ(key.QueryBinary("Nothing"), std::vector<std::uint8_t>{});
  // A missing value is an empty optional for both typed and untyped queries, not an error.
  EXPECT_EQ(key.QueryString("Missing"), std::nullopt);
  EXPECT_EQ(key.Query("Missing"), std::nullopt);

  // Query returns the stored type along with the data, and a DWord keeps all 32 bits.
  auto any = key.Query("OID");
  ASSERT_TRUE(any);
  EXPECT_EQ(any->type, TRegType::DWord);
  EXPECT_EQ(any->number, 0xFFFFFFFFu);

  // A value written over with another type takes the new type.
  key.SetDWord("File", 7);
  EXPECT_EQ(key.QueryDWord("File"), 7u);
  // DeleteValue reports whether it removed anything: true once, then false.
  EXPECT_TRUE(key.DeleteValue("File"));
  EXPECT_FALSE(key.DeleteValue("File"));
  EXPECT_EQ(key.Query("File"), std::nullopt);

  // Everything was written to the file: another opening of the key sees it.
  auto again = TRegKey::Open(THive::CurrentUser, "Software\\Corvane");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->QueryBinary("Modified1"), bytes);
}

TEST_F(RegistryTest, QueryingAValueAsAnotherTypeIsAnError) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  key.SetDWord("AutoClose", 1);
  key.SetString("BackupPath", "x");
  key.SetBinary("Modified1", std::vector<std::uint8_t>{1});
  // The lookup ignores case, but the message quotes the value name and key path as they are
  // stored.
  EXPECT_THAT([&] { key.QueryString("autoclose"); },
              ThrowsMessage<TError>(HasSubstr("\"AutoClose\" in \"Software\\Corvane\" is not a string")));
  EXPECT_THAT([&] { key.QueryBinary("AutoClose"); }, ThrowsMessage<TError>(HasSubstr("is not binary data")));
  EXPECT_THAT([&] { key.QueryDWord("BackupPath"); }, ThrowsMessage<TError>(HasSubstr("is not a number")));
  // A binary value does not count as a number, even at one byte long.
  EXPECT_THAT([&] { key.QueryDWord("Modified1"); }, ThrowsMessage<TError>(HasSubstr("is not a number")));
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheCaseFirstWritten) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  key.SetDWord("AutoClose", 1);
  // This replaces the same value, and the stored name keeps its first spelling.
  key.SetDWord("AUTOCLOSE", 2);

  auto other = TRegKey::Open(THive::CurrentUser, "SOFTWARE\\corvane");
  ASSERT_TRUE(other);
  // The result is 2 because the second write replaced the first.
  EXPECT_EQ(other->QueryDWord("autoclose"), 2u);
  EXPECT_THAT(NamesOf(other->Values()), ElementsAre("AutoClose"));

  TRegKey::Create(THive::CurrentUser, "software\\CORVANE\\Policies");
  // Creating the key again in different case reaches the same key, so only one Policies is listed.
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\POLICIES");
  auto root = TRegKey::Open(THive::CurrentUser, "");
  ASSERT_TRUE(root);
  EXPECT_THAT(root->SubKeys(), ElementsAre("Software"));
  EXPECT_THAT(key.SubKeys(), ElementsAre("Policies"));
  // DeleteKey matches without regard to case, and the removal shows up in the listing of a handle
  // that is already open.
  EXPECT_TRUE(TRegKey::DeleteKey(THive::CurrentUser, "SOFTWARE\\CORVANE\\policies"));
  EXPECT_THAT(key.SubKeys(), ElementsAre());
}

TEST_F(RegistryTest, ListingsFollowCreationOrder) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\ActiveSync");
  for (const char* name : {"{B}", "{A}", "{C}"}) key.CreateSubKey(name);
  // Subkeys are listed in creation order, not sorted.
  EXPECT_THAT(key.SubKeys(), ElementsAre("{B}", "{A}", "{C}"));

  key.SetString("z", "1");
  key.SetString("a", "2");
  key.SetString("M", "3");
  key.SetDWord("Z", 4);       // written over: keeps its place
  EXPECT_TRUE(key.DeleteValue("a"));
  key.SetString("A", "5");    // deleted and written again: goes last
  // Worked order: z, a and M are written, then Z overwrites z in place. a is deleted, and A is
  // new, so it is appended, giving z, M, A.
  EXPECT_THAT(NamesOf(key.Values()), ElementsAre("z", "M", "A"));

  // A key deleted and created again goes last too.
  EXPECT_TRUE(TRegKey::DeleteKey(THive::CurrentUser, "Software\\Corvane\\ActiveSync\\{B}"));
  key.CreateSubKey("{B}");
  EXPECT_THAT(key.SubKeys(), ElementsAre("{A}", "{C}", "{B}"));
}

TEST_F(RegistryTest, OpeningForReadingNeverCreatesTheStoreOrAKey) {
  // Missing stores or keys open as nothing, and DeleteKey returns false. None of these calls
  // creates the store folders.
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane"), std::nullopt);
  EXPECT_EQ(TRegKey::Open(THive::LocalMachine, ""), std::nullopt);
  EXPECT_FALSE(TRegKey::DeleteKey(THive::CurrentUser, "Software"));
  EXPECT_FALSE(fs::exists(fs::path(registry_.UserFile()).parent_path()));
  EXPECT_FALSE(fs::exists(fs::path(registry_.MachineFile()).parent_path()));

  // An empty file (as a crash between creating and filling it would leave) holds
  // no keys, and reading leaves it empty.
  WriteFile(registry_.UserFile(), "");
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software"), std::nullopt);
  EXPECT_EQ(fs::file_size(registry_.UserFile()), 0u);

  TRegKey corvane = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  // After Create, a missing subkey still opens as nothing, whether from the hive or from the
  // parent handle.
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane\\Policies"), std::nullopt);
  EXPECT_EQ(corvane.OpenSubKey("Policies"), std::nullopt);
  EXPECT_THAT(corvane.SubKeys(), ElementsAre());
}

TEST_F(RegistryTest, CreateMakesParentsAndDeleteKeyRemovesTheWholeSubtree) {
  // Create also makes A and A\B as parents.
  TRegKey deep = TRegKey::Create(THive::CurrentUser, "A\\B\\C");
  deep.SetString("v", "1");
  TRegKey::Create(THive::CurrentUser, "A\\B").SetString("w", "2");
  TRegKey::Create(THive::CurrentUser, "A\\Other");

  // The case-insensitive delete of A\B removes B, its value and its child C, so the second delete
  // finds nothing.
  EXPECT_TRUE(TRegKey::DeleteKey(THive::CurrentUser, "a\\b"));
  EXPECT_FALSE(TRegKey::DeleteKey(THive::CurrentUser, "A\\B"));
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "A\\B\\C"), std::nullopt);
  auto a = TRegKey::Open(THive::CurrentUser, "A");
  ASSERT_TRUE(a);
  EXPECT_THAT(a->SubKeys(), ElementsAre("Other"));

  // Keys created again under the same names start empty.
  TRegKey again = TRegKey::Create(THive::CurrentUser, "A\\B\\C");
  EXPECT_THAT(again.Values(), ElementsAre());
  // OpenSubKey with an empty path opens the key itself, so the path stays unchanged.
  EXPECT_EQ(again.OpenSubKey("")->Path(), "A\\B\\C");
}

TEST_F(RegistryTest, NestingDeeperThanRecursionLimitsStillDeletes) {
  std::string path = "Top";
  // The path has 1201 parts, Top followed by 1200 levels of k, and deleting Top must remove every
  // one of them.
  for (int i = 0; i < 1200; ++i) path += "\\k";
  TRegKey::Create(THive::CurrentUser, path).SetDWord("leaf", 1);
  EXPECT_TRUE(TRegKey::DeleteKey(THive::CurrentUser, "Top"));
  auto root = TRegKey::Open(THive::CurrentUser, "");
  ASSERT_TRUE(root);
  EXPECT_THAT(root->SubKeys(), ElementsAre());
}

TEST_F(RegistryTest, MalformedPathsAndUnknownHivesAreRefusedAndChangeNothing) {
  const std::string withNul("A\0B", 3);
  // A leading or trailing backslash, two backslashes in a row, a lone backslash and an embedded
  // zero byte are all refused by Create, Open and DeleteKey alike.
  for (std::string path : {std::string("\\Software"), std::string("Software\\"), std::string("Software\\\\Corvane"),
                           std::string("\\"), withNul}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(TRegKey::Create(THive::CurrentUser, path), TError);
    EXPECT_THROW(TRegKey::Open(THive::CurrentUser, path), TError);
    EXPECT_THROW(TRegKey::DeleteKey(THive::CurrentUser, path), TError);
  }
  // None of the refused calls created the user store.
  EXPECT_FALSE(fs::exists(registry_.UserFile()));

  const auto unknown = static_cast<THive>(7);
  // The cast gives a hive value that the library rejects with a message.
  EXPECT_THAT([&] { TRegKey::Create(unknown, "Software"); }, ThrowsMessage<TError>(HasSubstr("Unknown registry hive")));
  EXPECT_THROW(TRegKey::Open(unknown, "Software"), TError);

  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software");
  // Subkey paths and value names are checked the same way, and the refused calls add nothing.
  EXPECT_THROW(key.CreateSubKey("Corvane\\"), TError);
  EXPECT_THROW(key.OpenSubKey("\\Corvane"), TError);
  EXPECT_THROW(key.SetString(std::string("a\0b", 3), "x"), TError);
  EXPECT_THAT(key.SubKeys(), ElementsAre());
  EXPECT_THAT(key.Values(), ElementsAre());
  // The empty path names the root, which Open accepts but DeleteKey refuses.
  EXPECT_THAT([] { TRegKey::DeleteKey(THive::CurrentUser, ""); }, ThrowsMessage<TError>(HasSubstr("root key")));
}

TEST_F(RegistryTest, KeyDeletedElsewhereReadsAsEmptyAndRefusesWrites) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\ActiveSync\\{1}");
  key.SetString("File", "/a.dat");
  // Deleting an ancestor takes the whole subtree, so key now refers to a removed key.
  ASSERT_TRUE(TRegKey::DeleteKey(THive::CurrentUser, "Software\\Corvane\\ActiveSync"));

  // Reads through the stale handle behave as on an empty key, while writes and subkey creation
  // throw.
  EXPECT_EQ(key.QueryString("File"), std::nullopt);
  EXPECT_THAT(key.Values(), ElementsAre());
  EXPECT_THAT(key.SubKeys(), ElementsAre());
  EXPECT_EQ(key.OpenSubKey(""), std::nullopt);
  EXPECT_FALSE(key.DeleteValue("File"));
  EXPECT_THAT([&] { key.SetString("File", "/b.dat"); }, ThrowsMessage<TError>(HasSubstr("no longer exists")));
  EXPECT_THROW(key.CreateSubKey("Sub"), TError);

  // A key made again under the same path is a new key: the old handle never
  // reaches it, even though it is the newest key in the store.
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\ActiveSync\\{1}").SetString("File", "/c.dat");
  // The key was recreated at the same path, yet the old handle neither sees its value nor accepts
  // writes.
  EXPECT_EQ(key.QueryString("File"), std::nullopt);
  EXPECT_THROW(key.SetString("File", "/d.dat"), TError);
}

TEST_F(RegistryTest, ChangingTheVariableSwitchesToAnotherStore) {
  TRegKey first = TRegKey::Create(THive::CurrentUser, "Software\\Corvane");
  first.SetDWord("Store", 1);
  const std::string second = registry_.Folder() + "/second.sqlite";
  ::setenv("CORVANE_USER_REGISTRY", second.c_str(), 1);
  // The second store is new, so the key does not exist there yet.
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane"), std::nullopt);
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetDWord("Store", 2);
  first.SetDWord("Still", 1);  // an open key stays with the store it was opened in

  ::setenv("CORVANE_USER_REGISTRY", registry_.UserFile().c_str(), 1);
  auto back = TRegKey::Open(THive::CurrentUser, "Software\\Corvane");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->QueryDWord("Store"), 1u);
  EXPECT_EQ(back->QueryDWord("Still"), 1u);

  // A store deleted meanwhile (by a person starting afresh) is made again as a new
  // file, not written into the deleted one.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registry_.UserFile() + suffix);
  EXPECT_EQ(TRegKey::Open(THive::CurrentUser, "Software\\Corvane"), std::nullopt);
  TRegKey::Create(THive::CurrentUser, "Software\\Corvane").SetDWord("Store", 3);
  // A separate process checks that the recreated file holds Store 3 and no Still value, so the new
  // writes reached the new file.
  test::TChildProcess reader([] {
    auto key = TRegKey::Open(THive::CurrentUser, "Software\\Corvane");
    return key && key->QueryDWord("Store") == 3u && !key->QueryDWord("Still") ? 0 : 1;
  });
  EXPECT_EQ(reader.ExitCode(), 0);
}

TEST_F(RegistryTest, DamagedOrForeignFileGivesAClearError) {
  const std::string file = registry_.UserFile();
  struct TCase {
    const char* what;
    std::function<void()> make;
  };
  // The cases are plain text, a file with SQLite's header string followed by junk, and a valid
  // SQLite database without this library's tables.
  const TCase cases[] = {
      {"text", [&] { WriteFile(file, std::string(3000, 'x')); }},
      {"truncated header", [&] { WriteFile(file, std::string("SQLite format 3\0", 16) + std::string(40, '\x01')); }},
      {"another program's database", [&] { RunSql(file, "CREATE TABLE notes(text)"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly written file.
    fs::remove(file);
    fs::create_directories(fs::path(file).parent_path());
    c.make();
    const std::string before = ReadFile(file);
    EXPECT_THAT([] { TRegKey::Open(THive::CurrentUser, "Software"); },
                ThrowsMessage<TError>(HasSubstr("is damaged or is not a registry store")));
    EXPECT_THROW(TRegKey::Create(THive::CurrentUser, "Software"), TError);
    // Failed opens and creates leave the file byte for byte as it was: nothing repaired, nothing
    // added.
    EXPECT_EQ(ReadFile(file), before);
  }
}

TEST_F(RegistryTest, DamagedValueRowGivesAClearError) {
  TRegKey key = TRegKey::Create(THive::CurrentUser, "Software");
  key.SetDWord("OID", 1);
  key.SetString("File", "x");
  // Replaces the stored number with text directly in the reg_values table, behind the library's
  // back.
  RunSql(registry_.UserFile(), "UPDATE reg_values SET data = 'text' WHERE name = 'OID'");
  // Reading that row, alone or through Values, throws, while other values in the key stay
  // readable.
  EXPECT_THAT([&] { key.Query("OID"); }, ThrowsMessage<TError>(HasSubstr("is damaged")));
  EXPECT_THROW(key.Values(), TError);
  EXPECT_EQ(key.QueryString("File"), "x");
}

// Flips bytes all over a real store: every reading either works or throws TError.
TEST_F(RegistryTest, CorruptionAnywhereNeverCrashes) {
  // The store is built in a separate process that has ended before the file is copied.
  test::TChildProcess writer([] {
    TRegKey key = TRegKey::Create(THive::LocalMachine, "Software\\Policies\\Corvane");
    for (int i = 0; i < 100; ++i) key.CreateSubKey("Sub" + std::to_string(i)).SetString("Name", std::string(50, 'n'));
    return 0;
  });
  ASSERT_EQ(writer.ExitCode(), 0);  // the machine's store keeps no log: the file alone is complete
  const std::string good = ReadFile(registry_.MachineFile());
  // The file is over 8192 bytes, so the flipped bytes are spread across a store of real size.
  ASSERT_GT(good.size(), 8192u);

  // Each copy gets one byte flipped, stepping 397 bytes at a time. A 10000-byte file gives copies
  // at 0, 397 and so on up to 9925, 26 copies in all. XOR with 0x5A always changes the byte.
  for (std::size_t offset = 0; offset < good.size(); offset += 397) {
    std::string damaged = good;
    damaged[offset] = static_cast<char>(damaged[offset] ^ 0x5A);
    const std::string copy = registry_.Folder() + "/damaged" + std::to_string(offset) + ".sqlite";
    WriteFile(copy, damaged);
    ::setenv("CORVANE_MACHINE_REGISTRY", copy.c_str(), 1);
    try {
      if (auto key = TRegKey::Open(THive::LocalMachine, "Software\\Policies\\Corvane")) {
        for (const std::string& name : key->SubKeys()) {
          if (auto sub = key->OpenSubKey(name)) sub->Values();
        }
      }
    } catch (const TError&) {
    }
    fs::remove(copy);
  }
}

// Both processes add 200 values under one key at the same time; none is lost.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  const char* path = "Software\\Corvane\\Shared";
  TRegKey::Create(THive::CurrentUser, "Software");  // the child inherits an open connection it must not use
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  // Both sides call Create on the same key, so making the key is part of the race too.
  auto addValues = [&](const std::string& prefix) {
    TRegKey key = TRegKey::Create(THive::CurrentUser, path);
    for (std::uint32_t i = 0; i < 200; ++i) key.SetDWord(prefix + std::to_string(i), i);
  };
  test::TChildProcess child([&] {
    char go;
    // Returns 2 if the pipe closes or fails before the start byte arrives.
    if (::read(start[0], &go, 1) != 1) return 2;
    addValues("child");
    return 0;
  });
  // One byte through the pipe releases the child as the parent starts its own writes, so both
  // write at once.
  ASSERT_EQ(::write(start[1], "g", 1), 1);
  addValues("parent");
  ASSERT_EQ(child.ExitCode(), 0);
  ::close(start[0]);
  ::close(start[1]);

  auto key = TRegKey::Open(THive::CurrentUser, path);
  ASSERT_TRUE(key);
  std::set<std::string> names;
  for (const TRegValue& value : key->Values()) {
    names.insert(value.name);
    // Each value holds the number in its name, for example child42 holds 42, so a mixed-up write
    // shows.
    EXPECT_EQ(std::to_string(value.number), value.name.substr(value.name.find_first_of("0123456789")));
  }
  // Two hundred values from each side under distinct prefixes give 400 names when nothing is lost.
  EXPECT_EQ(names.size(), 400u);
  EXPECT_TRUE(names.count("child199") && names.count("parent199"));
  // Both Create calls ended up on a single Shared key.
  EXPECT_THAT(TRegKey::Open(THive::CurrentUser, "Software\\Corvane")->SubKeys(), ElementsAre("Shared"));
}

TEST_F(RegistryTest, HiveFilesFollowTheEnvironment) {
  const std::string home = registry_.Folder() + "/home";
  struct TCase {
    const char* userOverride;
    const char* configHome;
    std::string expected;
  };
  // A non-empty override wins, and an empty one is ignored. XDG_CONFIG_HOME is used only when set
  // and absolute; otherwise the path falls back to HOME/.config.
  const TCase cases[] = {
      {nullptr, "/cfg", "/cfg/corvane/registry.sqlite"},
      {nullptr, nullptr, home + "/.config/corvane/registry.sqlite"},
      {nullptr, "", home + "/.config/corvane/registry.sqlite"},
      {nullptr, "relative", home + "/.config/corvane/registry.sqlite"},
      {"", "/cfg", "/cfg/corvane/registry.sqlite"},
      {"/x/user.sqlite", "/cfg", "/x/user.sqlite"},
  };
  // HOME and XDG_CONFIG_HOME are saved here and restored at the end, since setenv changes them for
  // the whole test process.
  const std::optional<std::string> savedHome = ::getenv("HOME") ? std::optional<std::string>(::getenv("HOME")) : std::nullopt;
  const std::optional<std::string> savedConfig =
      ::getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(::getenv("XDG_CONFIG_HOME")) : std::nullopt;
  ::setenv("HOME", home.c_str(), 1);
  for (const TCase& c : cases) {
    c.userOverride ? ::setenv("CORVANE_USER_REGISTRY", c.userOverride, 1) : ::unsetenv("CORVANE_USER_REGISTRY");
    c.configHome ? ::setenv("XDG_CONFIG_HOME", c.configHome, 1) : ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(HiveFile(THive::CurrentUser), c.expected);
  }
  ::unsetenv("CORVANE_MACHINE_REGISTRY");
  // With no override, the machine store has a fixed path under /etc.
  EXPECT_EQ(HiveFile(THive::LocalMachine), "/etc/corvane/registry.sqlite");

  // The user's store is created private to the user, its folders included.
  ::unsetenv("CORVANE_USER_REGISTRY");
  ::unsetenv("XDG_CONFIG_HOME");
  // Creating the first key makes the corvane folder with mode 0700 and the store with mode 0600.
  TRegKey::Create(THive::CurrentUser, "Software");
  struct stat info {};
  ASSERT_EQ(::stat((home + "/.config/corvane").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((home + "/.config/corvane/registry.sqlite").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");
  savedConfig ? ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
}

// Policies are written by an administrator and read by everyone: a user who may
// write neither the machine's store nor its folder still reads it.
TEST_F(RegistryTest, MachineHiveIsReadableWithoutWriteAccess) {
  // Written by an administrator's process that has ended normally; closing the
  // store removed every file a writer leaves beside it while open.
  test::TChildProcess writer([]() -> int {
    // std::exit runs the exit handlers that TChildProcess's _exit would skip, so the store is
    // closed normally.
    TRegKey::Create(THive::LocalMachine, "Software\\Policies\\Corvane").SetDWord("DisableOptions", 1);
    std::exit(0);
  });
  ASSERT_EQ(writer.ExitCode(), 0);
  const std::string folder = fs::path(registry_.MachineFile()).parent_path();
  // Lets other users pass through the temporary folder to reach the store.
  ASSERT_EQ(::chmod(registry_.Folder().c_str(), 0755), 0);
  test::TChildProcess reader([&] {
    // As root, the reader switches to the user and group named in the comment. Otherwise it
    // removes write permission from the folder and the file. Codes 3 and 4 keep these setup
    // failures apart from a failed read, which returns 1.
    if (::geteuid() == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 3;  // become "nobody"
    } else if (::chmod(folder.c_str(), 0555) != 0 || ::chmod(registry_.MachineFile().c_str(), 0444) != 0) {
      return 4;
    }
    auto key = TRegKey::Open(THive::LocalMachine, "Software\\Policies\\Corvane");
    // Succeeds only if the key opens and reads without any write access.
    return key && key->QueryDWord("DisableOptions") == 1u ? 0 : 1;
  });
  EXPECT_EQ(reader.ExitCode(), 0);
  ::chmod(folder.c_str(), 0755);
  ::chmod(registry_.MachineFile().c_str(), 0644);
}

}  // namespace
}  // namespace corvane
