/*
 * Checks the file-system services: conversions among Unix timespecs, file times and local
 * day-number dates; setting and reading last-write times and attributes; lookups on missing files;
 * and the rules for deleting, renaming, copying, naming temporary files and comparing names. Tests
 * that depend on local time pin the time zone through TScopedTimeZone, so results do not vary with
 * the host. Fixture files are written and read with standard-library helpers, so each check rests
 * on the code under test alone. Error texts are compared whole: a context line with the path, a
 * carriage return, then the reason.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/error.h"
#include "platform/file.h"
#include "tests/platform/file_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {

namespace {

using test::ModeOf;
using test::ReadText;
using test::TScopedEnv;
using test::TTempFolder;
using test::WriteText;

using test::ErrorOf;

// Runs a test in a fixed time zone with summer time, whatever the machine's.
class TScopedTimeZone {
 public:
  // Setting TZ alone does not change what the C library's local-time functions use, and tzset
  // makes them reread it, so it must run after env_ is set up.
  explicit TScopedTimeZone(const char* zone) : env_("TZ", zone) { ::tzset(); }
  ~TScopedTimeZone() { ::tzset(); }

 private:
  // Puts the previous TZ back, or removes it, when the object goes away.
  TScopedEnv env_;
};

// A POSIX TZ rule with standard time one hour east of UTC and summer time from the last Sunday of
// March to the last Sunday of October, ending at 03:00, so the cases below fall on both sides of
// the change.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace

TEST(FileTime, ConvertsBetweenUnixFileTimeAndLocalDates) {
  TScopedTimeZone zone(kBerlin);
  struct Case {
    time_t unixSeconds;
    // File times count 100-nanosecond ticks, and the Unix epoch is 11644473600 seconds after
    // theirs, so Unix second 0 gives 11644473600 × 10,000,000 = 116444736000000000.
    std::uint64_t fileTime;
    // Days since the date-serial epoch with the local time of day as the fraction; 25569 is the
    // Unix epoch's day, and the first case adds 1/24 for the one-hour winter offset.
    double localDate;
  };
  const Case cases[] = {
      {0, 116444736000000000ull, 25569.0 + 1.0 / 24},                        // 1970-01-01 01:00 in winter
      {1230728709, 128752023090000000ull, 39813.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0},  // 2008-12-31 14:05:09
      {1215000000, 128594736000000000ull, 39631.0 + 14.0 / 24},                   // 2008-07-02 14:00 in summer
      {-86400, 116443872000000000ull, 25568.0 + 1.0 / 24},                   // before the epoch
  };
  // Every case goes through all conversions in both directions, so each function is checked
  // against the same instant.
  for (const Case& c : cases) {
    timespec moment{c.unixSeconds, 0};
    EXPECT_EQ(FileTimeFromUnix(moment), c.fileTime) << c.unixSeconds;
    EXPECT_EQ(UnixFromFileTime(c.fileTime).tv_sec, c.unixSeconds);
    EXPECT_NEAR(DateFromUnix(moment), c.localDate, 1e-9) << c.unixSeconds;
    EXPECT_EQ(UnixFromDate(c.localDate).tv_sec, c.unixSeconds) << c.unixSeconds;
    // A file time sent through a local date and back must come out unchanged; the date is a
    // double, so this checks precision too.
    EXPECT_EQ(FileTimeFromDate(DateFromFileTime(c.fileTime)), c.fileTime);
  }
  // Fractions survive to the millisecond; times before 1601 have no file time.
  timespec withMillis{1230728709, 250000000};
  // 250 ms is 2,500,000 ticks, added to 128752023090000000 from the second case.
  EXPECT_EQ(FileTimeFromUnix(withMillis), 128752023092500000ull);
  // The fraction of a second survives the double date, with the nanoseconds exact at this size.
  EXPECT_EQ(UnixFromDate(DateFromUnix(withMillis)).tv_nsec, 250000000);
  // One second before the file-time epoch cannot be shown as a file time, and the conversion gives
  // 0 instead of wrapping around.
  EXPECT_EQ(FileTimeFromUnix(timespec{-11644473601, 0}), 0u);
}

TEST(FileSystem, LastWriteTimeIsSetAndReadInBothForms) {
  TScopedTimeZone zone(kBerlin);
  TTempFolder folder;
  std::string path = folder / "a.dat";
  WriteText(path, "x");

  // The same instant as the millisecond case above, 14:05:09.25 local winter time, so the date
  // read back below has 9.25 seconds.
  SetLastWriteTime(path, 128752023092500000ull);
  TFileInfo info = GetFileInfo(path);
  EXPECT_EQ(info.lastWriteTime, 128752023092500000ull);
  EXPECT_NEAR(info.LastWriteDate(), 39813.0 + (14 * 3600 + 5 * 60 + 9.25) / 86400.0, 1e-9);

  // Noon local summer time is 10:00 UTC, two hours before the third case's 12:00 UTC, so
  // 128594736000000000 − 7200 × 10,000,000 gives the value expected next.
  SetLastWriteDate(path, 39631.5);  // 2008-07-02 12:00 summer time
  EXPECT_EQ(GetFileInfo(path).lastWriteTime, 128594664000000000ull);
  // A missing file is reported as TError rather than created.
  EXPECT_THROW(SetLastWriteTime(folder / "missing", 1), TError);
}

TEST(FileSystem, ReadOnlyMapsToTheWriteBits) {
  TTempFolder folder;
  std::string path = folder / "a.dat";
  WriteText(path, "x");
  ::chmod(path.c_str(), 0664);

  // Group write was set just above, so the 0444 result shows SetReadOnly clears every write bit,
  // not only the owner's.
  SetReadOnly(path, true);
  EXPECT_EQ(ModeOf(path), 0444u);
  // A regular file carries the archive attribute beside read-only.
  EXPECT_EQ(GetFileInfo(path).attributes, kAttributeReadOnly | kAttributeArchive);
  // Clearing it gives write access back to the owner only, never to others.
  SetAttributes(path, kAttributeArchive);
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_FALSE(GetFileInfo(path).IsReadOnly());
  // SetAttributes with read-only in the mask has the same effect as SetReadOnly(true).
  SetAttributes(path, kAttributeReadOnly | kAttributeArchive);
  EXPECT_TRUE(GetFileInfo(path).IsReadOnly());

  // A folder reports only the directory attribute, without archive.
  EXPECT_EQ(GetFileInfo(folder.Path()).attributes, kAttributeDirectory);
}

TEST(FileSystem, InformationOnMissingFiles) {
  TTempFolder folder;
  std::string missing = folder / "none.dat";
  EXPECT_FALSE(FileExists(missing));
  EXPECT_FALSE(FindFile(missing).has_value());
  // GetFileInfo throws on a missing file, while FileExists and FindFile just answer no.
  EXPECT_EQ(ErrorOf([&] { GetFileInfo(missing); }),
            "Cannot read file information: " + missing + "\rNo such file or directory");
  WriteText(missing, "");
  EXPECT_TRUE(FileExists(missing));
  // FindFile's result names the file without its folder.
  EXPECT_EQ(FindFile(missing)->name, "none.dat");
}

TEST(FileSystem, DeleteRefusesAFileHeldByAWriter) {
  TTempFolder folder;
  std::string path = folder / "CVBase1.dat.lock";
  // Creating exclusively leaves the file open for writing, so it counts as held by a writer until
  // Close.
  TFile lock = TFile::Open(path, TFile::TMode::kCreateExclusive);
  EXPECT_EQ(ErrorOf([&] { DeleteFile(path); }),
            "Cannot delete file: " + path + "\rThe file is in use by another writer.");
  EXPECT_TRUE(FileExists(path));

  lock.Close();
  SetReadOnly(path, true);  // read-only files are deleted like others
  DeleteFile(path);
  EXPECT_FALSE(FileExists(path));
  // Deleting a file that is already gone is an error, not a no-op.
  EXPECT_EQ(ErrorOf([&] { DeleteFile(path); }), "Cannot delete file: " + path + "\rNo such file or directory");

  // A reader does not keep a file from being deleted.
  WriteText(path, "x");
  // The reader stays open across the delete below.
  TFile reader = TFile::Open(path, TFile::TMode::kRead);
  DeleteFile(path);
  EXPECT_FALSE(FileExists(path));
}

TEST(FileSystem, DeleteOfALinkRemovesTheLinkOnly) {
  TTempFolder folder;
  std::string target = folder / "target.dat";
  std::string link = folder / "link.dat";
  WriteText(target, "x");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  TFile held = TFile::Open(target, TFile::TMode::kWrite);
  // Deleting the link succeeds while its target is held by a writer, and the target stays.
  DeleteFile(link);
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(FileExists(target));
}

TEST(FileSystem, RenameNeverReplacesAnExistingFile) {
  TTempFolder folder;
  std::string from = folder / "CVBase1.dat";
  std::string to = folder / "Vault1.db";
  WriteText(from, "one");
  WriteText(to, "two");
  // The error names both paths joined by " -> " and ends with the system reason; neither file is
  // touched.
  EXPECT_EQ(ErrorOf([&] { RenameFile(from, to); }),
            "Cannot rename file: " + from + " -> " + to + "\rFile exists");
  EXPECT_EQ(ReadText(from), "one");
  EXPECT_EQ(ReadText(to), "two");

  // Removed with the standard library, so the second rename does not depend on the code under
  // test.
  std::filesystem::remove(to);
  RenameFile(from, to);
  EXPECT_FALSE(FileExists(from));
  EXPECT_EQ(ReadText(to), "one");
}

TEST(FileSystem, CopyTakesContentModeAndTimeAndReplacesAtomically) {
  TTempFolder folder;
  std::string from = folder / "CVBase1.dat";
  std::string to = folder / "CVBase1_20081231_140509.cvb";
  // Since 7 is odd, i * 7 wrapped to a char runs through every byte value, zero included, so any
  // text handling or short copy would show.
  std::string content(200000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  WriteText(from, content);
  ::chmod(from.c_str(), 0400);
  SetLastWriteTime(from, 128752023090000000ull);
  // An existing target checks that the copy replaces it.
  WriteText(to, "an older copy");

  CopyFile(from, to);
  EXPECT_EQ(ReadText(to), content);
  EXPECT_EQ(ModeOf(to), 0400u);
  EXPECT_EQ(GetFileInfo(to).lastWriteTime, 128752023090000000ull);
  // Only source and target remain, so the replacement leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);

  // With failIfExists the error names only the target path.
  EXPECT_EQ(ErrorOf([&] { CopyFile(from, to, /*failIfExists=*/true); }), "Cannot copy file: " + to + "\rFile exists");
  EXPECT_THROW(CopyFile(folder / "missing", folder / "other"), TError);
  // A failed copy from a missing source leaves no target behind.
  EXPECT_FALSE(FileExists(folder / "other"));
}

TEST(FileSystem, CopyRefusesATargetHeldByAWriter) {
  TTempFolder folder;
  std::string from = folder / "backup.cvb";
  std::string to = folder / "CVBase1.dat";
  WriteText(from, "backup");
  WriteText(to, "open database");
  TFile held = TFile::Open(to, TFile::TMode::kWrite);
  // The open writer on the target makes the copy refuse with "Cannot replace file", and the target
  // keeps its content.
  EXPECT_EQ(ErrorOf([&] { CopyFile(from, to); }),
            "Cannot replace file: " + to + "\rThe file is in use by another writer.");
  EXPECT_EQ(ReadText(to), "open database");
}

TEST(FileSystem, TempFileNameCreatesTheFile) {
  TTempFolder folder;
  // Two calls with the same folder and prefix give different names, and each name is already a
  // file on disk.
  std::string first = TempFileName(folder.Path(), "CVTF");
  std::string second = TempFileName(folder.Path(), "CVTF");
  EXPECT_NE(first, second);
  EXPECT_TRUE(first.starts_with(folder / "CVTF"));
  EXPECT_EQ(GetFileInfo(first).size, 0u);
  EXPECT_TRUE(FileExists(second));
}

TEST(FileSystem, FileNamesCompareWithoutRegardToAsciiCaseOnly) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"/data/CVBase1.dat", "/DATA/cvbase1.DAT", true},
      {"/data/a.dat", "/data/a.dat ", false},  // lengths differ
      {"/data/\xC3\x89t\xC3\xA9.dat", "/data/\xC3\xA9t\xC3\xA9.dat", false},  // only ASCII folds
      {"", "", true},
  };
  // Comparison folds A to Z only and needs equal lengths; non-ASCII bytes must match exactly, and
  // two empty names are equal.
  for (const auto& c : cases) EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace corvane
