/*
 * Takes any track number and returns at once, playing nothing.
 */
#include "shell/CMusic.h"

void PlayMusic(std::uint8_t) {}
