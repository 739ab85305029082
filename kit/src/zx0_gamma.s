; SPDX-License-Identifier: MIT
; The length codes of tavik_vram_unzx0_window. HL = the stream, A = the bit byte (shifted
; left, a 1 below its last bit), BC = 1 after the code's first bit, a 0, was
; read; they return the value in BC, the carry set. Change AF, BC, HL.
	.module tavik_zx0_gamma
	.include "zx0_stream.inc"
	.area	_CODE

; The interlaced Elias gamma code after its first bit, a 0, was read: BC
; holds the value so far (1), digits are shifted in until a 1 stops it.
tavik_zx0_gamma::
	add	a, a
	jr	z, gamma_refill_digit
gamma_digit:
	rl	c
	rl	b
	add	a, a
	jr	z, gamma_refill_stop
gamma_stop:
	jr	nc, tavik_zx0_gamma
	ret
gamma_refill_digit:
	ZX0_REFILL gamma_digit
gamma_refill_stop:
	ZX0_REFILL gamma_stop

; The same code with its digits inverted.
tavik_zx0_gamma_inverted::
	add	a, a
	jr	z, inverted_refill_digit
inverted_digit:
	ccf
	rl	c
	rl	b
	add	a, a
	jr	z, inverted_refill_stop
inverted_stop:
	jr	nc, tavik_zx0_gamma_inverted
	ret
inverted_refill_digit:
	ZX0_REFILL inverted_digit
inverted_refill_stop:
	ZX0_REFILL inverted_stop
