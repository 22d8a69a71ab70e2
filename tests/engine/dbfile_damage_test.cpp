// Damaged database files: every one gives a clear error (or, without the
// password, a listing that says what went wrong), never a crash, and the
// file on disk stays as it was.

#include <gtest/gtest.h>

#include "engine/messages.h"
#include "platform/clock.h"
#include "tests/engine/dbfile_test_support.h"

namespace corvane {
namespace {

using namespace corvane::test;

class DbFileDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    TPwdBase base;
    FillSample(base);
    SaveAs(base, path_, "pw", std::string("\x05\x13", 2));
    good_ = ReadText(path_);
  }

  // Opens `bytes` as a database file with `password`; returns the error text
  // (empty when it opened) and checks that the file was not touched.
  std::string OpenDamaged(const std::string& bytes, const std::string& password) {
    WriteText(path_, bytes);
    std::string message;
    try {
      OpenFile(path_, password);
    } catch (const TError& error) {
      message = error.what();
    }
    EXPECT_EQ(ReadText(path_), bytes);
    return message;
  }

  TFakeClock clock_;  // wrong-password delays pass at once
  TTempFolder folder_;
  std::string path_ = folder_ / "db.dat";
  std::string good_;
};

TEST_F(DbFileDamage, EmptyOrForeignFilesHaveAnInvalidSignature) {
  const std::string expected = "Invalid database signature.\r" + path_;
  EXPECT_EQ(OpenDamaged("", "pw"), expected);
  EXPECT_EQ(OpenDamaged("Hello", "pw"), expected);
  EXPECT_EQ(OpenDamaged(std::string(100, 'x'), ""), expected);
  std::string wrongMagic = good_;
  wrongMagic[3] ^= 1;
  EXPECT_EQ(OpenDamaged(wrongMagic, "pw"), expected);
}

TEST_F(DbFileDamage, AnUnknownCipherIdIsNamed) {
  std::string bytes = good_;
  bytes[31] = '\x63';
  EXPECT_EQ(OpenDamaged(bytes, "pw"), serr_algorithmnotfound);
}

TEST_F(DbFileDamage, EveryTruncationFails) {
  for (std::size_t length = 0; length + 14 < good_.size(); length += length < 64 ? 1 : 97) {
    SCOPED_TRACE(length);
    EXPECT_NE(OpenDamaged(good_.substr(0, length), "pw"), "");
  }
}

TEST_F(DbFileDamage, FlippedBytesFailOrLoadButNeverCrash) {
  // Bytes of the header and container; the trailer is read with attachments only.
  for (std::size_t at = 0; at + 14 < good_.size(); at += at < 64 ? 1 : 13) {
    std::string bytes = good_;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    for (const char* password : {"pw", ""}) {
      SCOPED_TRACE(::testing::Message() << "at " << at << " password '" << password << "'");
      const std::string message = OpenDamaged(bytes, password);
      // The magic, the cipher list, the plain size and the zlib header are
      // always checked; a listing shows body errors in the name instead. (A
      // changed version is an unsupported one, listed without error; the id
      // and the counter carry no check; a flip in the random padding of the
      // first block may go unnoticed.)
      if (at < 6 || (password[0] && at >= 30 && at < 39)) {
        EXPECT_NE(message, "");
      }
    }
  }
}

TEST_F(DbFileDamage, ListingADamagedBodyNamesTheErrorInsteadOfFailing) {
  // Cut inside the plain part, which a listing reads.
  std::string bytes = good_.substr(0, 50);
  WriteText(path_, bytes);
  TPwdBase base;
  base.FileName = path_;
  EXPECT_NO_THROW(base.Open(""));
  EXPECT_EQ(base.Name.rfind("db.dat (", 0), 0u) << base.Name;
  EXPECT_EQ(base.Items->Count(), 0);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

using namespace corvane::test;

// A tree nested deeper than any person nests folders is refused before the
// recursive reader could run out of stack.
TEST(DbFileDepth, TreesDeeperThanAThousandFoldersAreRefused) {
  TTempFolder folder;
  for (int levels : {999, 1000}) {
    TPwdBase base;
    {
      TPwdBase::TLoadingScope loading(base);
      TPwdFolder* parent = &base;
      for (int i = 0; i < levels; ++i)
        parent = static_cast<TPwdFolder*>(parent->Items->AddItem(kItemTypeFolder, true, TGuid::Create()));
    }
    const std::string path = folder / ("deep" + std::to_string(levels) + ".dat");
    SaveAs(base, path, "pw", "");
    if (levels < 1000) {
      EXPECT_NO_THROW(OpenFile(path, "pw"));
      continue;
    }
    try {
      OpenFile(path, "pw");
      FAIL() << "a tree of " << levels << " levels was read";
    } catch (const TError& error) {
      EXPECT_EQ(std::string(error.what()), serr_nestedtoodeep);
    }
  }
}

}  // namespace
}  // namespace corvane
