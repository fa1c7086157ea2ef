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

// A top-down 32-bit section, as GDI+ and AlphaBlend both read it.
HBITMAP createSection(int w, int h, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

ImageStore::ImageStore() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
}

ImageStore::~ImageStore() {
    for (auto& [name, image] : images_)
        for (const Bitmap* b : {&image.original, &image.scaled})
            if (b->handle) DeleteObject(b->handle);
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
            void* bits = nullptr;
            HBITMAP bitmap = createSection(w, h, &bits);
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
                image.original = Bitmap{bitmap, bits, SIZE{w, h}};
            } else if (bitmap) {
                DeleteObject(bitmap);
            }
        }
    }
    stream->Release();
    return image;
}

const ImageStore::Bitmap& ImageStore::at(Image& image, SIZE size) {
    const Bitmap& original = image.original;
    if (size.cx == original.size.cx && size.cy == original.size.cy) return original;
    if (image.scaled.handle && size.cx == image.scaled.size.cx && size.cy == image.scaled.size.cy) return image.scaled;
    void* bits = nullptr;
    HBITMAP section = createSection(size.cx, size.cy, &bits);
    if (!section) return original;
    {
        Gdiplus::Bitmap source(original.size.cx, original.size.cy, original.size.cx * 4, PixelFormat32bppPARGB,
                               static_cast<BYTE*>(original.bits));
        Gdiplus::Bitmap target(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics graphics(&target);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        // Mirrored beyond its edges, so the filter does not fade the border into nothing.
        Gdiplus::ImageAttributes edges;
        edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        const Gdiplus::Status drawn =
            graphics.DrawImage(&source, Gdiplus::Rect(0, 0, size.cx, size.cy), 0, 0, original.size.cx,
                               original.size.cy, Gdiplus::UnitPixel, &edges);
        if (drawn != Gdiplus::Ok) {
            DeleteObject(section);
            return original;
        }
    }
    if (image.scaled.handle) DeleteObject(image.scaled.handle);
    image.scaled = Bitmap{section, bits, size};
    return image.scaled;
}

SIZE ImageStore::size(const std::string& image) { return load(image).original.size; }

void ImageStore::draw(HDC dc, const std::string& name, const RECT& target) {
    Image& image = load(name);
    const SIZE size{target.right - target.left, target.bottom - target.top};
    if (!image.original.handle || size.cx <= 0 || size.cy <= 0) return;
    const Bitmap& bitmap = at(image, size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap.handle);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, target.left, target.top, size.cx, size.cy, source, 0, 0, bitmap.size.cx, bitmap.size.cy, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace fs::win32
