/* SPDX-License-Identifier: MIT */
/* The preview cartridge's program: sets the video chip up, runs the load
 * steps of the directory the cartridge builder appends right after the
 * program (core/cartridge/Cartridge.h), then loops forever.
 *
 * A directory entry is 7 bytes: method (0 end, 1 copy, 2 RLE stream, 3 ZX0
 * stream, 4 fill, 5 map window), source address (of a fill: the value; of
 * a map window: its tavik_map), video RAM address (of a map window: the
 * first column x), length (of a copy or fill; of a map window: the first
 * row y); words are little-endian. Built for each machine with the kit's
 * crt0 (which silences the sound chip) and library, twice: the map window
 * step only with PREVIEW_MAP_WINDOWS, which links tavik_map_draw. */
#include <tavik.h>

#define PREVIEW_END 0
#define PREVIEW_COPY 1
#define PREVIEW_RLE 2
#define PREVIEW_ZX0 3
#define PREVIEW_FILL 4
#define PREVIEW_MAP 5

/* Defined in directory.s, in the last area of the program. */
extern const byte tavik_preview_directory[];

static unsigned word_at(const byte *p) { return p[0] | (unsigned)p[1] << 8; }

void main(void) {
    const byte *entry;
    tavik_vdp_init();
    for (entry = tavik_preview_directory; entry[0] != PREVIEW_END; entry += 7) {
        const byte *source = (const byte *)word_at(entry + 1);
        const unsigned vram = word_at(entry + 3);
        switch (entry[0]) {
        case PREVIEW_COPY: tavik_vram_copy(source, vram, word_at(entry + 5)); break;
        case PREVIEW_RLE: tavik_vram_unrle(source, vram); break;
        case PREVIEW_ZX0: tavik_vram_unzx0(source, vram); break;
        case PREVIEW_FILL: tavik_vram_fill(vram, entry[1], word_at(entry + 5)); break;
#ifdef PREVIEW_MAP_WINDOWS
        case PREVIEW_MAP: tavik_map_draw((const tavik_map *)source, vram, word_at(entry + 5)); break;
#endif
        }
    }
    for (;;) {
    }
}
