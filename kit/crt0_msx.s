; SPDX-License-Identifier: MIT
; Start-up code of an MSX cartridge built with sdcc and the TAVIK kit.
; Link it first, with --no-std-crt0 --code-loc 0x4010 --data-loc 0xC000.
; The BIOS finds the "AB" header at 0x4000 and calls the start address;
; the start routine never returns.
	.module crt0_msx
	.globl	_main
	.globl	l__DATA, s__DATA, l__INITIALIZER, s__INITIALIZER, s__INITIALIZED

	.area	_HEADER (ABS)
	.org	0x4000
	.db	0x41, 0x42		; "AB"
	.dw	start			; 0x4002 start address
	.dw	0, 0, 0, 0, 0, 0	; 0x4004-0x400F zero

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
	ld	sp, #0xF380		; below the BIOS work area
	ld	a, #7			; sound chip: tones and noise off
	out	(0xA0), a
	ld	a, #0xBF
	out	(0xA1), a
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
