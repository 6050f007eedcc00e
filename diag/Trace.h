// The debug trace: a service at the bottom of the system's own code, which every
// other folder calls. It knows the application it writes for and its switches,
// set by each KeldInit; any thread may trace while another initialises.
#ifndef KELD_DIAG_TRACE_H
#define KELD_DIAG_TRACE_H

#include "diag/DebugMode.h"

#include <OstrelKeld/classlib/String.h>

namespace keld {

// Makes appName the application traced, with the switches of its "DEBUG" setting.
void SetTraceTarget(const CString& appName, DebugMode mode);

// With the file switch on, starts the trace file afresh with a dated banner.
void StartTraceFile();

// Appends text and an empty line to the trace file when the file switch is on.
// Keeps the thread's last-error code.
void TraceToFile(const CString& text);

// Shows text in a message box when the popup switch is on.
void TraceToMessageBox(const CString& text);

// SpecialDebug_<appName>.txt in the user's documents; empty when there are none.
CString TraceFileOf(const CString& appName);

}  // namespace keld

#endif
