// The two-part and one-part container: round trips through every kind of
// chain, the byte layout, reading without the password, typed values,
// progress reports and streaming of large data.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>

#include "engine/cipher_buffer_stream.h"
#include "engine/cipher_registry.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "tests/engine/crypt_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::Bytes;
using test::NoiseBytes;
using test::ReadContainer;
using test::TContainerOptions;
using test::WriteContainer;

// Every call gives the same sixteen bytes, 0xA0 to 0xAF, so the reader can compare against a
// freshly built value.
TGuid SampleGuid() {
  TGuid id;
  for (std::uint8_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  return id;
}

const Bytes kLarge = NoiseBytes(150000);  // compressed, it spans three blocks

// A body that uses both parts and every kind of value, interleaved.
void WriteSampleBody(TCryptStream& s) {
  // The flag picks the part: true sends a value to the plain part, false to the encrypted part.
  // Each part keeps its own order, so ExpectSampleBody only has to keep the order within a part,
  // not this interleaving.
  s.WriteString("Database name", true);
  s.WriteByte(1, false);
  s.WriteString("", true);
  s.WriteString("encrypted \x01\xff text", false);
  s.WriteInt32(-123456, true);
  s.WriteInt16(-2, false);
  s.WriteUInt32(0xDEADBEEF, false);
  s.WriteDouble(46000.75, true);
  s.WriteDouble(-0.5, false);
  s.WriteGuid(SampleGuid(), false);
  s.WriteBuffer(kLarge, false);
  s.WriteByte(0x7F, true);
}

void ExpectSampleBody(TCryptStream& s) {
  // All three plain values are read before any encrypted one, while the writer put the encrypted
  // byte 1 between them. This only works if each part is its own stream.
  EXPECT_EQ(s.ReadString(true), "Database name");
  EXPECT_EQ(s.ReadString(true), "");
  EXPECT_EQ(s.ReadInt32(true), -123456);
  EXPECT_EQ(s.ReadByte(false), 1);
  EXPECT_EQ(s.ReadString(false), "encrypted \x01\xff text");
  EXPECT_EQ(s.ReadInt16(false), -2);
  EXPECT_EQ(s.ReadUInt32(false), 0xDEADBEEFu);
  EXPECT_EQ(s.ReadDouble(true), 46000.75);
  EXPECT_EQ(s.ReadDouble(false), -0.5);
  EXPECT_EQ(s.ReadGuid(false), SampleGuid());
  // The buffer is sized to kLarge exactly, so ReadBuffer has to fill all of it from the encrypted
  // part.
  Bytes large(kLarge.size());
  s.ReadBuffer(large, false);
  EXPECT_EQ(large, kLarge);
  EXPECT_EQ(s.ReadByte(true), 0x7F);
}

// Chains of 0, 1, 2 and up to 8 ciphers: none, each alone, every ordered
// pair, all eight forwards and backwards, and random orders of 3 to 8.
std::vector<std::string> SampleChains() {
  // The list holds 3 fixed chains, then 8 singles and 56 ordered pairs, then 24 random ones: 91
  // chains in all.
  std::string all = AllAlgorithms();
  std::vector<std::string> chains{"", all, std::string(all.rbegin(), all.rend())};
  for (char a : all) {
    chains.push_back(std::string(1, a));
    for (char b : all)
      if (a != b) chains.push_back({a, b});
  }
  // The fixed seed gives the same random chains on every run. With i % 6 the lengths run from 3 to
  // 8, four chains of each length.
  std::mt19937 random(7);
  for (int i = 0; i < 24; ++i) {
    std::string order = all;
    std::shuffle(order.begin(), order.end(), random);
    chains.push_back(order.substr(0, 3 + i % 6));
  }
  return chains;
}

TEST(CryptStream, RoundTripThroughEveryKindOfChain) {
  for (const std::string& chain : SampleChains()) {
    // Cipher ids are not printable text, so the chain is traced as a byte list.
    SCOPED_TRACE(::testing::PrintToString(Bytes(chain.begin(), chain.end())));
    TContainerOptions options{.algorithms = chain};
    Bytes data = WriteContainer(options, WriteSampleBody);
    ReadContainer(data, options, [&](TCryptStream& s) {
      ExpectSampleBody(s);
      // The reader is given no chain (ReadContainer passes ""), so Algorithms() must come from the
      // container header.
      EXPECT_EQ(s.Algorithms(), chain);
    });
  }
}

TEST(CryptStream, OldLayoutWithoutBlockBufferRoundTrips) {
  // Files of old formats pass the compressed data straight to the ciphers,
  // so CBC meets parts shorter than a block.
  TContainerOptions options{.algorithms = AllAlgorithms(), .bufferMode = TBufferMode::Direct};
  // In Direct mode, write and read both have to take the same path for the round trip to pass.
  ReadContainer(WriteContainer(options, WriteSampleBody), options, ExpectSampleBody);
}

TEST(CryptStream, OnePartStreamsLargeDataInAnyPieces) {
  // A first-block minimum of 0 keeps the 8192-byte first block from hiding the streaming.
  TContainerOptions options{.algorithms = AllAlgorithms(), .twoPart = false, .firstBlockMin = 0};
  Bytes payload = NoiseBytes(3'000'000, 5);
  Bytes data = WriteContainer(options, [&](TCryptStream& s) {
    s.WriteString("header", true);  // one-part: "plain" values are encrypted too
    // The payload is written in 300 pieces: 299 of 10007 bytes and a last one of 3,000,000 −
    // 2,992,093 = 7,907 bytes.
    for (std::size_t at = 0; at < payload.size(); at += 10007)
      s.WriteBuffer({payload.data() + at, std::min<std::size_t>(10007, payload.size() - at)}, false);
  });
  ReadContainer(data, options, [&](TCryptStream& s) {
    EXPECT_EQ(s.ReadString(false), "header");
    // There are 100 spare bytes, so a read past the stored byte count would show up in `got`. The
    // loop ends when Read returns 0.
    Bytes back(payload.size() + 100);
    std::size_t got = 0;
    // Reads of 7777 bytes do not line up with the 10007-byte writes, so reads cross write
    // boundaries.
    while (std::size_t n = s.Read(std::span(back).subspan(got, std::min<std::size_t>(7777, back.size() - got))))
      got += n;
    EXPECT_EQ(got, payload.size());  // never beyond the stored byte count
    back.resize(got);
    EXPECT_EQ(back, payload);
  });
}

// The value is little-endian. The top byte is cast first because a uint8_t promotes to int, and
// shifting it by 24 could overflow into the sign bit.
std::uint32_t Word(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// One inflate call with Z_FINISH must reach the stream end within `size` output bytes. `used`
// reports how many input bytes the zlib stream took, so the caller can find the field that follows
// it.
Bytes Inflate(const Bytes& compressed, std::size_t size, std::size_t* used = nullptr) {
  Bytes out(size);
  z_stream z{};
  inflateInit(&z);
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(size);
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  if (used) *used = compressed.size() - z.avail_in;
  inflateEnd(&z);
  return out;
}

// The expected layout is the N byte, the plain size, the plain zlib stream, ByteCount, the
// first-block size masked with kSizeMask, and then a folded 8192-byte block.
TEST(CryptStream, TwoPartLayoutWithoutCiphersIsCompressedPaddedAndFolded) {
  Bytes data = WriteContainer({.algorithms = ""}, [](TCryptStream& s) {
    s.WriteString("plain", true);
    s.WriteString("hidden", false);
  });
  ASSERT_EQ(data[0], 0);  // N = 0, no ids
  // 9 is the 4-byte length 5 plus the five letters of "plain".
  ASSERT_EQ(Word(data, 1), 9u);
  std::size_t used = 0;
  Bytes plain = Inflate(Bytes(data.begin() + 5, data.end()), 9, &used);
  EXPECT_EQ(plain, (Bytes{5, 0, 0, 0, 'p', 'l', 'a', 'i', 'n'}));
  std::size_t at = 5 + used;
  // 10 is the 4-byte length 6 plus "hidden". This is the uncompressed size of the encrypted part,
  // not of the block.
  EXPECT_EQ(Word(data, at), 10u);  // ByteCount
  EXPECT_EQ(Word(data, at + 4) ^ TCipherBufferStream::kSizeMask, 8192u);
  ASSERT_EQ(data.size(), at + 8 + 8192);  // one first block of exactly 8192 bytes
  Bytes block(data.begin() + at + 8, data.end());
  // Unfolding XORs the first half with the mirrored second half. The second half is never changed,
  // so the same step applied again restores the block. Inflate then stops at the stream end and
  // ignores the padding.
  for (std::size_t i = 0; i < 4096; ++i) block[i] ^= block[8191 - i];
  EXPECT_EQ(Inflate(block, 10), (Bytes{6, 0, 0, 0, 'h', 'i', 'd', 'd', 'e', 'n'}));
}

TEST(CryptStream, LayoutHeaderNamesTheCiphersInApplicationOrder) {
  std::string chain = "\x19\x05\x09";
  Bytes data = WriteContainer({.algorithms = chain}, WriteSampleBody);
  // The header is the count followed by the ids in the order the chain was given.
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), (Bytes{3, 0x19, 0x05, 0x09}));
}

TEST(CryptStream, SavingTwiceGivesDifferentEncryptedBytes) {
  TContainerOptions options{.algorithms = AllAlgorithms()};
  auto body = [](TCryptStream& s) { s.WriteString("same", false); };
  Bytes a = WriteContainer(options, body), b = WriteContainer(options, body);
  ASSERT_EQ(a.size(), b.size());
  // Everything before the last 8192 bytes is unencrypted and must match byte for byte.
  std::size_t blockStart = a.size() - 8192;
  EXPECT_EQ(Bytes(a.begin(), a.begin() + blockStart), Bytes(b.begin(), b.begin() + blockStart));
  std::size_t same = 0;
  for (std::size_t i = blockStart; i < a.size(); ++i) same += a[i] == b[i];
  // Two unrelated blocks agree in about 8192 / 256 = 32 bytes.
  EXPECT_LT(same, 100u);  // about 32 of 8192 by chance
}

// Without the password, encrypted reads give zero or empty values, and raw Read gives 0 bytes.
// Plain reads keep working.
TEST(CryptStream, WithoutPasswordThePlainPartReadsAndTheRestIsZero) {
  Bytes data = WriteContainer({.algorithms = AllAlgorithms()}, WriteSampleBody);
  ReadContainer(data, {.password = "", .algorithms = ""}, [](TCryptStream& s) {
    EXPECT_EQ(s.ReadString(true), "Database name");
    EXPECT_EQ(s.ReadByte(false), 0);
    EXPECT_EQ(s.ReadString(false), "");
    EXPECT_EQ(s.ReadString(true), "");
    EXPECT_EQ(s.ReadInt32(true), -123456);
    EXPECT_EQ(s.ReadUInt32(false), 0u);
    EXPECT_TRUE(s.ReadGuid(false).IsNull());
    EXPECT_EQ(s.ReadDouble(true), 46000.75);
    // The buffer is filled with 0xEE, so any bytes that Read wrote would be visible. It must
    // report 0 bytes.
    Bytes none(10, 0xEE);
    EXPECT_EQ(s.Read(none), 0u);
    EXPECT_EQ(s.Algorithms(), AllAlgorithms());
  });
}

using test::ErrorOf;

TEST(CryptStream, UnknownCipherIdInTheData) {
  Bytes data = WriteContainer({.algorithms = "\x05\x09"}, WriteSampleBody);
  // data[0] is the count, so data[2] is the second cipher id. It is set to an id the registry does
  // not know.
  data[2] = 0x63;
  EXPECT_EQ(ErrorOf([&] { ReadContainer(data, {}, [](TCryptStream& s) { s.ReadString(true); }); }),
            serr_algorithmnotfound);
  // Without the password no cipher is made: the plain part can still be listed.
  ReadContainer(data, {.password = "", .algorithms = ""}, [](TCryptStream& s) { EXPECT_EQ(s.ReadString(true), "Database name"); });
}

// A chain holding a zero id, or an empty password, is refused at the first write. Nothing reaches
// the output, and Finish throws afterwards as well.
TEST(CryptStream, WriterRefusesBeforeWritingAnything) {
  struct TCase {
    std::string password, algorithms;
    std::string_view message;
  } cases[] = {
      {"pw", std::string("\x05\x00", 2), serr_algorithmnotfound},
      {"", "\x05", serr_emptypassword},
  };
  for (const auto& c : cases) {
    TMemoryStream out;
    TCryptStream s(out, c.password, c.algorithms, true);
    EXPECT_EQ(ErrorOf([&] { s.WriteString("x", true); }), c.message);
    EXPECT_EQ(out.Size(), 0u);
    EXPECT_THROW(s.Finish(), TError);
  }
}

// An empty body still gives a readable container. Read reports 0 bytes and a typed read throws,
// because there is no value to read.
TEST(CryptStream, NothingWrittenStillGivesAValidContainer) {
  Bytes data = WriteContainer({.algorithms = "\x06"}, [](TCryptStream&) {});
  ReadContainer(data, {}, [](TCryptStream& s) {
    std::uint8_t byte;
    EXPECT_EQ(s.Read({&byte, 1}), 0u);
    EXPECT_EQ(s.Algorithms(), "\x06");
    EXPECT_THROW(s.ReadByte(true), TError);
  });
}

// The first operation fixes the direction. After a write, reading is sreaderror. After Finish,
// writing is swriteerror.
TEST(CryptStream, ReaderOrWriterIsFixedByTheFirstOperation) {
  TMemoryStream out;
  TCryptStream s(out, "pw", "", true);
  s.WriteByte(1, false);
  EXPECT_EQ(ErrorOf([&] { s.ReadByte(false); }), sreaderror);
  s.Finish();
  EXPECT_EQ(ErrorOf([&] { s.WriteByte(1, false); }), swriteerror);
}

TEST(CryptStream, ProgressIsReportedForTheChosenEvent) {
  TContainerOptions options{.algorithms = "\x09", .twoPart = false, .firstBlockMin = 0};
  Bytes payload = NoiseBytes(200000);
  auto write = [&](TCryptProgressMode mode) {
    std::uint64_t total = 0;
    int calls = 0;
    Bytes data = WriteContainer(options, [&](TCryptStream& s) {
      // The comma expression adds n to the total and counts the call.
      s.SetProgress([&](std::uint64_t n) { total += n, ++calls; }, mode);
      s.WriteBuffer({payload.data(), 100000}, false);
      s.WriteBuffer({payload.data() + 100000, 100000}, false);
    });
    return std::tuple(total, calls, data);
  };
  auto [written, writeCalls, data] = write(TCryptProgressMode::AfterWrite);
  EXPECT_EQ(written, payload.size());
  // AfterWrite reports once for each WriteBuffer call, with the bytes given to it.
  EXPECT_EQ(writeCalls, 2);
  auto [compressed, compressCalls, _] = write(TCryptProgressMode::Compression);
  EXPECT_GT(compressed, payload.size());  // noise grows a little when compressed
  EXPECT_GE(compressCalls, 3);            // output leaves in 64 KiB pieces

  for (auto mode : {TCryptProgressMode::AfterRead, TCryptProgressMode::Decompression}) {
    std::uint64_t total = 0;
    ReadContainer(data, options, [&](TCryptStream& s) {
      s.SetProgress([&](std::uint64_t n) { total += n; }, mode);
      Bytes back(payload.size());
      s.ReadBuffer(back, false);
    });
    // The totals are lower bounds: the read must report at least the payload, or at least the
    // compressed total the writer reported.
    EXPECT_GE(total, mode == TCryptProgressMode::AfterRead ? payload.size() : compressed);
  }
}

}  // namespace
}  // namespace corvane
