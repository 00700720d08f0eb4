#pragma once

// The families the forms name, mapped to free fonts with Cyrillic letters so that the game looks
// the same on every machine; the campaign checker measures texts with the same mapping.
void InstallFontSubstitutes();
