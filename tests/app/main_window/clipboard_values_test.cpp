// The two values a copy to the system clipboard offers, on a fake clock.

#include <gtest/gtest.h>

#include "app/main_window/clipboard_values.h"
#include "platform/clock.h"

namespace corvane {
namespace {

using TText = std::optional<std::string>;

// At 500 ms after the copy, the first Render gives the user name and the next gives the password.
// After that nothing waits, and a further Render yields nullopt.
TEST(ClipboardValues, PastesGiveTheUserNameThenThePasswordThenNothing) {
  TFakeClock clock(1000);
  TClipboardValues values;
  values.Copy("anna", "s3cret");
  clock.Advance(500);
  EXPECT_EQ(values.Render(), TText("anna"));
  clock.Advance(500);
  EXPECT_EQ(values.Render(), TText("s3cret"));
  EXPECT_FALSE(values.Waiting());
  clock.Advance(500);
  EXPECT_EQ(values.Render(), std::nullopt);
}

// A Render within 200 ms of the last noted tick returns nullopt and consumes nothing. At 201 ms
// the user name is given, and that paste notes the tick again: 100 ms later nothing, 201 ms later
// the password.
TEST(ClipboardValues, AWatcherThatReadsAtOnceGetsNothingAndTakesNothing) {
  TFakeClock clock;
  TClipboardValues values;
  values.Copy("anna", "s3cret");
  clock.Advance(200);
  EXPECT_EQ(values.Render(), std::nullopt);
  clock.Advance(1);
  EXPECT_EQ(values.Render(), TText("anna"));
  // The paste noted the tick again: a read right after it gets nothing.
  clock.Advance(100);
  EXPECT_EQ(values.Render(), std::nullopt);
  clock.Advance(101);
  EXPECT_EQ(values.Render(), TText("s3cret"));
}

// With an empty second value, a single paste leaves no tick noted, so nothing remains pending.
TEST(ClipboardValues, OneValueWithoutASecondIsPastedOnce) {
  TFakeClock clock;
  TClipboardValues values;
  values.Copy("note text", "");
  clock.Advance(300);
  EXPECT_EQ(values.Render(), TText("note text"));
  EXPECT_FALSE(values.Tick().has_value());
}

// The start is just below the 32-bit tick wrap, so the elapsed-time checks must survive the wrap.
// Exactly kClipboardValueMs still gives the value, while one more millisecond gives empty text and
// the value counts as waiting.
TEST(ClipboardValues, AValueOlderThanAMinuteIsGivenAsEmptyText) {
  TFakeClock clock(0xFFFFF000u);  // across the tick count's wrap-around
  TClipboardValues values;
  values.Copy("anna", "s3cret");
  clock.Advance(kClipboardValueMs);
  EXPECT_EQ(values.Render(), TText("anna"));
  values.Copy("anna", "s3cret");
  clock.Advance(kClipboardValueMs + 1);
  EXPECT_EQ(values.Render(), TText(""));
  EXPECT_TRUE(values.Waiting());
}

// While a value waits, RearmStep(true) announces. RearmStep(false) retries until
// kClipboardRearmLimitMs has passed since BeginRearm, then gives up and drops the values. After
// that, RearmStep(true) only clears.
TEST(ClipboardValues, RearmingAnnouncesWhileAValueWaitsAndGivesUpAfterThreeSeconds) {
  TFakeClock clock;
  TClipboardValues values;
  values.Copy("anna", "s3cret");
  clock.Advance(300);
  ASSERT_EQ(values.Render(), TText("anna"));
  values.BeginRearm();
  EXPECT_EQ(values.RearmStep(true), TRearmStep::Announce);

  values.BeginRearm();
  clock.Advance(kClipboardRearmLimitMs - 1);
  EXPECT_EQ(values.RearmStep(false), TRearmStep::Retry);
  clock.Advance(1);
  EXPECT_EQ(values.RearmStep(false), TRearmStep::GiveUp);
  EXPECT_FALSE(values.Waiting());
  EXPECT_EQ(values.RearmStep(true), TRearmStep::Clear);
}

// A new Copy replaces both values, so "bob" with an empty second value is pasted once. Copy notes
// the current tick, and Drop empties both values so a later Render gives nothing.
TEST(ClipboardValues, ANewCopyReplacesBothValuesAndDropEmptiesThem) {
  TFakeClock clock;
  TClipboardValues values;
  values.Copy("anna", "s3cret");
  values.Copy("bob", "");
  clock.Advance(300);
  EXPECT_EQ(values.Render(), TText("bob"));
  EXPECT_EQ(values.Render(), std::nullopt);
  values.Copy("anna", "s3cret");
  EXPECT_EQ(values.Tick(), clock.TickCount());
  values.Drop();
  clock.Advance(300);
  EXPECT_EQ(values.Render(), std::nullopt);
}

}  // namespace
}  // namespace corvane
