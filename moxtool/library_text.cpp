#include "moxtool/library_text.h"

#include "moxtool/library_files.h"

namespace mox::tool {

std::string tile_text(const Tile& tile) {
  std::string text;
  text.reserve(kTilePixels * 4);
  for (int y = 0; y < kTileSize; ++y) {
    // The row's number makes every line of the text its own, so that a
    // line diff never pairs a changed row with another row alike.
    text += y < 10 ? ' ' : static_cast<char>('0' + y / 10);
    text += static_cast<char>('0' + y % 10);
    text += ':';
    for (int x = 0; x < kTileSize; ++x) {
      const int v = tile.at(x, y);
      text += ' ';
      text += v < 100 ? ' ' : static_cast<char>('0' + v / 100);
      text += v < 10 ? ' ' : static_cast<char>('0' + v / 10 % 10);
      text += static_cast<char>('0' + v % 10);
    }
    text += '\n';
  }
  return text;
}

std::string palettes_text(const std::vector<Palette>& palettes) {
  std::string text;
  for (size_t n = 0; n < palettes.size(); ++n) {
    const std::string head = "palette " + std::to_string(n + 1) + " colour ";
    for (int c = 0; c < 256; ++c) {
      text += head + std::to_string(c) + ": " + colour_text(entry_of(palettes[n], c)) + "\n";
    }
  }
  return text;
}

std::string catalogue_text(const std::vector<CatalogueRecord>& records) {
  std::string text;
  for (const CatalogueRecord& r : records) {
    text += shown_name(r) + " palette " + std::to_string(record_palette(r)) + "\n";
  }
  return text;
}

}  // namespace mox::tool
