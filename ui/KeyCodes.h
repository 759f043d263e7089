// Turns Qt key events into the virtual-key codes the reader's key handling speaks.
// What each key does is the core's business.
#pragma once

class QKeyEvent;

namespace quorvel {

// Main-row digits 48..57, keypad digits 96..105, letters 65..90, the navigation keys at their
// usual codes; any other key gets a non-zero code that carries no digit.
int virtualKeyCode(const QKeyEvent &event);

} // namespace quorvel
