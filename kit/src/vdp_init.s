; SPDX-License-Identifier: MIT
; void tavik_vdp_init(void) __sdcccall(1)
; Writes registers 0..7 for Graphics II with one shared pattern table and one
; shared colour table. Changes AF, BC, HL.
	.module tavik_vdp_init
	.include "tavik_ports.s"
	.globl	_tavik_vdp_init
	.area	_CODE

_tavik_vdp_init::
	in	a, (VDP_CTRL)		; reading the status resets the control-port latch
	ld	hl, #registers
	ld	bc, #0x0880		; B = 8 registers, C = write-register flag + 0
next:
	ld	a, (hl)
	out	(VDP_CTRL), a
	ld	a, c
	out	(VDP_CTRL), a
	inc	hl
	inc	c
	djnz	next
	ret

registers:
	.db	0x02			; R0 Graphics II
	.db	0xC2			; R1 16 KB, display on, interrupt off, 16x16 sprites
	.db	0x06			; R2 names at 0x1800
	.db	0x9F			; R3 colours at 0x2000, one 2 KB table
	.db	0x00			; R4 patterns at 0x0000, one 2 KB table
	.db	0x36			; R5 sprite attributes at 0x1B00
	.db	0x07			; R6 sprite patterns at 0x3800
	.db	0x01			; R7 black backdrop
