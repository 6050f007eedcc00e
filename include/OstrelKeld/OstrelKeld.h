// Everything a host program of the family needs from the library.
#ifndef OSTRELKELD_OSTRELKELD_H
#define OSTRELKELD_OSTRELKELD_H

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/KeldModule.h>
#include <OstrelKeld/LastError.h>
#include <OstrelKeld/Program.h>
#include <OstrelKeld/classlib/WinApp.h>
#include <OstrelKeld/gui/GdiObject.h>
#include <OstrelKeld/gui/HostWindow.h>

#endif
