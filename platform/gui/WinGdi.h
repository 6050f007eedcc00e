// GDI in the shape the dialogs were written against: handles, LOGFONT, device
// capabilities, text, blits and system colours. Drawing is done on cairo image
// surfaces behind these handles. Built against the SDK (_WIN32) these are its own
// declarations; elsewhere ours, with the C linkage the SDK gives them.
#ifndef KELD_GUI_WINGDI_H
#define KELD_GUI_WINGDI_H

#include <OstrelKeld/classlib/Geometry.h>
#include <OstrelKeld/classlib/WinTypes.h>

#include "platform/gui/GdiObject.h"

#include <cstdint>

// On Windows the SDK declares these (WinTypes.h includes <windows.h>).
#ifndef _WIN32
#define FW_NORMAL 400
#define FW_BOLD 700

// GetDeviceCaps
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Stretch modes
#define BLACKONWHITE 1
#define COLORONCOLOR 3
#define HALFTONE 4

// Raster operation
#define SRCCOPY 0x00CC0020

// Stock objects
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// System colours
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_HIGHLIGHT 13
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26

// DrawText formats
#define DT_TOP 0x0
#define DT_LEFT 0x0
#define DT_CENTER 0x1
#define DT_RIGHT 0x2
#define DT_VCENTER 0x4
#define DT_BOTTOM 0x8
#define DT_WORDBREAK 0x10
#define DT_SINGLELINE 0x20
#define DT_EXPANDTABS 0x40
#define DT_NOCLIP 0x100
#define DT_CALCRECT 0x400
#define DT_NOPREFIX 0x800

#define MAKEINTRESOURCE(id) ((LPSTR)(std::uintptr_t)(WORD)(id))
#define IS_INTRESOURCE(name) ((((std::uintptr_t)(name)) >> 16) == 0)

// The functions of the API, with its linkage.
extern "C" {
int MulDiv(int number, int numerator, int denominator);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
HGDIOBJ GetStockObject(int object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, void* buffer);

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HBRUSH CreateSolidBrush(COLORREF color);
// Bitmap resource of a module (the library's when its resource context is current).
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int GetDeviceCaps(HDC dc, int index);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format);
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    int srcWidth, int srcHeight, UINT transparentColor);
COLORREF GetPixel(HDC dc, int x, int y);
}  // extern "C"
#endif  // _WIN32

// Ours, beside the API's.
// A 24-bit bitmap of the given size, filled black.
HBITMAP CreateBitmap24(int width, int height);
// The font selected into a DC (GetCurrentObject(dc, OBJ_FONT)).
HGDIOBJ GetCurrentObjectFont(HDC dc);

#endif
