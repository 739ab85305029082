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
; The commonest blocks are decoded inline, their bytes moved by straight
; code: one to three literals, one to three bytes from the last offset, and
; two to four bytes from a new offset of up to 256 bytes back. Longer blocks
; move four bytes a round; a fill stores only its last 256 bytes in the
; ring; a copy of under 256 bytes from further back is read in one go.
;
; Registers while unpacking: HL the stream, A the bit byte: shifted left, a 1
; below its last bit tells when it is used up (kept in A' while bytes are
; moved). D the ring's page and E the low byte of the write address, IY the
; write address, IX the last offset negated. Changes AF, AF', BC, DE, HL;
; takes 12 bytes of stack, the return address included.
	.module tavik_vram_unzx0_window
	.include "tavik_ports.s"
	.include "zx0_stream.inc"
	.globl	_tavik_vram_unzx0_window
	.globl	tavik_zx0_gamma, tavik_zx0_gamma_inverted
	.area	_CODE

; One literal from the stream to video RAM and the ring: 35 T-states.
	.macro	LITERAL_BYTE
	ld	a, (hl)
	inc	hl
	out	(VDP_DATA), a
	ld	(de), a
	inc	e
	.endm

; One byte from the ring at BC (B the ring's page) to video RAM and the
; ring: 33 T-states.
	.macro	RING_BYTE_BC
	ld	a, (bc)
	out	(VDP_DATA), a
	ld	(de), a
	inc	c
	inc	e
	.endm

; BC = the ring at -IX bytes back from the write position.
	.macro	RING_SOURCE_BC
	LD_A_IXL
	add	a, e
	ld	c, a
	ld	b, d
	.endm

; One byte from the ring at HL to video RAM and the ring.
	.macro	RING_BYTE_HL
	ld	a, (hl)
	out	(VDP_DATA), a
	ld	(de), a
	inc	l
	inc	e
	.endm

; A = 1 to 255 bytes, 0 for 256, moved by four copies of the byte macro:
; the first round enters where its bytes are left. Changes A and B.
	.macro	ROUNDS_OF_FOUR byte, ?one, ?two, ?three, ?four
	dec	a
	ld	b, a
	srl	b
	srl	b
	inc	b			; B = rounds
	and	#3			; bytes in the first round - 1
	jr	z, four
	dec	a
	jr	z, three
	dec	a
	jr	z, two
one:
	byte
two:
	byte
three:
	byte
four:
	byte
	djnz	one
	.endm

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
	ld	ix, #-1			; last offset 1
	ld	a, #0x80		; no bits left

; Literals: gamma(L), then L bytes to video RAM and the ring.
literals:
	add	a, a
	jr	z, literals_refill
literals_bit:
	jp	nc, literals_more
	ex	af, af'			; one literal
	LITERAL_BYTE
	inc	iy
	ex	af, af'
; After literals, the bit that chooses: 1, a new offset; 0, a copy from the
; last offset: gamma(L).
after_literals:
	add	a, a
	jr	z, after_literals_refill
after_literals_bit:
	jp	c, new_offset
	add	a, a
	jr	z, last_refill
last_bit:
	jr	nc, last_more
	ex	af, af'			; one byte from the last offset
	LD_A_IXH
	inc	a
	jr	nz, last_one_far
	RING_SOURCE_BC
	RING_BYTE_BC
	inc	iy
	ex	af, af'
; After a copy, the bit that chooses: 0, literals; 1, a new offset.
after_copy:
	add	a, a
	jr	z, after_copy_refill
after_copy_bit:
	jp	nc, literals
; A new offset: inverted gamma(H), 256 ending the stream; a byte holding the
; offset's low part and the length's first bit; the rest of gamma(L - 1).
new_offset:
	add	a, a
	jr	z, new_offset_refill
new_offset_bit:
	jp	nc, new_offset_far	; H over 1
	ex	af, af'			; H = 1: offset = 128 - (byte >> 1)
	ld	a, (hl)
	inc	hl
	srl	a
	jp	nc, near_more		; more of the length code follows
	or	#0x80			; negated offset
	LD_IXL_A
	LD_IXH_FF
near_two:				; A = the negated offset's low byte
	add	a, e			; two bytes from the ring
	ld	c, a
	ld	b, d
	RING_BYTE_BC
	RING_BYTE_BC
	inc	iy
	inc	iy
	ex	af, af'
	jp	after_copy

literals_refill:
	ZX0_REFILL literals_bit
after_literals_refill:
	ZX0_REFILL after_literals_bit
last_refill:
	ZX0_REFILL last_bit
after_copy_refill:
	ZX0_REFILL after_copy_bit
new_offset_refill:
	ZX0_REFILL new_offset_bit

last_one_far:
	ld	bc, #1
	jp	copy

; From the last offset, gamma(L) after its first bit, a 0: its next digit
; and stop bit tell 2, 3 or more bytes.
last_more:
	add	a, a
	jr	z, last_refill_digit
last_digit:
	jr	c, last_digit_one
	add	a, a
	jr	z, last_refill_stop_two
last_stop_two:
	jr	nc, last_more_two
	ex	af, af'			; two bytes
	LD_A_IXH
	inc	a
	jr	nz, last_two_far
	inc	iy
	inc	iy
	RING_SOURCE_BC
	jr	last_two_bytes
last_digit_one:
	add	a, a
	jr	z, last_refill_stop_three
last_stop_three:
	jr	nc, last_more_three
	ex	af, af'			; three bytes
	LD_A_IXH
	inc	a
	jr	nz, last_three_far
	ld	bc, #3
	add	iy, bc
	RING_SOURCE_BC
	RING_BYTE_BC
last_two_bytes:
	RING_BYTE_BC
	RING_BYTE_BC
	ex	af, af'
	jp	after_copy
last_two_far:
	ld	bc, #2
	jp	copy
last_three_far:
	ld	bc, #3
	jp	copy
last_more_two:
	ld	bc, #2
	jr	last_more_gamma
last_more_three:
	ld	bc, #3
last_more_gamma:
	call	tavik_zx0_gamma		; BC = length
	ex	af, af'
	jp	copy
last_refill_digit:
	ZX0_REFILL last_digit
last_refill_stop_two:
	ZX0_REFILL last_stop_two
last_refill_stop_three:
	ZX0_REFILL last_stop_three

; H = 1 and the length code goes on: its next digit and stop bit tell 3, 4
; or more bytes.
near_more:
	or	#0x80			; negated offset
	LD_IXL_A
	LD_IXH_FF
near_more_length:
	ex	af, af'
	add	a, a
	jr	z, near_refill_digit
near_digit:
	jr	c, near_digit_one
	add	a, a
	jr	z, near_refill_stop_two
near_stop_two:
	jr	nc, near_more_two
	ex	af, af'			; three bytes
	ld	bc, #3
	add	iy, bc
	RING_SOURCE_BC
	jr	near_three
near_digit_one:
	add	a, a
	jr	z, near_refill_stop_three
near_stop_three:
	jr	nc, near_more_three
	ex	af, af'			; four bytes
	ld	bc, #4
	add	iy, bc
	RING_SOURCE_BC
	RING_BYTE_BC
near_three:
	RING_BYTE_BC
	RING_BYTE_BC
	RING_BYTE_BC
	ex	af, af'
	jp	after_copy
near_more_two:
	ld	bc, #2
	jr	near_more_gamma
near_more_three:
	ld	bc, #3
near_more_gamma:
	call	tavik_zx0_gamma		; BC = L - 1
	inc	bc
	ex	af, af'
	jp	copy
near_refill_digit:
	ZX0_REFILL near_digit
near_refill_stop_two:
	ZX0_REFILL near_stop_two
near_refill_stop_three:
	ZX0_REFILL near_stop_three

; H over 1, or the end.
new_offset_far:
	ld	bc, #1
	add	a, a
	jr	z, far_refill_digit
far_digit:
	ccf				; the digit, stored inverted
	rl	c			; C = 2 or 3
	add	a, a
	jr	z, far_refill_stop
far_stop:
	jr	nc, far_gamma
	bit	0, c
	jr	nz, far_high		; H = 3
	ex	af, af'			; H = 2: offset = 256 - (byte >> 1)
	ld	a, (hl)
	inc	hl
	srl	a
	LD_IXL_A
	LD_IXH_FF
	jp	c, near_two
	jp	near_more_length
far_refill_digit:
	ZX0_REFILL far_digit
far_refill_stop:
	ZX0_REFILL far_stop
far_gamma:
	call	tavik_zx0_gamma_inverted	; BC = H
far_high:
	dec	b
	jr	z, done
	ex	af, af'
	dec	c
	srl	c			; C = (H - 1) / 2, carry = (H - 1) mod 2
	ld	a, (hl)
	inc	hl
	cpl
	rra				; A = low byte of offset - 1, carry = not bit 0
	cpl				; negated offset = not (offset - 1)
	LD_IXL_A
	ld	a, c
	cpl
	LD_IXH_A
	jr	c, far_more
	ld	bc, #2
	jp	copy
far_more:
	ex	af, af'
	ld	bc, #1
	call	tavik_zx0_gamma
	inc	bc
	ex	af, af'
	jp	copy

done:
	pop	iy
	pop	ix
	ret

; Literals of 2 or more: the next digit and stop bit of gamma(L) tell 2, 3
; or more; then the bytes: length mod 256, then rounds of 256.
literals_more:
	add	a, a
	jr	z, literals_refill_digit
literals_digit:
	jr	c, literals_digit_one
	add	a, a
	jr	z, literals_refill_stop_two
literals_stop_two:
	jr	nc, literals_more_two
	ex	af, af'			; two literals
	inc	iy
	inc	iy
	jr	literals_two
literals_digit_one:
	add	a, a
	jr	z, literals_refill_stop_three
literals_stop_three:
	jr	nc, literals_more_three
	ex	af, af'			; three literals
	ld	bc, #3
	add	iy, bc
	LITERAL_BYTE
literals_two:
	LITERAL_BYTE
	LITERAL_BYTE
	ex	af, af'
	jp	after_literals
literals_refill_digit:
	ZX0_REFILL literals_digit
literals_refill_stop_two:
	ZX0_REFILL literals_stop_two
literals_refill_stop_three:
	ZX0_REFILL literals_stop_three
literals_more_two:
	ld	bc, #2
	jr	literals_more_gamma
literals_more_three:
	ld	bc, #3
literals_more_gamma:
	call	tavik_zx0_gamma		; BC = length
	ex	af, af'
	add	iy, bc
	ld	a, c
	inc	b
	dec	b
	jr	nz, literals_long
	ROUNDS_OF_FOUR LITERAL_BYTE
	ex	af, af'
	jp	after_literals
literals_long:
	ld	c, b			; C = rounds of 256 after the first A bytes
	or	a
	jr	nz, literals_part
literals_round:
	dec	c
literals_part:
	ROUNDS_OF_FOUR LITERAL_BYTE
	xor	a
	inc	c
	dec	c
	jr	nz, literals_round
	ex	af, af'
	jp	after_literals

; Copies BC bytes from -IX bytes back, the bit byte in A'.
copy:
	push	hl
	LD_A_IXH
	inc	a
	jp	nz, copy_far		; from further back than 256
	LD_A_IXL
	inc	a
	jr	z, copy_fill		; from one byte back
	dec	a
	add	a, e			; source in the ring
	ld	l, a
	ld	h, d
	add	iy, bc
	ld	a, c
	inc	b
	dec	b
	jr	nz, copy_long
	ROUNDS_OF_FOUR RING_BYTE_HL
copy_done:
	pop	hl
	ex	af, af'
	jp	after_copy
copy_long:
	ld	c, b			; C = rounds of 256 after the first A bytes
	or	a
	jr	nz, copy_part
copy_round:
	dec	c
copy_part:
	ROUNDS_OF_FOUR RING_BYTE_HL
	xor	a
	inc	c
	dec	c
	jr	nz, copy_round
	jr	copy_done

; One byte repeated: all but the last 256 written alone, those also stored
; in the ring.
copy_fill:
	add	iy, bc
	ld	h, d
	ld	l, e
	dec	l
	ld	a, (hl)
	dec	b			; BC = length - 256
	jp	m, copy_fill_short
	ld	l, a
	ld	a, b
	or	c
	ld	a, l
	jr	z, copy_fill_stored	; exactly 256: B = 0
	ld	a, e			; the ring's place after the bytes not stored
	add	a, c
	ld	e, a
	ld	a, l
	ld	h, b			; H = rounds of B, then 256, bytes
	ld	b, c
	inc	c
	dec	c
	jr	z, copy_fill_plain_rounds
	inc	h
copy_fill_plain_rounds:
	ld	c, #VDP_DATA
copy_fill_plain:
	out	(c), a
	nop
	djnz	copy_fill_plain
	dec	h
	jr	nz, copy_fill_plain
	jr	copy_fill_stored	; B = 0: 256 bytes
copy_fill_short:
	ld	b, c
copy_fill_stored:
	out	(VDP_DATA), a
	ld	(de), a
	inc	e
	djnz	copy_fill_stored
	jr	copy_done

; From further back: read from video RAM into the ring where the bytes are
; to be written, then written from there; 256 bytes or more in chunks of up
; to 256 bytes.
copy_far:				; BC = length
	inc	b
	dec	b
	jr	nz, copy_far_chunk
	LD_A_IYL			; read address = write address - offset
	ADD_A_IXL
	out	(VDP_CTRL), a
	LD_A_IYH
	ADC_A_IXH
	and	#0x3F
	out	(VDP_CTRL), a		; the chip fetches the first byte
	ld	b, c
	ld	l, e			; HL = the bytes' place in the ring
	ld	h, d
	nop
	nop
copy_far_short_read:
	in	a, (VDP_DATA)
	ld	(hl), a
	inc	l
	djnz	copy_far_short_read
	LD_A_IYL			; write address
	out	(VDP_CTRL), a
	LD_A_IYH
	or	#0x40
	out	(VDP_CTRL), a
	add	iy, bc
	ld	b, c
	ld	l, e
copy_far_short_write:
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	l
	djnz	copy_far_short_write
	ld	e, l
	jp	copy_done
copy_far_chunk:				; BC = length left
	push	bc
	push	iy
	pop	hl
	push	ix
	pop	bc
	add	hl, bc			; HL = source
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
	jr	nz, copy_far_chunk
	jp	copy_done
