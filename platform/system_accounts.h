#pragma once
// The accounts of the operating system: its users and groups as the C
// library's account database lists them (local files, or whatever the
// name-service switch adds). A database user that stands for such an account
// keeps its identifier, the numeric user or group id as text.

#include <string>
#include <vector>

namespace corvane {

struct TSystemAccount {
  std::string name;         // the login or group name
  std::string id;           // the numeric id as text, e.g. "1000"
  std::string description;  // a user's full name (the first comma field of the comment); empty for groups
  bool group = false;
};

// Every user account, sorted by name; duplicates (the same name listed by
// two sources) appear once.
std::vector<TSystemAccount> SystemUsers();
// Every group, sorted by name, likewise.
std::vector<TSystemAccount> SystemGroups();

// The account of the user running the program; an empty name when the
// account database does not know the user.
TSystemAccount CurrentSystemUser();

}  // namespace corvane
