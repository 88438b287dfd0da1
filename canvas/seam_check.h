#pragma once

namespace mox {

struct Editor;

// The seam check (E): the grid cells along the border whose jump across the
// tile's wrap seam stands out (above the inside's 95th percentile, as
// `moxtool seams` counts them) are marked by exclusive-or, as the pointer is
// drawn, and the prompt line gives the two wrap scores, then the score of
// each edge the tile shares with a neighbouring slot that holds a picture.
void seam_check(Editor& e);

// The marks and the scores go at the next key or click: called before
// either is handled. Nothing happens when none are shown.
void end_seam_check(Editor& e);

}  // namespace mox
