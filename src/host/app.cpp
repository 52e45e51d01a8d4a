// c_App registration, the delegate's bracketing of updates and renders, and
// the app module's functions.
#include "host/app.h"

#include <set>

#include "audio/audio.h"
#include "graphics/graphics.h"
#include "host/errors.h"
#include "input/input.h"
#include "input/keys.h"

// ---------------------------------------------------------------------------
// [SECTION] Application

c_App* c_App::m_new() {
  // A second App is reported through vxError; otherwise this object becomes the global app and a
  // new delegate is handed to the host, which then drives every update and render through it.
  if (vx_app__app) vxError("App has already been created");
  vx_app__app = this;
  vx_app__delegate = new c_GameDelegate();
  vx_app__game->SetDelegate(vx_app__delegate);
  return this;
}

int c_App::p_OnClose() { vx_app_EndApp(); }

int c_App::p_OnBack() { vx_app_EndApp(); }

// ---------------------------------------------------------------------------
// [SECTION] Delegate

void c_GameDelegate::StartGame() {
  // Each device is published to its global before OnCreate runs last, so game code in OnCreate can
  // already reach graphics, audio, input and the display modes.
  m_graphics = new gxtkGraphics();
  vx_graphics_device = m_graphics;
  vx_graphics_SetFont(nullptr, 32);
  m_audio = new gxtkAudio();
  vx_audio_device = m_audio;
  m_input = (new c_InputDevice())->m_new();
  vx_input_device = m_input;
  vx_app_ValidateDeviceWindow(false);
  vx_app_EnumDisplayModes();
  vx_app__app->p_OnCreate();
}

void c_GameDelegate::SuspendGame() { m_audio->Suspend(); }

void c_GameDelegate::ResumeGame() { m_audio->Resume(); }

void c_GameDelegate::UpdateGame() {
  vx_app_ValidateDeviceWindow(true);
  // Input is bracketed around OnUpdate so the game sees this frame's events; audio is updated
  // after the game's logic for the frame.
  m_input->p_BeginUpdate();
  vx_app__app->p_OnUpdate();
  m_input->p_EndUpdate();
  m_audio->Update();
}

void c_GameDelegate::RenderGame() {
  vx_app_ValidateDeviceWindow(true);
  // Mode 0 renders without the vx_graphics bracket; mode 2 brackets but skips OnRender; any other
  // non-zero mode does both.
  int mode = m_graphics->BeginRender();
  if (mode != 0) {
    vx_graphics_BeginRender();
    if (mode != 2) vx_app__app->p_OnRender();
    vx_graphics_EndRender();
  } else {
    vx_app__app->p_OnRender();
  }
  m_graphics->EndRender();
}

int vx_app_ScreenSeq() { return vx_app__game ? vx_app__game->ScreenSeq() : 0; }

void c_GameDelegate::KeyEvent(int event, int data) {
  switch (event) {
    case EVENT_KEY_DOWN:
      m_input->p_KeyEvent(event, data);
      // Back and close keys reach the input device first, then end the app; event types other than
      // down, up and char are dropped.
      if (data == KEY_BACK || data == KEY_CLOSE) vx_app_EndApp();
      break;
    case EVENT_KEY_UP:
    case EVENT_KEY_CHAR:
      m_input->p_KeyEvent(event, data);
      break;
  }
}

void c_GameDelegate::MouseEvent(int event, int data, float x, float y) { m_input->p_MouseEvent(event, data, x, y); }

void c_GameDelegate::TouchEvent(int event, int data, float x, float y) { m_input->p_TouchEvent(event, data, x, y); }

void c_GameDelegate::MotionEvent(int event, int data, float x, float y, float z) {
  m_input->p_MotionEvent(event, data, x, y, z);
}

void c_GameDelegate::DiscardGraphics() { m_graphics->DiscardGraphics(); }

// ---------------------------------------------------------------------------
// [SECTION] App module

void vx_app_SetUpdateRate(int rate) {
  vx_app__updateRate = rate;
  vx_app__game->SetUpdateRate(rate);
}

int vx_app_Millisecs() { return vx_app__game->Millisecs(); }

bool vx_app_Suspended() { return vx_app__game && vx_app__game->Suspended(); }

String vx_app_LoadState() { return vx_app__game->LoadState(); }

void vx_app_SaveState(const String& state) { vx_app__game->SaveState(state); }

void vx_app_GetDate(std::vector<int>& date) { vx_app__game->GetDate(date); }

std::vector<int> vx_app_GetDate2() {
  // Seven zeroed slots, so any the host leaves unwritten read as 0.
  std::vector<int> date(7, 0);
  vx_app__game->GetDate(date);
  return date;
}

int vx_app_DeviceWidth() { return vx_app__devWidth; }

int vx_app_DeviceHeight() { return vx_app__devHeight; }

void vx_app_SetDeviceWindow(int width, int height, int flags) {
  vx_app__game->SetDeviceWindow(width, height, flags);
  vx_app_ValidateDeviceWindow(false);
}

void vx_app_ValidateDeviceWindow(bool /*notify*/) {
  // Re-read on every update and render, so DeviceWidth and DeviceHeight follow window resizes.
  int w = vx_app__game->GetDeviceWidth();
  int h = vx_app__game->GetDeviceHeight();
  if (w != vx_app__devWidth || h != vx_app__devHeight) {
    vx_app__devWidth = w;
    vx_app__devHeight = h;
  }
}

c_DisplayMode* vx_app_DesktopMode() { return vx_app__desktopMode.get(); }

void vx_app_EnumDisplayModes() {
  std::vector<c_DisplayMode> modes;
  std::set<int> seen;
  for (const VxDisplayMode& m : vx_app__game->GetDisplayModes()) {
    // Width goes in the high 16 bits, so 1920x1080 and 1080x1920 get different keys and only the
    // first of each size is kept.
    int key = (m.width << 16) | m.height;
    if (!seen.insert(key).second) continue;
    modes.emplace_back(m.width, m.height);
  }
  vx_app__displayModes = modes;
  VxDisplayMode desktop;
  // When the host cannot report the desktop, the current device size stands in for it.
  if (vx_app__game->GetDesktopMode(desktop))
    vx_app__desktopMode.reset(new c_DisplayMode(desktop.width, desktop.height));
  else
    vx_app__desktopMode.reset(new c_DisplayMode(vx_app__devWidth, vx_app__devHeight));
}

// Ends the app by raising vxError with an empty message; app.h declares this noreturn, so code
// after a call never runs.
void vx_app_EndApp() { vxError(String()); }
