/*
 * Checks the output of the resource-script code: the init data built from dialog templates, the
 * bytes of the icon file made from the program's icon art, and how texts are escaped inside a
 * whole script. Word and Long read little-endian 16- and 32-bit numbers out of that output, so the
 * icon test can walk the file's header, directory, bitmap header, colour rows and mask rows by
 * offset.
 */
#include "resource_script.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "ui/resource_ids.h"
#include "ui/resources.h"

namespace {

using namespace std::string_literals;

// Low byte first: bytes 0x34, 0x12 at `at` give 0x1234. The casts through unsigned char keep bytes
// above 0x7F from being sign-extended.
unsigned Word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t Long(const std::string& bytes, std::size_t at) { return Word(bytes, at) | (Word(bytes, at + 2) << 16); }

// The setup dialog yields one record per preset in list order and the about dialog none, each
// ending with a zero word. The `s` suffix makes the literal a std::string of its full length,
// since a plain literal would stop at its first "\0".
TEST(ResourceScript, DialogInitDataHoldsOneRecordPerPresetThenAZeroId) {
    EXPECT_EQ(DialogInitData(SetupDialogTemplate()),
              "\xED\x03\x03\x04\x0C\0\0\0Wordpad.exe\0"
              "\xED\x03\x03\x04\x0C\0\0\0Notepad.exe\0"
              "\xED\x03\x03\x04\x0A\0\0\0Write.exe\0"
              "\0\0"s);
    EXPECT_EQ(DialogInitData(AboutDialogTemplate()), "\0\0"s);
}

// Reads the icon file back, pixel by pixel, and compares it with the art it came from: the icon
// KORVLINK.EXE carries, whose largest image is 256 pixels wide (written as 0).
TEST(ResourceScript, IconFileHoldsEveryImageOfTheArt) {
    const IconArt& art = ProgramIconAtEverySize();
    const std::string file = IconFile(art);
    // Icon file header: a reserved zero word, type 1, then the image count.
    ASSERT_EQ(Word(file, 0), 0u);
    ASSERT_EQ(Word(file, 2), 1u);
    ASSERT_EQ(Word(file, 4), art.images.size());
    for (std::size_t i = 0; i < art.images.size(); ++i) {
        const IconImage& image = art.images[i];
        // Directory entries are 16 bytes each and follow the 6-byte header.
        const std::size_t entry = 6 + 16 * i;
        SCOPED_TRACE(image.size);
        // The width field is one byte, so 256 is stored as 0.
        EXPECT_EQ(static_cast<unsigned char>(file[entry]), image.size % 256);
        EXPECT_EQ(Word(file, entry + 6), 4u);  // bits a pixel
        const std::size_t bitmap = Long(file, entry + 12);
        // The bitmap header's height is twice the image size because it covers both the colour
        // rows and the mask rows.
        EXPECT_EQ(Long(file, bitmap + 8), static_cast<std::uint32_t>(image.size * 2));
        // The pixels follow the 40-byte bitmap header and a palette of 16 four-byte colours.
        const std::size_t pixels = bitmap + 40 + 16 * 4;
        // Rows are padded to whole 32-bit words. At 16 pixels this gives 16*4 = 64 bits, so 8
        // bytes for colour, and 16 bits for the mask, padded to 4 bytes. At 256 pixels it gives
        // 128 and 32 bytes.
        const std::size_t colourStride = ((image.size * 4 + 31) / 32) * 4;
        const std::size_t mask = pixels + colourStride * image.size;
        const std::size_t maskStride = ((image.size + 31) / 32) * 4;
        for (int y = 0; y < image.size; ++y) {
            const std::size_t row = image.size - 1 - y;  // bottom-up
            for (int x = 0; x < image.size; ++x) {
                const char pixel = image.rows[y][x];
                const unsigned char packed = file[pixels + row * colourStride + x / 2];
                // Two 4-bit indexes share a byte, with the left pixel in the high half.
                const int index = x % 2 == 0 ? packed >> 4 : packed & 0x0F;
                // One mask bit a pixel, leftmost pixel in the highest bit; a set bit means
                // transparent, and the art marks those pixels with '.'.
                const bool transparent = (static_cast<unsigned char>(file[mask + row * maskStride + x / 8]) & (0x80 >> (x % 8))) != 0;
                EXPECT_EQ(transparent, pixel == '.') << x << "," << y;
                if (pixel != '.') {
                    // In the art, each opaque pixel is a hex digit that is its palette index.
                    EXPECT_EQ(index, std::stoi(std::string(1, pixel), nullptr, 16)) << x << "," << y;
                }
            }
        }
    }
}

TEST(ResourceScript, TextsSurviveAnyByte) {
    DialogTemplate dialog{7, false, "say \"hi\" \\ caf\xC3\xA9\n", 0, 0, {0, 0, 10, 10}, "F", 8, {}, {}};
    const std::string script = ResourceScript({{&dialog}, {}, {}, ProgramVersionInfo()});
    // In a caption, quotes are doubled and backslashes doubled. Bytes outside plain ASCII and
    // control bytes become three-digit octal escapes: 0xC3 gives \303 and a newline gives \012.
    EXPECT_NE(script.find("CAPTION \"say \"\"hi\"\" \\\\ caf\\303\\251\\012\""), std::string::npos) << script;
}

}  // namespace
