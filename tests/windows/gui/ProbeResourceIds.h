// The resources the real-window suite links into its own program.
#ifndef KELD_TESTS_WINDOWS_GUI_PROBERESOURCEIDS_H
#define KELD_TESTS_WINDOWS_GUI_PROBERESOURCEIDS_H

#define IDD_PROBE 300
#define IDC_PROBE_TEXT 301
#define IDB_PROBE 310

#endif
