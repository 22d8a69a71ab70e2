// What lies at a name that a command writes or reads, when it is not the
// plain file it should be: links planted by another user (live and
// dangling), a read-only file, a pipe, a device, a folder; and input that
// never ends. Each is refused or written only where it belongs, and nothing
// waits for ever.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/file_system.h"
#include "tests/cli/cli_test_support.h"

namespace corvane::test {
namespace {

using ::testing::HasSubstr;

constexpr uid_t kOtherUser = 65534;
const std::string kForeignLink = "The name is a symbolic link that belongs to another user, which is not followed.";
const std::string kNotRegular = "The name is not a regular file (a folder, device or pipe).";

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A symbolic link at `at` to `to` that another user made (only root can
// give a link away; the tests that need one are skipped for others).
bool PlantForeignLink(const std::string& to, const std::string& at) {
  return ::symlink(to.c_str(), at.c_str()) == 0 && ::lchown(at.c_str(), kOtherUser, kOtherUser) == 0;
}

class HostileFilesTest : public TCliTest {
 protected:
  HostileFilesTest() : db_(CreateDatabase()), out_(File("out")) {
    EXPECT_EQ(RunOpen("add", db_, {"/", "--field", "Title=Mail"}).exitCode, 0);
    WriteFile(File("ok1"), "attached content");
    EXPECT_EQ(RunOpen("attach", db_, {"/Mail", File("ok1")}).exitCode, 0);
    std::filesystem::create_directory(out_);
    WriteFile(victim_, "the victim's file");
  }

  std::string db_;
  std::string out_;
  std::string victim_ = File("victim");
};

// One row per thing found at the name; `plant` makes it at `at`.
struct THostileTarget {
  const char* name;
  bool foreign;  // needs a link given to another user: root only
  std::function<bool(const std::string& at, const std::string& victim)> plant;
  std::string reason;  // the refusal's second line
};

std::vector<THostileTarget> HostileTargets() {
  return {
      {"live link of another user", true, [](auto& at, auto& victim) { return PlantForeignLink(victim, at); }, kForeignLink},
      {"dangling link of another user", true,
       [](auto& at, auto& victim) { return PlantForeignLink(victim + ".new", at); }, kForeignLink},
      {"pipe", false, [](auto& at, auto&) { return ::mkfifo(at.c_str(), 0600) == 0; }, kNotRegular},
      {"folder", false, [](auto& at, auto&) { return ::mkdir(at.c_str(), 0700) == 0; }, kNotRegular},
  };
}

TEST_F(HostileFilesTest, ExtractWritesNothingThroughWhatIsPlantedAtTheName) {
  for (const THostileTarget& target : HostileTargets()) {
    SCOPED_TRACE(target.name);
    if (target.foreign && ::geteuid() != 0) continue;
    const std::string at = out_ + "/ok1";
    std::filesystem::remove_all(at);
    ASSERT_TRUE(target.plant(at, victim_));
    // Without --force the name counts as taken and is skipped.
    const TRun skipped = RunOpen("extract", db_, {"/Mail", "--to", out_});
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err;
    EXPECT_THAT(skipped.err, HasSubstr("Skipped: " + at));
    const TRun forced = RunOpen("extract", db_, {"/Mail", "--to", out_, "--force"});
    EXPECT_EQ(forced.exitCode, 1);
    EXPECT_EQ(forced.err, "corvane-cli: Cannot replace file: " + at + "\n" + target.reason + "\n");
    EXPECT_EQ(forced.out, "");
    EXPECT_EQ(ReadWhole(victim_), "the victim's file");
    EXPECT_FALSE(FileExists(victim_ + ".new"));
  }
  std::filesystem::remove_all(out_ + "/ok1");
  EXPECT_EQ(std::filesystem::directory_iterator(out_), std::filesystem::directory_iterator()) << "no temporary file left";
}

TEST_F(HostileFilesTest, ExtractOverAReadOnlyFileReplacesItWholeOrLeavesIt) {
  // An attachment stored read-only, extracted twice: the second run replaces
  // the first one's file instead of deleting it and failing.
  WriteFile(File("ro"), "read-only content");
  ::chmod(File("ro").c_str(), 0444);
  ASSERT_EQ(RunOpen("attach", db_, {"/Mail", File("ro")}).exitCode, 0);
  for (int run = 0; run < 2; ++run) {
    const TRun extract = RunOpen("extract", db_, {"/Mail", "ro", "--to", out_, "--force"});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
  }
  EXPECT_EQ(ReadWhole(out_ + "/ro"), "read-only content");
  EXPECT_TRUE(GetFileInfo(out_ + "/ro").IsReadOnly());
}

TEST_F(HostileFilesTest, ExportWritesNothingThroughWhatIsPlantedAtTheName) {
  std::vector<THostileTarget> targets = HostileTargets();
  targets.push_back({"device", false, [](auto&, auto&) { return true; }, kNotRegular});
  for (const THostileTarget& target : targets) {
    SCOPED_TRACE(target.name);
    if (target.foreign && ::geteuid() != 0) continue;
    const std::string at = target.reason == kNotRegular && std::string(target.name) == "device" ? "/dev/null"
                                                                                                 : File("export.csv");
    if (at != "/dev/null") {
      std::filesystem::remove_all(at);
      ASSERT_TRUE(target.plant(at, victim_));
    }
    const TRun run = RunOpen("export", db_, {"--format", "csv", "--output", at, "--force"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("Cannot replace file: " + at + "\n" + target.reason + "\n"));
    EXPECT_EQ(ReadWhole(victim_), "the victim's file");
    EXPECT_FALSE(FileExists(victim_ + ".new"));
  }
  struct stat st{};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(HostileFilesTest, ADatabaseBehindTheUsersOwnLinkIsWrittenThroughIt) {
  const std::string link = File("mine.cvd");
  ASSERT_EQ(::symlink(db_.c_str(), link.c_str()), 0);
  const TRun add = RunOpen("add", link, {"/", "--field", "Title=Bank"});
  ASSERT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(add.err.find("read-only"), std::string::npos) << add.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(RunOpen("ls", db_).out, "Mail\nBank\n");
}

// Input that is not a regular file ends with an error at once: a pipe with
// no writer would otherwise be waited on for ever, /dev/zero read without end.
TEST_F(HostileFilesTest, PipesDevicesAndEndlessInputAreRefusedWithoutWaiting) {
  const std::string pipe = File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string notRegular = "\n" + kNotRegular;
  struct TCase {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"info", pipe}, "Cannot open file: " + pipe + notRegular},
      {{"ls", pipe, "--password-stdin"}, "Cannot open file: " + pipe + notRegular},
      {{"backup", pipe}, "Cannot open file: " + pipe + notRegular},
      {{"attach", db_, "/Mail", pipe, "--password-stdin"}, "Cannot open file: " + pipe + notRegular},
      {{"attach", db_, "/Mail", "/dev/zero", "--password-stdin"}, "Cannot open file: /dev/zero" + notRegular},
      {{"attach", db_, "/Mail", "/proc/self/status", "--password-stdin"},
       "File '/proc/self/status' holds more data than its size says."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[c.args[0] == "attach" ? 3 : 1]);
    const TRun run = Run(c.args, "secret\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr(c.error));
  }
  EXPECT_EQ(RunOpen("attachments", db_, {"/Mail"}).out.find("status"), std::string::npos);

  // A password line from an endless source is cut off with an error.
  const TRun endless = Run({"ls", db_, "--password-stdin"}, std::string(200000, '\0'));
  EXPECT_EQ(endless.exitCode, 1);
  EXPECT_EQ(endless.err, "corvane-cli: A line of input is longer than 65536 bytes.\n");
}

}  // namespace
}  // namespace corvane::test
