/*
 * Decodes the first frame of a PNG with the Windows Imaging Component and returns it as one 32-bit
 * value per pixel. The calls form a chain in which each needs the interface that the one before it
 * delivered, and the first failure leaves the result empty. Interfaces are released by their
 * holders at the end of the inner block, which must come before COM is closed for the thread.
 */
#include "tests/windows/res/PngPicture.h"

#include <wincodec.h>
#include <windows.h>

namespace {

// Releases a COM interface when it goes out of scope.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

std::optional<Picture> ReadPngPicture(const std::string& path) {
  // This fails if the thread already uses COM in another mode, but COM is usable then. Only a
  // successful call may be matched by CoUninitialize below.
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::optional<Picture> result;
  {
    std::wstring wide(path.begin(), path.end());
    Released<IWICImagingFactory> factory;
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICBitmapSource> bgr;
    Picture picture;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory.p))) &&
        SUCCEEDED(factory.p->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder.p)) &&
        SUCCEEDED(decoder.p->GetFrame(0, &frame.p)) &&
        SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.p, &bgr.p)) &&
        SUCCEEDED(bgr.p->GetSize(&picture.width, &picture.height))) {
      picture.pixels.resize(std::size_t{picture.width} * picture.height);
      // A row takes 4 bytes per pixel with no padding, so a width of 125 gives 500 bytes.
      if (SUCCEEDED(bgr.p->CopyPixels(nullptr, picture.width * 4, static_cast<UINT>(picture.pixels.size() * 4),
                                      reinterpret_cast<BYTE*>(picture.pixels.data())))) {
        // The format leaves the fourth byte unused and its content undefined, so it is cleared to
        // let pixels be compared as whole numbers.
        for (std::uint32_t& px : picture.pixels) px &= 0x00FFFFFF;
        result = std::move(picture);
      }
    }
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}
