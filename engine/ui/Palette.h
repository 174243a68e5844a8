#pragma once
// The colours of every screen (the game's and the gallery's), in one place so a
// change of the look is one change.
#include "engine/core/Math.h"

namespace engine::ui::palette {

inline const Color PAGE = Color::FromHex(0xF4F6FA);
inline const Color SURFACE = Color::FromHex(0xFFFFFF);
inline const Color BORDER = Color::FromHex(0xE3E7EF);
inline const Color TEXT = Color::FromHex(0x1E2430);
inline const Color SECONDARY = Color::FromHex(0x667085);
inline const Color PRIMARY = Color::FromHex(0x2F6FEB);
inline const Color PRIMARY_PRESSED = Color::FromHex(0x2458BF);
inline const Color DISABLED = Color::FromHex(0xB8C4DA);
inline const Color POINTS = Color::FromHex(0xF5A524);
inline const Color CORRECT = Color::FromHex(0x1FA463);
inline const Color WRONG = Color::FromHex(0xE0453A);
inline const Color TIMEOUT = Color::FromHex(0x8A94A6);

}  // namespace engine::ui::palette
