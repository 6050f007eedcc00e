// Where the upgrade policy's switches live and how their values are read.
#ifndef KELD_UPGRADE_UPGRADEPOLICY_H
#define KELD_UPGRADE_UPGRADEPOLICY_H

#include <OstrelKeld/classlib/String.h>

#include <cstdint>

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

}  // namespace upgrade_policy

#endif
