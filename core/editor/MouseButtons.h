#pragma once
// Mouse buttons as the editors see them, free of any toolkit.

namespace tavik {

// Mouse buttons of an event: a press reports the one pressed, a move the held set.
enum MouseButtons : unsigned { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

}  // namespace tavik
