; void tavik_vram_unzx0(const byte *src, unsigned vram) __sdcccall(1)
; HL = src, DE = vram. Unpacks a ZX0 stream (version 2) into video RAM.
; Copies read their bytes back from video RAM one at a time, so no buffer
; in RAM is needed.
;
; Registers while unpacking: HL the stream, DE the write address with bit 14
; set (the write-mode flag of the control port), IX the last offset, A the
; bit byte: shifted left, a 1 below its last bit tells when it is used up.
; IX is kept on the stack. Changes AF, BC, DE, HL.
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
	call	bit
	jr	c, new_offset
	call	gamma			; copy from the last offset
	call	copy
	call	bit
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
	call	bit
	jr	nc, literals
	jr	new_offset
done:
	pop	ix
	ret

; The next bit of the stream into carry.
bit:
	add	a, a
	ret	nz
	ld	a, (hl)
	inc	hl
	rla
	ret

; Interlaced Elias gamma code into BC.
gamma:
	ld	bc, #1
gamma_next:
	call	bit
	ret	c
gamma_value:
	call	bit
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
	call	bit
	ret	c
	call	bit
	ccf
	rl	c
	rl	b
	jr	inverted_next

; Copies BC bytes from IX bytes back, byte by byte, keeping A and HL.
copy:
	push	af
	push	hl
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
