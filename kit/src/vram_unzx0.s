; SPDX-License-Identifier: MIT
; void tavik_vram_unzx0(const byte *src, unsigned vram) __sdcccall(1)
; HL = src, DE = vram. Unpacks a ZX0 stream (version 2) into video RAM.
; Copies read their bytes back from video RAM through a buffer of 32 bytes
; on the stack (the stream may reach back 32,640 bytes; the console has 1 KB
; of RAM).
;
; Registers while unpacking: HL the stream, DE the write address with bit 14
; set (the write-mode flag of the control port), IX the last offset, A the
; bit byte: shifted left, a 1 below its last bit tells when it is used up.
; IX is kept on the stack. Changes AF, BC, DE, HL; takes 48 bytes of stack,
; the return address included.
	.module tavik_vram_unzx0
	.include "tavik_ports.s"
	.globl	_tavik_vram_unzx0
	.area	_CODE

_tavik_vram_unzx0::
	push	ix
	ld	ix, #1
	ld	a, d
	and	#0x3F
	or	#0x40
	ld	d, a
	ld	a, #0x80		; no bits left
literals:
	call	gamma			; BC = length
	push	af
	ld	a, e
	out	(VDP_CTRL), a
	ld	a, d
	out	(VDP_CTRL), a
	ex	(sp), hl		; wait after the address set-up
	ex	(sp), hl
literal:
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
	inc	de
	dec	bc
	ld	a, b
	or	c
	jr	nz, literal
	pop	af
	add	a, a			; next bit into carry
	call	z, refill
	jr	c, new_offset
	call	gamma			; copy from the last offset
	call	copy
	add	a, a			; next bit into carry
	call	z, refill
	jr	nc, literals
new_offset:
	call	gamma_inverted		; BC = high part H, 256 ends the stream
	dec	b
	jr	z, done
	push	af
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
	jr	c, long_copy
	pop	af			; bit 0 was 1: length - 1 = 1
	ld	bc, #2
	jr	copy_new
long_copy:
	pop	af			; bit 0 was 0: more of the length code follows
	call	gamma_digit
	inc	bc
copy_new:
	call	copy
	add	a, a			; next bit into carry
	call	z, refill
	jr	nc, literals
	jr	new_offset
done:
	pop	ix
	ret

; A new bit byte when the last is used up (add a, a gave zero, the carry is
; its closing 1): its top bit into carry, a 1 shifted in below.
refill:
	ld	a, (hl)
	inc	hl
	rla
	ret

; Interlaced Elias gamma code into BC.
gamma:
	ld	bc, #1
gamma_next:
	add	a, a			; next bit into carry
	call	z, refill
	ret	c
gamma_value:
	add	a, a			; next bit into carry
	call	z, refill
	rl	c
	rl	b
	jr	gamma_next
gamma_digit:				; the code after a leading 0
	ld	bc, #1
	jr	gamma_value

; The same code with its digits inverted.
gamma_inverted:
	ld	bc, #1
inverted_next:
	add	a, a			; next bit into carry
	call	z, refill
	ret	c
	add	a, a			; next bit into carry
	call	z, refill
	ccf
	rl	c
	rl	b
	jr	inverted_next

; Copies BC bytes from IX bytes back, keeping A and HL. A chunk of up to
; BUFFER bytes is read from video RAM into a buffer on the stack and written
; out again; an offset up to BUFFER is a pattern that repeats, read once and
; written for the whole length (one byte, offset 1, as a fill). Copies of
; fewer than SHORT bytes go byte by byte, each read and written at once.
BUFFER = 32
SHORT = 6				; shorter copies go byte by byte
copy:
	push	af
	push	hl
	ld	a, b			; short copies go byte by byte
	or	a
	jr	nz, copy_buffered
	ld	a, c
	cp	#SHORT
	jr	nc, copy_buffered
	push	ix
	pop	hl
	ld	a, e
	sub	l
	ld	l, a
	ld	a, d
	sbc	a, h
	and	#0x3F			; read mode
	ld	h, a
copy_byte:
	ld	a, l			; read address: the chip fetches the byte
	out	(VDP_CTRL), a
	ld	a, h
	out	(VDP_CTRL), a
	inc	hl
	dec	bc
	ld	a, b
	or	c			; Z after the last byte, kept to the loop test
	in	a, (VDP_DATA)
	push	af
	ld	a, e			; write address
	out	(VDP_CTRL), a
	ld	a, d
	out	(VDP_CTRL), a
	inc	de
	pop	af
	nop
	out	(VDP_DATA), a
	jr	nz, copy_byte
	pop	hl
	pop	af
	ret
copy_buffered:
	ld	hl, #-BUFFER
	add	hl, sp
	ld	sp, hl			; the buffer
copy_chunk:
	ld	a, #BUFFER		; A = chunk = min(length, offset, BUFFER)
	inc	b
	dec	b
	jr	nz, copy_length_done
	cp	c
	jr	c, copy_length_done
	ld	a, c
copy_length_done:
	push	ix
	pop	hl
	inc	h
	dec	h
	jr	nz, copy_offset_done
	cp	l
	jr	c, copy_offset_done
	ld	a, l
copy_offset_done:
	push	bc			; length, under the buffer's address
	ld	b, a
	ld	c, a			; B = C = chunk
	push	de
	ex	de, hl
	push	ix
	pop	de
	or	a
	sbc	hl, de			; source = destination - offset
	pop	de
	res	6, h			; read mode
	ld	a, l
	out	(VDP_CTRL), a
	ld	a, h
	out	(VDP_CTRL), a		; the chip fetches the first byte
	ld	hl, #2
	add	hl, sp			; HL = buffer
copy_read:
	in	a, (VDP_DATA)
	ld	(hl), a
	inc	hl
	djnz	copy_read
	ld	a, e			; write address
	out	(VDP_CTRL), a
	ld	a, d
	out	(VDP_CTRL), a
	push	ix
	pop	hl
	inc	h
	dec	h
	jr	nz, copy_straight
	ld	a, #BUFFER
	cp	l
	jr	nc, copy_pattern
copy_straight:				; offset over BUFFER: write the chunk
	ld	hl, #2
	add	hl, sp
	ld	b, c
	ld	a, c
	ld	c, #VDP_DATA
copy_write:
	outi
	nop
	jr	nz, copy_write
	ld	h, b			; B = 0: HL = chunk
	ld	l, a
	ex	de, hl
	add	hl, de			; destination + chunk
	ex	de, hl
	pop	bc
	ld	a, c			; length - chunk
	sub	l
	ld	c, a
	jr	nc, copy_straight_next
	dec	b
copy_straight_next:
	ld	a, b
	or	c
	jr	nz, copy_chunk
	jr	copy_done
copy_pattern:				; offset up to BUFFER: repeat the C bytes read
	pop	hl			; length
	add	hl, de
	push	hl			; the destination after the copy
	or	a
	sbc	hl, de
	ex	de, hl			; DE = length
	ld	hl, #2
	add	hl, sp
	dec	c
	jr	z, copy_fill
	inc	c
	ld	b, c
copy_pattern_byte:
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
	dec	b
	jr	nz, copy_pattern_next
	ld	b, c
	ld	hl, #2
	add	hl, sp
copy_pattern_next:
	dec	de
	ld	a, d
	or	e
	jr	nz, copy_pattern_byte
	pop	de
	jr	copy_done
copy_fill:				; one byte repeated
	ld	a, (hl)
	ld	b, e			; B = length mod 256 (0 stands for 256)
	dec	de
	inc	d			; D = rounds of B, then 256, bytes
copy_fill_byte:
	out	(VDP_DATA), a
	nop
	nop
	djnz	copy_fill_byte
	dec	d
	jr	nz, copy_fill_byte
	pop	de
copy_done:
	ld	hl, #BUFFER
	add	hl, sp
	ld	sp, hl
	pop	hl
	pop	af
	ret
