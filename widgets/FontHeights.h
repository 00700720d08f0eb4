#pragma once

class QWidget;

// The forms give their fonts' character heights in pixels, as the dynamic property "fontHeight",
// because a point size would make the game look different on every screen. Called once after a
// form's setup, for the form and everything on it.
void ApplyFontHeights(QWidget* form);
// Called before a form's setup: the form takes its font height as soon as the setup gives it,
// before the setup makes what is on it, which is then made and measured in the form's font from
// the start rather than in the application's and again after ApplyFontHeights.
void ApplyFontHeightInSetup(QWidget* form);
