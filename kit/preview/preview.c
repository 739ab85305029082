/* SPDX-License-Identifier: MIT */
/* The preview cartridge's program: sets the video chip up, runs the load
 * steps of the directory the cartridge builder appends right after the
 * program (core/cartridge/Cartridge.h), then loops forever.
 *
 * A directory entry is 7 bytes: method (0 end, 1 copy, 2 RLE stream, 3 ZX0
 * stream, 4 fill), source address (of a fill: the value), video RAM
 * address, length (of a copy or fill); words are little-endian. Built once
 * for each machine with the kit's crt0 (which silences the sound chip) and
 * library. */
#include <tavik.h>

#define PREVIEW_END 0
#define PREVIEW_COPY 1
#define PREVIEW_RLE 2
#define PREVIEW_ZX0 3
#define PREVIEW_FILL 4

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
        }
    }
    for (;;) {
    }
}
