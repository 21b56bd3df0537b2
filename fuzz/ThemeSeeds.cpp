// Writes the seed corpus of fuzz_themefile: theme files written by the program's
// own theme writer, one per kind of texture.
// Usage: theme_seeds <corpus folder>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/CurrentApplication.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "platform/headless/PosixFilePeer.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

namespace {

// Creates three themes, with plain colours, a built-in texture and an image of its own, and lets
// the theme writer store them in a work folder. The .zth files found there are then copied into
// the corpus and the folder is removed. The file root, the current application and the theme
// manager are set up before the first theme is made, and the last two are taken down only after
// the images are released. Checkerboard supplies the texture and the preview.
Image* Checkerboard(int side)
{
    PixelBuffer buffer;
    buffer.width = buffer.height = side;
    buffer.depth = 24;
    buffer.rowBytes = 3 * side;
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(3) * side * side));
    // Squares are two pixels wide and high. With side 8, pixel 10 lies at column 2, row 1, so (1 +
    // 0) % 2 picks 230 and the three bytes become 230, 115 and 25.
    for (int i = 0; i < side * side; ++i) {
        const u8 level = ((i % side) / 2 + (i / side) / 2) % 2 ? 230 : 40;
        buffer.pixels[3 * i] = level;
        buffer.pixels[3 * i + 1] = u8(level / 2);
        buffer.pixels[3 * i + 2] = u8(255 - level);
    }
    ByteArray* png = PngEncode(&buffer);
    // The picture goes through the PNG codec, as an image from a file would; if encoding fails the
    // result is null.
    Image* image = png ? Image::FromBytes(nullptr, png) : nullptr;
    if (png)
        png->Release();
    return image;
}

// Takes over the caller's reference to the theme and releases it even when the write fails, so a
// new theme can be passed in directly. A null theme counts as a failure. The preview stays with
// the caller.
bool Write(Theme* theme, const Image* preview)
{
    const bool written = theme && theme->WriteThemeFile(preview);
    if (theme)
        theme->Release();
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: theme_seeds <corpus folder>\n");
        return 2;
    }
    const std::string corpus = argv[1];
    const std::string work = corpus + "/.work";
    // Anything left by an interrupted run has to go, or its theme files would be copied and
    // counted below.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    SetHeadlessFileRoot(work.c_str());
    String application(u"Seeds");
    int standIn = 0;  // only the name is read
    SetCurrentApplication(reinterpret_cast<CommandTarget*>(&standIn), &application);
    CreateThemeManager();

    const String author(u"Seed \u00c9crivain");
    const String url(u"http://example.com/themes");
    Image* texture = Checkerboard(8);
    Image* preview = Checkerboard(4);
    bool ok = Write(new Theme(String(u"Plain Colours"), Theme::Kind::User, author, url, Color(20, 20, 20),
                              Color(0, 0, 200), Color(0, 90, 90), Color(250, 250, 240)),
                    nullptr);
    // The call stands to the left of ok, so this theme is written even if the one before it
    // failed.
    ok = Write(Theme::WithTextureIndex(String(u"Built-in Texture"), Theme::Kind::User, author, url, Color(0, 0, 64),
                                       Color(0, 0, 255), Color(0, 96, 96), Color(255, 243, 187), 4, kTextureTile),
               nullptr) && ok;
    ok = Write(Theme::WithTextureImage(String(u"Own Texture"), Theme::Kind::User, author, url, Color(255, 255, 255),
                                       Color(255, 255, 0), Color(0, 255, 255), Color(1, 1, 1), texture,
                                       kTextureStretch),
               preview) && ok;
    texture->Release();
    preview->Release();
    DestroyThemeManager();
    ClearCurrentApplication(reinterpret_cast<CommandTarget*>(&standIn));

    int copied = 0;
    // The search goes through all subfolders, so it does not depend on where the writer puts its
    // files; the copies lie directly in the corpus folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work)) {
        if (entry.path().extension() == ".zth") {
            std::filesystem::copy_file(entry.path(), corpus + "/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
            ++copied;
        }
    }
    std::filesystem::remove_all(work);
    // The count is checked as well as ok, so a write that reports success but leaves no .zth file
    // still fails the run.
    if (!ok || copied != 3) {
        std::fprintf(stderr, "theme_seeds: wrote %d of 3 theme files\n", copied);
        return 1;
    }
    return 0;
}
