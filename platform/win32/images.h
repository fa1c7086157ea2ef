// The pictures kept in the program's resources: PNG images (resource type RCDATA, named by the
// image name in capitals), decoded once with GDI+ into premultiplied bitmaps when first drawn.
// Sizes come from the PNG's header, so nothing is decoded (nor GDI+ started) before the first
// frame. A picture drawn at another size (the DPI, its element's size) is scaled once for that
// size with GDI+'s high-quality filter: the system's own stretching of an alpha blend takes the
// nearest pixel.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/win32/win32_headers.h"

namespace fs::win32 {

class ImageStore {
public:
    ImageStore();
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // Size of the image in pixels as drawn at 96 DPI; 0 x 0 for an image the program lacks.
    SIZE size(const std::string& image);
    // Draws the image scaled into `target`, blending its transparent parts (an image without
    // any is copied: the same pixels, without a blend of each); nothing for an image the
    // program lacks.
    void draw(HDC dc, const std::string& image, const RECT& target);

private:
    struct Bitmap {
        HBITMAP handle = nullptr;
        void* bits = nullptr;
        SIZE size{0, 0};
        // No pixel is transparent: a blend would give its pixels exactly, so it is copied.
        bool opaque = false;
    };
    struct Image {
        Bitmap original;
        Bitmap scaled;  // the last size it was drawn at
    };
    Image& load(const std::string& image);
    const Bitmap& at(Image& image, SIZE size);

    std::map<std::string, Image> images_;
    std::map<std::string, SIZE> sizes_;
    ULONG_PTR gdiplusToken_ = 0;
};

}  // namespace fs::win32
