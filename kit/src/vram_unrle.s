; SPDX-License-Identifier: MIT
; void tavik_vram_unrle(const byte *src, unsigned vram) __sdcccall(1)
; HL = src, DE = vram. Control byte k: 0x00..0x7F the k + 1 bytes that
; follow, 0x80..0xFE the next byte k - 127 times, 0xFF the end.
; 32 T-states per byte inside a block. Changes AF, BC, HL.
	.module tavik_vram_unrle
	.include "tavik_ports.s"
	.globl	_tavik_vram_unrle
	.area	_CODE

_tavik_vram_unrle::
	ld	a, e			; write address
	out	(VDP_CTRL), a
	ld	a, d
	and	#0x3F
	or	#0x40
	out	(VDP_CTRL), a
	ld	c, #VDP_DATA
block:
	ld	a, (hl)
	inc	hl
	cp	#0x80
	jr	nc, repeat
	inc	a			; literal: k + 1 bytes
	ld	b, a
literal:
	outi
	nop
	jr	nz, literal
	jr	block
repeat:
	inc	a
	ret	z			; 0xFF: end
	sub	#0x80			; k - 127 copies
	ld	b, a
	ld	a, (hl)
	inc	hl
copies:
	out	(VDP_DATA), a
	nop
	nop
	djnz	copies
	jr	block
