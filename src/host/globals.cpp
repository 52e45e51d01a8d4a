// Definitions and start values of the host module's globals.
#include "host/globals.h"

#include "host/game.h"
#include "host/limits.h"

c_App* vx_app__app = nullptr;
c_GameDelegate* vx_app__delegate = nullptr;
VxGame* vx_app__game = nullptr;
int vx_app__devWidth = 0;
int vx_app__devHeight = 0;
int vx_app__updateRate = 0;
std::vector<c_DisplayMode> vx_app__displayModes;
std::unique_ptr<c_DisplayMode> vx_app__desktopMode;
int vx_random_Seed = 0;
int glfwGraphicsSeq = 0;
long long vx_host_maxDecodedBytes = kVxMaxDecodedBytes;

void vx_host_InitGlobals() {
  vx_app__app = nullptr;
  vx_app__delegate = nullptr;
  // Copies VxGame::_game, so the host object must already exist; VxQuibexGame::Main creates it
  // before vx_std_main reaches vxInit.
  vx_app__game = VxGame::_game;
  vx_app__devWidth = 0;
  vx_app__devHeight = 0;
  vx_app__updateRate = 0;
  vx_app__displayModes.clear();
  vx_app__desktopMode.reset();
  // Every start gives the generator this same state, unless game code assigns another.
  vx_random_Seed = 1234;
  // Restores the decoders' size limit, which a test may have lowered.
  vx_host_maxDecodedBytes = kVxMaxDecodedBytes;
}
