/*
 * Handlers for the check, check-helper, policy and remind-later rows of the table.
 */
#ifndef KELDHOST_UPGRADECOMMANDS_H
#define KELDHOST_UPGRADECOMMANDS_H

#include "HostCommand.h"

int RunCheck(HostContext& context);
int RunCheckHelper(HostContext& context);
int RunPolicy(HostContext& context);
int RunRemindLater(HostContext& context);

#endif
