// The trace switches of the running application.
#ifndef KELD_DIAG_DEBUGMODE_H
#define KELD_DIAG_DEBUGMODE_H

enum DebugMode { dmOff = 0, dmPopup = 4, dmFile = 8, dmPopupPlusFile = 12 };

#endif
