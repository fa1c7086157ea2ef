/*
 * Finds PNG resources, decodes them with GDI+ into 32-bit sections and puts them on a DC with GDI.
 * ImageStore::draw gets the decoded picture from load, lets at choose or make a bitmap of the
 * target's size, then copies or blends it. ImageStore::size takes a separate path that reads just
 * the PNG header and keeps its own cache, so it works without any decoding. The store owns the
 * bitmaps and the GDI+ session, which starts with the first resource loaded and ends after the
 * bitmaps are deleted.
 */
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
    // Set first, so that a nullptr result goes with a length of 0.
    length = 0;
    HRSRC found = FindResourceA(nullptr, resourceName(name).c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!found) return nullptr;
    // The resource memory belongs to the module and stays valid while it is loaded; nothing has to
    // be freed.
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    length = bytes ? SizeofResource(nullptr, found) : 0;
    return length > 0 ? static_cast<const unsigned char*>(bytes) : nullptr;
}

// The width and height a PNG's header gives; 0 x 0 for bytes that are no PNG.
SIZE pngSize(const unsigned char* bytes, DWORD length) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover all that is read: the signature at 0, the first chunk's length at 8, its
    // type at 12, the width at 16 and the height at 20. The length is tested before the
    // comparisons, so short data is not read past its end.
    if (!bytes || length < 24 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return SIZE{0, 0};
    // PNG stores numbers with the high byte first: 00 00 01 2C is 300.
    auto bigEndian = [&](int at) {
        return static_cast<LONG>((static_cast<unsigned long>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                                 (bytes[at + 2] << 8) | bytes[at + 3]);
    };
    const LONG w = bigEndian(16), h = bigEndian(20);
    // A value with its top bit set turns negative as a LONG and is refused here along with 0.
    return w > 0 && h > 0 ? SIZE{w, h} : SIZE{0, 0};
}


// A top-down 32-bit section, as GDI+ and the alpha blend both read it.
HBITMAP createSection(int w, int h, void** bits) {
    // Rows of 32-bit pixels need no padding, so callers can count on a stride of w * 4. The memory
    // behind `bits` belongs to the bitmap and goes when the bitmap is deleted.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // The negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Every pixel of a premultiplied 32-bit section has full alpha.
bool allOpaque(const void* bits, SIZE size) {
    const auto* pixel = static_cast<const unsigned char*>(bits);
    const std::size_t count = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
    // Alpha is the last of a pixel's four bytes: for pixel 2 that is byte 11.
    for (std::size_t i = 0; i < count; ++i)
        if (pixel[4 * i + 3] != 0xFF) return false;
    return true;
}

}  // namespace

ImageStore::ImageStore() = default;

ImageStore::~ImageStore() {
    // An image that failed to load, or was never scaled, has null handles here.
    for (auto& [name, image] : images_)
        for (const Bitmap* b : {&image.original, &image.scaled})
            if (b->handle) DeleteObject(b->handle);
    if (gdiplusToken_) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

ImageStore::Image& ImageStore::load(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    // The entry is made before anything can fail, so a missing or undecodable image is remembered
    // with a null handle and not tried again. Later inserts into the map leave this reference
    // valid.
    Image& image = images_[name];
    DWORD length = 0;
    const unsigned char* bytes = resourceBytes(name, length);
    if (!bytes) return image;
    // The token is nonzero once GDI+ runs, so it starts once per store, and not at all if no
    // resource is found.
    if (!gdiplusToken_) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
    }
    IStream* stream = SHCreateMemStream(bytes, length);
    if (!stream) return image;
    {
        // The inner scope destroys the decoder before the stream is released, as GDI+ may read
        // from the stream for as long as the bitmap lives.
        Gdiplus::Bitmap decoded(stream);
        if (decoded.GetLastStatus() == Gdiplus::Ok) {
            const int w = static_cast<int>(decoded.GetWidth());
            const int h = static_cast<int>(decoded.GetHeight());
            void* bits = nullptr;
            HBITMAP bitmap = createSection(w, h, &bits);
            Gdiplus::Rect all(0, 0, w, h);
            // Describes the section's own memory; with ImageLockModeUserInputBuf, LockBits writes
            // the converted pixels there instead of into a buffer of its own.
            Gdiplus::BitmapData data{};
            data.Width = static_cast<UINT>(w);
            data.Height = static_cast<UINT>(h);
            data.Stride = w * 4;
            data.PixelFormat = PixelFormat32bppPARGB;
            data.Scan0 = bits;
            // Premultiplied rows straight into the section, as the alpha blend wants them.
            if (bitmap && decoded.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                           PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
                decoded.UnlockBits(&data);
                image.original = Bitmap{bitmap, bits, SIZE{w, h}, allOpaque(bits, SIZE{w, h})};
            } else if (bitmap) {
                // The section has not been stored in the image yet, so it would leak unless
                // deleted here.
                DeleteObject(bitmap);
            }
        }
    }
    stream->Release();
    return image;
}

// Needs a loaded original and a positive size, which draw checks first. The result refers into
// `image`, and a later call with another size may delete the scaled bitmap behind it.
const ImageStore::Bitmap& ImageStore::at(Image& image, SIZE size) {
    const Bitmap& original = image.original;
    if (size.cx == original.size.cx && size.cy == original.size.cy) return original;
    if (image.scaled.handle && size.cx == image.scaled.size.cx && size.cy == image.scaled.size.cy) return image.scaled;
    void* bits = nullptr;
    HBITMAP section = createSection(size.cx, size.cy, &bits);
    // Falling back to the original still gives a picture: draw then lets the alpha blend stretch
    // it.
    if (!section) return original;
    {
        // Both GDI+ bitmaps wrap the sections' memory without copying, so the drawing lands
        // directly in the new section.
        Gdiplus::Bitmap source(original.size.cx, original.size.cy, original.size.cx * 4, PixelFormat32bppPARGB,
                               static_cast<BYTE*>(original.bits));
        Gdiplus::Bitmap target(size.cx, size.cy, size.cx * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
        Gdiplus::Graphics graphics(&target);
        // Writes the filtered pixels with their alpha as they are, rather than blending them over
        // the section's initial contents.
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
    // The previous scaled bitmap goes only once its successor is complete. Just one size is kept,
    // so alternating between two sizes scales anew each time.
    if (image.scaled.handle) DeleteObject(image.scaled.handle);
    image.scaled = Bitmap{section, bits, size, allOpaque(bits, size)};
    return image.scaled;
}

SIZE ImageStore::size(const std::string& image) {
    auto it = sizes_.find(image);
    if (it == sizes_.end()) {
        DWORD length = 0;
        const unsigned char* bytes = resourceBytes(image, length);
        // An absent image is cached as 0 x 0, so its resource is looked up only once.
        it = sizes_.emplace(image, pngSize(bytes, length)).first;
    }
    return it->second;
}

void ImageStore::draw(HDC dc, const std::string& name, const RECT& target) {
    Image& image = load(name);
    const SIZE size{target.right - target.left, target.bottom - target.top};
    // Covers images that failed to load as well as empty or inverted targets.
    if (!image.original.handle || size.cx <= 0 || size.cy <= 0) return;
    const Bitmap& bitmap = at(image, size);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap.handle);
    // The size is compared again because at may have returned the original, which BitBlt could not
    // stretch.
    if (bitmap.opaque && bitmap.size.cx == size.cx && bitmap.size.cy == size.cy) {
        BitBlt(dc, target.left, target.top, size.cx, size.cy, source, 0, 0, SRCCOPY);
    } else {
        // A constant alpha of 255 leaves the transparency to each pixel's own alpha; AC_SRC_ALPHA
        // expects premultiplied colours, which is the format load and at produce.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, target.left, target.top, size.cx, size.cy, source, 0, 0, bitmap.size.cx, bitmap.size.cy,
                      blend);
    }
    // Frees the bitmap from the DC, as GDI cannot delete a bitmap while it is selected.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace fs::win32
