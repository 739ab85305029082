/* SPDX-License-Identifier: MIT */
/* TAVIK game-side kit: sets up the TMS9918A as the editor shows the tables
   and loads plain, RLE and ZX0 tables straight into video RAM.

   Every routine uses sdcc's register calling convention 1 (declared
   explicitly, so callers built with --sdcccall 0 call them the same way),
   keeps IX and IY, and leaves at least 29 T-states between two video RAM
   accesses, so it may run with the display on. Callers that enable the
   chip's interrupt must keep its handler from touching the chip between the
   two control-port writes of an address set-up (on the ColecoVision it is an
   NMI, which di does not mask). */
#ifndef TAVIK_H
#define TAVIK_H

#ifndef TAVIK_BYTE_DEFINED
#define TAVIK_BYTE_DEFINED
typedef unsigned char byte;
#endif

/* Table addresses in video RAM after tavik_vdp_init. */
#define TAVIK_VRAM_PATTERN        0x0000 /* 2 KB, shared by the three screen thirds */
#define TAVIK_VRAM_NAME           0x1800 /* 768 bytes */
#define TAVIK_VRAM_SPRITE_ATTR    0x1B00 /* 128 bytes */
#define TAVIK_VRAM_COLOR          0x2000 /* 2 KB, shared by the three screen thirds */
#define TAVIK_VRAM_SPRITE_PATTERN 0x3800 /* 2 KB: 64 patterns of 16x16 */

/* Registers 0..7: 0x02 0xC2 0x06 0x9F 0x00 0x36 0x07 0x01. Graphics II,
   16 KB, display on, interrupt off, 16x16 sprites without magnification,
   black backdrop. Video RAM itself is left as it is. */
void tavik_vdp_init(void) __sdcccall(1);

/* Copies n bytes from src to video RAM at vram (n = 0 writes nothing). */
void tavik_vram_copy(const byte *src, unsigned vram, unsigned n) __sdcccall(1);

/* Writes n copies of value to video RAM at vram, e.g. to clear it. */
void tavik_vram_fill(unsigned vram, byte value, unsigned n) __sdcccall(1);

/* Unpacks an RLE stream (the export's ...RLE arrays) to video RAM at vram. */
void tavik_vram_unrle(const byte *src, unsigned vram) __sdcccall(1);

/* Unpacks a ZX0 stream to video RAM at vram. Back-references are read from
   video RAM through a 32-byte buffer on the stack (46 bytes of stack in
   all), so a stream may reach back any distance. Also changes AF'. */
void tavik_vram_unzx0(const byte *src, unsigned vram) __sdcccall(1);

/* The same, faster: the last 256 bytes written are kept in ring, 256 bytes
   of RAM at an address that is a multiple of 256 (e.g. 0x7000 on the
   ColecoVision, the program's variables linked after it with
   --data-loc 0x7100), and back-references up to 256 bytes are read from
   there. 12 bytes of stack; also changes AF'. */
void tavik_vram_unzx0_window(const byte *src, unsigned vram, byte *ring) __sdcccall(1);

/* A map of metatiles, as the project export writes it: fill one from the
   exported arrays with a static initializer, in this order:
     const tavik_map level1 = { MAP_LEVEL1, MAP_LEVEL1_WIDTH, MAP_LEVEL1_HEIGHT,
                                METATILES, METATILE_WIDTH, METATILE_HEIGHT };
   Map character (cx, cy) is character (cx % W) + W * (cy % H) of metatile
   cells[(cy / H) * width + cx / W], W and H the metatile size. */
typedef struct tavik_map {
    const byte *cells;       /* width * height metatile numbers, row by row */
    unsigned width;          /* in map cells, 1 to 1024 */
    unsigned height;         /* in map cells, 1 to 1024 */
    const byte *metatiles;   /* metatile n's W x H characters, row by row, at n * W * H */
    byte metatile_width;     /* W, 1 to 4 */
    byte metatile_height;    /* H, 1 to 4 */
} tavik_map;

/* Writes the 32 x 24 character window of the map whose top-left is map
   character (x, y) into the name table (TAVIK_VRAM_NAME); past the map's
   right or bottom edge the window shows character 0. Uses 45 bytes of stack
   (the return address included) and keeps AF'; must not be called from an
   interrupt handler that may have interrupted a call of another tavik_map
   routine. */
void tavik_map_draw(const tavik_map *map, unsigned x, unsigned y) __sdcccall(1);

/* Write one row (row 0 to 23: 32 characters) or one column (column 0 to 31:
   24 characters) of that window to the same place in the name table, as
   tavik_map_draw would: what a scrolling game redraws after moving the
   window by a character. */
void tavik_map_row(const tavik_map *map, unsigned x, unsigned y, byte row) __sdcccall(1);
void tavik_map_column(const tavik_map *map, unsigned x, unsigned y, byte column) __sdcccall(1);

#endif
