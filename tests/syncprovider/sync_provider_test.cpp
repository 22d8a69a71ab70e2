/*
 * Tests the provider's entry points against the private test bed. InitObjType accepts only its own
 * object type, starts the program and loads the record folder, and a call with a null type unloads
 * it. FindObjects and ObjectNotify need an initialised type; GetObjTypeInfo counts records and
 * removes File values whose files are gone; SyncData applies a settings record. The
 * StartedProvider fixture performs the initialisation and undoes it in its destructor.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "syncprovider/fixed_text.h"
#include "syncprovider/info_record.h"
#include "syncprovider/sync_provider.h"
#include "tests/syncprovider/sync_test_support.h"

namespace corvane {

using namespace test;

namespace {

// The request points into `record`, so the record bytes must outlive it; setData 1 marks it as
// data to apply.
TSyncDataRequest SettingsRequest(const TInfoRecordBytes& record, const char* type = kObjTypeName) {
  TSyncDataRequest request{};
  request.structSize = sizeof request;
  SetFixedText(request.objType, type);
  request.code = kSyncDataSettingsRecord;
  request.setData = 1;
  request.data = record.data();
  request.dataSize = static_cast<std::uint32_t>(record.size());
  return request;
}

// Key text from offset 0 and the enabled flag at 140, the same layout as a settings packet without
// its type byte.
TInfoRecordBytes Record(const std::string& key, bool enabled) {
  TInfoRecordBytes bytes{};
  std::copy(key.begin(), key.end(), bytes.begin());
  bytes[140] = enabled ? 1 : 0;
  return bytes;
}

// A provider whose object type has been initialised, as the service leaves it.
class StartedProvider : public ::testing::Test {
 protected:
  void Start() {
    bed_.InstallProgram(TProgramAnswer::kAcknowledges);
    ASSERT_TRUE(provider_.InitObjType(kObjTypeName, &handler_, 1));
    ASSERT_NE(handler_, nullptr);
    // Records that one program run is expected, for the destructor to wait on.
    started_ = 1;
  }
  // Releases the handler, unloads with a null type, and waits for the runs Start caused. With
  // none, WaitForStarts(0) returns at once.
  ~StartedProvider() override {
    if (handler_) handler_->Release();
    provider_.InitObjType(nullptr, nullptr, 0);
    bed_.WaitForStarts(started_);
  }

  TSyncTestBed bed_;
  TSyncProvider provider_;
  IReplObjHandler* handler_ = nullptr;
  std::size_t started_ = 0;
};

}  // namespace

TEST(SyncProvider, InitObjTypeServesOnlyItsTypeAndNeedsTheProgram) {
  TSyncTestBed bed;
  TSyncProvider provider;
  // A non-null value, so the check after the refused type shows that a failure clears the
  // out-pointer.
  IReplObjHandler* handler = reinterpret_cast<IReplObjHandler*>(0x1);
  EXPECT_FALSE(provider.InitObjType("Contacts", &handler, 1));
  EXPECT_EQ(handler, nullptr);
  EXPECT_FALSE(provider.InitObjType(kObjTypeName, &handler, 1));   // no Install_Dir
  bed.InstallProgram(TProgramAnswer::kRefuses);
  // A program that does not acknowledge properly fails initialisation, and no folder is loaded.
  EXPECT_FALSE(provider.InitObjType(kObjTypeName, &handler, 1));
  EXPECT_EQ(handler, nullptr);
  EXPECT_EQ(provider.Folder(), nullptr);
  // The refusing program's run must finish before the bed is torn down.
  bed.WaitForStarts(1);
}

TEST_F(StartedProvider, InitObjTypeLoadsTheRecordsAndUnloadingDropsThem) {
  bed_.AddRecord(IdOf(1), bed_.DbPath("Mail.dat"), 11);
  Start();
  EXPECT_EQ(bed_.WaitForStarts(1), std::vector<std::string>{"/activesync"});
  ASSERT_NE(provider_.Folder(), nullptr);
  // The partner bit is the 1 passed to InitObjType.
  EXPECT_EQ(provider_.Folder()->PartnerBit, 1u);
  ASSERT_EQ(provider_.Folder()->Databases.size(), 1u);
  EXPECT_EQ(provider_.Folder()->Databases[0].OID, 11u);
  // Unloading with a null type reports success and drops the folder.
  EXPECT_TRUE(provider_.InitObjType(nullptr, nullptr, 0));
  EXPECT_EQ(provider_.Folder(), nullptr);
}

TEST_F(StartedProvider, FindObjectsHandsOutTheListUntilTheEndOfTheVolume) {
  // Both counts are preset to 9, so the checks show that FindObjects overwrites them.
  TFindObjects find{sizeof(TFindObjects), 0, nullptr, 9, 9};
  // Before InitObjType the call is refused even with a valid structure.
  EXPECT_EQ(provider_.FindObjects(&find), kSyncInvalidArgument);   // not initialised
  EXPECT_EQ(provider_.FindObjects(nullptr), kSyncInvalidArgument);
  std::string mail = bed_.WriteDatabase("Mail.dat", IdOf(1));
  bed_.AddRecord(IdOf(1), mail, 11).SetDWord("Enabled", 1);
  Start();
  ASSERT_EQ(provider_.FindObjects(&find), kSyncOk);
  EXPECT_EQ(find.unchangedCount, 0u);
  ASSERT_EQ(find.changedCount, 1u);
  EXPECT_EQ(find.oidList[0], 11u);
  // A second call with the end-of-volume flag also succeeds.
  find.flags = kFindEndOfVolume;
  EXPECT_EQ(provider_.FindObjects(&find), kSyncOk);
}

TEST_F(StartedProvider, FindObjectsWithoutTheSynchronisationKeyFindsNothing) {
  Start();
  TFindObjects find{sizeof(TFindObjects), 0, nullptr, 9, 9};
  // With no record added, the call succeeds and both counts come back 0.
  ASSERT_EQ(provider_.FindObjects(&find), kSyncOk);
  EXPECT_EQ(find.unchangedCount, 0u);
  EXPECT_EQ(find.changedCount, 0u);
}

TEST_F(StartedProvider, ObjectNotifyChecksSizeTypeAndFolder) {
  std::string mail = bed_.WriteDatabase("Mail.dat", IdOf(1));
  bed_.AddRecord(IdOf(1), mail, 11).SetDWord("Enabled", 1);
  TObjNotify notify{};
  notify.structSize = sizeof notify;
  notify.flags = kNotifyFile;
  notify.oid = 11;
  notify.lastChanged = 1;
  SetFixedText(notify.objType, kObjTypeName);
  SetFixedText(notify.fileName, mail);
  // Before initialisation the notification is refused.
  EXPECT_FALSE(provider_.ObjectNotify(&notify));   // not initialised
  Start();
  EXPECT_TRUE(provider_.ObjectNotify(&notify));
  EXPECT_EQ(notify.changedCount, 1u);
  TObjNotify smaller = notify;
  // A structure 4 bytes short of the expected size is refused.
  smaller.structSize = sizeof notify - 4;
  EXPECT_FALSE(provider_.ObjectNotify(&smaller));
  TObjNotify otherType = notify;
  SetFixedText(otherType.objType, "Contacts");
  EXPECT_FALSE(provider_.ObjectNotify(&otherType));
  EXPECT_FALSE(provider_.ObjectNotify(nullptr));
}

TEST(SyncProvider, ObjTypeInfoCountsRecordsAndForgetsFilesThatAreGone) {
  TSyncTestBed bed;
  TSyncProvider provider;
  TObjTypeInfo info{};
  info.structSize = sizeof info;
  SetFixedText(info.objType, kObjTypeName);
  // With no records the call still succeeds and reports a count of 0.
  ASSERT_TRUE(provider.GetObjTypeInfo(&info));   // no synchronisation key yet
  EXPECT_EQ(FixedText(info.displayName), "Corvane database");
  EXPECT_EQ(info.objectCount, 0u);

  std::string mail = bed.WriteDatabase("Mail.dat", IdOf(1), std::string(1000, 'm'));
  bed.AddRecord(IdOf(1), mail, 11);
  TRegKey gone = bed.AddRecord(IdOf(2), bed.DbPath("Gone.dat"), 12);
  // This record has an empty File value.
  bed.AddRecord(IdOf(3), "", 13);
  ASSERT_TRUE(provider.GetObjTypeInfo(&info));
  // All three records are counted, but the total size is the one existing file's size.
  EXPECT_EQ(info.objectCount, 3u);
  EXPECT_EQ(info.totalSize, GetFileInfo(mail).size);
  // The record whose file is missing loses its File value but keeps the record itself and its
  // Name.
  EXPECT_FALSE(gone.Query("File"));
  EXPECT_EQ(gone.QueryString("Name"), "Db");

  SetFixedText(info.objType, "Contacts");
  EXPECT_FALSE(provider.GetObjTypeInfo(&info));
}

TEST(SyncProvider, SyncDataEnablingMakesBothPartnersTakeTheDatabaseAgain) {
  TSyncTestBed bed;
  TSyncProvider provider;
  TRegKey key = bed.AddRecord(IdOf(1), bed.DbPath("Mail.dat"), 11);
  SetStoredTime(key, "Modified1", 1);
  SetStoredTime(key, "Modified2", 2);

  TInfoRecordBytes disable = Record(IdOf(1).ToString(), false);
  TSyncDataRequest request = SettingsRequest(disable);
  // Disabling keeps both stored times.
  EXPECT_EQ(provider.SyncData(&request), kSyncOk);
  EXPECT_EQ(key.QueryDWord("Enabled"), 0u);
  EXPECT_TRUE(key.Query("Modified1"));
  EXPECT_TRUE(key.Query("Modified2"));

  TInfoRecordBytes enable = Record(IdOf(1).ToString(), true);
  request = SettingsRequest(enable);
  // Enabling removes Modified1 and Modified2 along with setting Enabled to 1.
  EXPECT_EQ(provider.SyncData(&request), kSyncOk);
  EXPECT_EQ(key.QueryDWord("Enabled"), 1u);
  EXPECT_FALSE(key.Query("Modified1"));
  EXPECT_FALSE(key.Query("Modified2"));
}

TEST(SyncProvider, SyncDataRefusesWhatItCannotApply) {
  TSyncTestBed bed;
  TSyncProvider provider;
  const std::string before = UserRegistryDump();
  TInfoRecordBytes foreign = Record("..\\..\\Policies", true);
  TInfoRecordBytes good = Record(IdOf(1).ToString(), true);
  TSyncDataRequest badKey = SettingsRequest(foreign);
  TSyncDataRequest otherType = SettingsRequest(good, "Contacts");
  TSyncDataRequest shortData = SettingsRequest(good);
  shortData.dataSize = kInfoRecordSize - 1;
  TSyncDataRequest noData = SettingsRequest(good);
  noData.data = nullptr;
  // A bad key, another object type, data one byte short, no data and a null request are each
  // refused.
  for (TSyncDataRequest* request : {&badKey, &otherType, &shortData, &noData, static_cast<TSyncDataRequest*>(nullptr)}) {
    EXPECT_EQ(provider.SyncData(request), kSyncInvalidArgument);
  }
  TSyncDataRequest otherCode = SettingsRequest(good);
  otherCode.code = 7;
  // An unrelated code succeeds without doing anything, and the dump shows none of these requests
  // changed the hive.
  EXPECT_EQ(provider.SyncData(&otherCode), kSyncOk);   // nothing for this provider
  EXPECT_EQ(UserRegistryDump(), before);
}

}  // namespace corvane
