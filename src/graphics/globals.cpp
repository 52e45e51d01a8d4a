// Definitions and start values of the graphics module's globals.
#include "graphics/graphics.h"

gxtkGraphics* vx_graphics_device = nullptr;
gxtkGraphics* vx_graphics_renderDevice = nullptr;
c_GraphicsContext* vx_graphics_context = nullptr;
std::map<std::u16string, gxtkSurface*> vx_graphics_surfaces;
int c_Image::m_DefaultFlags = 0;
unsigned vx_graphics_changes = 0;

// Returns the module's globals to their start values, except vx_graphics_changes, which keeps
// counting across calls.
void vx_graphics_InitGlobals() {
  vx_graphics_device = nullptr;
  vx_graphics_renderDevice = nullptr;
  // Deleting null does nothing on the first call; later calls free the previous context before
  // replacing it.
  delete vx_graphics_context;
  vx_graphics_context = (new c_GraphicsContext())->m_new();
  c_Image::m_DefaultFlags = 0;
  vx_graphics_surfaces.clear();
}
