// Where the upgrade policy's switches live and how their values are read.
#ifndef KELD_UPGRADE_UPGRADEPOLICY_H
#define KELD_UPGRADE_UPGRADEPOLICY_H

#include <OstrelKeld/classlib/String.h>

#include <cstdint>
#include <functional>

class CKeldModule;

namespace upgrade_policy {

// "prog.ini" in the family root folder, or empty when it does not exist.
CString ProgramFilePath();
// The site policy file: $KELD_SITE_POLICY, else /etc/OstrelKeld/policy.ini. An
// installation is administered for its site when the file exists, also when this
// user cannot read it (the switch then reads as off).
CString SitePolicyPath();
bool IsSiteAdministered();

// Today's day number: whole days since 30 December 1899 of the local date.
std::uint32_t Today();
// A stored day as a 64-bit decimal (atoi rules, saturating), reduced to 32 bits.
std::uint32_t ParseDay(const CString& text);
// A site switch value: a whole number, blanks around it allowed; anything else
// counts as not supplied.
bool ParseSiteSwitch(const CString& text, int& value);
// The preference's "contains Y" rule, with the default for an empty value.
bool PreferenceIsYes(CString value, const char* defaultValue);

// The policy's steps, over the facade's public members. A step that moves "W0"
// records the new day through record, so that the facade's own flow writes it
// through the running application's store.
using RecordDay = std::function<void(const CString& day)>;
// The site policy file when the installation is administered for its site, else empty.
CString SitePolicyFile();
// Whether module may ask the web site now: it has a current entry, the site's
// switch (or without a site, the installation's) is on, and the last check was
// before today. Nothing is recorded.
bool IsCheckDue(CKeldModule& module);
// The same; when a check is due, today is recorded before the site is asked, so
// that a check that fails is still today's check.
bool ShouldCheckNow(CKeldModule& module, const RecordDay& record);
// "Remind Me Later": the next check waits 30 days.
void RemindLater(const RecordDay& record);

}  // namespace upgrade_policy

#endif
