; SPDX-License-Identifier: MIT
; Video chip ports of the ColecoVision.
VDP_DATA = 0xBE
VDP_CTRL = 0xBF
