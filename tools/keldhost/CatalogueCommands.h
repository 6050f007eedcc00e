/*
 * Handlers for the catalogue and info rows of the command table.
 */
#ifndef KELDHOST_CATALOGUECOMMANDS_H
#define KELDHOST_CATALOGUECOMMANDS_H

#include "HostCommand.h"

int RunCatalogue(HostContext& context);
int RunInfo(HostContext& context);

#endif
