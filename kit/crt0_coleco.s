; SPDX-License-Identifier: MIT
; Start-up code of a ColecoVision cartridge built with sdcc and the TAVIK kit.
; Link it first, with --no-std-crt0 --code-loc 0x8024 --data-loc 0x7000.
; The cartridge header starts the game directly (no title screen) and sends
; every console vector to a harmless return, so nothing depends on the
; console's own ROM.
	.module crt0_coleco
	.globl	_main
	.globl	l__DATA, s__DATA, l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

	.area	_HEADER (ABS)
	.org	0x8000
	.db	0x55, 0xAA		; cartridge present, skip the title screen
	.dw	0, 0, 0, 0		; 0x8002-0x8009 unused
	.dw	start			; 0x800A start address
	ret				; 0x800C RST 0x08
	.db	0, 0
	ret				; 0x800F RST 0x10
	.db	0, 0
	ret				; 0x8012 RST 0x18
	.db	0, 0
	ret				; 0x8015 RST 0x20
	.db	0, 0
	ret				; 0x8018 RST 0x28
	.db	0, 0
	ret				; 0x801B RST 0x30
	.db	0, 0
	ei				; 0x801E maskable interrupt (RST 0x38)
	reti
	retn				; 0x8021 NMI (video chip interrupt)
	.db	0

	; Order of the areas: code and initial data in ROM, then RAM.
	.area	_CODE
	.area	_INITIALIZER
	.area	_HOME
	.area	_GSINIT
	.area	_GSFINAL
	.area	_DATA
	.area	_INITIALIZED
	.area	_BSEG
	.area	_BSS
	.area	_HEAP

	.area	_CODE
start:
	di
	ld	sp, #0x7400		; top of the console's 1 KB of RAM
	ld	a, #0x9F		; sound chip: the four channels silent
	out	(0xFF), a
	ld	a, #0xBF
	out	(0xFF), a
	ld	a, #0xDF
	out	(0xFF), a
	ld	a, #0xFF
	out	(0xFF), a
	call	gsinit
	call	_main
halt_here:
	jr	halt_here

	.area	_GSINIT
gsinit:
	ld	bc, #l__DATA		; variables without initial value: zero
	ld	a, b
	or	c
	jr	z, zeroed
	ld	hl, #s__DATA
	ld	(hl), #0
	dec	bc
	ld	a, b
	or	c
	jr	z, zeroed
	ld	d, h
	ld	e, l
	inc	de
	ldir
zeroed:
	ld	bc, #l__INITIALIZER	; initialised variables: their values
	ld	a, b
	or	c
	jr	z, initialised
	ld	de, #s__INITIALIZED
	ld	hl, #s__INITIALIZER
	ldir
initialised:
	.area	_GSFINAL
	ret
