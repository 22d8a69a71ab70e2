/*
 * Holds the fixed English captions of the database-properties, user/group and chooser windows as
 * constexpr string_views over string literals, so the views never dangle. The dialogs pass each
 * caption through Text() for display and often also to NameControl or the Make* helpers, so a
 * caption doubles as a control's name and editing its text changes that name too. kRightBoxes ties
 * each "User rights" check box to the letter kept in a user's rights string.
 */
#pragma once
// The captions of the database-properties window, the user/group window and
// the select-users window. Their messages are app/users/messages.h.

#include <string_view>

namespace corvane {

// Carries a %s slot, so it has to be formatted before it is shown rather than displayed as it
// stands.
constexpr std::string_view sprop_caption = "%s properties";
constexpr std::string_view sprop_general = "General";
constexpr std::string_view sprop_users = "Users";
constexpr std::string_view sprop_encryption = "Encryption";
constexpr std::string_view sprop_parameters = "Parameters";
constexpr std::string_view sprop_backup = "Backup";

constexpr std::string_view sprop_name = "Database name:";
constexpr std::string_view sprop_location = "Database location:";
constexpr std::string_view sprop_managelocations = "Manage locations...";
constexpr std::string_view sprop_filename = "Database filename:";
constexpr std::string_view sprop_description = "Description:";
constexpr std::string_view sprop_password = "Password:";
constexpr std::string_view sprop_retype = "Retype password:";

// The two column captions below head every list made by MakeEntriesList in user_dialog.cpp: the
// members list and both chooser windows.
constexpr std::string_view sprop_userslist = "Database users:";
constexpr std::string_view sprop_column_name = "Name";
constexpr std::string_view sprop_column_description = "Description";
constexpr std::string_view sprop_adduser = "Add user...";
constexpr std::string_view sprop_addgroup = "Add group...";
constexpr std::string_view sprop_edituser = "Edit user/group...";
constexpr std::string_view sprop_deleteuser = "Delete user/group";
constexpr std::string_view sprop_requirelogon = "Require user logon after database was opened";
constexpr std::string_view sprop_autologon = "Automatically logon current Windows user";

constexpr std::string_view sprop_ciphers = "The following encryption algorithms will be used to protect this database:";

constexpr std::string_view sprop_concurrent = "Concurrent write access";
constexpr std::string_view sprop_sortorder = "Remember data sort order";
constexpr std::string_view sprop_logchanges = "Log data changes";
constexpr std::string_view sprop_logactions = "Log user actions";
constexpr std::string_view sprop_logserver = "Log server:";
constexpr std::string_view sprop_skipmobile = "Skip actions logging on mobile devices";
constexpr std::string_view sprop_overrideautoclose = "Override global auto closure timeout";
constexpr std::string_view sprop_closeinactive = "Close when inactive:";
constexpr std::string_view sprop_seconds = "seconds";

constexpr std::string_view sprop_globalbackup = "Use global backup settings";
constexpr std::string_view sprop_individualbackup = "Specify individual backup settings";
constexpr std::string_view sprop_makebackup = "Make backup copies before saving";
constexpr std::string_view sprop_backupcount = "Number of backup copies:";
constexpr std::string_view sprop_backupfolder = "Auto backup folder:";
constexpr std::string_view sprop_browse = "Browse...";

// Caption() in user_dialog.cpp picks one of these four: the "New" pair when no entry is passed,
// the "Edit" pair otherwise, and the group or user one by the dialog's group flag.
constexpr std::string_view suser_newuser = "New user";
constexpr std::string_view suser_newgroup = "New group";
constexpr std::string_view suser_edituser = "Edit user";
constexpr std::string_view suser_editgroup = "Edit group";
// The name field's label and name follow the same group flag, "Group name:" for a group.
constexpr std::string_view suser_username = "User name:";
constexpr std::string_view suser_groupname = "Group name:";
constexpr std::string_view suser_ntauth = "Use NT authentication";
constexpr std::string_view suser_disabled = "User is disabled";
constexpr std::string_view suser_rights = "User rights";
// The second tab and its list take "Members" for a group and "Member of" for a user.
constexpr std::string_view suser_members = "Members";
constexpr std::string_view suser_memberof = "Member of";
constexpr std::string_view suser_add = "Add...";
constexpr std::string_view suser_remove = "Remove";
// The users chooser offers groups when a user is edited and users when a group is edited; the
// account chooser follows the group flag.
constexpr std::string_view suser_selectusers = "Select users";
constexpr std::string_view suser_selectgroups = "Select groups";
constexpr std::string_view suser_selectaccount = "Select account";
constexpr std::string_view suser_selectgroupaccount = "Select group account";

// The "User rights" boxes, in their order, with their letters.
struct TRightBox {
  // Stored in the rights string when the box is checked; TUserDialog checks a box when its letter
  // occurs anywhere in that string.
  char letter;
  std::string_view caption;
};
// The order is relied on: TUserDialog builds its boxes in this order, matches box i with entry i,
// and treats the first entry as Administrator, which checks and locks all the others.
inline constexpr TRightBox kRightBoxes[] = {
    {'A', "Administrator"},  {'I', "Insert data"},      {'U', "Modify data"},      {'D', "Delete data"},
    {'V', "View passwords"}, {'M', "View passwords in lists"}, {'P', "Print and export"}, {'L', "Modify files"},
    {'S', "Extract files"},  {'F', "Form filling"},
};

}  // namespace corvane
