; SPDX-License-Identifier: MIT
; void tavik_vram_fill(unsigned vram, byte value, unsigned n) __sdcccall(1)
; HL = vram, value and n on the stack (removed here). 32 T-states per byte.
; Changes AF, BC, DE, HL.
	.module tavik_vram_fill
	.include "tavik_ports.s"
	.globl	_tavik_vram_fill
	.area	_CODE

_tavik_vram_fill::
	ld	a, l			; write address
	out	(VDP_CTRL), a
	ld	a, h
	and	#0x3F
	or	#0x40
	out	(VDP_CTRL), a
	pop	hl			; return address
	dec	sp
	pop	af			; A = value
	pop	de			; DE = n
	push	hl
	ld	c, a
	ld	a, d
	or	e
	ret	z
	ld	b, e			; B = n mod 256 (0 stands for 256)
	dec	de
	inc	d			; D = rounds of B, then 256, bytes
	ld	a, c
loop:
	out	(VDP_DATA), a
	nop
	nop
	djnz	loop
	dec	d
	jr	nz, loop
	ret
