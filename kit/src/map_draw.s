; SPDX-License-Identifier: MIT
; void tavik_map_draw(const tavik_map *map, unsigned x, unsigned y) __sdcccall(1)
; void tavik_map_row(const tavik_map *map, unsigned x, unsigned y, byte row) __sdcccall(1)
; void tavik_map_column(const tavik_map *map, unsigned x, unsigned y, byte column) __sdcccall(1)
; HL = map, DE = x, y (then row or column) on the stack (removed here).
; The window's character (c, r) is the map's character (x + c, y + r),
; character 0 past the map's right or bottom edge. Uses a 23-byte frame on
; the stack (45 bytes of stack in all, the return address included).
; Changes AF, BC, DE, HL; keeps IX, IY and AF' (used inside).
	.module tavik_map_draw
	.include "tavik_ports.s"
	.globl	_tavik_map_draw
	.globl	_tavik_map_row
	.globl	_tavik_map_column
	.area	_CODE

; The frame, below IX (IX + 8: y, IX + 10: row or column).
F_SIZE	= 23
F_CELLS	= -23	; 2: the map's cells, then those of the window's first
		;    row from its first map column
F_MW	= -21	; 2: map width in map cells
F_MH	= -19	; 2: map height
F_TILES	= -17	; 2: metatiles
F_W	= -15	; metatile width
F_H	= -14	; metatile height (the 10 bytes of tavik_map)
F_RB	= -13	; 2: metatiles + sub-row * width
F_SR	= -11	; sub-row: the character row inside the map row
F_SC	= -10	; the first window column's column inside its metatile
F_K0	= -9	; characters of the first map cell when the window starts
		;    inside one (0 when on its left edge)
F_NF	= -8	; rounds of the whole-cell loop (0: the row ends inside
		;    its first map cell)
F_KL	= -7	; characters of the last, partial, map cell
F_VIS	= -6	; window columns inside the map
F_ROWS	= -5	; window rows inside the map
F_ENTRY	= -4	; 2: where a row enters its whole-cell loop
F_MODE	= -2	; 0 draw, 1 row, 2 column
F_TAIL	= -1	; column: rows below the map

_tavik_map_draw::
	ld	c, #0
	jr	start
_tavik_map_row::
	ld	c, #1
	jr	start
_tavik_map_column::
	ld	c, #2
start:
	push	ix
	push	iy
	ex	af, af'
	push	af
	ex	af, af'
	ld	ix, #0
	add	ix, sp
	ld	iy, #-F_SIZE
	add	iy, sp
	ld	sp, iy
	ld	F_MODE(ix), c
	push	de			; x
	push	iy
	pop	de
	ld	bc, #10
	ldir				; the map's fields
	; IY = the multiplication for W x H
	ld	a, F_W(ix)
	dec	a
	add	a, a
	add	a, a
	add	a, F_H(ix)
	dec	a
	add	a, a
	ld	e, a
	ld	d, #0
	ld	hl, #times_table
	add	hl, de
	ld	a, (hl)
	inc	hl
	ld	h, (hl)
	ld	l, a
	push	hl
	pop	iy
	pop	de			; DE = x
window:
	; the window's columns inside the map: min(32, W * MW - x), none when
	; x is past it; a column's window column is x + column
	ld	l, F_MW(ix)
	ld	h, F_MW+1(ix)
	ld	a, F_W(ix)
	call	times_a
	or	a
	sbc	hl, de
	jr	c, 2$
	jr	z, 2$
	ld	a, F_MODE(ix)
	bit	1, a			; keeps the carry clear
	jr	z, 1$
	ld	c, 10(ix)
	ld	b, #0
	ex	de, hl
	add	hl, bc
	ex	de, hl
	or	a
	sbc	hl, bc
1$:	ld	a, #32
	call	clamp
	jr	3$
2$:	xor	a
3$:	ld	F_VIS(ix), a
	push	de
	; the rows likewise, from y (a row's window row is y + row)
	ld	e, 8(ix)
	ld	d, 9(ix)
	ld	l, F_MH(ix)
	ld	h, F_MH+1(ix)
	ld	a, F_H(ix)
	call	times_a
	or	a
	sbc	hl, de
	jr	c, 5$
	jr	z, 5$
	ld	a, F_MODE(ix)
	dec	a
	jr	nz, 4$
	ld	c, 10(ix)
	ld	b, #0
	ex	de, hl
	add	hl, bc
	ex	de, hl
	or	a
	sbc	hl, bc
4$:	ld	a, #24
	call	clamp
	jr	6$
5$:	xor	a
6$:	ld	F_ROWS(ix), a
	ld	b, d
	ld	c, e			; BC = y
	pop	de			; DE = x
	call	place
	ld	a, F_MODE(ix)
	or	a
	jr	z, draw
	dec	a
	jp	nz, column

; ---- one row: name table row 'row' ----
one_row:
	ld	a, F_ROWS(ix)
	or	a
	jr	z, 1$
	ld	F_ROWS(ix), #1
1$:	ld	l, 10(ix)
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, hl
	ld	de, #0x5800		; name table, write
	add	hl, de
	ld	a, l
	out	(VDP_CTRL), a
	ld	a, h
	out	(VDP_CTRL), a
	ld	hl, #32
	ld	a, F_ROWS(ix)
	or	a
	jr	z, 2$
	call	put_row
	ld	a, #32
	sub	F_VIS(ix)
	call	nz, zeros_a
	jp	leave
2$:	call	zeros
	jp	leave

; ---- the whole window ----
draw:
	xor	a
	out	(VDP_CTRL), a
	ld	a, #0x58
	out	(VDP_CTRL), a
	ld	a, #24
	sub	F_ROWS(ix)
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, hl
	push	hl			; characters below the map
	ld	a, F_ROWS(ix)
	or	a
	jr	z, 2$
	ld	e, F_CELLS(ix)
	ld	d, F_CELLS+1(ix)
	ld	c, F_RB(ix)
	ld	b, F_RB+1(ix)
1$:	push	de
	push	bc
	call	put_row_at
	ld	a, #32
	sub	F_VIS(ix)		; right of the map
	call	nz, zeros_a
	pop	bc
	pop	de
	dec	F_ROWS(ix)
	jr	z, 2$
	ld	a, F_SR(ix)		; the next sub-row
	inc	a
	cp	F_H(ix)
	jr	z, 3$
	ld	F_SR(ix), a
	ld	a, c
	add	a, F_W(ix)
	ld	c, a
	jr	nc, 1$
	inc	b
	jr	1$
3$:	xor	a			; or the next map row
	ld	F_SR(ix), a
	ld	c, F_TILES(ix)
	ld	b, F_TILES+1(ix)
	ld	a, e
	add	a, F_MW(ix)
	ld	e, a
	ld	a, d
	adc	a, F_MW+1(ix)
	ld	d, a
	jr	1$
2$:	pop	hl
	call	zeros
	jp	leave

; HL zeros at the current address (none when HL = 0), 32 T-states each.
zeros:
	ld	a, h
	or	l
	ret	z
	ld	b, l
	dec	hl
	inc	h
	xor	a
1$:	out	(VDP_DATA), a
	nop
	nop
	djnz	1$
	dec	h
	jr	nz, 1$
	ret

; A zeros (1 to 255).
zeros_a:
	ld	b, a
	xor	a
1$:	out	(VDP_DATA), a
	nop
	nop
	djnz	1$
	ret

; ---- one column: name table column 'column' ----
column:
	ld	a, #24
	sub	F_ROWS(ix)
	ld	F_TAIL(ix), a
	ld	e, 10(ix)
	ld	d, #0x58		; DE = name table column, write
	ld	a, F_ROWS(ix)
	or	a
	jp	z, col_tail
	ex	af, af'			; A' = rows left
	exx
	push	bc			; the caller's BC', DE', HL'
	push	de
	push	hl
	ld	a, F_RB(ix)
	add	a, F_SC(ix)
	ld	c, a
	ld	a, F_RB+1(ix)
	adc	a, #0
	ld	b, a			; BC' = the first map cell's metatile row
	ld	l, F_CELLS(ix)
	ld	h, F_CELLS+1(ix)	; HL' = the map cell
	ld	e, F_MW(ix)
	ld	d, F_MW+1(ix)		; DE' = the map's width
	ld	a, (hl)
	add	hl, de
	push	hl
	call	cell_times
	ex	(sp), hl
	ld	a, F_TILES(ix)		; BC' = the other map cells' metatile row
	add	a, F_SC(ix)
	ld	c, a
	ld	a, F_TILES+1(ix)
	adc	a, #0
	ld	b, a
	exx
	pop	hl			; HL = the character
	ld	c, F_W(ix)
	ld	a, F_H(ix)
	sub	F_SR(ix)
	ld	b, a			; the first map cell's rows
	ex	af, af'
	sub	b
	jr	nc, 1$
	add	a, b			; fewer rows left than the map cell has
	ld	b, a
	xor	a
1$:	ex	af, af'
; B rows (C = W) from the character at HL, at name table address DE; then
; the map cell at HL' below, from the metatile row BC' (DE' = the map's
; width), while A' rows are left.
col_char:
	ld	a, e
	out	(VDP_CTRL), a
	ld	a, d
	out	(VDP_CTRL), a
	ld	a, e			; the next row's address
	add	a, #32
	ld	e, a
	jr	nc, 2$
	inc	d
2$:	ld	a, (hl)
	out	(VDP_DATA), a
	ld	a, l			; the character below
	add	a, c
	ld	l, a
	jr	nc, 3$
	inc	h
3$:	djnz	col_char
	ex	af, af'
	or	a
	jr	z, 5$
	ld	b, F_H(ix)
	sub	b
	jr	nc, 4$
	add	a, b
	ld	b, a
	xor	a
4$:	ex	af, af'
	exx
	ld	a, (hl)
	add	hl, de
	push	hl
	call	cell_times
	ex	(sp), hl
	exx
	pop	hl
	jp	col_char
5$:	exx
	pop	hl
	pop	de
	pop	bc
	exx

col_tail:
	ld	b, F_TAIL(ix)
	inc	b
	jr	5$
4$:	ld	a, e
	out	(VDP_CTRL), a
	ld	a, d
	out	(VDP_CTRL), a
	ld	a, e
	add	a, #32
	ld	e, a
	jr	nc, 6$
	inc	d
6$:	xor	a
	out	(VDP_DATA), a
5$:	djnz	4$

leave:
	ld	a, F_MODE(ix)
	ld	sp, ix
	ex	af, af'
	pop	af
	ex	af, af'
	pop	iy
	pop	ix
	pop	bc			; return address
	pop	hl			; y
	or	a
	jr	z, 1$
	inc	sp			; row or column
1$:	push	bc
	ret

; ---- the window's origin ----
; DE = X, BC = Y, F_VIS and F_ROWS the window's columns and rows inside
; the map: when there are both, where its first row starts.
place:
	ld	a, F_VIS(ix)
	or	a
	jr	nz, 1$
	ld	F_ROWS(ix), a		; nothing of the map in the window
	ret
1$:	ld	a, F_ROWS(ix)
	or	a
	ret	z
	ex	de, hl			; HL = X
	push	bc
	ld	c, F_W(ix)
	call	divide
	ld	F_SC(ix), a
	pop	bc
	push	hl			; map column
	ld	h, b
	ld	l, c
	ld	c, F_H(ix)
	call	divide
	ld	F_SR(ix), a
	ex	de, hl			; DE = map row
	ld	c, F_MW(ix)
	ld	b, F_MW+1(ix)
	call	multiply		; HL = map row * MW
	pop	de
	add	hl, de
	ld	e, F_CELLS(ix)
	ld	d, F_CELLS+1(ix)
	add	hl, de
	ld	F_CELLS(ix), l
	ld	F_CELLS+1(ix), h
	; F_RB = metatiles + sub-row * W
	ld	l, F_TILES(ix)
	ld	h, F_TILES+1(ix)
	ld	e, F_W(ix)
	ld	d, #0
	ld	b, F_SR(ix)
	inc	b
	jr	3$
2$:	add	hl, de
3$:	djnz	2$
	ld	F_RB(ix), l
	ld	F_RB+1(ix), h
	ld	a, F_MODE(ix)
	cp	#2
	ret	z			; a column needs no more
row_setup:
	; a row: K0 characters of the first map cell when the window starts
	; inside one (and all it shows of it when the row ends there too: then
	; F_NF = 0), the whole-cell loop's F_NF rounds from F_ENTRY, then F_KL
	; characters of a last map cell
	ld	a, F_W(ix)
	ld	c, a			; C = W
	sub	F_SC(ix)
	ld	b, a			; B = the first map cell's characters
	ld	a, F_VIS(ix)
	sub	b
	jr	nc, 1$
	add	a, b
	ld	F_K0(ix), a		; the row ends inside the first map cell
	xor	a
	ld	F_NF(ix), a
	ret
1$:	ld	e, a			; E = characters after the first map cell
	ld	a, F_SC(ix)
	or	a
	jr	z, 2$
	ld	a, b
2$:	ld	F_K0(ix), a
	ld	a, c
	cp	#3
	jr	z, 5$
	ld	a, e			; W = 1, 2, 4: D = E / W, A = E mod W
	ld	d, a
	srl	c
	jr	z, 4$
3$:	srl	d
	dec	c
	jr	nz, 3$
4$:	ld	c, F_W(ix)
	dec	c
	and	c
	jr	6$
5$:	ld	a, e			; W = 3
	ld	d, #-1
7$:	inc	d
	sub	c
	jr	nc, 7$
	add	a, c
6$:	ld	F_KL(ix), a
	inc	d			; D = map cells in the loop
	ld	b, d			; B = rounds, C = the first round's copy * W
	ld	c, #0
	ld	a, F_W(ix)
	cp	#2
	jr	z, 8$
	jr	nc, 9$
	ld	a, d			; W = 1: 4 map cells a round
	add	a, #3
	srl	a
	srl	a
	ld	b, a
	xor	a
	sub	d
	and	#3
	ld	c, a
	jr	9$
8$:	ld	a, d			; W = 2: 2 map cells a round
	inc	a
	srl	a
	ld	b, a
	ld	a, d
	and	#1
	add	a, a
	ld	c, a
9$:	ld	F_NF(ix), b
	ld	a, c
	add	a, F_SC(ix)
	ld	l, a			; the entry's number in the size's four
	ld	a, F_W(ix)
	dec	a
	add	a, a
	add	a, a
	add	a, F_H(ix)
	dec	a
	add	a, a
	add	a, a
	add	a, l
	add	a, a
	ld	e, a
	ld	d, #0
	ld	hl, #loop_table
	add	hl, de
	ld	a, (hl)
	inc	hl
	ld	h, (hl)
	ld	F_ENTRY(ix), a
	ld	F_ENTRY+1(ix), h
	ret

; A = min(HL, A), or 0 when HL came out negative (carry set).
clamp:
	jr	c, 2$
	inc	h
	dec	h
	ret	nz
	cp	l
	ret	c
	ld	a, l
	ret
2$:	xor	a
	ret

; HL = HL * A, A = 1 to 4. Changes BC.
times_a:
	ld	b, h
	ld	c, l
1$:	dec	a
	ret	z
	add	hl, bc
	jr	1$

; HL = HL / C, A = HL mod C (C = 1 to 4). Changes BC.
divide:
	ld	a, c
	cp	#3
	jr	z, 3$
	dec	a			; 0, 1 or 3: the remainder's bits
	and	l
	srl	c			; 0, 1 or 2 shifts
	ret	z
1$:	srl	h
	rr	l
	dec	c
	jr	nz, 1$
	ret
3$:	ld	b, #16
	ld	a, h
	or	a
	jr	nz, 6$
	ld	h, l			; below 256: 8 steps
	ld	l, a
	ld	b, #8
6$:	xor	a
4$:	add	hl, hl
	rla
	cp	c
	jr	c, 5$
	sub	c
	inc	l
5$:	djnz	4$
	ret

; HL = DE * BC, modulo 65536. Changes A, BC, DE.
multiply:
	ld	hl, #0
1$:	ld	a, d
	or	e
	ret	z
	srl	d
	rr	e
	jr	nc, 2$
	add	hl, bc
2$:	sla	c
	rl	b
	jr	1$

; ---- a row's characters inside the map, at the current address ----
put_row:
	ld	e, F_CELLS(ix)
	ld	d, F_CELLS+1(ix)
	ld	c, F_RB(ix)
	ld	b, F_RB+1(ix)
put_row_at:				; DE, BC given
	ld	a, F_NF(ix)
	or	a
	jr	z, short_row
	ex	af, af'			; A' = the loop's rounds
	ld	hl, #row_rest
	push	hl
	ld	l, F_ENTRY(ix)
	ld	h, F_ENTRY+1(ix)
	push	hl
	ld	a, F_K0(ix)
	or	a
	ret	z			; into the loop at a map cell's left edge
	call	cell_pointer		; the first map cell from column F_SC
	ld	a, F_SC(ix)
	add	a, l
	ld	l, a
	ret	nc			; into the loop at that character, no carry
	inc	h
	or	a
	ret
row_rest:				; the last map cell's first F_KL characters
	ld	a, F_KL(ix)
	or	a
	ret	z
	call	cell_pointer
	ld	b, F_KL(ix)
	jr	chars
short_row:				; the row ends inside the first map cell
	ld	a, c
	add	a, F_SC(ix)
	ld	c, a
	jr	nc, 1$
	inc	b
1$:	call	cell_pointer
	ld	b, F_K0(ix)
; B characters (1 to 3) from HL.
chars:
	ld	a, (hl)
	inc	hl
	out	(VDP_DATA), a		; 37 T-states a character
	djnz	chars
	ret

; HL = BC + W * H * the metatile number at DE; DE moves on (cell_times:
; the number in A).
cell_pointer:
	ld	a, (de)
	inc	de
cell_times:
	ld	l, a
	ld	h, #0
	jp	(iy)

; The whole-cell loops, one for each metatile size: from the map cells at
; DE, BC = metatiles + sub-row * W, A' rounds of 4 (W = 1), 2 (W = 2) or 1
; map cells, W characters each; entered at a map cell's start or, HL set,
; at one of its characters (loop_table: for each size, the entries of
; round copy c, character j, at c * W + j). DE moves on; keeps BC.
loop_table:
	.dw	ml11_c0, ml11_c1, ml11_c2, ml11_c3
	.dw	ml12_c0, ml12_c1, ml12_c2, ml12_c3
	.dw	ml13_c0, ml13_c1, ml13_c2, ml13_c3
	.dw	ml14_c0, ml14_c1, ml14_c2, ml14_c3
	.dw	ml21_c0, ml21_c0j1, ml21_c1, ml21_c1j1
	.dw	ml22_c0, ml22_c0j1, ml22_c1, ml22_c1j1
	.dw	ml23_c0, ml23_c0j1, ml23_c1, ml23_c1j1
	.dw	ml24_c0, ml24_c0j1, ml24_c1, ml24_c1j1
	.dw	ml31_c0, ml31_c0j1, ml31_c0j2, 0
	.dw	ml32_c0, ml32_c0j1, ml32_c0j2, 0
	.dw	ml33_c0, ml33_c0j1, ml33_c0j2, 0
	.dw	ml34_c0, ml34_c0j1, ml34_c0j2, 0
	.dw	ml41_c0, ml41_c0j1, ml41_c0j2, ml41_c0j3
	.dw	ml42_c0, ml42_c0j1, ml42_c0j2, ml42_c0j3
	.dw	ml43_c0, ml43_c0j1, ml43_c0j2, ml43_c0j3
	.dw	ml44_c0, ml44_c0j1, ml44_c0j2, ml44_c0j3
ml11_top:
	ex	af, af'
ml11_c0:
	ld	a, (de)
	inc	de
	add	a, c
	ld	l, a
	adc	a, b
	sub	l
	ld	h, a
	ld	a, (hl)
	out	(VDP_DATA), a
ml11_c1:
	ld	a, (de)
	inc	de
	add	a, c
	ld	l, a
	adc	a, b
	sub	l
	ld	h, a
	ld	a, (hl)
	out	(VDP_DATA), a
ml11_c2:
	ld	a, (de)
	inc	de
	add	a, c
	ld	l, a
	adc	a, b
	sub	l
	ld	h, a
	ld	a, (hl)
	out	(VDP_DATA), a
ml11_c3:
	ld	a, (de)
	inc	de
	add	a, c
	ld	l, a
	adc	a, b
	sub	l
	ld	h, a
	ld	a, (hl)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml11_top
	ret
ml12_top:
	ex	af, af'
ml12_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml12_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml12_c2:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml12_c3:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml12_top
	ret
ml13_top:
	ex	af, af'
ml13_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml13_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml13_c2:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml13_c3:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml13_top
	ret
ml14_top:
	ex	af, af'
ml14_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml14_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml14_c2:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
ml14_c3:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml14_top
	ret
ml21_top:
	ex	af, af'
ml21_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml21_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
ml21_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml21_c1j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml21_top
	ret
ml22_top:
	ex	af, af'
ml22_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml22_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
ml22_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml22_c1j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml22_top
	ret
ml23_top:
	ex	af, af'
ml23_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml23_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
ml23_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml23_c1j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml23_top
	ret
ml24_top:
	ex	af, af'
ml24_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml24_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
ml24_c1:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml24_c1j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml24_top
	ret
ml31_top:
	ex	af, af'
ml31_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml31_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml31_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml31_top
	ret
ml32_top:
	ex	af, af'
ml32_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml32_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml32_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml32_top
	ret
ml33_top:
	ex	af, af'
ml33_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml33_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml33_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml33_top
	ret
ml34_top:
	ex	af, af'
ml34_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml34_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml34_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml34_top
	ret
ml41_top:
	ex	af, af'
ml41_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml41_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml41_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml41_c0j3:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml41_top
	ret
ml42_top:
	ex	af, af'
ml42_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml42_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml42_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml42_c0j3:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml42_top
	ret
ml43_top:
	ex	af, af'
ml43_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml43_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml43_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml43_c0j3:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml43_top
	ret
ml44_top:
	ex	af, af'
ml44_c0:
	ld	a, (de)
	inc	de
	ld	l, a
	ld	h, #0
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ld	a, (hl)
	out	(VDP_DATA), a
	inc	hl
ml44_c0j1:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml44_c0j2:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	inc	hl
ml44_c0j3:
	ld	a, (hl)
	ret	c			; 5 T-states of the gap (no carry)
	out	(VDP_DATA), a
	ex	af, af'
	dec	a
	jp	nz, ml44_top
	ret

; HL = BC + HL * W * H, with HL = A = a metatile number.
times_table:
	.dw	times_1, times_2, times_3, times_4
	.dw	times_2, times_4, times_6, times_8
	.dw	times_3, times_6, times_9, times_12
	.dw	times_4, times_8, times_12, times_16
times_16:
	add	hl, hl
times_8:
	add	hl, hl
times_4:
	add	hl, hl
times_2:
	add	hl, hl
times_1:
	add	hl, bc
	ret
times_12:
	add	hl, hl
	add	a, l			; 3n = 2n + n (2n at most 510)
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, hl
	add	hl, bc
	ret
times_6:
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, hl
	add	hl, bc
	ret
times_9:
	add	hl, hl
	add	hl, hl
times_3:				; and 9n = 8n + n
	add	hl, hl
	add	a, l
	ld	l, a
	adc	a, h
	sub	l
	ld	h, a
	add	hl, bc
	ret
