// Gameplay's module globals: the flat world arrays of a run with the layout
// of their records, the particle ring cursor and the field the run's
// positions are in. Defined in globals.cpp; vx_game_InitGlobals creates them.
#pragma once

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// The play field of the current virtual screen, recomputed every step.
struct c_Field {
  int W = 0, H = 0;  // virtual screen size
  float C = 0;       // cell size: 32 columns span the width
  float half = 0;    // C / 2
  float T = 0;       // y of row 0's centre; row 23's centre lies on the bottom edge
  float scale = 0;   // sprite scale: 16-pixel frames fill a cell
};

// Memory from calloc, and elements "constructed" without being written:
// the pages of a large array stay the system's zero page until the game
// first writes them. Only the grid needs it.
template <class T>
struct vx_ZeroPageAllocator {
  using value_type = T;
  vx_ZeroPageAllocator() = default;
  template <class U>
  vx_ZeroPageAllocator(const vx_ZeroPageAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}  // calloc has zeroed it already
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const vx_ZeroPageAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const vx_ZeroPageAllocator<U>&) const { return false; }
};
using vx_GridArray = std::vector<float, vx_ZeroPageAllocator<float>>;

// The grid's rows 0-24, the only part the game ever writes (of its
// 5 500 000 elements, 21 MiB, most stay untouched zero pages).
constexpr size_t kGridUsed = 25 * 500;

extern vx_GridArray vx_pell_grid;         // 5500000: cell (r, c) at 500r + 10c; 0 strength, 1 frame
extern std::vector<float> vx_pell_plr;    // 1024: player p at 100(p - 1); run values at 13-15, 50-52
extern std::vector<float> vx_pell_obj;    // 10240: object slot s at 10s; 0 state, 1-2 pos, 3-4 speed, 5 timer
extern std::vector<float> vx_pell_part;   // 2600: particle slot s at 10s
extern std::vector<float> vx_pell_astar;  // 2600: star s at 10s
extern int vx_pell_PELL_Partto;           // particle ring cursor: the slot filled last
extern c_Field vx_game_runField;          // the geometry the run's positions are in; W 0 before a run

// A cell of the grid: its strength (a block while >= 1), then its frame.
enum { CELL_STRENGTH = 0, CELL_FRAME = 1 };

// Elements of a player's record (player 1 from element 0); 13-15 and 50-52
// are values of the whole run kept in player 1's record.
enum {
  PLR_X = 1,
  PLR_Y = 2,               // the feet; the sprite is drawn 0.9 cell higher
  PLR_DX = 3,              // the character moves 2 dx per update
  PLR_DY = 4,              // downward positive
  PLR_FACING = 5,          // -1 left (mirrored), 1 right, 0 before the first turn
  PLR_WALK = 6,            // walking phase 0-19
  PLR_GROUND = 7,          // 3 while standing, then falls by 1 per update; on the ground above 0
  PLR_SPAWN_TIMER = 13,    // updates since the last drop
  PLR_SPAWN_INTERVAL = 14, // the timer must pass this before the next drop
  PLR_FUSE = 15,           // fuse of an object that lands
  PLR_JUMPS = 17,          // jumps left: 2 on landing
  PLR_SCORE = 50,
  PLR_LIVES = 51,          // never set in this game
  PLR_COLLECTED = 52,
};

// Elements of an object slot (slot s from 10s), and its states. The timer
// is the fuse while armed and counts up while collected.
enum { OBJ_STATE = 0, OBJ_X = 1, OBJ_Y = 2, OBJ_DX = 3, OBJ_DY = 4, OBJ_TIMER = 5 };
enum { OBJ_FREE = 0, OBJ_FALLING = 1, OBJ_ARMED = 2, OBJ_GRABBED = 3, OBJ_COLLECTED = 4 };
// Elements of a particle slot (slot s from 10s), and its kinds.
enum {
  PT_KIND = 0,
  PT_X = 1,
  PT_Y = 2,
  PT_DX = 3,
  PT_DY = 4,
  PT_ANGLE = 5,
  PT_SPIN = 6,
  PT_LIFE = 7,    // also its alpha
  PT_VALUE = 8,   // the number a score particle shows
  PT_COLOUR = 9,  // palette index 1-9
};
enum { PART_SPARKLE = 1, PART_DEBRIS = 2, PART_NUMBER = 10, PART_PUFF = 11 };
// Elements of a star (star s from 10s).
enum { STAR_FRAME = 0, STAR_X = 1, STAR_Y = 2, STAR_DEPTH = 3, STAR_ANGLE = 5, STAR_SPIN = 6 };

void vx_game_InitGlobals();
