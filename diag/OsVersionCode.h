// The Windows version as the family numbers it, for the shared-access rules and
// GetOSType.
#ifndef KELD_DIAG_OSVERSIONCODE_H
#define KELD_DIAG_OSVERSIONCODE_H

// 6 Windows 2000, 7 XP, 8 Server 2003, 9 Vista and later, 0 anything else.
int GetOSVersionCode();

#endif
