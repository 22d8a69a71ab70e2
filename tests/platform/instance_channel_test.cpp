/*
 * Tests the single-instance channel. TInstanceServer::Listen claims the channel for one process at
 * a time, PostToRunningInstance sends a TInstanceMessage to whoever holds it, and Receive returns
 * one queued message or nothing. Each test gets a fresh runtime folder through
 * CORVANE_RUNTIME_DIR. Other instances are forked children. The raw wire form is built by hand to
 * check that bad datagrams are dropped rather than delivered.
 */
#include "platform/instance_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/error.h"
#include "platform/named_event.h"
#include "tests/platform/ipc_test_support.h"

namespace corvane {

namespace {

// True only when poll reports the one descriptor ready with input. A timeout or a poll error gives
// false, and zero milliseconds checks without waiting.
bool ReadableWithin(int fd, int milliseconds) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, milliseconds) == 1 && (p.revents & POLLIN);
}

// The documented wire form of a posted message, built by hand.
std::vector<std::uint8_t> Wire(std::uint32_t kind, std::uint32_t message, std::uint32_t reserved = 0) {
  // Four magic bytes come first. Kind, message and the third field follow, each as four
  // little-endian bytes, then zeros up to 32 bytes. For example, Wire(3, 0, 2) starts C V I M 03
  // 00 00 00 00 00 00 00 02 00 00 00. Bytes a caller appends land after the 32.
  std::vector<std::uint8_t> wire = {'C', 'V', 'I', 'M'};
  for (std::uint64_t value : {std::uint64_t{kind}, std::uint64_t{message}, std::uint64_t{reserved}})
    for (int i = 0; i < 4; ++i) wire.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  wire.resize(32, 0);
  return wire;
}

}  // namespace

class InstanceChannel : public ::testing::Test {
 protected:
  // This is the path the malformed-datagram test sends to directly, without going through
  // PostToRunningInstance.
  std::string SocketPath() const { return runtime_.Path() + "/corvane.sock"; }

  // Points CORVANE_RUNTIME_DIR at a fresh folder for the length of each test.
  test::TTempRuntimeFolder runtime_;
};

TEST_F(InstanceChannel, OneInstanceListensAtATime) {
  EXPECT_FALSE(PostToRunningInstance(TInstanceMessage::BringToFront())) << "no instance yet";
  {
    auto first = TInstanceServer::Listen();
    ASSERT_TRUE(first.has_value());
    // While one server listens, a second Listen in the same process is refused.
    EXPECT_FALSE(TInstanceServer::Listen().has_value());
    TInstanceServer moved = std::move(*first);
    // Destroying the moved-from optional must not release the socket, so the next Listen still
    // fails and a post still reaches moved.
    first.reset();  // the moved-from shell gives up nothing
    EXPECT_FALSE(TInstanceServer::Listen().has_value());
    EXPECT_TRUE(PostToRunningInstance(TInstanceMessage::BringToFront()));
    EXPECT_EQ(moved.Receive(), TInstanceMessage::BringToFront());
  }
  // Once moved goes out of scope, posting fails and listening succeeds again, so the server's
  // destructor releases the channel.
  EXPECT_FALSE(PostToRunningInstance(TInstanceMessage::BringToFront())) << "the instance has ended";
  EXPECT_TRUE(TInstanceServer::Listen().has_value());
}

TEST_F(InstanceChannel, MessagesPostedByAnotherProcessArriveInOrder) {
  auto server = TInstanceServer::Listen();
  ASSERT_TRUE(server.has_value());
  // Receive does not block: with nothing queued it returns an empty optional.
  EXPECT_FALSE(server->Receive().has_value());

  const TInstanceMessage sent[] = {TInstanceMessage::Post(0x7f6), TInstanceMessage::BringToFront(),
                                   TInstanceMessage::Post(0xFFFFFFFFu, INT64_MIN, INT64_MAX)};
  // The child posts all three messages and exits with 1 on the first refused post. ExitCode waits
  // for it, so every message is queued before the parent reads.
  test::TChildProcess child([&] {
    for (const auto& m : sent)
      if (!PostToRunningInstance(m)) return 1;
    return 0;
  });
  EXPECT_EQ(child.ExitCode(), 0);
  // This guards that input is reported before draining. The last Receive and the zero-timeout poll
  // show that nothing extra was queued, and the all-ones and extreme 64-bit fields survive intact.
  ASSERT_TRUE(ReadableWithin(server->Descriptor(), 10000));
  for (const auto& m : sent) EXPECT_EQ(server->Receive(), m);
  EXPECT_FALSE(server->Receive().has_value());
  EXPECT_FALSE(ReadableWithin(server->Descriptor(), 0));
}

TEST_F(InstanceChannel, MalformedDatagramsAreDropped) {
  auto server = TInstanceServer::Listen();
  ASSERT_TRUE(server.has_value());

  // Each datagram is wrong in one way. All of them are sent before the single valid one, so
  // Receive must skip every earlier datagram.
  std::vector<std::vector<std::uint8_t>> garbage = {
      {},                               // empty
      {'C', 'V', 'I', 'M', 1},          // short
      Wire(1, 0x7f6),                   // made too long below
      Wire(3, 0),                       // a file to open, without its path
      Wire(4, 0x7f6),                   // unknown kind
      Wire(0, 0x7f6),                   // unknown kind
      Wire(1, 0x7f6, 1),                // path length on a kind without a path
  };
  // A path longer than its length field, one cut by a zero byte.
  garbage.push_back(Wire(3, 0, 2));
  // The length field says 2, but three path bytes follow.
  garbage.back().insert(garbage.back().end(), {'/', 'a', 'b'});
  garbage.push_back(Wire(3, 0, 2));
  // Two path bytes arrive as the length says, but the second is a zero byte.
  garbage.back().insert(garbage.back().end(), {'/', 0});
  // This makes the first Wire(1, 0x7f6) 33 bytes long.
  garbage[2].push_back(0);
  garbage.push_back(Wire(1, 0x7f6));
  garbage.back()[0] = 'X';  // wrong magic
  garbage.push_back(Wire(2, 0));  // the one valid message, last

  // A raw datagram socket sends the bytes straight to the server's path, bypassing the checks
  // PostToRunningInstance applies.
  TUniqueFd peer(::socket(AF_UNIX, SOCK_DGRAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, SocketPath().c_str());
  for (const auto& datagram : garbage)
    ASSERT_EQ(::sendto(peer.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
                       sizeof(address)),
              static_cast<ssize_t>(datagram.size()));

  // Only the final kind-2 datagram comes out, as BringToFront; each malformed one was discarded
  // without stopping the queue.
  EXPECT_EQ(server->Receive(), TInstanceMessage::BringToFront());
  EXPECT_FALSE(server->Receive().has_value());
}

TEST_F(InstanceChannel, FileToOpenArrivesWithItsPath) {
  auto server = TInstanceServer::Listen();
  ASSERT_TRUE(server.has_value());
  // The path is exactly kMaxInstancePathBytes bytes long, the largest one that is accepted.
  const std::string longest = "/" + std::string(kMaxInstancePathBytes - 1, 'd');
  for (const std::string& path : {std::string("/home/me/My databases/CVBase1.dat"), longest}) {
    ASSERT_TRUE(PostToRunningInstance(TInstanceMessage::OpenFile(path)));
    EXPECT_EQ(server->Receive(), TInstanceMessage::OpenFile(path));
  }
  // An empty path, a path one byte over the limit, and one with an embedded zero byte all throw
  // TError before anything is sent. The final Receive shows that none reached the server.
  for (const std::string& bad : {std::string(), longest + "x", std::string("/a\0b", 4)})
    EXPECT_THROW(PostToRunningInstance(TInstanceMessage::OpenFile(bad)), TError) << bad.size();
  EXPECT_FALSE(server->Receive().has_value());
}

TEST_F(InstanceChannel, SocketOfAKilledInstanceIsReplaced) {
  TNamedEvent ready = TNamedEvent::CreateOrOpen("Ready");
  // The event is reset before forking, so a set state left over in the named event cannot let Wait
  // return before the child is listening.
  ready.Reset();
  test::TChildProcess crashing([] {
    auto server = TInstanceServer::Listen();
    if (!server) return 1;
    TNamedEvent::CreateOrOpen("Ready").Set();
    // Keeps the child listening until SIGKILL, so it ends without any cleanup.
    for (;;) ::pause();
  });
  ASSERT_TRUE(ready.Wait(10000));
  EXPECT_FALSE(TInstanceServer::Listen().has_value()) << "the child is a live instance";
  EXPECT_TRUE(PostToRunningInstance(TInstanceMessage::Post(1)));

  crashing.Kill();
  // A signal ended the child, so ExitCode reports -1.
  EXPECT_EQ(crashing.ExitCode(), -1);
  ASSERT_TRUE(std::filesystem::exists(SocketPath())) << "a killed instance leaves its socket";
  // The socket file remains but no process reads it, so posting fails instead of queuing.
  EXPECT_FALSE(PostToRunningInstance(TInstanceMessage::Post(2)));

  // Listen succeeds over the leftover socket file, and the new server receives what is posted.
  auto server = TInstanceServer::Listen();
  ASSERT_TRUE(server.has_value());
  EXPECT_TRUE(PostToRunningInstance(TInstanceMessage::Post(3)));
  EXPECT_EQ(server->Receive(), TInstanceMessage::Post(3));
}

}  // namespace corvane
