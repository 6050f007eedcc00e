/*
 * Handlers for the launch, whoami and defaults rows of the table.
 */
#ifndef KELDHOST_PROCESSCOMMANDS_H
#define KELDHOST_PROCESSCOMMANDS_H

#include "HostCommand.h"

int RunLaunch(HostContext& context);
int RunWhoami(HostContext& context);
int RunDefaults(HostContext& context);

#endif
