// The facade's lookups over a catalogue, kept apart so that they can be tried on a
// catalogue of any shape.
#ifndef KELD_MODULE_CATALOGUELOOKUPS_H
#define KELD_MODULE_CATALOGUELOOKUPS_H

#include <OstrelKeld/Program.h>

constexpr unsigned int kNoAppNum = 32600;
constexpr int kNoHighestID = -32600;
constexpr unsigned short kTestRowID = 999;

// ID of the first row whose name equals name with case; kNoAppNum when none does.
unsigned int AppNumOf(const CProgramArray& programs, const CString& name);

// Walking from the last row back, the first ID that is not the test row's; the
// catalogue keeps its highest product ID last, so no IDs are compared.
int HighestApplicationID(const CProgramArray& programs);

#endif
