#include "UpgradeCommands.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <cstdint>

// The policy's own steps are private to the facade; this host looks at them.
struct KeldUpgradePolicyAccess {
  static bool IsDue(CKeldModule& module) { return module.IsUpgradeCheckDue(); }
  static std::uint32_t Day(CKeldModule& module) { return module.GetUpgradeCheckDay(); }
  static void RemindLater(CKeldModule& module) { module.SetCheckForUpgradeRemindMeLater(); }
  static CString SiteFile() { return CKeldModule::GetSitePolicyFile(); }
};

namespace {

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
  if (!newer.IsEmpty()) std::printf("%s\n", newer.GetString());
  return kExitOk;
}

int RunCheckHelper(HostContext& context) {
  CString newer = context.module.CheckWebsiteForHelperAppUpgrades(context.args[0].c_str(), context.args[1].c_str());
  if (!newer.IsEmpty()) std::printf("%s\n", newer.GetString());
  return kExitOk;
}

int RunPolicy(HostContext& context) {
  CKeldModule& module = context.module;
  const CString siteFile = KeldUpgradePolicyAccess::SiteFile();
  std::printf("Installation switch: %s\n", module.GetCheckWebsiteForUpgrade() ? "on" : "off");
  if (siteFile.IsEmpty())
    std::printf("Site switch:         not administered\n");
  else
    std::printf("Site switch:         %d (%s)\n", module.GetCheckWebsiteForUpgrades(), siteFile.GetString());
  PrintDay("Last check (W0):     ", KeldUpgradePolicyAccess::Day(module));
  std::printf("Check due now:       %s\n", KeldUpgradePolicyAccess::IsDue(module) ? "yes" : "no");
  std::printf("Check For Upgrade:   %s\n", module.AutoCheckForUpgrade() ? "yes" : "no");
  return kExitOk;
}

int RunRemindLater(HostContext& context) {
  if (!context.module.GetProgramInfo() || context.module.GetProgramInfo()->GetStoreName().IsEmpty())
    return Fail(kExitFailure, "%s has no settings to keep the reminder in", context.appName.c_str());
  KeldUpgradePolicyAccess::RemindLater(context.module);
  PrintDay("Next check after:    ", KeldUpgradePolicyAccess::Day(context.module));
  return kExitOk;
}
