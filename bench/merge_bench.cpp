// Merging two copies of a database that drifted apart by N operations on
// each side (edits of shared records, conflicting edits, new, deleted and
// moved records, folder renames), about four change-log entries per
// operation. The time per operation should not grow with N.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/changelog.h"
#include "engine/merge.h"
#include "engine/stream.h"
#include "engine/undo.h"
#include "platform/clock.h"
#include "testkit/database_copy.h"

namespace corvane {
namespace {

using test::CopyOf;

// Every added or edited record gets all four of these fields set to the step's tag.
constexpr std::int32_t kFieldsPerOperation[] = {0, 1, 3, 8};

// Applies random changes to one copy of a database. Two instances with different seeds, one on the
// target and one on its copy, make the copies drift apart over the same folders and records.
class TDrift {
 public:
  TDrift(TPwdBase& db, TFakeClock& clock, std::uint32_t seed, const std::string& name)
      : db_(db), clock_(clock), random_(seed), name_(name) {
    // Reads top-level items as folders and their children as records, which matches the tree
    // MergeDiverged builds. The vectors are filled before any step, so shared_ holds only records
    // present in both copies.
    for (TPwdItem* item : db.Items->Items()) {
      auto* folder = static_cast<TPwdFolder*>(item);
      folders_.push_back(folder);
      for (TPwdItem* record : folder->Items->Items()) shared_.push_back(static_cast<TPwdPassword*>(record));
    }
  }

  void Step(int n) {
    // One second (1/86400 of a day) per step gives each step a later time stamp than the last.
    clock_.SetDate(clock_.Now() + 1.0 / 86400);
    const std::string tag = name_ + std::to_string(n);
    // Pick(5) gives 0 to 4; cases 1 and 2 share a branch, so shared edits come about two times in
    // five.
    switch (Pick(5)) {
      case 0:
        own_.push_back(AddRecord(*folders_[Pick(folders_.size())], tag));
        break;
      case 1:
      case 2:  // shared records: both sides edit them, so many edits conflict
        EditAll(*shared_[Pick(shared_.size())], tag);
        break;
      case 3:
        // Delete and move touch only records this side added. With none added yet, the step
        // changes nothing but the clock.
        if (own_.empty()) break;
        if (Pick(2) == 0) {
          own_.back()->Delete();
          own_.pop_back();
        } else {
          // MoveTo's result replaces the pointer, so later steps use the record it returned.
          own_.back() = static_cast<TPwdPassword*>(own_.back()->MoveTo(*folders_[Pick(folders_.size())]));
        }
        break;
      case 4: {
        TPwdFolder& folder = *folders_[Pick(folders_.size())];
        folder.Edit();
        folder.SetName("Folder " + tag);
        folder.Post();
        break;
      }
    }
  }

 private:
  // Uniform over [0, n-1]; n must be at least 1, which holds for the 50 folders and 2,000 shared
  // records built below.
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  TPwdPassword* AddRecord(TPwdFolder& folder, const std::string& tag) {
    auto* record = static_cast<TPwdPassword*>(folder.Items->AddItem(kItemTypeRecord, false));
    for (std::int32_t number : kFieldsPerOperation) record->Bind()->FieldByNumber(number)->SetAsString(tag);
    record->Post();
    return record;
  }

  void EditAll(TPwdPassword& record, const std::string& tag) {
    record.Edit();
    for (std::int32_t number : kFieldsPerOperation) record.Bind()->FieldByNumber(number)->SetAsString(tag);
    record.Post();
  }

  TPwdBase& db_;
  TFakeClock& clock_;
  std::mt19937 random_;
  std::string name_;
  std::vector<TPwdFolder*> folders_;
  std::vector<TPwdPassword*> shared_;
  std::vector<TPwdPassword*> own_;
};

void MergeDiverged(benchmark::State& state) {
  const int operations = static_cast<int>(state.range(0));
  // One clock serves both drifts, so the two sides' steps interleave in time.
  TFakeClock clock(0, 46000.0);
  for (auto _ : state) {
    // Building and drifting the copies is kept out of the timing, so only MergeChanges is
    // measured.
    state.PauseTiming();
    auto target = std::make_unique<TPwdBase>();
    target->Password = "master";
    for (int f = 0; f < 50; ++f) {
      auto* folder = static_cast<TPwdFolder*>(target->Items->AddItem(kItemTypeFolder, false));
      folder->SetName("Folder " + std::to_string(f));
      folder->Post();
      for (int r = 0; r < 40; ++r) {
        auto* record = static_cast<TPwdPassword*>(folder->Items->AddItem(kItemTypeRecord, false));
        record->Bind()->FieldByNumber(0)->SetAsString("Record " + std::to_string(r));
        record->Post();
      }
    }
    // Cleared before copying, so both logs start empty and the counters below count only the
    // drift's entries.
    target->ChangesLog->Clear();
    auto source = CopyOf(*target);
    TDrift targetDrift(*target, clock, 1, "T");
    // Fixed seeds 1 and 2 make the sides choose differently, but the same way on every iteration,
    // so each iteration merges identical changes.
    TDrift sourceDrift(*source, clock, 2, "S");
    for (int n = 0; n < operations; ++n) {
      targetDrift.Step(n);
      sourceDrift.Step(n);
    }
    // The target's undo list is emptied so the merge starts without the drift's undo history.
    target->UndoList->Clear();
    // Overwritten on each iteration; the fixed seeds keep the values the same every time.
    state.counters["source_entries"] = source->ChangesLog->Count();
    state.counters["target_entries"] = target->ChangesLog->Count();
    state.ResumeTiming();

    benchmark::DoNotOptimize(MergeChanges(*target, *source));

    // Freeing both databases is kept out of the timing as well.
    state.PauseTiming();
    target.reset();
    source.reset();
    state.ResumeTiming();
  }
  // Counting N items per iteration gives a time per operation that can be compared between the 500
  // and 5000 runs.
  state.SetItemsProcessed(state.iterations() * operations);
}

BENCHMARK(MergeDiverged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
