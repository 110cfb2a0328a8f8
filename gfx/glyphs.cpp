#include "gfx/glyphs.h"

#include <vector>

namespace {

constexpr uint8_t kUnknown = '?';
constexpr unsigned kFirstHigh = 0x80;

// The characters of the font's upper half, glyph 80h on.
constexpr char16_t kHighHalf[128] = {
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7, 0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee,
    0x00ec, 0x00c4, 0x00c5, 0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9, 0x00ff, 0x00d6,
    0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192, 0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa,
    0x00ba, 0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510, 0x2514,
    0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f, 0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256c, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b, 0x256a, 0x2518, 0x250c,
    0x2588, 0x2584, 0x258c, 0x2590, 0x2580, 0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4,
    0x03a6, 0x0398, 0x03a9, 0x03b4, 0x221e, 0x03c6, 0x03b5, 0x2229, 0x2261, 0x00b1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00f7, 0x2248, 0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0,
};

uint8_t glyphof(char32_t c) {
    for (unsigned g = 0; g < 128; ++g)
        if (kHighHalf[g] == c) return uint8_t(kFirstHigh + g);
    return kUnknown;
}

// The code point of the UTF-8 character at p (its length in *length), or -1 when none starts
// there: a stray continuation byte, a cut or overlong sequence, or a surrogate.
long decode(const unsigned char* p, const unsigned char* end, int* length) {
    static constexpr long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    int n = *p >= 0xC2 && *p <= 0xDF ? 2 : *p >= 0xE0 && *p <= 0xEF ? 3 : *p >= 0xF0 && *p <= 0xF4 ? 4 : 0;
    if (n == 0 || end - p < n) return -1;
    long c = *p & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return -1;
        c = c << 6 | (p[i] & 0x3F);
    }
    if (c < kLeast[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
    *length = n;
    return c;
}

}  // namespace

const char* const kGoesOn = "\u00bb";
const char* const kGoesBack = "\u00ab";

uint8_t nextglyph(const char*& p, const char* end) {
    auto* u = reinterpret_cast<const unsigned char*>(p);
    if (*u < kFirstHigh) {
        ++p;
        return *u;
    }
    int length = 1;
    long c = decode(u, reinterpret_cast<const unsigned char*>(end), &length);
    p += length;
    return c < 0 ? kUnknown : glyphof(char32_t(c));
}

int textcells(std::string_view text) {
    int cells = 0;
    for (const char *p = text.data(), *end = p + text.size(); p < end; nextglyph(p, end)) ++cells;
    return cells;
}

std::string fitcells(std::string_view text, int cells) {
    if (textcells(text) <= cells) return std::string(text);
    if (cells <= 0) return "";
    const char *p = text.data(), *end = p + text.size();
    for (int kept = 0; kept < cells - 1; ++kept) nextglyph(p, end);
    return std::string(text.data(), p) + kGoesOn;
}

std::string_view lastcells(std::string_view text, int cells) {
    if (cells <= 0) return text.substr(text.size());
    std::vector<size_t> starts;  // where each character begins
    for (const char *p = text.data(), *end = p + text.size(); p < end; nextglyph(p, end))
        starts.push_back(size_t(p - text.data()));
    return starts.size() <= size_t(cells) ? text : text.substr(starts[starts.size() - size_t(cells)]);
}
