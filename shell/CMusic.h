#pragma once

#include <cstdint>

// The game plays no music: the music timer's draw ends here.
void PlayMusic(std::uint8_t track);
