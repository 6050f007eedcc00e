# The class library's window classes that are the same over every window system
# (message dispatch, data exchange, the dialog's commands, GDI objects); the
# window system under them is the Linux stand-in here or win32/ on Windows.
set(KELD_GUI_PORTABLE_SOURCES
  MainWnd.cpp
  WndMessages.cpp
  WndCommon.cpp
  WindowDC.cpp
  DialogExchange.cpp
  DialogBaseUnits.cpp
  GdiObjects.cpp
  PlacementRules.cpp
  ToolTipText.cpp)
