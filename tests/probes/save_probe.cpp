// Child process for the state-file tests: the game's real record saved and
// loaded through the real host, in the working folder.
//   save_probe save N MARK  saves N records one after another, the k-th with
//                           play count k and score 0 set to MARK
//   save_probe load         loads the state, as every start does, and prints
//                           the play count it found
// A failed save is told on standard error by the host itself.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/game.h"
#include "host/init.h"
#include "shell/globals.h"
#include "shell/persist.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string what = argv[1];
  VxGame host;
  vxInit();
  vx_pell_PELL_GameNum = 507;
  vx_pell_Load();
  if (what == "load") {
    std::printf("play count %d\n", vx_pell_PELL_Set[5]);
    return 0;
  }
  if (what != "save" || argc < 4) return 2;
  const int count = std::atoi(argv[2]), mark = std::atoi(argv[3]);
  for (int k = 1; k <= count; ++k) {
    vx_pell_PELL_Set[5] = k;
    vx_pell_PELL_Score[0] = mark;
    vx_pell_Save();
  }
  std::printf("saved %d\n", count);
  return 0;
}
