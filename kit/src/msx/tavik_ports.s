; SPDX-License-Identifier: MIT
; Video chip ports of the MSX.
VDP_DATA = 0x98
VDP_CTRL = 0x99
