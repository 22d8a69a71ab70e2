/*
 * Tests HandleNotify, which answers a notification for one object by comparing it with the
 * database records in the test registry. Notification builds such a notification, copying the
 * object type name and file name into its fixed text fields. Results come back through the
 * notification's changed and deleted counts and its oid list. They also show in the registry,
 * through the record's OID, Enabled and Modified values. A false return means the notification
 * concerns no database; where the tests check this, the registry dump must stay exactly as before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/file_system.h"
#include "syncprovider/fixed_text.h"
#include "syncprovider/handle_notify.h"
#include "tests/syncprovider/sync_test_support.h"

namespace corvane {

using namespace test;

namespace {

TObjNotify Notification(std::uint32_t flags, std::uint32_t oid, const std::string& file, std::uint64_t time = 0) {
  TObjNotify notify{};
  // The size field is filled in as a caller would, and lastChanged stays 0 unless a time is given.
  notify.structSize = sizeof notify;
  notify.flags = flags;
  notify.oid = oid;
  notify.lastChanged = time;
  SetFixedText(notify.objType, kObjTypeName);
  SetFixedText(notify.fileName, file);
  return notify;
}

// The partner 1 time stored in most cases: a notification time of 9 differs from it, one of 5000
// equals it.
constexpr std::uint64_t kSynchronised = 5000;

}  // namespace

TEST(HandleNotify, FileChangeIsJudgedByEnabledFlagAndTimes) {
  struct {
    const char* what;
    bool enabled;
    std::uint64_t modified;
    std::uint32_t flags;
    std::uint64_t time;
    std::uint32_t changed;
    std::uint32_t deleted;
  } cases[] = {
      {"disabled and synchronised, changed", false, kSynchronised, kNotifyFile | kNotifyChanged, 9, 0, 0},
      {"disabled and synchronised", false, kSynchronised, kNotifyFile, 9, 0, 1},
      {"disabled, never synchronised, changed", false, 0, kNotifyFile | kNotifyChanged, 9, 1, 0},
      {"enabled, changed since", true, kSynchronised, kNotifyFile | kNotifyChanged, 9, 1, 0},
      {"enabled, changed flag but same time", true, kSynchronised, kNotifyFile | kNotifyChanged, kSynchronised, 0, 0},
      {"enabled, other time", true, kSynchronised, kNotifyFile, 9, 1, 0},
      {"enabled, same time", true, kSynchronised, kNotifyFile, kSynchronised, 0, 1},
  };
  // Each case gets a fresh test bed, so no case sees another's record. For a disabled database a
  // change counts only if it was never synchronised. Its plain file notification, once
  // synchronised, counts as deleted. For an enabled one only the times decide: equal times give no
  // change even with the changed flag, and a plain file notification at the same time counts as
  // deleted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSyncTestBed bed;
    std::string mail = bed.WriteDatabase("Mail.dat", IdOf(1));
    TRegKey key = bed.AddRecord(IdOf(1), mail, 11);
    key.SetDWord("Enabled", c.enabled ? 1 : 0);
    if (c.modified != 0) SetStoredTime(key, "Modified1", c.modified);
    TCvReplFolder folder(1);
    TObjNotify notify = Notification(c.flags, 42, mail, c.time);
    EXPECT_TRUE(HandleNotify(folder, notify));
    EXPECT_EQ(notify.changedCount, c.changed);
    EXPECT_EQ(notify.deletedCount, c.deleted);
    // The oid list points at the notification's own oid field, so the one reported object is the
    // one notified.
    EXPECT_EQ(notify.oidList, &notify.oid);
    // The file's object identifier now is the one the service saw.
    EXPECT_EQ(key.QueryDWord("OID"), 42u);
  }
}

TEST(HandleNotify, FileNamesMatchWithoutRegardToCase) {
  TSyncTestBed bed;
  std::string mail = bed.WriteDatabase("Mail.dat", IdOf(1));
  bed.AddRecord(IdOf(1), mail, 11).SetDWord("Enabled", 1);
  std::string upper = mail;
  // Only the case of the path differs from the registered one; the times differ, so a match shows
  // as one change.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
  TCvReplFolder folder(1);
  TObjNotify notify = Notification(kNotifyFile, 11, upper, 9);
  EXPECT_TRUE(HandleNotify(folder, notify));
  EXPECT_EQ(notify.changedCount, 1u);
}

TEST(HandleNotify, NotificationsThatConcernNoDatabaseAreDeclined) {
  TSyncTestBed bed;
  std::string mail = bed.WriteDatabase("Mail.dat", IdOf(1));
  bed.AddRecord(IdOf(1), mail, 11);
  // A dump taken first lets the test prove that declined notifications write nothing at all.
  const std::string before = UserRegistryDump();
  TCvReplFolder folder(1);
  struct {
    const char* what;
    TObjNotify notify;
  } cases[] = {
      {"unregistered file", Notification(kNotifyFile | kNotifyChanged, 12, bed.DbPath("Other.dat"))},
      {"not a file", Notification(kNotifyChanged, 11, mail)},
      {"deleted, unknown object", Notification(kNotifyFile | kNotifyDeleted, 12, mail)},
  };
  for (auto& c : cases) EXPECT_FALSE(HandleNotify(folder, c.notify)) << c.what;
  EXPECT_EQ(UserRegistryDump(), before);
}

TEST(HandleNotify, DeletedFileDisablesItsDatabaseAndCountsAsChanged) {
  TSyncTestBed bed;
  TRegKey key = bed.AddRecord(IdOf(1), bed.DbPath("Mail.dat"), 11);
  key.SetDWord("Enabled", 1);
  TCvReplFolder folder(1);
  // The notification carries no file name, so the oid 11 alone has to find the record, whose file
  // was never written.
  TObjNotify notify = Notification(kNotifyFile | kNotifyDeleted, 11, "");
  EXPECT_TRUE(HandleNotify(folder, notify));
  EXPECT_EQ(notify.changedCount, 1u);
  EXPECT_EQ(notify.deletedCount, 0u);
  EXPECT_EQ(key.QueryDWord("Enabled"), 0u);
}

TEST(HandleNotify, ClearChangeRecordsTheFileTimeForThisPartner) {
  TSyncTestBed bed;
  std::string mail = bed.WriteDatabase("Mail.dat", IdOf(1));
  TRegKey key = bed.AddRecord(IdOf(1), mail, 11);
  key.SetDWord("Enabled", 1);
  // Partner 2 here, so only Modified2 may be written and Modified1 must stay absent.
  TCvReplFolder folder(2);
  TObjNotify notify = Notification(kNotifyClearChange, 11, "");
  // Clearing a change returns false even though it writes the record.
  EXPECT_FALSE(HandleNotify(folder, notify));
  EXPECT_EQ(StoredTime(key, "Modified2"), GetFileInfo(mail).lastWriteTime);
  EXPECT_FALSE(key.Query("Modified1"));
  // The record in memory follows, so the file no longer counts as changed.
  TObjNotify later = Notification(kNotifyFile | kNotifyChanged, 11, mail, GetFileInfo(mail).lastWriteTime);
  EXPECT_TRUE(HandleNotify(folder, later));
  EXPECT_EQ(later.changedCount, 0u);
}

TEST(HandleNotify, ClearChangeOfAFileThatIsNoDatabaseWritesNothing) {
  TSyncTestBed bed;
  // The registered file exists, but its bytes are no database, so no time may be recorded for it.
  WriteText(bed.DbPath("Mail.dat"), "not a database");
  bed.AddRecord(IdOf(1), bed.DbPath("Mail.dat"), 11);
  const std::string before = UserRegistryDump();
  TCvReplFolder folder(1);
  TObjNotify notify = Notification(kNotifyClearChange, 11, "");
  EXPECT_FALSE(HandleNotify(folder, notify));
  EXPECT_EQ(UserRegistryDump(), before);
}

}  // namespace corvane
