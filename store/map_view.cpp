#include "store/map_view.h"

#include <random>
#include <string>
#include <vector>

#include "canvas/pointer.h"
#include "canvas/text.h"
#include "canvas/tile_area.h"
#include "colour/cycling.h"
#include "model/edition.h"
#include "model/editor.h"
#include "platform/keys.h"
#include "tile/tile_terrain.h"

namespace mox {

namespace {

constexpr int kMaxSeed = 2147483647;  // as moxtool terrain takes it

// Until a key is pressed, colours cycling meanwhile.
int wait_for_key(Editor& e) {
  for (;;) {
    const int k = e.backend.read_key();
    cycle_tick(e);
    if (k != key::kNone) return k;
  }
}

int next_seed(Editor& e) {
  if (e.map_seed) {
    const int seed = *e.map_seed;
    e.map_seed.reset();
    return seed;
  }
  std::random_device random;
  return static_cast<int>(random() % (static_cast<unsigned>(kMaxSeed) + 1));
}

// The map: tiles[places[k]] at place k, row by row from the top left.
void draw_map(Editor& e, const std::vector<Tile>& tiles, const std::vector<int>& places) {
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const Tile& t = tiles[static_cast<size_t>(places[row * kMapColumns + column])];
      put_tile_on_screen(e.screen, {column * kTileSize, row * kTileSize}, t);
    }
  }
}

// Shows the map until a key or a click, then the screen as it was.
void show_map(Editor& e, const std::vector<Tile>& tiles, const std::vector<int>& places,
              const std::string& line) {
  std::vector<uint8_t> saved(4 + static_cast<size_t>(Screen::kWidth) * Screen::kHeight);
  e.screen.block_get(0, 0, Screen::kWidth - 1, Screen::kHeight - 1, saved);
  draw_map(e, tiles, places);
  if (!line.empty()) draw_prompt(e, line);
  // A button already held when the map opened does not close it.
  int held = e.backend.mouse_status().buttons;
  for (;;) {
    const int buttons = e.backend.mouse_status().buttons;
    const int key = e.backend.read_key();
    cycle_tick(e);
    if (key != key::kNone || (buttons & ~held) != 0) break;
    held &= buttons;
  }
  e.screen.block_put(kModeReplace, 0, 0, saved);
  // The click that closed it ends here, so it paints and picks nothing.
  while (e.backend.mouse_status().buttons != 0 && e.backend.read_key() != key::kEsc) {
    cycle_tick(e);
  }
  e.mouse_now = e.backend.mouse_status();
}

}  // namespace

void map_view(Editor& e) {
  PointerHidden hidden(e);
  const std::vector<int> slots = e.edition.slot_numbers(e);
  const Tile current = slot_picture(e, e.CurrentSlot);
  const std::vector<int> alone(kMapColumns * kMapRows, 0);
  if (slots.size() < 2) {
    show_map(e, {current}, alone, "");
    return;
  }
  const std::string prompt = "Map with slot (1-9) ->";
  draw_prompt(e, prompt);
  const int key = wait_for_key(e);
  wipe_prompt(e, static_cast<int>(prompt.size()));
  if (key < '1' || key > '9') return;
  const int other = key - '0';
  if (other == e.CurrentSlot) {
    show_map(e, {current}, alone, "");
    return;
  }
  const int seed = next_seed(e);
  const std::vector<Tile> set = terrain_set(current, slot_picture(e, other), TerrainSet::Corner,
                                            noise_mask(static_cast<uint64_t>(seed)), std::nullopt);
  show_map(e, set, corner_map(kMapColumns, kMapRows, static_cast<uint64_t>(seed)),
           "Map of slots " + std::to_string(e.CurrentSlot) + " and " + std::to_string(other) +
               ", seed " + std::to_string(seed));
}

}  // namespace mox
