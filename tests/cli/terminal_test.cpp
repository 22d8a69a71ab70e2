// Secrets read line by line from standard input, and texts made safe to show.

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include "cli/terminal.h"
#include "cli/terminal_text.h"
#include "platform/error.h"

namespace corvane {
namespace {

// A pipe whose write end has received `text` and is closed.
class TPipeInput {
 public:
  explicit TPipeInput(const std::string& text) {
    EXPECT_EQ(::pipe(fds_), 0);
    EXPECT_EQ(::write(fds_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds_[1]);
  }
  ~TPipeInput() { ::close(fds_[0]); }
  int Fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST(StdinSecrets, EachReadTakesTheNextLineWithoutItsLineEnd) {
  TPipeInput pipe("first\r\nsecond\n\nlast without end");
  TStdinInput input(pipe.Fd());
  EXPECT_EQ(input.Read("p").Text(), "first");
  EXPECT_EQ(input.ReadNew("p").Text(), "second");  // a new password is one line, not two
  EXPECT_EQ(input.Read("p").Text(), "");           // an empty line is an empty answer
  EXPECT_EQ(input.Read("p").Text(), "last without end");
  EXPECT_THROW(input.Read("p"), TError);  // nothing left
}

TEST(StdinSecrets, LongLinesAndEngineText) {
  const std::string longLine(5000, 'x');
  TPipeInput pipe(longLine + "\nGr\xC3\xBC\xC3\x9F" "e\n\xD0\x96\n");
  TStdinInput input(pipe.Fd());
  EXPECT_EQ(input.Read("p").Text(), longLine);
  EXPECT_EQ(ToEngineText(input.Read("p")).Text(), "Gr\xFC\xDF" "e");  // code page 1252
  // A character the code page cannot hold is refused, never stored as "?".
  EXPECT_THROW(ToEngineText(input.Read("p")), TError);
}

// A file in memory holding `text`, read from its start: larger than a pipe holds.
int InputFile(const std::string& text) {
  const int fd = ::memfd_create("input", MFD_CLOEXEC);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

TEST(StdinSecrets, AnEndlessLineIsCutOffWithAnError) {
  const int fits = InputFile(std::string(65536, 'x') + "\n");
  EXPECT_EQ(TStdinInput(fits).Read("p").Text().size(), 65536u);
  ::close(fits);
  const int endless = InputFile(std::string(65537, '\0'));
  try {
    TStdinInput(endless).Read("p");
    ADD_FAILURE() << "read";
  } catch (const TError& e) {
    EXPECT_STREQ(e.what(), "A line of input is longer than 65536 bytes.");
  }
  ::close(endless);
}

TEST(VisibleText, ControlCharactersBecomeEscapesAndLinesMayStay) {
  const struct {
    std::string text;
    bool keepLines;
    std::string shown;
  } cases[] = {
      {"plain \xC3\xA9t\xC3\xA9", false, "plain \xC3\xA9t\xC3\xA9"},
      {"\x1b[2J\x1b]0;t\x07", false, "\\e[2J\\e]0;t\\x07"},
      {"a\nb\tc\r\nd", false, "a\\nb\\tc\\r\\nd"},
      {"a\nb\tc\r\nd", true, "a\nb\tc\r\nd"},
      {"over\rwrite", true, "over\\rwrite"},  // a lone carriage return could hide what came before
      {"del\x7f", true, "del\\x7f"},
      {"csi\xC2\x9B" "2J", false, "csi\\u009b2J"},  // C1 control in UTF-8
      {std::string("nul\0", 4), false, "nul\\x00"},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text, c.keepLines), c.shown) << c.shown;
}

}  // namespace
}  // namespace corvane
