; SPDX-License-Identifier: MIT
; void tavik_vram_unzx0(const byte *src, unsigned vram) __sdcccall(1)
; HL = src, DE = vram. Unpacks a ZX0 stream (version 2) into video RAM.
; The write address is set once: every block leaves the chip writing where
; the next one starts. The commonest blocks are decoded inline: one to three
; literals, one byte from the last offset (read back, then written), two or
; three from the last offset of up to 255 bytes back and two to four from a
; new offset of up to 128 back, no more than the offset, read into registers
; and written. Other copies read their bytes
; back from video RAM through a buffer of 32 bytes on the stack (the stream
; may reach back 32,640 bytes; the console has 1 KB of RAM): a chunk of up
; to 32 bytes is read, then written. A copy from 32 bytes back or less that
; overlaps its own output reads the pattern once, repeats it in the buffer
; and writes it out as often as needed; a copy from one byte back is a fill;
; two bytes from further back go through registers.
;
; Registers while unpacking: HL the stream, DE the write address with bit 14
; set (the write-mode flag of the control port), IX the last offset (the
; assembler names no half of IX: zx0_stream.inc spells them), A the
; bit byte: shifted left, a 1 below its last bit tells when it is used up
; (kept in A' while bytes are written). SP points at the buffer. Changes AF,
; AF', BC, DE, HL; takes 46 bytes of stack, the return address included.
	.module tavik_vram_unzx0
	.include "tavik_ports.s"
	.include "zx0_stream.inc"
	.globl	_tavik_vram_unzx0
	.area	_CODE

; COUNT (2 to 4) bytes from A bytes back (COUNT up to A up to 255), the bit
; byte in A': read into B, H, L and A (the stream waiting on the stack while
; H and L hold bytes), then written, the gaps between the accesses filled to
; 29 T-states; then on to the next block.
	.macro	READ_BACK count
	ld	c, a			; source = destination - offset
	ld	a, e
	sub	c
	ld	c, #VDP_CTRL		; the borrow kept
	out	(c), a
	ld	a, d
	sbc	a, #0
	and	#0x3F			; read mode
	out	(c), a			; the chip fetches the first byte
	dec	c			; C = VDP_DATA
	.ifeq	count - 2
	nop
	nop
	nop
	nop
	.else
	push	hl
	nop
	nop
	.endif
	in	b, (c)
	.ifge	count - 3
	.rept	5
	nop
	.endm
	in	h, (c)
	.endif
	.ifge	count - 4
	.rept	5
	nop
	.endm
	in	l, (c)
	.endif
	.rept	5
	nop
	.endm
	in	a, (c)
	inc	c			; write address
	out	(c), e
	out	(c), d
	dec	c
	.rept	count
	inc	de
	.endm
	.ifeq	count - 2
	nop
	.endif
	out	(c), b
	.ifge	count - 3
	.rept	5
	nop
	.endm
	out	(c), h
	.endif
	.ifge	count - 4
	.rept	5
	nop
	.endm
	out	(c), l
	.endif
	.ifeq	count - 2
	.rept	5
	nop
	.endm
	.else
	pop	hl
	nop
	nop
	.endif
	out	(c), a
	ex	af, af'
	jp	copy_next
	.endm

; The interlaced Elias gamma code after its first bit, a 0: BC holds the
; value so far (1), digits (inverted when INVERT is 1) are shifted in until a
; 1 stops it; the carry is then set. Its two refills, GAMMA_REFILLS, go after
; the block, within reach of a relative jump.
	.macro	GAMMA digit, stop, refill_digit, refill_stop, invert
digit:
	add	a, a
	jr	z, refill_digit
digit'_bit:
	.ifne	invert
	ccf				; the digits stored inverted
	.endif
	rl	c
	rl	b
	add	a, a
	jr	z, refill_stop
stop:
	jr	nc, digit
	.endm

	.macro	GAMMA_REFILLS digit, stop, refill_digit, refill_stop
refill_digit:
	ZX0_REFILL digit'_bit
refill_stop:
	ZX0_REFILL stop
	.endm

BUFFER = 32

_tavik_vram_unzx0::
	push	ix
	ld	ix, #-BUFFER
	add	ix, sp
	ld	sp, ix			; the buffer
	ld	ix, #1			; last offset
	ld	a, d
	and	#0x3F
	or	#0x40
	ld	d, a
	ld	c, #VDP_CTRL		; write address: every block leaves it set
	out	(c), e
	out	(c), d
	ld	a, #0x80		; no bits left
	jr	literals

literals_refill:
	ZX0_REFILL literals_bit
after_literals_refill:
	ZX0_REFILL after_literals_bit
last_refill:
	ZX0_REFILL last_bit
copy_next_refill:
	ZX0_REFILL copy_next_bit
new_offset_refill:
	ZX0_REFILL new_offset_bit

; Literals: gamma(L), then L bytes straight to video RAM.
literals:
	add	a, a
	jr	z, literals_refill
literals_bit:
	jp	nc, literals_more
	ld	c, #VDP_DATA		; one literal
	outi
	inc	de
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
	jp	nc, last_more
	ex	af, af'			; one byte from the last offset
	ld	a, e			; source = destination - offset
	SUB_A_IXL
	ld	c, #VDP_CTRL		; the borrow kept
	out	(c), a
	ld	a, d
	SBC_A_IXH
	and	#0x3F			; read mode
	out	(c), a			; the chip fetches the byte
	inc	de
	nop
	nop
	nop
	in	a, (VDP_DATA)
	dec	de			; write address
	out	(c), e
	out	(c), d
	inc	de
	nop
	nop
	nop
	out	(VDP_DATA), a
	ex	af, af'
; After a copy, the bit that chooses: 0, literals; 1, a new offset.
copy_next:
	add	a, a
	jr	z, copy_next_refill
copy_next_bit:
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
	jr	nc, near_more		; more of the length code follows
	cpl
	sub	#127
	LD_IXL_A
	LD_IXH_0
	cp	#2
	jr	c, near_two_fill
	READ_BACK 2
near_two_fill:
	ex	af, af'
	ld	bc, #2
	jp	copy

near_refill_digit:
	ZX0_REFILL near_digit
near_refill_stop_two:
	ZX0_REFILL near_stop_two
near_refill_stop_three:
	ZX0_REFILL near_stop_three

; H = 1 and the length code goes on: its next digit and stop bit tell 3, 4
; or more bytes.
near_more:
	cpl
	sub	#127
	LD_IXL_A
	LD_IXH_0
	ex	af, af'			; the offset in A'
	add	a, a
	jr	z, near_refill_digit
near_digit:
	jr	c, near_digit_one
	add	a, a
	jr	z, near_refill_stop_two
near_stop_two:
	jp	nc, near_more_two
	ex	af, af'
	cp	#3
	jr	c, near_three_general
	READ_BACK 3
near_three_general:
	ex	af, af'
	ld	bc, #3
	jp	copy
near_digit_one:
	add	a, a
	jr	z, near_refill_stop_three
near_stop_three:
	jr	nc, near_more_three
	ex	af, af'
	cp	#4
	jr	c, near_four_general
	READ_BACK 4
near_four_general:
	ex	af, af'
	ld	bc, #4
	jp	copy
near_more_two:
	ld	bc, #2
	jr	near_more_gamma
near_more_three:
	ld	bc, #3
near_more_gamma:
	GAMMA	near_gamma, near_gamma_stop, near_gamma_refill, near_gamma_refill_stop, 0	; BC = L - 1
	inc	bc
	jp	copy
	GAMMA_REFILLS	near_gamma, near_gamma_stop, near_gamma_refill, near_gamma_refill_stop


last_refill_digit:
	ZX0_REFILL last_digit
last_refill_stop:
	ZX0_REFILL last_stop

; From the last offset, gamma(L) after its first bit, a 0: its next digit
; and stop bit tell 2, 3 or more bytes.
last_more:
	ld	bc, #1
	add	a, a
	jr	z, last_refill_digit
last_digit:
	rl	c			; C = 2 or 3
	add	a, a
	jr	z, last_refill_stop
last_stop:
	jp	nc, last_long
	ex	af, af'			; 2 or 3 bytes: through registers when the
	LD_A_IXH			; offset is 255 or under and not under them
	or	a
	jp	nz, last_short_general
	LD_A_IXL
	cp	c
	jp	c, last_short_general
	bit	0, c
	jr	nz, last_three
	READ_BACK 2
last_three:
	READ_BACK 3
last_short_general:
	ex	af, af'
	jp	copy
last_long:
	GAMMA	last_gamma, last_gamma_stop, last_gamma_refill, last_gamma_refill_stop, 0	; BC = length
	jp	copy
	GAMMA_REFILLS	last_gamma, last_gamma_stop, last_gamma_refill, last_gamma_refill_stop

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
	jr	c, far_high
	GAMMA	far_high_gamma, far_high_stop, far_high_refill, far_high_refill_stop, 1	; BC = H
far_high:
	dec	b
	jp	z, done
	ex	af, af'
	dec	c
	srl	c			; C = (H - 1) / 2, carry = (H - 1) mod 2
	ld	a, (hl)
	inc	hl
	cpl
	rra				; A = low byte of offset - 1, carry = not bit 0
	ld	b, c
	ld	c, a
	inc	bc
	push	bc
	pop	ix			; flags kept
	jp	nc, copy_two		; bit 0 was 1: length - 1 = 1
	ex	af, af'			; bit 0 was 0: more of the length code follows
	ld	bc, #1
	GAMMA	far_gamma, far_gamma_stop, far_gamma_refill, far_gamma_refill_stop, 0
	inc	bc
	jp	copy
	GAMMA_REFILLS	far_gamma, far_gamma_stop, far_gamma_refill, far_gamma_refill_stop
	GAMMA_REFILLS	far_high_gamma, far_high_stop, far_high_refill, far_high_refill_stop
far_refill_digit:
	ZX0_REFILL far_digit
far_refill_stop:
	ZX0_REFILL far_stop

; Literals of 2 or more: the next digit and stop bit of gamma(L) tell 2, 3
; or more.
literals_more:
	add	a, a
	jr	z, literals_refill_digit
literals_digit:
	jr	c, literals_digit_one
	add	a, a
	jr	z, literals_refill_stop_two
literals_stop_two:
	jr	nc, literals_more_two
	ld	c, #VDP_DATA		; two literals
	outi
	inc	de
	inc	de
	nop
	outi
	jp	after_literals
literals_digit_one:
	add	a, a
	jr	z, literals_refill_stop_three
literals_stop_three:
	jr	nc, literals_more_three
	ld	c, #VDP_DATA		; three literals
	outi
	inc	de
	inc	de
	nop
	outi
	inc	de
	nop
	nop
	outi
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
	GAMMA	literals_gamma, literals_gamma_stop, literals_gamma_refill, literals_gamma_refill_stop, 0	; BC = length
	ex	af, af'
	ex	de, hl			; DE = destination after the block
	add	hl, bc
	ex	de, hl
	ld	a, c
	ld	c, #VDP_DATA
	inc	b
	dec	b
	jr	nz, literals_long
	ld	b, a
literal:
	outi
	nop
	jp	nz, literal
literals_done:
	ex	af, af'
	jp	after_literals

literals_long:				; A = length mod 256, B = length / 256
	push	de
	ld	d, b			; D = rounds of B, then 256, bytes
	ld	b, a
	or	a
	jr	z, literals_round
	inc	d
literals_round:
	outi
	nop
	jp	nz, literals_round
	dec	d
	jp	nz, literals_round
	pop	de
	jr	literals_done
	GAMMA_REFILLS	literals_gamma, literals_gamma_stop, literals_gamma_refill, literals_gamma_refill_stop

done:
	ld	hl, #BUFFER
	add	hl, sp
	ld	sp, hl
	pop	ix
	ret

; Two bytes from BC bytes back (a new offset, over 128), the bit byte in A':
; read into B and A, then written, the gaps between the accesses filled to
; 29 T-states.
copy_two:
	ld	a, e			; source = destination - offset
	sub	c
	ld	c, #VDP_CTRL		; the borrow kept
	out	(c), a
	ld	a, d
	sbc	a, b
	and	#0x3F			; read mode
	out	(c), a			; the chip fetches the first byte
	nop
	nop
	nop
	nop
	nop
	in	a, (VDP_DATA)
	ld	b, a
	nop
	nop
	nop
	nop
	in	a, (VDP_DATA)
	out	(c), e			; write address
	out	(c), d
	dec	c
	inc	de
	inc	de
	nop
	out	(c), b
	nop
	nop
	nop
	nop
	nop
	out	(c), a
	ex	af, af'
	jp	copy_next

; Copies BC bytes from IX bytes back. A copy of up to BUFFER bytes that does
; not overlap its own output is read whole into the buffer, then written,
; the bit byte kept in A'. Others go the general way, the stream and the bit
; byte waiting on the stack above the buffer.
copy:
	ex	af, af'
	push	hl			; the buffer at SP + 2
	ld	a, b
	or	a
	jr	nz, copy_offset
	ld	a, c
	cp	#BUFFER + 1
	jr	nc, copy_offset
	LD_A_IXH
	or	a
	jr	nz, copy_short
	LD_A_IXL
	cp	c
	jr	c, copy_offset		; longer than the offset
copy_short:				; C = length
	ld	b, c
	ld	a, e			; source = destination - offset
	SUB_A_IXL
	ld	c, #VDP_CTRL		; the borrow kept
	out	(c), a
	ld	a, d
	SBC_A_IXH
	and	#0x3F			; read mode
	out	(c), a			; the chip fetches the first byte
	ld	a, b
	ld	hl, #2
	add	hl, sp
	dec	c			; C = VDP_DATA
copy_short_read:
	ini
	nop
	jp	nz, copy_short_read
	inc	c			; write address
	out	(c), e
	out	(c), d
	ld	b, a
	ld	hl, #2
	add	hl, sp
	dec	c
copy_short_write:
	outi
	nop
	jp	nz, copy_short_write
	add	a, e			; destination + length
	ld	e, a
	adc	a, d
	sub	e
	ld	d, a
	pop	hl
	ex	af, af'
	jp	copy_next
copy_offset:
	push	ix
	pop	hl			; HL = offset
copy_general:
	ex	af, af'
	push	af			; the buffer at SP + 4
	ld	a, h
	or	a
	jr	nz, copy_chunk
	ld	a, l
	dec	a
	jp	z, copy_fill
	cp	#BUFFER
	jr	nc, copy_chunk		; offset over BUFFER
	inc	b
	dec	b
	jp	nz, copy_pattern
	cp	c
	jp	c, copy_pattern		; offset up to the length
; Chunks of min(length, BUFFER) bytes, none longer than the offset: each is
; read whole, then written.
copy_chunk:				; BC = length left, DE = destination
	ld	a, #BUFFER		; A = chunk = min(length, BUFFER)
	inc	b
	dec	b
	jr	nz, copy_chunk_size
	cp	c
	jr	c, copy_chunk_size
	ld	a, c
copy_chunk_size:
	ld	h, a
	ld	a, c			; length left - chunk
	sub	h
	ld	c, a
	jr	nc, copy_chunk_left
	dec	b
copy_chunk_left:
	push	bc			; the buffer at SP + 6
	ld	b, h			; B = chunk
	push	ix
	pop	hl
	ld	a, e			; source = destination - offset
	sub	l
	ld	l, a
	ld	a, d
	sbc	a, h
	and	#0x3F			; read mode
	ld	h, a
	ld	c, #VDP_CTRL
	out	(c), l
	out	(c), h			; the chip fetches the first byte
	ld	a, b
	dec	c			; C = VDP_DATA
	ld	hl, #6
	add	hl, sp
copy_read:
	ini
	nop
	jp	nz, copy_read
	inc	c			; write address
	out	(c), e
	out	(c), d
	dec	c
	ld	b, a
	ld	hl, #6
	add	hl, sp
copy_write:
	outi
	nop
	jp	nz, copy_write
	add	a, e			; destination + chunk
	ld	e, a
	adc	a, d
	sub	e
	ld	d, a
	pop	bc
	ld	a, b
	or	c
	jr	nz, copy_chunk
copy_done:
	pop	af
	pop	hl
	jp	copy_next

; One byte repeated: read once, written BC times.
copy_fill:
	ld	h, b
	ld	l, c
	add	hl, de
	push	hl			; the destination after the copy
	ld	h, d			; read address: destination - 1
	ld	l, e
	dec	hl
	res	6, h
	ld	a, c
	ld	c, #VDP_CTRL
	out	(c), l
	out	(c), h			; the chip fetches the byte
	ld	h, b			; H = rounds of B, then 256, bytes
	ld	b, a			; B = length mod 256 (0 stands for 256)
	or	a
	jr	z, copy_fill_read
	inc	h
copy_fill_read:
	in	a, (VDP_DATA)
	out	(c), e			; write address
	out	(c), d
	pop	de
	nop
	nop
copy_fill_byte:
	out	(VDP_DATA), a
	nop
	dec	b
	jp	nz, copy_fill_byte
	dec	h
	jp	nz, copy_fill_byte
	jp	copy_done

; An offset of 2 to BUFFER under the length: the offset's bytes are read once
; and repeated in the buffer up to the length (at most the largest multiple
; of the offset that fits), then written out in rounds.
copy_pattern:				; L = offset, BC = length, DE = destination
	push	bc			; the length, the buffer at SP + 6
	ld	a, e			; source = destination - offset
	sub	l
	ld	c, a
	ld	a, d
	sbc	a, #0
	and	#0x3F			; read mode
	ld	b, l			; B = offset
	ld	l, c
	ld	h, a
	ld	c, #VDP_CTRL
	out	(c), l
	out	(c), h			; the chip fetches the first byte
	dec	c
	ld	a, b			; A = offset
	ld	hl, #6
	add	hl, sp
copy_pattern_read:
	ini
	nop
	jp	nz, copy_pattern_read
	inc	c			; write address
	out	(c), e
	out	(c), d
	; round = length when it fits the buffer, else the largest multiple
	; of the offset that does
	pop	hl			; HL = length
	push	hl
	ld	b, a			; B = offset
	inc	h
	dec	h
	jr	nz, copy_pattern_multiple
	ld	a, l
	cp	#BUFFER + 1
	jr	c, copy_pattern_round
copy_pattern_multiple:
	ld	a, b
copy_pattern_add:
	add	a, b
	cp	#BUFFER + 1
	jr	c, copy_pattern_add
	sub	b
copy_pattern_round:			; A = round, B = offset
	push	de			; the destination, the buffer at SP + 8
	push	af			; the round, the buffer at SP + 10
	sub	b
	jr	z, copy_pattern_repeated
	ld	c, a			; repeat the offset's bytes: round - offset
	ld	a, b
	ld	b, #0
	ld	hl, #10
	add	hl, sp
	ld	e, l
	ld	d, h
	add	a, e
	ld	e, a
	adc	a, d
	sub	e
	ld	d, a			; DE = buffer + offset
	ldir
copy_pattern_repeated:
	pop	af			; A = round
	pop	de			; DE = destination
	pop	hl			; HL = length
	push	hl
	add	hl, de
	ex	(sp), hl		; the destination after the copy; HL = length
	ex	de, hl			; DE = length left
	ld	c, #VDP_DATA
copy_pattern_write:			; A = round
	ld	h, a			; H = min(length left, round)
	inc	d
	dec	d
	jr	nz, copy_pattern_size
	cp	e
	jr	c, copy_pattern_size
	ld	h, e
copy_pattern_size:
	ld	l, a			; length left - H
	ld	a, e
	sub	h
	ld	e, a
	jr	nc, copy_pattern_left
	dec	d
copy_pattern_left:
	ld	b, h
	ld	a, l
	ld	hl, #6
	add	hl, sp
copy_pattern_byte:
	outi
	nop
	jp	nz, copy_pattern_byte
	ld	l, a
	ld	a, d
	or	e
	ld	a, l
	jr	nz, copy_pattern_write
	pop	de			; the destination after the copy
	jp	copy_done
