#pragma once

class QWidget;

// The forms give their fonts' character heights in pixels, as the dynamic property "fontHeight",
// because a point size would make the game look different on every screen. Called once after a
// form's setup, for the form and everything on it.
void ApplyFontHeights(QWidget* form);
