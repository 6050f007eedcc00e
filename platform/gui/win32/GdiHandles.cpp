// What the class library adds to GDI: 24-bit bitmaps, the selected font, a DC for
// measuring, and the temporary wrappers of FromHandle.
#include "platform/gui/Gdi.h"
#include "platform/gui/GdiInternal.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// A wrapper lets go of the handle before it goes: the handle is not its to delete.
struct LetGo {
  template <class Wrapper>
  void operator()(Wrapper* wrapper) const {
    wrapper->Detach();
    delete wrapper;
  }
};

// FromHandle's wrapper of a handle, kept for the handle's value: a handle the
// system gives out again gets the same wrapper.
template <class Wrapper, class Handle, class Member>
Wrapper* TemporaryOf(Handle handle, Member member) {
  static std::mutex lock;
  static std::unordered_map<Handle, std::unique_ptr<Wrapper, LetGo>> wrappers;
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> held(lock);
  std::unique_ptr<Wrapper, LetGo>& wrapper = wrappers[handle];
  if (!wrapper) {
    wrapper.reset(new Wrapper);
    wrapper.get()->*member = handle;
  }
  return wrapper.get();
}

}  // namespace

HBITMAP CreateBitmap24(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as GetPixel counts rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // A new section is zeroed: black.
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

HGDIOBJ GetCurrentObjectFont(HDC dc) { return GetCurrentObject(dc, OBJ_FONT); }

namespace keld::gui {

// The system measures at the screen's resolution.
HDC CreateMeasuringDC(int) { return CreateCompatibleDC(nullptr); }

}  // namespace keld::gui

CFont* CFont::FromHandle(HFONT font) { return TemporaryOf<CFont>(static_cast<HGDIOBJ>(font), &CFont::m_hObject); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  return TemporaryOf<CBitmap>(static_cast<HGDIOBJ>(bitmap), &CBitmap::m_hObject);
}
CDC* CDC::FromHandle(HDC dc) { return TemporaryOf<CDC>(dc, &CDC::m_hDC); }
