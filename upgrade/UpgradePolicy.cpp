// When a program of the family may ask the web site for a newer version, and the
// preferences and switches around it.
#include "upgrade/UpgradePolicy.h"

#include <OstrelKeld/KeldModule.h>
#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include "platform/os/FileApi.h"
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "upgrade/IniFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The section and key names are the same in prog.ini and in the site policy file.
const char kUpgradesSection[] = "Upgrades";
const char kCheckWebsiteKey[] = "CheckWebsite";
// Holds the day of the last check, or a later day that holds checks back. ShouldWeCheckforUpgrade
// and SetCheckForUpgradeRemindMeLater both write it, and the last write wins.
const char kLastCheckKey[] = "W0";
// This preference is stored and reported but has no part in IsCheckDue.
const char kPreferenceKey[] = "Check For Upgrade";
const char kDefaultSitePolicy[] = "/etc/OstrelKeld/policy.ini";
constexpr long kRemindLaterDays = 30;

// m_dt counts days with the time as a fraction, so the cast drops the time: 45000.75 becomes
// 45000.
std::uint32_t DayOf(const COleDateTime& when) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(when.m_dt));
}

// A day as "W0" stores it.
CString DayText(std::uint32_t day) {
  CString text;
  text.Format("%ld", static_cast<long>(day));
  return text;
}

// Reads GetLastError itself, so call it directly after the failing operation, before anything can
// replace the error.
void TraceFailure(const char* what, const CString& path) {
  CString text;
  text.Format("%s %s failed (error %u)", what, path.GetString(), static_cast<unsigned>(GetLastError()));
  CKeldModule::SpecialDebugLogToFile(text);
}

}  // namespace

namespace upgrade_policy {

// Empty means either no root folder or no prog.ini. The getter then answers "on" and the setter
// traces and gives up. The name is appended without a separator, so the root has to end in one.
CString ProgramFilePath() {
  CString root = CKeldModule::GetVornRootDir();
  if (root.IsEmpty()) return root;
  CString path = root + "prog.ini";
  return PathFileExistsA(path) ? path : CString();
}

CString SitePolicyPath() {
  // A variable that is set but empty counts as unset.
  const char* path = std::getenv("KELD_SITE_POLICY");
  return path && *path ? CString(path) : CString(kDefaultSitePolicy);
}

bool IsSiteAdministered() {
  // Anything at the path, even what this user may not look at, is the
  // administrator's: only a path that is plainly not there leaves the site out.
  if (GetFileAttributesA(SitePolicyPath()) != INVALID_FILE_ATTRIBUTES) return true;
  // With an error such as access denied the site still counts as administered, which sends
  // IsCheckDue to GetCheckWebsiteForUpgrades and its fail-closed answer.
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

std::uint32_t Today() { return DayOf(COleDateTime::GetCurrentTime()); }

CString SitePolicyFile() { return IsSiteAdministered() ? SitePolicyPath() : CString(); }

bool IsCheckDue(CKeldModule& module) {
  if (!module.GetProgramInfo()) return false;
  // The site's switch replaces the local one; the two are not combined, so prog.ini has no say on
  // an administered site.
  const bool allowed = IsSiteAdministered() ? module.GetCheckWebsiteForUpgrades() != 0
                                            : module.GetCheckWebsiteForUpgrade();
  if (!allowed) return false;
  // Strictly later: with 45000 recorded, a check is due from 45001. An empty record parses as 0
  // and is due at once.
  return Today() > module.GetUpgradeCheckDay();
}

bool ShouldCheckNow(CKeldModule& module, const RecordDay& record) {
  if (!IsCheckDue(module)) return false;
  // Recording is part of saying yes, so once the day is stored a second call that day returns
  // false. Use IsCheckDue to ask without using up the day.
  record(DayText(Today()));
  return true;
}

void RemindLater(const RecordDay& record) {
  // Replaces the day ShouldCheckNow stored: asked on 45000 it writes 45030, and the next check is
  // due on 45031.
  record(DayText(DayOf(COleDateTime::GetCurrentTime() + COleDateTimeSpan(kRemindLaterDays, 0, 0, 0))));
}

// Takes leading spaces, one sign and the digits up to the first other character: "12x" gives 12
// and text without digits gives 0. "-1" wraps to 4294967295, a day that no later day can exceed.
std::uint32_t ParseDay(const CString& text) {
  const char* p = text.GetString();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Tested before multiplying, so the sum cannot wrap. After an overflow the loop still runs
    // through the digits but leaves the magnitude alone.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
  }
  // Saturates as the runtime's 64-bit conversion does, then keeps the low 32 bits.
  std::int64_t value;
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative)
    value = overflow || magnitude > limit ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
  else
    value = overflow || magnitude > limit ? std::numeric_limits<std::int64_t>::max()
                                          : static_cast<std::int64_t>(magnitude);
  // Positive overflow therefore ends as 4294967295, negative overflow as 0.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

// Accepts a whole number and nothing else; on false, value is left untouched and the caller
// supplies its own default.
bool ParseSiteSwitch(const CString& text, int& value) {
  CString trimmed = text;
  trimmed.Trim();
  const char* p = trimmed.GetString();
  const char* digits = p + (*p == '+' || *p == '-');
  // Empty text and a lone sign stop at the first test, "0x1" at the second.
  if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits)) return false;
  const long long parsed = std::strtoll(p, nullptr, 10);  // saturates
  // Clamped because plain narrowing could change the meaning: 4294967296 would turn into 0, "off",
  // but becomes 2147483647 and stays "on".
  if (parsed > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
  else if (parsed < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
  else value = static_cast<int>(parsed);
  return true;
}

bool PreferenceIsYes(CString value, const char* defaultValue) {
  value.Trim();
  if (value.IsEmpty()) value = defaultValue;
  value.MakeUpper();
  // A Y anywhere counts, in either case, so "y" and "Yes" both pass; blank text was replaced by
  // the default above.
  return value.Find('Y') >= 0;
}

}  // namespace upgrade_policy

using namespace upgrade_policy;

std::uint32_t CKeldModule::GetUpgradeCheckDay() { return ParseDay(GetRegistryTHISAPP(kLastCheckKey)); }

CString CKeldModule::GetSitePolicyFile() { return SitePolicyFile(); }

bool CKeldModule::IsUpgradeCheckDue() { return IsCheckDue(*this); }

bool CKeldModule::ShouldWeCheckforUpgrade() {
  return ShouldCheckNow(*this, [this](const CString& day) { SetRegistryTHISAPP(kLastCheckKey, day, CString()); });
}

void CKeldModule::SetCheckForUpgradeRemindMeLater() {
  RemindLater([this](const CString& day) { SetRegistryTHISAPP(kLastCheckKey, day, CString()); });
}

// An empty value means no here, while GetCheckForUpgradeExternal takes the same empty value as
// yes.
bool CKeldModule::AutoCheckForUpgrade() { return PreferenceIsYes(GetRegistryTHISAPP(kPreferenceKey), "NO"); }

bool CKeldModule::SetCheckForUpgrade(bool on) {
  return SetRegistryTHISAPP(kPreferenceKey, on ? "YES" : "NO", CString());
}

bool CKeldModule::GetCheckForUpgradeExternal(CString appName) {
  return PreferenceIsYes(GetRegistryTHISAPPExternal(appName, kPreferenceKey), "YES");
}

bool CKeldModule::SetCheckForUpgradeExternal(bool on, CString appName) {
  return SetRegistryTHISAPPExternal(appName, kPreferenceKey, on ? "YES" : "NO");
}

bool CKeldModule::GetCheckWebsiteForUpgrade() {
  const CString path = ProgramFilePath();
  if (path.IsEmpty()) return true;
  char value[255] = {};
  KeldGetPrivateProfileString(kUpgradesSection, kCheckWebsiteKey, "1", value, sizeof value, path);
  // Compared as text, so just "0" turns checks off and "00" leaves them on. The site policy is
  // parsed as a number, where "00" is off.
  return std::strcmp(value, "0") != 0;
}

void CKeldModule::SetCheckWebsiteForUpgrade(bool on) {
  const CString path = ProgramFilePath();
  if (path.IsEmpty()) {
    SpecialDebugLogToFile("SetCheckWebsiteForUpgrade: there is no prog.ini in the family root folder");
    return;
  }
  // Off writes a key, but on removes the whole section, along with whatever other keys it holds.
  if (!on) {
    if (!CreateAndWritePrivateProfileString(kUpgradesSection, kCheckWebsiteKey, "0", path))
      TraceFailure("SetCheckWebsiteForUpgrade: writing", path);
    return;
  }
  // Without the section the default, checks on, applies again.
  if (CIniFile(path).DeleteSection(kUpgradesSection) < 0) TraceFailure("SetCheckWebsiteForUpgrade: rewriting", path);
}

int CKeldModule::GetCheckWebsiteForUpgrades() {
  if (!IsSiteAdministered()) return 1;
  const CString path = SitePolicyPath();
  char text[255] = {};
  KeldGetPrivateProfileString(kUpgradesSection, kCheckWebsiteKey, "", text, sizeof text, path);
  // Read straight after the lookup, before another call can change it. ERROR_FILE_NOT_FOUND is let
  // through: the empty default then fails to parse and the answer is 1.
  const DWORD error = GetLastError();
  if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
    // The administrator's word cannot be read, so it may well be "off": fail closed.
    CString why;
    why.Format("The site policy %s cannot be read (error %u): website checks are off", path.GetString(),
               static_cast<unsigned>(error));
    SpecialDebugLogToFile(why);
    return 0;
  }
  int value = 1;
  // Text that is no number counts as on, unlike a file that cannot be read.
  return ParseSiteSwitch(text, value) ? value : 1;
}

void CKeldModule::SetCheckWebsiteForUpgrades(int value) {
  const CString path = SitePolicyPath();
  CString text;
  text.Format("%d", value);
  if (!KeldWritePrivateProfileString(kUpgradesSection, kCheckWebsiteKey, text, path))
    TraceFailure("SetCheckWebsiteForUpgrades: writing", path);
}

void CKeldModule::ResetCheckWebsiteForUpgrades() {
  const CString path = SitePolicyPath();
  if (!PathFileExistsA(path)) return;
  // A null value removes the key, after which GetCheckWebsiteForUpgrades falls back to 1; the file
  // itself remains, so the site still counts as administered.
  if (!KeldWritePrivateProfileString(kUpgradesSection, kCheckWebsiteKey, nullptr, path))
    TraceFailure("ResetCheckWebsiteForUpgrades: writing", path);
}
