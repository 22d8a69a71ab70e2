/*
 * Finds records whose expiry date is set and lies before today, and reports them across the known
 * databases. Open databases are counted in memory; closed ones are loaded into a throwaway
 * TPwdBase. CheckExpiredRecords stores the day in lastCheck, and ExpiryCheckDue compares against
 * it so that the timer runs the check at most once per day.
 */
#include "app/session/expired.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/locations/known_databases.h"
#include "app/front_end/message_box.h"
#include "app/session/messages.h"
#include "engine/dbfile.h"
#include "engine/fields.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/clock.h"

namespace corvane {

namespace {

// Whole-day serial of the last check; it stays 0 until the first check runs.
double lastCheck = 0;

double ExpiryDate(TPwdItem* item) {
  // A record that cannot be bound or has no Expires field gives 0 and is never counted.
  TPwdFieldsList* fields = static_cast<TPwdPassword*>(item)->Bind();
  const TPwdField* expires = fields ? fields->FieldByKind(kKindExpires) : nullptr;
  return expires ? expires->AsDate() : 0;
}

// The count of a closed database, from a listing of its file that is dropped
// afterwards; 0 when the file cannot be read.
int CountExpiredInFile(const std::string& fileName, double today) {
  // A separate base is used, so a closed entry's own TPwdBase is never filled in by the count.
  TPwdBase listing;
  listing.FileName = fileName;
  try {
    listing.LoadFromFile();
  } catch (const std::exception&) {
    return 0;
  }
  // A base still marked Loading after the load counts 0, the same as an unreadable file.
  return listing.Loading ? 0 : CountExpiredRecords(listing, today);
}

}  // namespace

std::vector<TPwdPassword*> ExpiredRecords(const TPwdBase& base, double today) {
  std::vector<TPwdPassword*> records;
  for (TPwdItem* item : base.AllRecords.Items()) {
    const double expires = ExpiryDate(item);
    // The comparison is strict: a record expiring today is not yet expired.
    if (expires != 0 && expires < today) records.push_back(static_cast<TPwdPassword*>(item));
  }
  return records;
}

int CountExpiredRecords(const TPwdBase& base, double today) {
  return static_cast<int>(ExpiredRecords(base, today).size());
}

double TodaySerial() { return std::floor(Clock().Now()); }

void CheckExpiredRecords() {
  const double today = TodaySerial();
  // The day is noted before counting, so the check is not due again today even when nothing is
  // shown.
  lastCheck = today;
  const std::vector<std::string> names = DisplayNames();
  std::string list;
  // Databases and display names are paired by position, and the walk stops at the shorter list.
  for (std::size_t i = 0; i < KnownDatabases().size() && i < names.size(); ++i) {
    const TPwdBase& base = *KnownDatabases()[i].base;
    const int count = IsDatabaseOpen(base) ? CountExpiredRecords(base, today) : CountExpiredInFile(base.FileName, today);
    if (count == 0) continue;
    // Lines are joined with ",\r", and the message ends with ".".
    if (!list.empty()) list += ",\r";
    list += FormatMessage(sexpiredrecordsline, names[i], count);
  }
  if (list.empty()) return;
  MsgBox(std::string(sexpiredrecordsreport) + "\r\r" + list + ".", kMbIconWarning);
}

double LastExpiryCheck() { return lastCheck; }

// Becomes true once the day changes: lastCheck 45000 and today 45001 make a check due.
bool ExpiryCheckDue() { return TodaySerial() > lastCheck; }

}  // namespace corvane
