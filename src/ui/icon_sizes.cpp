/*
 * Builds square pixel-art icon images at sizes the art lacks. IconImageAt scales one drawing by a
 * whole factor into a transparent square, and WithIconSizes adds such an image for each missing
 * size, then orders all images largest first.
 */
#include "ui/icon_sizes.h"

#include <algorithm>

IconImage IconImageAt(const IconArt& art, int size) {
    const IconImage* source = nullptr;
    int scale = 0;
    for (const IconImage& image : art.images) {
        const int fits = size / image.size;
        if (fits == 0) continue;
        const int filled = fits * image.size, best = scale * (source != nullptr ? source->size : 0);
        // Example with drawings of 32 and 16. For 48, the 32 fills 32 and the 16 tripled fills 48,
        // so the 16 wins at scale 3. For 40, both fill 32, so the tie keeps the 32 with a margin
        // of 4.
        if (source == nullptr || filled > best || (filled == best && image.size > source->size)) {
            source = &image;
            scale = fits;
        }
    }
    IconImage scaled{size, std::vector<std::string>(static_cast<std::size_t>(size), std::string(size, '.'))};
    // A size smaller than every drawing gets this square left wholly transparent.
    if (source == nullptr) return scaled;
    const int margin = (size - scale * source->size) / 2;
    for (int y = 0; y < scale * source->size; ++y) {
        for (int x = 0; x < scale * source->size; ++x) {
            scaled.rows[static_cast<std::size_t>(margin + y)][static_cast<std::size_t>(margin + x)] =
                source->rows[static_cast<std::size_t>(y / scale)][static_cast<std::size_t>(x / scale)];
        }
    }
    return scaled;
}

IconArt WithIconSizes(const IconArt& art, const std::vector<int>& sizes) {
    IconArt all = art;
    for (const int size : sizes) {
        const bool drawn = std::any_of(art.images.begin(), art.images.end(),
                                       [&](const IconImage& image) { return image.size == size; });
        if (!drawn) all.images.push_back(IconImageAt(art, size));
    }
    std::stable_sort(all.images.begin(), all.images.end(),
                     [](const IconImage& a, const IconImage& b) { return a.size > b.size; });
    return all;
}
