"""The seam check (E) in the real window: the cells on both sides of a wrap
seam that jumps get a frame by exclusive-or, and it goes at the next key."""


def scenario_seam_check_marks_and_goes(s):
    """One cell painted at the tile's left edge on a blank tile: its jump
    across the wrap seam stands out, so E frames it and the cell at the other
    end of its row; P (cycling on) takes the frames away again."""
    colour, row = 63, 5
    s.start_editor()
    s.expect_large_pointer("start: large pointer at (200,200)", 200, 200)
    s.pick_from_strip(colour)
    s.paint_cell(0, row, colour)
    s.park_pointer()
    interface = [s.palette_byte(1, 3 * 24 + k) for k in range(3)]
    flipped = [s.palette_byte(1, 3 * (colour ^ 24) + k) for k in range(3)]
    black = [s.palette_byte(1, k) for k in range(3)]
    top = 1 + 10 * row
    s.key("e")
    s.expect_area_rgb("E: the cell at the far end of the row is framed", (391, top, 400, top),
                      interface)
    s.expect_area_rgb("E: the painted cell is framed too", (1, top, 10, top), flipped)
    s.expect_area_rgb("E: inside the frame the cell is as painted", (2, top + 1, 9, top + 8),
                      tuple(s.palette_byte(1, 3 * colour + k) for k in range(3)))
    s.expect_area_rgb("E: a cell of another row is not framed", (391, top + 10, 400, top + 10),
                      black)
    s.key("p")
    s.expect_area_rgb("P: the frame is gone", (391, top, 400, top), black)
    s.expect_grid("P: the painted cell shows whole", [0, colour, 0, row, 0, row])
    s.key("Escape")
    s.check_orderly_end("Esc")
