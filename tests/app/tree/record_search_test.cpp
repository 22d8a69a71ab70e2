// Finding records by a piece of text in the fields the user may see.

#include "app/tree/record_search.h"

#include <gtest/gtest.h>

#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;

class RecordSearch : public test::TAccessFixture {
 protected:
  RecordSearch() {
    work = AddFolder(base, "Work");
    gmail = AddRecord(*work, "Gmail", "me@gmail.com", "Secret42");
    office = AddRecord(base, "B\xFCro", "admin", "mailbox");  // "Büro" in code page 1252
  }

  // "title:field,field title:field" of the matches, for short expectations.
  std::string Found(std::string_view text, std::string_view field = {}) {
    std::string found;
    // Match fields are listed in the order SearchRecords returns them.
    for (const TRecordMatch& match : SearchRecords(base, text, field)) {
      if (!found.empty()) found += ' ';
      found += match.record->Title() + ':';
      for (std::size_t i = 0; i < match.fields.size(); ++i) found += (i ? "," : "") + match.fields[i]->Name;
    }
    return found;
  }

  TPwdFolder* work;
  TPwdPassword* gmail;
  TPwdPassword* office;
};

TEST_F(RecordSearch, FindsTextWithoutRegardToCaseInTreeOrder) {
  // "GMAIL" matches both the title and the user name, so case is ignored.
  EXPECT_EQ(Found("GMAIL"), "Gmail:Title,User name");
  // Case is ignored for code page 1252 letters beyond ASCII as well.
  EXPECT_EQ(Found("\xDCR"), "B\xFCro:Title");  // "ÜR" finds "Büro"
  // Gmail in Work is listed before the later root record, and "mailbox" is found in that record's
  // password because no one is logged on to limit it.
  EXPECT_EQ(Found("mail"), "Gmail:Title,User name B\xFC" "ro:Password");
  // A field name also matches without regard to case and narrows the search to that one field.
  EXPECT_EQ(Found("mail", "user NAME"), "Gmail:User name");
  EXPECT_EQ(Found("nowhere"), "");
}

// Viewer's "V" lets the password be searched; Clerk, without "V", gets no match even when the
// password field is named outright, and gets no error either.
TEST_F(RecordSearch, PasswordsAreSearchedOnlyWithTheRightToViewThem) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IU");
  TPwdBaseUser* viewer = AddUser("Viewer", "V");
  base.Logon(viewer->Guid());
  EXPECT_EQ(Found("secret"), "Gmail:Password");
  base.Logon(clerk->Guid());
  EXPECT_EQ(Found("secret"), "");
  EXPECT_EQ(Found("secret", "Password"), "");
}

// Clerk has "V", so passwords are searched, but Gmail's own list hides the record, leaving only
// the root record's password match.
TEST_F(RecordSearch, RecordsTheUserMayNotSeeAreNotSearched) {
  TPwdBaseUser* clerk = AddUser("Clerk", "IUV");
  gmail->SetInheritRights(false);
  gmail->Permissions->Clear();
  gmail->Permissions->SetEntry(TGuid{}, "", "");
  base.Logon(clerk->Guid());
  EXPECT_EQ(Found("mail"), "B\xFCro:Password");
}

TEST_F(RecordSearch, RefusesAnEmptyTextAndAFieldNoStructureHas) {
  // An empty text is refused before anything is searched, and an unknown field is named in the
  // error.
  EXPECT_EQ(ErrorOf([&] { SearchRecords(base, ""); }), std::string(ssearch_emptytext));
  EXPECT_EQ(ErrorOf([&] { SearchRecords(base, "x", "Colour"); }), "No record of the database has a field 'Colour'.");
  // A field of the structure is known even where no record matches.
  EXPECT_EQ(Found("x", "URL"), "");
}

}  // namespace
}  // namespace corvane
