/*
 * Tests FileTypeKey. The key is the final path component's text from its last dot on, dot and case
 * kept. No dot or a trailing dot gives an empty key, a leading dot makes the whole name the key,
 * and dots in folder names are ignored.
 */
#include "app/system/file_type.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(FileTypeKey, TheExtensionOfTheNameWithItsDot) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"report.pdf", ".pdf"},       {"REPORT.PDF", ".PDF"},      {"archive.tar.gz", ".gz"},
      {"README", ""},               {"trailing.", ""},           {".profile", ".profile"},
      {"/home/a.b/notes", ""},      {"/home/a.b/notes.txt", ".txt"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileTypeKey(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace corvane
