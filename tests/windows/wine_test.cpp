// The Windows game as a player gets it: the zip unpacked into a fresh
// folder, kitemoth.exe started under Wine on an X server of the test's own
// and driven through X key events (Wine's windows are X windows), watched
// through its pixels, its state file, its exit status, its standard output
// and what OpenAL Soft's wave writer heard. A Linux program: the Windows
// tree's CTest runs it with KITEMOTH_WINDOWS_ZIP naming the zip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/real_game.h"

namespace {

// [SECTION] The wave writer's output

// A WAVE file as OpenAL Soft's wave backend writes it: a format chunk
// (extensible; PCM or float) and one data chunk it grows as it mixes, in
// real time. Its sizes are filled in only when the device closes, which the
// game never does, so the data runs to the end of the file.
struct WaveFile {
  int channels = 0, bits = 0, rate = 0;
  bool isFloat = false;
  size_t dataStart = 0;
  std::string bytes;
  std::string problem;

  size_t FrameBytes() const { return static_cast<size_t>(channels) * bits / 8; }
  // The loudest sample between two file offsets, 0 to 1 of full scale.
  double Peak(size_t from, size_t to) const {
    from = std::max(from, dataStart);
    to = std::min(to, bytes.size());
    const size_t sample = static_cast<size_t>(bits / 8);
    from = dataStart + (from - dataStart) / sample * sample;
    double peak = 0;
    for (size_t at = from; at + sample <= to; at += sample) {
      double v = 0;
      if (isFloat && bits == 32) {
        float f;
        std::memcpy(&f, &bytes[at], 4);
        v = f;
      } else if (bits == 16) {
        int16_t s;
        std::memcpy(&s, &bytes[at], 2);
        v = s / 32768.0;
      } else if (bits == 32) {
        int32_t s;
        std::memcpy(&s, &bytes[at], 4);
        v = s / 2147483648.0;
      } else if (bits == 8) {
        v = (static_cast<unsigned char>(bytes[at]) - 128) / 128.0;
      }
      peak = std::max(peak, std::fabs(v));
    }
    return peak;
  }
};

uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

WaveFile ReadWave(const std::string& bytes) {
  WaveFile w;
  w.bytes = bytes;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
    return w.problem = "no RIFF WAVE header", w;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = Le(bytes, at + 4, 4);
    if (id == "data") {
      w.dataStart = at + 8;
      break;
    }
    if (id == "fmt " && at + 8 + 16 <= bytes.size()) {
      uint32_t tag = Le(bytes, at + 8, 2);
      w.channels = static_cast<int>(Le(bytes, at + 10, 2));
      w.rate = static_cast<int>(Le(bytes, at + 12, 4));
      w.bits = static_cast<int>(Le(bytes, at + 22, 2));
      if (tag == 0xFFFE && size >= 40 && at + 8 + 26 <= bytes.size()) tag = Le(bytes, at + 8 + 24, 2);
      w.isFloat = tag == 3;
    }
    at += 8 + size + (size & 1);
  }
  if (!w.dataStart) return w.problem = "no data chunk", w;
  if (w.channels <= 0 || w.bits <= 0 || w.rate <= 0) return w.problem = "no format chunk", w;
  return w;
}

// Louder than this is a sound; the mixer writes exact zeros for silence.
constexpr double kHeard = 0.01;

// [SECTION] Fixture

class WineGame : public RealGameTest {
 protected:
  void SetUp() override {
    RealGameTest::SetUp();
    if (HasFatalFailure()) return;
    const char* zip = std::getenv("KITEMOTH_WINDOWS_ZIP");
    ASSERT_TRUE(zip && *zip) << "KITEMOTH_WINDOWS_ZIP must name the Windows zip";
    // Unpacked as a player would, into a folder of its own.
    const ChildResult unpacked = RunChild({"/usr/bin/cmake", "-E", "tar", "xf", zip}, Cwd(scratch.path()));
    ASSERT_TRUE(unpacked.exited && unpacked.status == 0) << unpacked.err;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
      if (std::filesystem::exists(entry.path() / "kitemoth.exe")) folder = entry.path().filename().string();
    ASSERT_FALSE(folder.empty()) << "no folder with kitemoth.exe in the zip";
  }

  static ChildOptions Cwd(const std::string& dir) {
    ChildOptions o;
    o.cwd = dir;
    return o;
  }
  // A Unix path as a Windows program under Wine names it.
  static std::string WindowsPath(std::string path) {
    for (char& c : path)
      if (c == '/') c = '\\';
    return "Z:" + path;
  }

  // Started the way a double click starts it: in its own folder.
  void LaunchUnderWine(const ChildOptions& extra) {
    LaunchCommand({"/usr/bin/wine", "kitemoth.exe"}, extra);
  }

  // OpenAL Soft writes what it mixes to this file instead of a sound card.
  ChildOptions WaveOutput() {
    const std::string wav = scratch.File("heard.wav");
    scratch.Write("alsoft.ini", "[general]\ndrivers = wave\n[wave]\nfile = " + WindowsPath(wav) + "\n");
    ChildOptions o;
    o.set = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + WindowsPath(scratch.File("alsoft.ini"))};
    return o;
  }
  // The pixel the screens are told apart by, for a failure's message.
  static std::string CornerOf(const X11Image& shot) {
    if (shot.width <= 8 || shot.height <= 12) return "no picture";
    const unsigned char* p = Corner(shot);
    return "corner " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  }
  size_t Heard() const {
    std::error_code e;
    const auto n = std::filesystem::file_size(scratch.File("heard.wav"), e);
    return e ? 0 : static_cast<size_t>(n);
  }
};

// [SECTION] Tests

// Loading with its jingle, the menu, a Normal run with its tune, walking
// and jumping, pause, the pause column's quit, the banner, F4 with status 0;
// a valid record with a play count of 1. A second start reads it back: its
// run is the second counted, and the first run's score is one place down.
TEST_F(WineGame, PlaysARunHeardThroughTheWaveWriterAndTheNextStartReadsItBack) {
  int firstScore = 0;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    LaunchUnderWine(WaveOutput());
    if (HasFatalFailure()) return;
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    X11Image loading, menu, run, paused;
    if (start == 1) {
      ASSERT_TRUE(WaitForLoading(&loading)) << "no loading screen";
    }
    ASSERT_TRUE(WaitForMenu(&menu)) << "no menu; " << CornerOf(menu);
    const size_t atTheMenu = Heard();
    ASSERT_TRUE(WaitForStill(&menu)) << "the menu never stopped moving";
    StartNormalRun();
    ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
    // A second of the run's sound with no key down: only its tune plays.
    const size_t runShown = Heard();
    const WaveFile format = ReadWave(scratch.Read("heard.wav"));
    ASSERT_EQ(format.problem, "");
    const size_t aSecond = format.FrameBytes() * format.rate;
    ASSERT_TRUE(WaitFor([&] { return Heard() >= runShown + aSecond; }, 30)) << "the wave writer stopped";
    const size_t aSecondIn = Heard();
    Play();
    ASSERT_TRUE(x->Capture(window, &run));
    Tap(XK_Escape);
    // The pause column slides in over 16 updates.
    ASSERT_TRUE(WaitForFrames(20)) << "the game stopped drawing when paused";
    ASSERT_TRUE(x->Capture(window, &paused));
    EXPECT_GT(Difference(menu, run), 0.3);
    EXPECT_GT(Difference(run, paused), 0.02) << "the pause overlay shows";
    Tap(XK_Up);  // resume row to quit row
    Tap(XK_Return);
    ASSERT_TRUE(WaitForPlayCount(start, 60)) << "the run was not recorded; play count " << State().Setting(5);
    EndByF4AtTheMenu();
    if (HasFatalFailure()) return;

    const StateRecord record = State();
    ASSERT_EQ(record.problem, "");
    EXPECT_EQ(record.Setting(5), start) << "play count";
    const int newest = record.Score(45);
    if (start == 1) firstScore = newest;
    if (start == 2) {
      EXPECT_EQ(record.Score(46), firstScore) << "the first run, one place down";
    }

    const WaveFile wave = ReadWave(scratch.Read("heard.wav"));
    ASSERT_EQ(wave.problem, "");
    EXPECT_GT(wave.Peak(0, atTheMenu), kHeard) << "the loading jingle";
    EXPECT_GT(wave.Peak(runShown, aSecondIn), kHeard) << "the run's tune";
  }
}

// F11 during a run and back: the window goes full screen over the whole
// desktop and comes back to 640 x 480, the run drawing all along and not
// ending by itself; quit from the pause column, it is recorded once.
TEST_F(WineGame, F11DuringARunGoesFullScreenAndBackAndKeepsTheRun) {
  LaunchUnderWine(ChildOptions());
  if (HasFatalFailure()) return;
  X11Image menu, run;
  ASSERT_TRUE(WaitForMenu(&menu)) << "no menu; " << CornerOf(menu);
  ASSERT_TRUE(WaitForStill(&menu)) << "the menu never stopped moving";
  StartNormalRun();
  ASSERT_TRUE(WaitForChange(menu, &run, 0.3)) << "no run on screen";
  ASSERT_TRUE(WaitForFrames(60)) << "the run stopped";

  const auto toggle = [&](int width, int height) {
    keys->Key(XK_F11, true);
    X11Window now;
    WaitFor([&] { return x->FindWindow("Kitemoth", &now, 0) && now.width == width && now.height == height; }, 30, 50);
    keys->Key(XK_F11, false);
    ASSERT_EQ(now.width, width);
    ASSERT_EQ(now.height, height);
    window = now;
    ASSERT_TRUE(x->WatchFrames(window));
    ASSERT_TRUE(WaitForFrames(60)) << "the run stopped drawing";
  };
  {
    SCOPED_TRACE("to full screen");
    toggle(screenWidth, screenHeight);
  }
  if (HasFatalFailure()) return;
  EXPECT_FALSE(RecordedWithin(1, 180, 6)) << "the run ended by itself after F11";
  {
    SCOPED_TRACE("back to the window");
    toggle(640, 480);
  }
  if (HasFatalFailure()) return;
  QuitTheRun();
  ASSERT_TRUE(WaitForPlayCount(1, 60)) << "the run was quit and recorded";
  EndByF4AtTheMenu();
}

// Wine without a sound driver: OpenAL Soft finds no device, says so on
// standard output (a windowed program's output still reaches a pipe), and
// the game plays and records a run silently, then quits from its menu.
TEST_F(WineGame, RunsSilentlyWithoutAnAudioDevice) {
  ChildOptions options;
  options.unset = {"ALSOFT_DRIVERS", "ALSOFT_CONF"};
  // Whatever sound the machine has, Wine offers OpenAL no device.
  options.set = {"WINEDLLOVERRIDES=mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=d"};
  LaunchUnderWine(options);
  if (HasFatalFailure()) return;
  X11Image menu;
  ASSERT_TRUE(WaitForMenu(&menu)) << "no menu; " << CornerOf(menu);
  ASSERT_TRUE(WaitForStill(&menu)) << "the menu never stopped moving";
  PlayARun();
  ASSERT_TRUE(WaitForPlayCount(1, 60)) << "the run was not recorded";
  ASSERT_TRUE(WaitForMenu(&menu)) << "back in the menu after the run";
  const ChildResult r = QuitFromTheDifficultyList();
  ASSERT_TRUE(r.exited) << "Quit did not end it";
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "OpenAl error: alcOpenDevice failed\n");
}

}  // namespace
