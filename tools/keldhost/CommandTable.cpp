/*
 * Ties each command name to its usage text, its argument limits and the function that runs it. The
 * functions live with their groups and share one signature, taking the HostContext and returning
 * the exit code. They index the context's arguments with few checks of their own, so the limits
 * here are what such an access relies on. Longer help texts that two commands share stand in front
 * of the table.
 */
#include "CatalogueCommands.h"
#include "DialogCommands.h"
#include "ProcessCommands.h"
#include "SettingsCommands.h"
#include "UpgradeCommands.h"

namespace {

// Shown for both set and set-for. The rules are enforced by WhyNotStorable in
// SettingsCommands.cpp, and the 259 is its kLongestValue; a change there has to be made here too.
const char kStorableDetails[] =
    "An empty VALUE removes KEY. Refused (exit 2) is what would not read back as\n"
    "written: an empty KEY, a KEY with '=' or starting with '[' or ';', a line end in\n"
    "KEY or VALUE, blanks at either end of KEY or VALUE, a VALUE inside a pair of\n"
    "quotes (\" or '), and a VALUE longer than 259 characters. Exits 1 with the\n"
    "reason when the settings file cannot be written.\n";

// Shown for both check and check-helper. The numbers 3, 4 and 5 are kExitNoNewerVersion,
// kExitSiteNotAsked and kExitNoVersionPublished of HostCommand.h, written out as text, so they do
// not follow a change of the constants.
const char kCheckExitCodes[] =
    "Asks right away, whatever \"keldhost policy\" shows. Exit codes: 0 a newer\n"
    "version is published (printed), 3 no newer version is published, 4 the site\n"
    "could not be asked (no answer, no connection, no such host), 5 the site has no\n"
    "version for it (no such file, or its first line is not a version).\n";

}  // namespace

// Every command of keldhost, in the order --help lists them.
const std::vector<HostCommand>& CommandTable() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference. A row that stops after its function starts the application and has no details; one
  // with details must spell out the flag before them, which is why several rows say true. The
  // minimum has to cover the highest argument the function reads unchecked: RunSetFor reads
  // args[2], so set-for asks for 3. The maximum counts words, options included: "--for APP
  // --version V" makes the 4 of check. Only trace takes any number, with -1.
  static const std::vector<HostCommand> table = {
      {"catalogue", "", "every row of the product catalogue", 0, 0, RunCatalogue},
      {"info", "", "the application's entry, versions, name and program folder", 0, 0, RunInfo},
      {"startup", "", "the upgrade check, then the new-version window or the 5-second splash",
       0, 0, RunStartup},
      {"about", "", "show the about box", 0, 0, RunAbout},
      {"launch", "FILE [PARAMS]", "start FILE with the parameter string PARAMS and wait for it", 1, 2,
       RunLaunch, true,
       "PARAMS is split into arguments as a Windows command line is, and never expanded.\n"
       "Exits with FILE's own exit status once it has ended (128 + the signal that\n"
       "ended it), 0 for a document handed to the desktop's opener, and 127 when FILE\n"
       "cannot be started.\n"},
      {"whoami", "", "user, computer, remote session and OS type", 0, 0, RunWhoami},
      {"defaults", "", "the maker, corporate and user defaults folders and files", 0, 0, RunDefaults},
      {"folders", "", "every folder of the layout, the settings file and the trace file", 0, 0, RunFolders},
      {"repair-folders", "", "(administrator) create the shared folders or give them back shared access", 0, 0,
       RunRepairFolders, false},
      {"get", "KEY", "the application's setting KEY", 1, 1, RunGet, true,
       "Prints the value, or an empty line when KEY is not set.\n"},
      {"set", "KEY VALUE", "store the application's setting KEY (an empty VALUE removes it)", 2, 2, RunSet,
       true, kStorableDetails},
      {"get-for", "APP KEY", "the setting KEY of the application APP", 2, 2, RunGetFor},
      {"set-for", "APP KEY VALUE", "store the setting KEY of the application APP", 3, 3, RunSetFor, true,
       kStorableDetails},
      {"logmodes", "APP [off|file|popup|both]", "show or store the trace switches of APP", 1, 2, RunLogModes},
      {"trace", "TEXT...", "write TEXT to the trace (file and/or message box)", 1, -1, RunTrace},
      {"check", "[--for APP] [--version V]", "ask the web site for a newer version of APP than V", 0, 4, RunCheck,
       true, kCheckExitCodes},
      {"check-helper", "WEBNAME VERSION", "ask the web site for a newer version of the file WEBNAME", 2, 2,
       RunCheckHelper, true, kCheckExitCodes},
      {"policy", "", "the upgrade-check switches, the day of the last check and whether one is due", 0, 0,
       RunPolicy, true,
       "Installation switch: off when prog.ini of the family root folder holds\n"
       "  CheckWebsite=0 in [Upgrades], else on.\n"
       "Site switch: the number CheckWebsite of [Upgrades] in the site policy file,\n"
       "  with its meaning: 0 = off (no start-up check), any other number = on;\n"
       "  \"not administered\" without a policy file. It overrides the installation's.\n"
       "Last check (W0): the day of the last start-up check, as a day number and date.\n"
       "Check due now: whether a start-up would ask the site now.\n"
       "Check For Upgrade: the application's own setting of that name.\n"},
      {"remind-later", "", "put the next upgrade check off for 30 days", 0, 0, RunRemindLater},
  };
  return table;
}
