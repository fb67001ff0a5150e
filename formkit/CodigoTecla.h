#pragma once

class QKeyEvent;

// The old key codes of a Qt key event, in one place for every control that hands them on.
namespace codigotecla {

// The KeyDown code: the virtual key of the old runtime (F1 = 112, Up = 38, letters and digits
// as themselves). A key that types some other character ("&", "(", "%", "'") has no virtual key
// of its own here and reports VK_PROCESSKEY (229), never a code that means another key.
int KeyDown(const QKeyEvent* k);

// The KeyPress code: the character typed (8 for Backspace); 0 for a key that types nothing
// (arrows, Tab, Enter, shortcuts with Ctrl or Alt).
int KeyPress(const QKeyEvent* k);

constexpr int kProcessKey = 229;

} // namespace codigotecla
