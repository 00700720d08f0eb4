#pragma once

#include "engine/PageFrames.h"

class QWidget;

// Widget takes Frame's size and its font, the frames' face in bold at the frame's height.
void SizeFrame(QWidget& widget, const page_frames::Frame& frame);
