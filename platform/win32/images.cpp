#include "platform/win32/images.h"

#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace fs::win32 {

namespace {

std::string resourceName(std::string image) {
    for (char& c : image) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return image;
}

// The bytes of an image's resource, or nullptr when the program lacks it.
const unsigned char* resourceBytes(const std::string& name, DWORD& length) {
    length = 0;
    HRSRC found = FindResourceA(nullptr, resourceName(name).c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    length = bytes ? SizeofResource(nullptr, found) : 0;
    return length > 0 ? static_cast<const unsigned char*>(bytes) : nullptr;
}

// The width and height a PNG's header gives; 0 x 0 for bytes that are no PNG.
SIZE pngSize(const unsigned char* bytes, DWORD length) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes || length < 24 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return SIZE{0, 0};
    auto bigEndian = [&](int at) {
        return static_cast<LONG>((static_cast<unsigned long>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                                 (bytes[at + 2] << 8) | bytes[at + 3]);
    };
    const LONG w = bigEndian(16), h = bigEndian(20);
    return w > 0 && h > 0 ? SIZE{w, h} : SIZE{0, 0};
}

}  // namespace

ImageStore::ImageStore() = default;

ImageStore::~ImageStore() {
    for (auto& [name, image] : images_)
        if (image.bitmap) DeleteObject(image.bitmap);
    if (gdiplusToken_) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

ImageStore::Image& ImageStore::load(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    Image& image = images_[name];
    DWORD length = 0;
    const unsigned char* bytes = resourceBytes(name, length);
    if (!bytes) return image;
    if (!gdiplusToken_) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
    }
    IStream* stream = SHCreateMemStream(bytes, length);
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

SIZE ImageStore::size(const std::string& image) {
    auto it = sizes_.find(image);
    if (it == sizes_.end()) {
        DWORD length = 0;
        const unsigned char* bytes = resourceBytes(image, length);
        it = sizes_.emplace(image, pngSize(bytes, length)).first;
    }
    return it->second;
}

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
