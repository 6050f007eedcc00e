/*
 * Handlers for the startup and about rows of the command table.
 */
#ifndef KELDHOST_DIALOGCOMMANDS_H
#define KELDHOST_DIALOGCOMMANDS_H

#include "HostCommand.h"

int RunStartup(HostContext& context);
int RunAbout(HostContext& context);

#endif
