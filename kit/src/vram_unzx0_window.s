; SPDX-License-Identifier: MIT
; void tavik_vram_unzx0_window(const byte *src, unsigned vram, byte *ring)
;     __sdcccall(1)
; HL = src, DE = vram, ring on the stack (removed here). Unpacks a ZX0 stream
; (version 2) into video RAM, keeping the last 256 bytes written in ring, 256
; bytes of RAM at an address that is a multiple of 256: the byte written at
; video RAM address v is at ring[v mod 256]. A copy from up to 256 bytes back
; reads the ring and goes on writing where the last block ended; only a copy
; from further back reads video RAM, in chunks of up to 256 bytes through the
; ring, and sets the write address again.
;
; Registers while unpacking: HL the stream, A the bit byte (as in
; tavik_vram_unzx0), D the ring's page and E the low byte of the write
; address, IY the write address, IX the last offset. Changes AF, AF', BC,
; DE, HL; takes 12 bytes of stack, the return address included.
	.module tavik_vram_unzx0_window
	.include "tavik_ports.s"
	.include "zx0_stream.inc"
	.globl	_tavik_vram_unzx0_window
	.globl	tavik_zx0_gamma, tavik_zx0_gamma_inverted
	.area	_CODE

_tavik_vram_unzx0_window::
	pop	bc			; return address
	ex	(sp), hl		; HL = ring, src where ring was
	ld	a, h			; the ring's page
	pop	hl			; HL = src
	push	bc
	push	ix
	push	iy
	ld	b, a
	ld	a, d
	and	#0x3F
	ld	d, a
	push	de
	pop	iy			; IY = write address
	ld	a, e			; write address
	out	(VDP_CTRL), a
	ld	a, d
	or	#0x40
	out	(VDP_CTRL), a
	ld	d, b
	ld	ix, #1			; last offset
	ld	a, #0x80		; no bits left

; Literals: gamma(L), then L bytes to video RAM and the ring.
literals:
	ld	bc, #1
	add	a, a
	jr	z, literals_refill
literals_bit:
	call	nc, tavik_zx0_gamma	; BC = length
	add	iy, bc
	ex	af, af'
	inc	b
	dec	b
	jr	nz, literals_long
	ld	b, c
	ld	c, #VDP_DATA
literal:
	ld	a, (hl)
	ld	(de), a
	inc	e
	outi
	jp	nz, literal
literals_done:
	ex	af, af'
	ZX0_AFTER_LITERALS new_offset, copy

literals_long:				; C = rounds of B, then 256, bytes
	ld	a, c
	ld	c, b
	or	a
	jr	z, literals_round
	inc	c
literals_round:
	ld	b, a
literals_long_byte:
	ld	a, (hl)
	out	(VDP_DATA), a
	ld	(de), a
	inc	hl
	inc	e
	djnz	literals_long_byte
	dec	c
	jr	nz, literals_long_byte
	jr	literals_done

literals_refill:
	ZX0_REFILL literals_bit

; Copy from a new offset.
new_offset:
	ZX0_NEW_OFFSET done, copy, copy_two

done:
	pop	iy
	pop	ix
	ret

; Copies BC bytes from IX bytes back, the bit byte in A', the stream on the
; stack.
copy_two:				; two bytes from BC = IX bytes back
	push	hl
	dec	bc
	inc	b
	dec	b
	jr	nz, copy_two_general	; from further back than 256
	ld	a, c
	or	a
	jr	z, copy_two_general	; from one byte back
	ld	a, e			; source = E - offset in the ring
	scf
	sbc	a, c
	ld	l, a
	ld	h, d
	ld	a, (hl)
	out	(VDP_DATA), a
	ld	(de), a
	inc	l
	inc	e
	ld	a, (hl)
	out	(VDP_DATA), a
	ld	(de), a
	inc	e
	inc	iy
	inc	iy
	pop	hl
	jp	copy_next
copy_two_general:
	pop	hl
	ld	bc, #2
	jr	copy_bits_kept
copy:
	ex	af, af'
copy_bits_kept:
	push	hl
	push	ix
	pop	hl
	dec	hl			; H = 0: offset up to 256, in the ring
	inc	h
	dec	h
	jr	nz, copy_far
	ld	a, e			; source = E - offset in the ring
	sub	l
	dec	a
	inc	l
	dec	l
	ld	l, a
	ld	h, d
	add	iy, bc
	ld	a, c			; C = rounds of B, then 256, bytes
	ld	c, b
	jr	z, copy_fill		; offset 1
	or	a
	jr	z, copy_near
	inc	c
copy_near:
	ld	b, a
copy_near_byte:
	ld	a, (hl)
	out	(VDP_DATA), a
	ld	(de), a
	inc	l
	inc	e
	djnz	copy_near_byte
	dec	c
	jr	nz, copy_near_byte
copy_done:
	pop	hl
copy_next:
	ex	af, af'
	ZX0_AFTER_COPY literals, new_offset

; One byte repeated: written from A, stored in the ring.
copy_fill:
	or	a
	jr	z, copy_fill_rounds
	inc	c
copy_fill_rounds:
	ld	b, a
	ld	a, (hl)
copy_fill_byte:
	out	(VDP_DATA), a
	ld	(de), a
	inc	e
	djnz	copy_fill_byte
	dec	c
	jr	nz, copy_fill_byte
	pop	hl
	jr	copy_next

; From further back: chunks of up to 256 bytes read from video RAM into the
; ring where they are to be written, then written from there.
copy_far:				; BC = length left
	push	bc
	push	iy
	pop	hl
	push	ix
	pop	bc
	or	a
	sbc	hl, bc			; HL = source
	pop	bc
	ld	a, l			; read address: the chip fetches the byte
	out	(VDP_CTRL), a
	ld	a, h
	and	#0x3F
	out	(VDP_CTRL), a
	ld	h, b			; HL = length left after this chunk
	ld	l, c
	ld	a, b
	or	a
	ld	b, c			; B = chunk: the length, or 0 for 256
	jr	z, copy_far_last
	ld	b, #0
	dec	h
	jr	copy_far_left
copy_far_last:
	ld	l, #0
copy_far_left:
	push	hl
	ld	l, e			; HL = the chunk's place in the ring
	ld	h, d
	ld	c, b
copy_far_read:
	in	a, (VDP_DATA)
	ld	(hl), a
	inc	l
	djnz	copy_far_read
	push	iy			; write address
	pop	hl
	ld	a, l
	out	(VDP_CTRL), a
	ld	a, h
	or	#0x40
	out	(VDP_CTRL), a
	ld	b, #0			; BC = chunk
	ld	a, c
	or	a
	jr	nz, copy_far_size
	inc	b
copy_far_size:
	add	iy, bc
	ld	b, c
	ld	l, e
	ld	h, d
copy_far_write:
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	l
	djnz	copy_far_write
	ld	e, l
	pop	bc
	ld	a, b
	or	c
	jr	nz, copy_far
	jr	copy_done
