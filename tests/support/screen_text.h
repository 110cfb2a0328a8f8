#pragma once
// Reads the virtual screen back: pixels, and 8 x 8 text cells recognised by the screen font.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The colour index at virtual-screen pixel (x, y).
uint8_t pixel(int x, int y);
// Every pixel of the virtual screen, row by row.
std::vector<uint8_t> snapshot();

// The characters in count cells from (column, row), the cells' top line 8 row + fine. A cell
// that shows no glyph in two colours reads as '?'; a blank cell reads as ' '.
std::string screen_text(int column, int row, int count, int fine = 0);
// The attribute a cell was drawn with (background high, foreground low); -1 if the cell is no
// glyph. A cell of one colour (a space) gives that colour as background and foreground.
int cell_attribute(int column, int row, int fine = 0);

struct Image;
// The same, read from a screen shot: cells whose two colours are RGB values.
std::string image_text(const Image& image, int column, int row, int count, int fine = 0);
// Whether any text row of the shot holds the text.
bool image_shows(const Image& image, const std::string& text);

}  // namespace testsupport
