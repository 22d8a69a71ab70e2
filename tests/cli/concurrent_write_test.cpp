// Two corvane-cli processes writing one database at the same time: with
// concurrent write access both writers' records are kept; without it every
// add that reports success is stored and the others fail as refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_test_support.h"

namespace corvane {
namespace {

using namespace corvane::test;
using ::testing::AnyOf;
using ::testing::HasSubstr;

constexpr int kWriters = 2;
constexpr int kAddsPerWriter = 20;

// What one add of one writer gave.
struct TAdd {
  std::string title;
  int exitCode = -1;
  std::string err;
};

class ConcurrentWriters : public TCliTest {
 protected:
  // Starts kWriters processes at once, each adding kAddsPerWriter records
  // titled "w<writer>-<n>" to the root of `database`, one add after the
  // other; returns every add's outcome once all are done.
  std::vector<TAdd> AddAtOnce(const std::string& database) {
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        std::ofstream report(Report(writer));
        for (int n = 0; n < kAddsPerWriter; ++n) {
          const std::string title = "w" + std::to_string(writer) + "-" + std::to_string(n);
          const TRun run = RunOpen("add", database, {"/", "--field", "Title=" + title});
          std::string err = run.err;
          std::replace(err.begin(), err.end(), '\n', ' ');
          report << title << '\t' << run.exitCode << '\t' << err << '\n';
        }
        report.close();
        ::_exit(0);  // the parent's test goes on; this copy of it ends here
      }
      writers.push_back(pid);
    }
    for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);
    std::vector<TAdd> adds;
    for (int writer = 0; writer < kWriters; ++writer) {
      std::istringstream lines(ReadWhole(Report(writer)));
      for (std::string line; std::getline(lines, line);) {
        TAdd add;
        std::istringstream fields(line);
        std::string code;
        std::getline(fields, add.title, '\t');
        std::getline(fields, code, '\t');
        std::getline(fields, add.err);
        add.exitCode = std::stoi(code);
        adds.push_back(add);
      }
    }
    EXPECT_EQ(adds.size(), static_cast<std::size_t>(kWriters * kAddsPerWriter));
    return adds;
  }

  std::set<std::string> StoredTitles(const std::string& database) {
    const TRun run = RunOpen("ls", database);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> titles;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) titles.insert(line);
    return titles;
  }

 private:
  std::string Report(int writer) { return File("writer" + std::to_string(writer) + ".txt"); }
};

TEST_F(ConcurrentWriters, TwoProcessesAddingAtOnceToASharedDatabaseLoseNoRecord) {
  const std::string database = CreateDatabase();
  ASSERT_EQ(RunOpen("props", database, {"--set", "concurrent-write=true"}).exitCode, 0);

  const std::vector<TAdd> adds = AddAtOnce(database);

  std::set<std::string> added;
  for (const TAdd& add : adds) {
    EXPECT_EQ(add.exitCode, 0) << add.title << ": " << add.err;
    added.insert(add.title);
  }
  EXPECT_EQ(StoredTitles(database), added);
  EXPECT_EQ(added.size(), static_cast<std::size_t>(kWriters * kAddsPerWriter));
  EXPECT_FALSE(std::filesystem::exists(database + ".lock"));
}

TEST_F(ConcurrentWriters, WithoutConcurrentWriteEveryReportedAddIsStoredAndTheOthersFail) {
  const std::string database = CreateDatabase();

  const std::vector<TAdd> adds = AddAtOnce(database);

  std::set<std::string> succeeded;
  for (const TAdd& add : adds) {
    if (add.exitCode == 0) {
      succeeded.insert(add.title);
      continue;
    }
    EXPECT_EQ(add.exitCode, 1) << add.title;
    EXPECT_THAT(add.err, AnyOf(HasSubstr("could only be opened read-only"), HasSubstr("in use by another writer")))
        << add.title;
  }
  EXPECT_FALSE(succeeded.empty());
  EXPECT_EQ(StoredTitles(database), succeeded);
}

}  // namespace
}  // namespace corvane
