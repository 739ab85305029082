/* SPDX-License-Identifier: MIT */
/* The minimal coleco.h of the TAVIK kit, for games without a ColecoVision
   library of their own: it defines byte and declares the kit's routines.

   sdcc keeps initialised arrays in RAM, which the console's 1 KB cannot
   hold: compile an exported tables file with -DTAVIK_CONST_TABLES and its
   byte arrays become const and stay in the cartridge ROM. Other files of
   the game then declare them as extern const byte NAME[]. */
#ifndef TAVIK_COLECO_H
#define TAVIK_COLECO_H

#ifndef TAVIK_BYTE_DEFINED
#define TAVIK_BYTE_DEFINED
#ifdef TAVIK_CONST_TABLES
typedef const unsigned char byte;
#else
typedef unsigned char byte;
#endif
#endif

#include "tavik.h"

#endif
