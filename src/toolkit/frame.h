// Frame composition: the hand-over of the sprite list at the end of an
// update, its replay onto the window each render, and the full-screen flip.
#pragma once

void vx_pell_Buffer();
void vx_pell_RenderWorld();
// The virtual screen of a window of W x H pixels (both above 0), its longer
// side the target size: sets jscrw, jscrh and the scale, which it returns.
long double vx_pell_FitScreen(int W, int H);
void vx_pell_FullscreenFlip();

// One tick of a per-second counter in the frame-rate record: element
// `total` and `counting` go up by one; once a second has passed since
// element `since` (either way, so a clock that goes backwards also closes
// it), `perSecond` takes the count and a new second starts.
void vx_pell_CountFrame(int total, int counting, int since, int perSecond);
