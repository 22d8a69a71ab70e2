/*
 * Tests header parsing, first from bytes and then from files. DatabaseBytes builds a database
 * image with a given identifier and format. ParseDbHeader must accept it only from format 230 on,
 * with an intact signature and enough bytes. ReadDbHeader also carries the file's last write time,
 * and fails for a missing path or a folder.
 */
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "syncprovider/db_header.h"
#include "tests/syncprovider/sync_test_support.h"

namespace corvane {

using namespace test;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(DbHeader, ReadsVersionBuildAndIdentifier) {
  std::string bytes = DatabaseBytes(IdOf(7), 231);
  // With format 231 and sub-version 5 the build reads as 231 * 100 + 5 = 23105.
  bytes[8] = 5;   // sub-version
  auto header = ParseDbHeader(Bytes(bytes));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->formatVersion, 231);
  EXPECT_EQ(header->formatBuild, 23105u);
  EXPECT_EQ(header->id, IdOf(7));
}

TEST(DbHeader, RefusesWhatIsNotADatabaseOfFormat230OrLater) {
  std::string wrongMagic = DatabaseBytes(IdOf(1));
  // Changing a single signature byte must be enough to refuse the whole image.
  wrongMagic[5] = 0x76;
  struct {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"2.30", DatabaseBytes(IdOf(1), 230), true},
      {"2.40, newer", DatabaseBytes(IdOf(1), 240), true},
      {"2.29, older", DatabaseBytes(IdOf(1), 229), false},
      {"wrong signature", wrongMagic, false},
      {"cut in the identifier", DatabaseBytes(IdOf(1)).substr(0, 25), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDbHeader(Bytes(c.bytes)).has_value(), c.accepted) << c.what;
}

TEST(DbHeader, ReadFromFileCarriesItsLastWriteTime) {
  TSyncTestBed bed;
  std::string path = bed.WriteDatabase("a.dat", IdOf(3));
  auto header = ReadDbHeader(path);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->id, IdOf(3));
  EXPECT_EQ(header->lastWrite, GetFileInfo(path).lastWriteTime);
  EXPECT_NE(header->lastWrite, 0u);
  EXPECT_FALSE(ReadDbHeader(bed.DbPath("missing.dat")));
  // A folder is refused like a missing file.
  EXPECT_FALSE(ReadDbHeader(bed.Databases()));
}

}  // namespace corvane
