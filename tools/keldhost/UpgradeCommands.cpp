#include "UpgradeCommands.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <cstdint>

namespace {

// As the new-version window's "Remind Me Later" postpones the next check: "W0",
// a per-application setting, becomes the day 30 days on, in its stored form.
constexpr long kRemindLaterDays = 30;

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
  if (!haveVersion) version = module.GetVersion().GetString();
  CString newer;
  module.CheckForUpgradeExternal(app.c_str(), version.c_str(), newer);
  if (!newer.IsEmpty()) std::printf("%s\n", Printable(newer).c_str());
  return kExitOk;
}

int RunCheckHelper(HostContext& context) {
  CString newer = context.module.CheckWebsiteForHelperAppUpgrades(context.args[0].c_str(), context.args[1].c_str());
  if (!newer.IsEmpty()) std::printf("%s\n", Printable(newer).c_str());
  return kExitOk;
}

int RunPolicy(HostContext& context) {
  CKeldModule& module = context.module;
  const CString siteFile = CKeldModule::GetSitePolicyFile();
  std::printf("Installation switch: %s\n", module.GetCheckWebsiteForUpgrade() ? "on" : "off");
  if (siteFile.IsEmpty())
    std::printf("Site switch:         not administered\n");
  else
    std::printf("Site switch:         %d (%s)\n", module.GetCheckWebsiteForUpgrades(), Printable(siteFile).c_str());
  PrintDay("Last check (W0):     ", module.GetUpgradeCheckDay());
  std::printf("Check due now:       %s\n", module.IsUpgradeCheckDue() ? "yes" : "no");
  std::printf("Check For Upgrade:   %s\n", module.AutoCheckForUpgrade() ? "yes" : "no");
  return kExitOk;
}

int RunRemindLater(HostContext& context) {
  CKeldModule& module = context.module;
  CProgram* program = module.GetProgramInfo();
  if (!program || program->GetStoreName().IsEmpty())
    return Fail(kExitFailure, "%s has no settings to keep the reminder in", context.appName.c_str());
  const COleDateTime later = COleDateTime::GetCurrentTime() + COleDateTimeSpan(kRemindLaterDays, 0, 0, 0);
  CString day;
  day.Format("%ld", static_cast<long>(static_cast<std::uint32_t>(static_cast<std::int64_t>(later.m_dt))));
  if (!module.SetRegistryTHISAPPExternal(program->GetName(), "W0", day))
    return Fail(kExitFailure, "the reminder could not be written to the settings of %s",
                program->GetName().GetString());
  PrintDay("Next check after:    ", module.GetUpgradeCheckDay());
  return kExitOk;
}
