/*
 * Handlers for the folder, settings and trace rows of the command table, including the forms that
 * name another application.
 */
#ifndef KELDHOST_SETTINGSCOMMANDS_H
#define KELDHOST_SETTINGSCOMMANDS_H

#include "HostCommand.h"

int RunFolders(HostContext& context);
int RunRepairFolders(HostContext& context);
int RunGet(HostContext& context);
int RunSet(HostContext& context);
int RunGetFor(HostContext& context);
int RunSetFor(HostContext& context);
int RunLogModes(HostContext& context);
int RunTrace(HostContext& context);

#endif
