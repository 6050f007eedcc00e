// What every transport of the internet session does alike to a request before it
// goes out and to a body when it comes in, so the systems answer the same.
#ifndef KELD_CLASSLIB_HTTPREQUESTRULES_H
#define KELD_CLASSLIB_HTTPREQUESTRULES_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>
#include <string_view>
#include <vector>

namespace keld::internet {

// The URL as WinInet sends it: blanks, control and 8-bit bytes and the characters a
// URL may not carry %-escaped. Also what the desktop's opener is given.
std::string CanonicalizeUrl(const char* url);

// name as one path segment, whatever it holds: a separator, "%", "?" or "#"
// cannot name anything beside it. Letters, digits and the characters a segment
// may carry as they are go out unchanged.
std::string EscapePathSegment(std::string_view name);

// The caller's extra header lines ("\r\n"-separated; length -1: up to the NUL), each
// without its line end; empty lines and lines with a stray CR or LF are dropped.
std::vector<std::string> ExtraHeaderLines(const char* headers, DWORD length);

// A body cut at the size cap ends in a line the server did not send: keep only the
// lines before it.
void KeepWholeLines(std::string& cutBody);

}  // namespace keld::internet

#endif
