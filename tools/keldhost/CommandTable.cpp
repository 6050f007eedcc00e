/*
 * Binds each command word to its handler, its argument limits and its help text. main looks a
 * command up here, checks the argument count against the row and then calls the handler, so
 * handlers index their arguments without checking again. A row's limits must therefore cover each
 * argument its handler reads unconditionally.
 */
#include "CatalogueCommands.h"
#include "DialogCommands.h"
#include "ProcessCommands.h"
#include "SettingsCommands.h"
#include "UpgradeCommands.h"

// Every command of keldhost, in the order --help lists them.
const std::vector<HostCommand>& CommandTable() {
  // Built on the first call and constant afterwards, so pointers to its rows stay valid until the
  // program ends. The two numbers are minArgs and maxArgs: check takes 0 to 4, two options with a
  // value each. Rows that leave out the last field get startsApplication = true; repair-folders
  // alone sets it to false.
  static const std::vector<HostCommand> table = {
      {"catalogue", "", "every row of the product catalogue", 0, 0, RunCatalogue},
      {"info", "", "the application's entry, versions, name and program folder", 0, 0, RunInfo},
      {"startup", "", "the upgrade check, then the new-version window or the 5-second splash",
       0, 0, RunStartup},
      {"about", "", "show the about box", 0, 0, RunAbout},
      {"launch", "FILE [PARAMS]", "start FILE with the parameter string PARAMS and wait for it", 1, 2,
       RunLaunch},
      {"whoami", "", "user, computer, remote session and OS type", 0, 0, RunWhoami},
      {"defaults", "", "the maker, corporate and user defaults folders and files", 0, 0, RunDefaults},
      {"folders", "", "every folder of the layout, the settings file and the trace file", 0, 0, RunFolders},
      {"repair-folders", "", "(administrator) create the shared folders or give them back shared access", 0, 0,
       RunRepairFolders, false},
      {"get", "KEY", "the application's setting KEY", 1, 1, RunGet},
      {"set", "KEY VALUE", "store the application's setting KEY (an empty VALUE removes it)", 2, 2, RunSet},
      {"get-for", "APP KEY", "the setting KEY of the application APP", 2, 2, RunGetFor},
      {"set-for", "APP KEY VALUE", "store the setting KEY of the application APP", 3, 3, RunSetFor},
      {"logmodes", "APP [off|file|popup|both]", "show or store the trace switches of APP", 1, 2, RunLogModes},
      {"trace", "TEXT...", "write TEXT to the trace (file and/or message box)", 1, -1, RunTrace},
      {"check", "[--for APP] [--version V]", "ask the web site for a newer version of APP than V", 0, 4, RunCheck},
      {"check-helper", "WEBNAME VERSION", "ask the web site for a newer version of the file WEBNAME", 2, 2,
       RunCheckHelper},
      {"policy", "", "the upgrade-check switches, the day of the last check and whether one is due", 0, 0,
       RunPolicy},
      {"remind-later", "", "put the next upgrade check off for 30 days", 0, 0, RunRemindLater},
  };
  return table;
}
