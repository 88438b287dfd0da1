#pragma once

namespace mox {

struct Editor;

// The seam check (E): the grid cells on both sides of the boundary that
// stands out most in the tile's repeat, each way, wherever it lies (the
// pixels `moxtool seams` counts in `over`), are framed in the palette's
// colour farthest from the cell's own, and the prompt line gives the two
// repeat scores, then the score of each edge the tile shares with a
// neighbouring slot that holds a picture.
void seam_check(Editor& e);

// The marks and the scores go at the next key or click: called before
// either is handled. Nothing happens when none are shown.
void end_seam_check(Editor& e);

}  // namespace mox
