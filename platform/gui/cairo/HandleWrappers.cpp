// FromHandle of the GDI objects: the wrapper lives in the handle it wraps.
#include "platform/gui/cairo/GdiHandles.h"

namespace {

// FromHandle's wrapper of a handle: made on first use and kept with the handle,
// which frees it.
template <class Wrapper, class Handle, class Member>
Wrapper* TemporaryOf(Handle handle, Member member) {
  if (!handle) return nullptr;
  if (!handle->temporary) {
    handle->temporary = new Wrapper;
    handle->temporary->*member = handle;
  }
  return handle->temporary;
}

}  // namespace

CFont* CFont::FromHandle(HFONT font) { return TemporaryOf<CFont>(font, &CFont::m_hObject); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return TemporaryOf<CBitmap>(bitmap, &CBitmap::m_hObject); }
CDC* CDC::FromHandle(HDC dc) { return TemporaryOf<CDC>(dc, &CDC::m_hDC); }
