#include "CatalogueCommands.h"

// Every command of keldhost, in the order --help lists them.
const std::vector<HostCommand>& CommandTable() {
  static const std::vector<HostCommand> table = {
      {"catalogue", "", "every row of the product catalogue", 0, 0, RunCatalogue},
      {"info", "", "the application's entry, versions, name and program folder", 0, 0, RunInfo},
  };
  return table;
}
