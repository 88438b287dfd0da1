#pragma once

#include <filesystem>

#include "formats/gif_picture.h"
#include "platform/screen.h"

namespace mox {

// What show_gif reports. Only kGifDataError can come after part of the
// picture has been drawn; the other failures draw nothing.
constexpr int kGifDrawn = 1;
constexpr int kGifNotOpened = 0;
constexpr int kGifNotGif = -1;
constexpr int kGifInterlaced = -2;   // never returned: interlaced pictures are decoded
constexpr int kGifColourTable = -3;  // never returned: colour tables are not used
constexpr int kGifDataError = -4;

// Draws the first picture of a GIF87a or GIF89a file with the top-left
// corner of its logical screen at (x, y), each pixel as its colour index in
// the given drawing mode, clipped to the screen's view. The palette is left
// alone: the picture shows in the colours on display. Pictures of more than
// kGifMaxPixels pixels are refused before anything is drawn.
int show_gif(Screen& screen, int mode, int x, int y, const std::filesystem::path& file);
// The same, telling also how many of the picture's rows came in (drawn
// where they fall within the view), so that a damaged picture can be told
// from one of which nothing came in.
int show_gif(Screen& screen, int mode, int x, int y, const std::filesystem::path& file,
             int& rows_decoded);

}  // namespace mox
