// The headless driver of a run: the host's side of an update (the clock, the
// input device's bracket) around the game's own update.
#include "replay/replay.h"

#include <cstdint>

#include "game/game.h"
#include "host/globals.h"
#include "host/init.h"
#include "input/input.h"
#include "shell/controls.h"
#include "shell/globals.h"

namespace {

struct Binding {
  int flag, key;
};
// Quit holds the first button, with which the pause column confirms.
const Binding kKeys[] = {
    {REPLAY_LEFT, KEY_LEFT}, {REPLAY_RIGHT, KEY_RIGHT}, {REPLAY_JUMP | REPLAY_QUIT, KEY_SPACE}};

}  // namespace

c_Replay::c_Replay(int seed, int gameType) : m_seed(seed) {
  vxInit();
  vx_pell_PELL_GameNum = 507;
  m_input = (new c_InputDevice())->m_new();
  vx_input_SetInputDevice(m_input);
  vx_pell_jscrw = 800;
  vx_pell_jscrh = 600;
  vx_pell_PELL_Loader = 0;  // there is nothing to load
  // As the menu leaves things when a difficulty is chosen: every input locked.
  vx_pell_LockKeys();
  vx_pell_PELL_GameType = gameType;
  vx_pell_PELL_GameMode = MODE_START_RUN;
  p_Update(0);
}

c_Replay::~c_Replay() {
  vx_input_SetInputDevice(nullptr);
  delete m_input;
  if (vx_app__game == &m_host) vx_app__game = nullptr;
}

void c_Replay::Feed(int held) {
  for (const Binding& b : kKeys) {
    const bool now = (held & b.flag) != 0, before = (m_held & b.flag) != 0;
    if (now && !before) m_input->p_KeyEvent(EVENT_KEY_DOWN, b.key);
    if (!now && before) m_input->p_KeyEvent(EVENT_KEY_UP, b.key);
  }
  m_held = held;
}

void c_Replay::p_Update(int held) {
  // 1000 / 60 ms per update, wrapping like the host's int clock.
  m_host.m_clock = static_cast<int>(static_cast<uint32_t>(m_seed) + static_cast<uint32_t>(m_updates * 1000LL / 60));
  Feed(held);
  if ((held & REPLAY_QUIT) && vx_pell_PELL_GameMode == MODE_RUN && vx_pell_PELL_EndofGame == 0) {
    // The player paused earlier and went up to the quit row.
    vx_pell_PELL_Paused = 1;
    vx_pell_PELL_MenuPos[POS_PAUSE_ROW] = PAUSE_QUIT;
    vx_pell_kdis[LOCK_PAUSE_COLUMN] = 0;
  }

  const bool recording = vx_pell_PELL_GameMode == MODE_RECORD_RUN;
  m_input->p_BeginUpdate();
  m_game.p_OnUpdate();
  m_input->p_EndUpdate();
  if (recording && vx_pell_PELL_GameMode == MODE_MENU) {
    m_recorded = true;
    m_score = vx_game_Score();
    m_collected = vx_game_Collected();
  }
  ++m_updates;
}

void c_Replay::p_Run(const std::vector<int>& script) {
  for (int held : script) p_Update(held);
}
