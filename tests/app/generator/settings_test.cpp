/*
 * Tests loading and saving the password generator settings in the "PwdGenerator" section, once for
 * the INI store and once for the registry. Saving keeps the typed template text and rewrites the
 * template list most recently used first. Loading reads the count and then the numbered entries
 * back. The last tests check how the length text is read and that GeneratePassword(settings) uses
 * each box.
 */
#include "app/generator/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings/settings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

using test::TAppModeTest;
using test::TAppTest;
using test::TStoreMode;
using TList = std::vector<std::string>;

constexpr std::string_view kSection = "PwdGenerator";

class GeneratorSettings : public TAppModeTest {
 protected:
  // A value of the section as stored; nullopt when missing.
  static std::optional<std::string> Stored(std::string_view key) {
    EXPECT_TRUE(OpenSettings(false));
    std::string value = Settings().ReadString(kSection, key, "");
    // Reading again with a different default tells a missing key, which returns the default, from
    // a stored empty string.
    const bool missing = value.empty() && Settings().ReadString(kSection, key, "?") == "?";
    CloseSettings();
    if (missing) return std::nullopt;
    return value;
  }
  static void Store(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    ASSERT_TRUE(OpenSettings(true));
    for (const auto& [key, value] : values) Settings().WriteString(kSection, key, value);
    CloseSettings();
  }
  static void StoreCount(std::int32_t count) {
    ASSERT_TRUE(OpenSettings(true));
    // Lets a test store a count that disagrees with the entries actually present.
    Settings().WriteInteger(kSection, "TemplatesCount", count);
    CloseSettings();
  }
};

INSTANTIATE_TEST_SUITE_P(Store, GeneratorSettings, ::testing::Values(TStoreMode::Ini, TStoreMode::Registry),
                         test::ModeName);

TEST_P(GeneratorSettings, FreshStoreGivesTheDefaultsAndTheTwoDefaultTemplates) {
  const TGeneratorSettings loaded = LoadGeneratorSettings();
  EXPECT_EQ(loaded.length, "8");
  EXPECT_TRUE(loaded.lowerCase);
  EXPECT_TRUE(loaded.upperCase);
  EXPECT_TRUE(loaded.digits);
  EXPECT_FALSE(loaded.special);
  EXPECT_EQ(loaded.customChars, "");
  EXPECT_EQ(loaded.excludeChars, "");
  // With nothing stored, the two default templates fill the list and no template is in use.
  EXPECT_EQ(loaded.templates, (TList{"\"PW\"Aa$C9", "AA9$$"}));
  EXPECT_EQ(loaded.templateText, "");
  EXPECT_EQ(loaded.Classes(), kPwdUpperCase | kPwdLowerCase | kPwdDigits);
}

TEST_P(GeneratorSettings, SavedValuesComeBack) {
  TGeneratorSettings settings;
  settings.length = "12";
  settings.lowerCase = false;
  settings.upperCase = false;
  settings.digits = false;
  settings.special = true;
  settings.customChars = "xyz";
  settings.excludeChars = "!@";
  settings.templateText = "\"id-\"999";
  SaveGeneratorSettings(settings);

  const TGeneratorSettings loaded = LoadGeneratorSettings();
  EXPECT_EQ(loaded.length, "12");
  EXPECT_EQ(loaded.Classes(), kPwdSpecial);
  EXPECT_EQ(loaded.customChars, "xyz");
  EXPECT_EQ(loaded.excludeChars, "!@");
  // The template in use goes to the head, in front of the two defaults.
  EXPECT_EQ(loaded.templates, (TList{"\"id-\"999", "\"PW\"Aa$C9", "AA9$$"}));
  EXPECT_EQ(loaded.templateText, "\"id-\"999");
}

TEST_P(GeneratorSettings, TrimmedTemplateInUseMovesToTheHeadAndTheTextIsKeptAsTyped) {
  TGeneratorSettings settings;
  // Blanks are trimmed for the list, so it matches the stored "AA9$$" and the count stays 2, while
  // "Template" keeps the spaces.
  settings.templateText = "  AA9$$ ";
  SaveGeneratorSettings(settings);
  EXPECT_EQ(Stored("TemplatesCount"), "2");
  EXPECT_EQ(Stored("Template"), "  AA9$$ ");
  EXPECT_EQ(Stored("Template0"), "AA9$$");
  EXPECT_EQ(Stored("Template1"), "\"PW\"Aa$C9");
}

TEST_P(GeneratorSettings, TemplateListIsSavedMostRecentlyUsedFirstWithoutLosingEntries) {
  struct TCase {
    const char* scenario;
    TList list;
    std::string text;
    TList saved;
  };
  // Entries compare case-sensitively, and in every row the typed text is stored unchanged under
  // "Template".
  const std::vector<TCase> cases = {
      {"a new template goes to the head", {"X", "Y"}, "Z", {"Z", "X", "Y"}},
      {"a used entry moves to the head", {"X", "Y"}, "Y", {"Y", "X"}},
      {"no template text keeps the first entry at the head", {"X", "Y"}, "", {"X", "Y"}},
      {"blanks and control characters count as no text", {"X", "Y"}, " \t\x01 ", {"X", "Y"}},
      {"an empty list stays empty", {}, "", {}},
      {"an entry differing only in case stays beside the one in use", {"X", "aa9", "Y"}, "AA9",
       {"AA9", "X", "aa9", "Y"}},
      {"entries equal to the one in use are written once", {"X", "Y", "X"}, "X", {"X", "Y"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    TGeneratorSettings settings;
    settings.templates = c.list;
    settings.templateText = c.text;
    SaveGeneratorSettings(settings);
    EXPECT_EQ(Stored("TemplatesCount"), std::to_string(c.saved.size()));
    EXPECT_EQ(Stored("Template"), c.text);
    EXPECT_EQ(LoadGeneratorSettings().templates, c.saved);
  }
}

TEST_P(GeneratorSettings, StoredCountIsBelievedOnlyAsFarAsEntriesExist) {
  // A count of 0 is believed even though Template0 exists.
  StoreCount(0);
  Store({{"Template0", "unused"}});
  EXPECT_EQ(LoadGeneratorSettings().templates, TList{}) << "a count of 0 is an empty list";

  // A huge count stops at the first missing entry, Template3.
  StoreCount(1000000);
  Store({{"Template0", "A"}, {"Template1", ""}, {"Template2", "9"}});
  EXPECT_EQ(LoadGeneratorSettings().templates, (TList{"A", "", "9"})) << "an empty entry is an entry";

  // A negative count reads nothing.
  StoreCount(-7);
  EXPECT_EQ(LoadGeneratorSettings().templates, TList{});
}

TEST_P(GeneratorSettings, LengthTextBeyondItsBoxIsCut) {
  // The length box holds three characters, so only the first three of the stored text are kept.
  Store({{"Length", "2000000000"}});
  EXPECT_EQ(LoadGeneratorSettings().length, "200");
}

TEST_F(TAppTest, GeneratorSettingsAreNotSavedToAStoreThatCannotBeWritten) {
  StartIn(TStoreMode::Ini);
  // `holder` keeps the INI file open for writing for the whole test; saving then neither throws
  // nor shows a box, and the file stays empty.
  TFile holder = TFile::Open(IniPath(), TFile::TMode::kWrite);
  TGeneratorSettings settings;
  settings.length = "20";
  EXPECT_NO_THROW(SaveGeneratorSettings(settings));
  EXPECT_TRUE(frontEnd.messages.empty());
  EXPECT_EQ(test::ReadText(IniPath()), "");
}

TEST(GeneratorLength, GenerateIsEnabledOnlyForADecimalLengthAboveZero) {
  // The whole text must be decimal, or the value is 0; "-5" parses but does not allow generating.
  const std::vector<std::pair<std::string, int>> cases = {
      {"8", 8}, {"999", 999}, {"0", 0}, {"", 0}, {"-5", -5}, {"abc", 0}, {"1x", 0}, {"$10", 0}};
  for (const auto& [text, value] : cases) {
    TGeneratorSettings settings;
    settings.length = text;
    EXPECT_EQ(settings.LengthValue(), value) << text;
    EXPECT_EQ(settings.CanGenerate(), value > 0) << text;
  }
}

TEST(GeneratorLength, GenerateUsesTheBoxesOfTheSettings) {
  TGeneratorSettings settings;
  settings.length = "6";
  settings.lowerCase = settings.upperCase = settings.digits = false;
  settings.customChars = "xyz";
  settings.excludeChars = "y";
  // The literal "-" fills position 0; with all classes off the rest draw from "xyz" less 'y'.
  settings.templateText = "\"-\"";
  const TSecretText password = GeneratePassword(settings);
  ASSERT_EQ(password.Text().size(), 6u);
  EXPECT_EQ(password.Text()[0], '-');
  EXPECT_EQ(password.Text().find_first_not_of("xz", 1), std::string::npos) << password.Text();

  settings.templateText = "AAx";
  settings.length = "3";
  // The invalid template fails once the length reaches 'x'; at length "0" nothing is generated or
  // checked.
  EXPECT_THROW(GeneratePassword(settings), TError);
  settings.length = "0";
  EXPECT_EQ(GeneratePassword(settings).Text(), "");
}

}  // namespace
}  // namespace corvane
