; SPDX-License-Identifier: MIT
; The label the cartridge builder's directory starts at. _GSFINAL is the
; last area the kit's crt0 places in ROM, and this module the last
; one linked, so nothing of the program follows the label; the build checks
; that it is the program's end.
        .module directory
        .globl  _tavik_preview_directory
        .area   _GSFINAL
_tavik_preview_directory:
