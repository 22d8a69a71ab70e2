/*
 * Tests TNamedEvent, a named flag whose state is shared by every handle and process opened under
 * the same name. CreateOrOpen makes or joins an event, while OpenExisting only joins one that
 * exists. Set, Reset, IsSet and Wait act on the shared state. Waits are timed through the clock,
 * which the last test replaces with TFakeClock.
 */
#include "platform/named_event.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/error.h"
#include "tests/platform/ipc_test_support.h"

namespace corvane {

class NamedEvent : public ::testing::Test {
 protected:
  test::TTempRuntimeFolder runtime_;
};

TEST_F(NamedEvent, NamesThatAreNotPlainNamesAreRefused) {
  // Names that are empty, dot or dot-dot, that contain a slash, or that hold a zero byte are
  // refused by both calls. Dots elsewhere in a name are accepted.
  for (std::string name : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                           std::string("/abs"), std::string("nul\0inside", 10)}) {
    EXPECT_THROW(TNamedEvent::CreateOrOpen(name), TError) << name;
    EXPECT_THROW(TNamedEvent::OpenExisting(name), TError) << name;
  }
  for (const char* name : {"Corvane_ActiveSyncEvent", "with.dots", "..."})
    EXPECT_NO_THROW(TNamedEvent::CreateOrOpen(name)) << name;
}

TEST_F(NamedEvent, ExistsOnceCreatedAndSharesItsStateBetweenHandles) {
  EXPECT_FALSE(TNamedEvent::OpenExisting("Corvane_ActiveSyncEvent").has_value());
  TNamedEvent created = TNamedEvent::CreateOrOpen("Corvane_ActiveSyncEvent");
  EXPECT_FALSE(created.IsSet());

  auto opened = TNamedEvent::OpenExisting("Corvane_ActiveSyncEvent");
  ASSERT_TRUE(opened.has_value());
  opened->Set();
  EXPECT_TRUE(created.IsSet());
  // Wait(0) returns true at once for a set event and leaves it set; only Reset clears it.
  EXPECT_TRUE(created.Wait(0));
  EXPECT_TRUE(created.IsSet()) << "a wait does not reset the event";
  created.Reset();
  EXPECT_FALSE(opened->IsSet());
  // Names are case-sensitive: this is another event.
  EXPECT_FALSE(TNamedEvent::OpenExisting("corvane_activesyncevent").has_value());
}

TEST_F(NamedEvent, AnotherProcessSetsBothEventsInOrder) {
  TNamedEvent done = TNamedEvent::CreateOrOpen("Corvane_ActiveSyncEvent");
  TNamedEvent error = TNamedEvent::CreateOrOpen("Corvane_ActiveSyncErrorEvent");
  // Both events are reset first so that state left by another test cannot satisfy the checks
  // below.
  done.Reset();
  error.Reset();
  TNamedEvent go = TNamedEvent::CreateOrOpen("Go");
  go.Reset();

  test::TChildProcess child([] {
    // The child waits for the parent's signal, then acknowledges like the program does.
    if (!TNamedEvent::CreateOrOpen("Go").Wait(10000)) return 1;
    // Error is set before done, so once the parent's wait on done returns, error must already be
    // set.
    TNamedEvent::OpenExisting("Corvane_ActiveSyncErrorEvent")->Set();
    TNamedEvent::OpenExisting("Corvane_ActiveSyncEvent")->Set();
    return 0;
  });
  // The event is still unset here because the child is blocked on Go.
  EXPECT_FALSE(done.IsSet());
  go.Set();
  EXPECT_TRUE(done.Wait(10000));
  EXPECT_TRUE(error.IsSet());
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST_F(NamedEvent, WaitRunsOutAfterTheTimeOutByTheClock) {
  // The fake clock starts 4096 ms before its 32-bit tick count wraps, so the 5000 ms wait ends 904
  // ms past the wrap. SleptMilliseconds is a running total: 0, then 5000, then still 5000.
  TFakeClock clock(0xFFFFF000u);  // the wait spans a wrap-around of the tick count
  TNamedEvent event = TNamedEvent::CreateOrOpen("Corvane_ActiveSyncEvent");
  EXPECT_FALSE(event.Wait(0));
  EXPECT_EQ(clock.SleptMilliseconds(), 0u);
  EXPECT_FALSE(event.Wait(5000));
  EXPECT_EQ(clock.SleptMilliseconds(), 5000u);
  event.Set();
  EXPECT_TRUE(event.Wait(5000));
  EXPECT_EQ(clock.SleptMilliseconds(), 5000u) << "a set event is seen without sleeping";
}

}  // namespace corvane
