// PNG files of surfaces through libpng: screenshots out, and reading them back for tests.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/screen_backend.h"
#include "platform/surface_png.h"

namespace {

// Converts surfaces to 8-bit RGB PNG files and back. The writer uses libpng's row-by-row
// interface, where errors come back by longjmp; the reader uses the simplified png_image interface
// and tests return values. In memory a pixel is one 32-bit word with red in bits 16 to 23, green
// in 8 to 15 and blue in 0 to 7; the top byte is dropped on writing and is zero after reading. The
// closer lets the writer's early returns close its file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteSurfacePng(const Surface& surface, const char* path) {
    if (!path || surface.width <= 0 || surface.height <= 0) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so a libpng error that jumps back finds it complete and the return
    // frees it.
    std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height; ++y) {
        const std::uint32_t* src = surface.Row(y);
        for (int x = 0; x < surface.width; ++x) {
            // A pixel of 0x00336699 becomes the bytes 0x33, 0x66, 0x99.
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, and the closer ignores what fclose returns.
    return std::fflush(file.get()) == 0;
}

bool ReadPng(const char* path, Surface* out) {
    if (!path || !out) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    // Set before PNG_IMAGE_SIZE, which derives its three bytes per pixel from the format.
    image.format = PNG_FORMAT_RGB;
    // Bounds the buffer below at 16384 * 16384 * 3 = 805306368 bytes.
    if (image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The caller's surface is touched only once decoding has succeeded.
    out->Resize(static_cast<int>(image.width), static_cast<int>(image.height));
    for (int y = 0; y < out->height; ++y) {
        const png_byte* src = buffer.data() + static_cast<std::size_t>(y) * out->width * 3;
        std::uint32_t* dst = out->Row(y);
        for (int x = 0; x < out->width; ++x) {
            dst[x] = (static_cast<std::uint32_t>(src[3 * x]) << 16) | (src[3 * x + 1] << 8) |
                     src[3 * x + 2];
        }
    }
    return true;
}

bool SaveScreenshot(const char* path) {
    return WriteSurfacePng(ComposeScreen(), path);
}
