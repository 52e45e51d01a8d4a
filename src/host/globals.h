// The host module's globals: the app module's view of the host and the
// game, the random generator's state, the context counter and the decoders'
// size limit. Defined in globals.cpp; vx_host_InitGlobals gives them their
// start values.
#pragma once

#include <memory>
#include <vector>

#include "host/app_types.h"

class VxGame;
class c_App;
class c_GameDelegate;

extern c_App* vx_app__app;                 // the registered application (c_App::m_new)
extern c_GameDelegate* vx_app__delegate;   // its delegate, made by c_App::m_new
extern VxGame* vx_app__game;               // the host, copied from VxGame::_game
extern int vx_app__devWidth;               // window size as last seen by the app module
extern int vx_app__devHeight;
extern int vx_app__updateRate;             // last rate asked for by the game
extern std::vector<c_DisplayMode> vx_app__displayModes;        // primary monitor's sizes, at start
extern std::unique_ptr<c_DisplayMode> vx_app__desktopMode;     // desktop size, at start; null before

extern int vx_random_Seed;   // the generator's whole state; game code may assign it

// Bumped for every new window whose OpenGL context does not share the
// previous one's objects (the first, or one the driver would not let
// share); surfaces compare it with the value at which they uploaded their
// texture.
extern int glfwGraphicsSeq;

// Largest decoded sound or tune, in bytes, that LoadAudioData accepts:
// kVxMaxDecodedBytes (host/limits.h); tests lower it to reach it cheaply.
extern long long vx_host_maxDecodedBytes;

void vx_host_InitGlobals();
