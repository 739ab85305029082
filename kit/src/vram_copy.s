; SPDX-License-Identifier: MIT
; void tavik_vram_copy(const byte *src, unsigned vram, unsigned n) __sdcccall(1)
; HL = src, DE = vram, n on the stack (removed here). 32 T-states per byte.
; Changes AF, BC, DE, HL.
	.module tavik_vram_copy
	.include "tavik_ports.s"
	.globl	_tavik_vram_copy
	.area	_CODE

_tavik_vram_copy::
	ld	a, e			; write address
	out	(VDP_CTRL), a
	ld	a, d
	and	#0x3F
	or	#0x40
	out	(VDP_CTRL), a
	pop	bc			; return address
	ex	(sp), hl		; HL = n, src where n was
	ex	de, hl			; DE = n
	pop	hl			; HL = src
	push	bc
	ld	a, d
	or	e
	ret	z
	ld	b, e			; B = n mod 256 (0 stands for 256)
	dec	de
	inc	d			; D = rounds of B, then 256, bytes
	ld	c, #VDP_DATA
loop:
	outi
	nop
	jr	nz, loop
	dec	d
	jr	nz, loop
	ret
