#pragma once

// Icon images at sizes the art was not drawn at. The art is pixel art: an image is only ever
// scaled by whole pixels, so a size that no drawing divides gets a drawing scaled as far as it
// fits, centred on a transparent square. Sharp at every size, if sometimes with a margin.

#include <vector>

#include "platform/dialog_template.h"

// An image of `size` pixels: the drawing of `art` that, scaled by a whole number, fills the most
// of it (the larger drawing, with more detail, when two fill it alike), centred.
IconImage IconImageAt(const IconArt& art, int size);

// `art` with an image for each of `sizes` that it has no drawing of, largest first.
IconArt WithIconSizes(const IconArt& art, const std::vector<int>& sizes);
