#include "UpgradeCommands.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <cstdint>

namespace {

// As the new-version window's "Remind Me Later" postpones the next check: "W0",
// a per-application setting, becomes the day 30 days on, in its stored form.
constexpr long kRemindLaterDays = 30;

// The last-error codes the web checks leave, as the system numbers them.
constexpr DWORD kAnsweredNoNewer = 0;
constexpr DWORD kNoSuchFile = 2;
constexpr DWORD kNotAVersion = 13;
constexpr DWORD kTimedOut = 12002;
constexpr DWORD kNameNotResolved = 12007;
constexpr DWORD kCannotConnect = 12029;
constexpr DWORD kNoTransport = 126;

// "W0" as its day number and its local date.
void PrintDay(const char* label, std::uint32_t day) {
  // Day numbers beyond year 9999 (such as the one "-1" gives) have no date.
  if (day == 0)
    std::printf("%s%u (never checked)\n", label, day);
  else if (day > 2958465)
    std::printf("%s%u (no date: checks are held off)\n", label, day);
  else
    std::printf("%s%u (%s)\n", label, day, COleDateTime(static_cast<double>(day)).Format("%Y-%m-%d").GetString());
}

// What the site said when no newer version is shown, as an exit code; the
// library leaves why as the last error.
int ReportCheck(const std::string& name, const std::string& version, const CString& newer) {
  const DWORD why = GetLastError();
  if (!newer.IsEmpty()) {
    std::printf("%s\n", Printable(newer).c_str());
    return kExitOk;
  }
  switch (why) {
    case kAnsweredNoNewer:
      return Fail(kExitNoNewerVersion, "no newer version of %s than %s is published", name.c_str(), version.c_str());
    case kNoSuchFile:
      return Fail(kExitNoVersionPublished, "the site has no version file for %s", name.c_str());
    case kNotAVersion:
      return Fail(kExitNoVersionPublished, "the site's version file for %s holds no version", name.c_str());
    case kTimedOut:
      return Fail(kExitSiteNotAsked, "the site could not be asked: it did not answer in time");
    case kNameNotResolved:
      return Fail(kExitSiteNotAsked, "the site could not be asked: its name could not be resolved");
    case kCannotConnect:
      return Fail(kExitSiteNotAsked, "the site could not be asked: no connection could be made");
    case kNoTransport:
      return Fail(kExitSiteNotAsked, "the site could not be asked: the web transport (libcurl) could not be loaded");
    default:
      return Fail(kExitSiteNotAsked, "the site could not be asked (error %u)", static_cast<unsigned>(why));
  }
}

}  // namespace

int RunCheck(HostContext& context) {
  std::string app = context.appName;
  std::string version;
  bool haveVersion = false;
  for (std::size_t i = 0; i < context.args.size(); ++i) {
    const std::string& a = context.args[i];
    if ((a == "--for" || a == "--version") && i + 1 < context.args.size()) {
      (a == "--for" ? app : version) = context.args[++i];
      haveVersion = haveVersion || a == "--version";
    } else {
      return Fail(kExitUsage, "usage: keldhost check [--for APP] [--version V]");
    }
  }
  CKeldModule& module = context.module;
  if (!IsCatalogueName(app)) return RefuseUnknownApplication(app);
  if (!haveVersion) version = module.GetVersion().GetString();
  CString newer;
  module.CheckForUpgradeExternal(app.c_str(), version.c_str(), newer);
  return ReportCheck(app, version, newer);
}

int RunCheckHelper(HostContext& context) {
  CString newer = context.module.CheckWebsiteForHelperAppUpgrades(context.args[0].c_str(), context.args[1].c_str());
  return ReportCheck(context.args[0], context.args[1], newer);
}

int RunPolicy(HostContext& context) {
  CKeldModule& module = context.module;
  const CString siteFile = CKeldModule::GetSitePolicyFile();
  std::printf("Installation switch: %s\n", module.GetCheckWebsiteForUpgrade() ? "on" : "off");
  if (siteFile.IsEmpty()) {
    std::printf("Site switch:         not administered\n");
  } else {
    const int site = module.GetCheckWebsiteForUpgrades();
    std::printf("Site switch:         %d = %s (%s)\n", site, site == 0 ? "off" : "on", Printable(siteFile).c_str());
  }
  PrintDay("Last check (W0):     ", module.GetUpgradeCheckDay());
  std::printf("Check due now:       %s\n", module.IsUpgradeCheckDue() ? "yes" : "no");
  std::printf("Check For Upgrade:   %s\n", module.AutoCheckForUpgrade() ? "yes" : "no");
  return kExitOk;
}

int RunRemindLater(HostContext& context) {
  CKeldModule& module = context.module;
  CProgram* program = module.GetProgramInfo();
  // Without a store name there is nowhere to keep the day, so this is tested before anything is
  // computed.
  if (!program || program->GetStoreName().IsEmpty())
    return Fail(kExitFailure, "%s has no settings to keep the reminder in", context.appName.c_str());
  const COleDateTime later = COleDateTime::GetCurrentTime() + COleDateTimeSpan(kRemindLaterDays, 0, 0, 0);
  CString day;
  // The cast to a 64-bit integer drops the time of day: 45000.75 plus 30 days is 45030.75, stored
  // as "45030". Going through the signed type first keeps the conversion defined for a negative
  // value too.
  day.Format("%ld", static_cast<long>(static_cast<std::uint32_t>(static_cast<std::int64_t>(later.m_dt))));
  if (!module.SetRegistryTHISAPPExternal(program->GetName(), "W0", day))
    return Fail(kExitFailure, "the reminder could not be written to the settings of %s",
                program->GetName().GetString());
  // Prints the day as the module reads it back, not the value computed above.
  PrintDay("Next check after:    ", module.GetUpgradeCheckDay());
  return kExitOk;
}
