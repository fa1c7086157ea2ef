#include "platform/win32/images.h"

#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <cctype>
#include <vector>

namespace fs::win32 {

namespace {

std::string resourceName(std::string image) {
    for (char& c : image) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return image;
}

}  // namespace

ImageStore::ImageStore() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
}

ImageStore::~ImageStore() {
    for (auto& [name, image] : images_)
        if (image.bitmap) DeleteObject(image.bitmap);
    if (gdiplusToken_) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

ImageStore::Image& ImageStore::load(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    Image& image = images_[name];
    const std::string id = resourceName(name);
    HRSRC found = FindResourceA(nullptr, id.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!found) return image;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD length = SizeofResource(nullptr, found);
    if (!bytes || length == 0) return image;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), length);
    if (!stream) return image;
    {
        Gdiplus::Bitmap decoded(stream);
        if (decoded.GetLastStatus() == Gdiplus::Ok) {
            const int w = static_cast<int>(decoded.GetWidth());
            const int h = static_cast<int>(decoded.GetHeight());
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = w;
            info.bmiHeader.biHeight = -h;  // top-down, as GDI+ hands out its rows
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            Gdiplus::Rect all(0, 0, w, h);
            Gdiplus::BitmapData data{};
            data.Width = static_cast<UINT>(w);
            data.Height = static_cast<UINT>(h);
            data.Stride = w * 4;
            data.PixelFormat = PixelFormat32bppPARGB;
            data.Scan0 = bits;
            // Premultiplied rows straight into the section, as AlphaBlend wants them.
            if (bitmap && decoded.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                           PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
                decoded.UnlockBits(&data);
                image.bitmap = bitmap;
                image.size = SIZE{w, h};
            } else if (bitmap) {
                DeleteObject(bitmap);
            }
        }
    }
    stream->Release();
    return image;
}

SIZE ImageStore::size(const std::string& image) { return load(image).size; }

void ImageStore::draw(HDC dc, const std::string& name, const RECT& target) {
    Image& image = load(name);
    if (!image.bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image.bitmap);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    SetStretchBltMode(dc, HALFTONE);
    AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               image.size.cx, image.size.cy, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace fs::win32
