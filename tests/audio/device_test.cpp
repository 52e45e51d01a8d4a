// The OpenAL device on OpenAL Soft's null backend: channel states kept in
// step with OpenAL, suspend and resume, source reuse when OpenAL runs out,
// music, pan, buffer deletion, and a machine with no audio device at all.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/audio.h"
#include "fixtures.h"
#include "support/env.h"
#include "support/scratch.h"

using namespace fixture;

namespace {

class Device : public ::testing::Test {
 protected:
  // Each test is a process of its own, so the environment can be set
  // before OpenAL reads its configuration on the first device opened.
  static void UseNullBackend() { SetTestEnv("ALSOFT_DRIVERS", "null", false); }

  // SetUp runs before each test body constructs its gxtkAudio, so the null backend is chosen
  // before the device opens. Tests that need another backend or configuration call SetTestEnv
  // again, still before constructing the device.
  void SetUp() override { UseNullBackend(); }

  // A 16-bit mono tone of `seconds`, written as a WAV file.
  std::string Tone(const std::string& name, double seconds, int rate = 22050) {
    // The frame count is seconds times rate, truncated. For example, 0.05 s at 22050 Hz gives
    // 1102.5, which becomes 1102 frames.
    const int frames = static_cast<int>(seconds * rate);
    Fmt f;
    f.channels = 1;
    f.hertz = rate;
    // Tone16 puts a 440 Hz sine on the one channel. The full path is returned so it can go
    // straight to LoadSample or PlayMusic.
    dir.Write(name, Wav(f, Tone16(frames, 1, rate)));
    return dir.File(name);
  }

  std::shared_ptr<gxtkSample> Load(gxtkAudio& audio, const std::string& path) {
    // The std::string path is converted to the engine's String. A null result means the file did
    // not load, as with missing.wav further down.
    return audio.LoadSample(String(path.c_str()));
  }

  static ALint SourceState(unsigned source) {
    ALint state = 0;
    // Asks OpenAL directly rather than the device's channel table, so tests can compare the two
    // views of a channel.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  // Waits (at most ten seconds) until OpenAL itself says the source stopped.
  static bool WaitUntilStopped(unsigned source) {
    // 1000 polls of 10 ms give the ten-second ceiling. The null backend plays in real time, so a
    // one-second tone needs about 100 polls.
    for (int i = 0; i < 1000; ++i) {
      if (SourceState(source) == AL_STOPPED) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  ScratchDir dir;
  VxGlfwGame host;
};

// The channel's own state field still reads 1 after OpenAL has stopped the source. Only a
// ChannelState call brings it to 0 and drops the channel's reference to the sample, taking
// use_count from 2 to 1.
TEST_F(Device, AFinishedSoundIsSeenAsStoppedAndLetGo) {
  gxtkAudio audio;
  ASSERT_NE(audio.alContext, nullptr);
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 1.0));
  ASSERT_TRUE(sample);
  ASSERT_EQ(audio.PlaySample(sample, 3, 0), 0);
  EXPECT_EQ(audio.ChannelState(3), 1);
  EXPECT_EQ(sample.use_count(), 2) << "the playing channel holds its sample";

  ASSERT_TRUE(WaitUntilStopped(audio.channels[3].source));
  EXPECT_EQ(audio.channels[3].state, 1) << "nothing has looked yet";
  EXPECT_EQ(audio.ChannelState(3), 0);
  EXPECT_EQ(audio.channels[3].state, 0);
  EXPECT_EQ(sample.use_count(), 1);
}

// After the tone has finished, PauseChannel brings the stale state to 0 instead of pausing. The
// following ResumeChannel then finds nothing to resume.
TEST_F(Device, PausingAFinishedSoundStopsIt) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.05));
  ASSERT_EQ(audio.PlaySample(sample, 0, 0), 0);
  ASSERT_TRUE(WaitUntilStopped(audio.channels[0].source));
  audio.PauseChannel(0);
  EXPECT_EQ(audio.channels[0].state, 0);
  audio.ResumeChannel(0);
  EXPECT_EQ(SourceState(audio.channels[0].source), AL_STOPPED) << "a stopped channel does not resume";
}

// ChannelState reports 0 for stopped, 1 for playing and 2 for paused. A second PauseChannel on a
// paused channel must not add a pause that one ResumeChannel fails to undo. StopChannel releases
// the channel's sample reference, bringing use_count back to 1.
TEST_F(Device, PauseResumeAndStopFollowTheGame) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.5));
  audio.PlaySample(sample, 5, 1);
  const unsigned source = audio.channels[5].source;
  audio.PauseChannel(5);
  EXPECT_EQ(audio.ChannelState(5), 2);
  EXPECT_EQ(SourceState(source), AL_PAUSED);
  audio.PauseChannel(5);
  audio.ResumeChannel(5);
  EXPECT_EQ(audio.ChannelState(5), 1);
  EXPECT_EQ(SourceState(source), AL_PLAYING);
  EXPECT_EQ(audio.channels[5].flags, 1);
  audio.StopChannel(5);
  EXPECT_EQ(audio.ChannelState(5), 0);
  EXPECT_EQ(SourceState(source), AL_STOPPED);
  // AL_BUFFER comes back as an ALint, hence the cast when comparing it with the unsigned buffer
  // name.
  ALint buffer = 0;
  alGetSourcei(source, AL_BUFFER, &buffer);
  EXPECT_EQ(static_cast<unsigned>(buffer), sample->buffer) << "stopping leaves the buffer attached";
  EXPECT_EQ(sample.use_count(), 1);
}

// Suspend pauses the OpenAL sources while ChannelState keeps reporting 1, so the game sees no
// change. Resume restarts only the channels the game had not paused itself, and that includes
// channel 2, paused during the suspension.
TEST_F(Device, SuspendAndResumeLeaveWhatTheGamePausedAlone) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.5));
  for (int c : {0, 1, 2}) audio.PlaySample(sample, c, 1);
  audio.PlaySample(sample, VX_AUDIO_MUSIC, 1);
  audio.PauseChannel(1);

  audio.Suspend();
  for (int c : {0, 2, VX_AUDIO_MUSIC}) {
    EXPECT_EQ(SourceState(audio.channels[c].source), AL_PAUSED) << c;
    EXPECT_EQ(audio.ChannelState(c), 1) << c;
  }
  audio.PauseChannel(2);  // the game pauses one while suspended

  audio.Resume();
  for (int c : {0, VX_AUDIO_MUSIC}) EXPECT_EQ(SourceState(audio.channels[c].source), AL_PLAYING) << c;
  for (int c : {1, 2}) {
    EXPECT_EQ(SourceState(audio.channels[c].source), AL_PAUSED) << c;
    EXPECT_EQ(audio.ChannelState(c), 2) << c;
  }
}

// Channel 9 finds no free source, so it takes the source of channel 1, the lowest stopped channel,
// even though channel 2 was stopped first. Channel 1's source is cleared to 0. Channel 10 then
// takes channel 2's source in the same way.
TEST_F(Device, WithoutFreeSourcesAChannelTakesTheLowestStoppedOnesSource) {
  // Four sources: the music channel's and three for sounds.
  dir.Write("alsoft.conf", "[general]\nsources = 4\n");
  // OpenAL reads this file when the gxtkAudio below opens the device, so it must be set first.
  SetTestEnv("ALSOFT_CONF", dir.File("alsoft.conf").c_str());
  gxtkAudio audio;
  ASSERT_NE(audio.channels[VX_AUDIO_MUSIC].source, 0u);
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.5));
  for (int c : {0, 1, 2}) ASSERT_EQ(audio.PlaySample(sample, c, 1), 0) << c;
  const unsigned one = audio.channels[1].source, two = audio.channels[2].source;
  audio.StopChannel(2);
  audio.StopChannel(1);

  ASSERT_EQ(audio.PlaySample(sample, 9, 1), 0);
  EXPECT_EQ(audio.channels[9].source, one);
  EXPECT_EQ(audio.channels[1].source, 0u);
  audio.SetVolume(10, 0.5f);  // the setters take a source the same way
  EXPECT_EQ(audio.channels[10].source, two);
  EXPECT_EQ(audio.channels[2].source, 0u);
  ASSERT_EQ(audio.PlaySample(sample, 10, 1), 0);

  // Channels 0, 9, 10 and the music channel now hold all four sources. Channel 0 is still playing,
  // so it keeps its source and channel 11 gets none.
  EXPECT_EQ(audio.PlaySample(sample, 11, 0), -1) << "every source is busy";
  EXPECT_EQ(audio.channels[11].source, 0u);
  EXPECT_EQ(audio.ChannelState(11), 0);
  EXPECT_EQ(SourceState(audio.channels[0].source), AL_PLAYING);
}

// A failed PlayMusic returns -1 and also stops the tune already on the music source rather than
// leaving it playing.
TEST_F(Device, MusicThatCannotLoadLeavesTheMusicStopped) {
  gxtkAudio audio;
  ASSERT_EQ(audio.PlayMusic(String(Tone("a.wav", 0.5).c_str()), 1), 0);
  EXPECT_EQ(audio.MusicState(), 1);
  EXPECT_EQ(audio.channels[VX_AUDIO_MUSIC].flags, 1);
  const unsigned source = audio.channels[VX_AUDIO_MUSIC].source;
  EXPECT_EQ(audio.PlayMusic(String(dir.File("missing.ogg").c_str()), 1), -1);
  EXPECT_EQ(audio.MusicState(), 0);
  EXPECT_EQ(SourceState(source), AL_STOPPED);
}

// A pan p places the source at (sin p, 0, -cos p). For example, p = 1 gives 0.841471 and
// -0.540302, and p = 0.5 gives 0.479426 and -0.877583.
TEST_F(Device, PanPlacesTheSourceOnTheUnitCircle) {
  gxtkAudio audio;
  struct Case {
    float pan, x, z;
  } cases[] = {{0, 0, -1}, {1, 0.841471f, -0.540302f}, {-1, -0.841471f, -0.540302f}, {0.5f, 0.479426f, -0.877583f}};
  for (const Case& c : cases) {
    audio.SetPan(6, c.pan);
    // The nines mean a query that wrote nothing cannot pass as zero.
    float x = 9, y = 9, z = 9;
    alGetSource3f(audio.channels[6].source, AL_POSITION, &x, &y, &z);
    EXPECT_NEAR(x, c.x, 1e-5) << c.pan;
    EXPECT_EQ(y, 0) << c.pan;
    EXPECT_NEAR(z, c.z, 1e-5) << c.pan;
  }
  ALint model = 0;
  model = alGetInteger(AL_DISTANCE_MODEL);
  EXPECT_EQ(model, AL_NONE) << "distance never changes loudness";
}

// Each WAV holds 1000 bytes, and the expected buffer size rounds down to whole frames of channels
// times bits/8 bytes. Frames here are 1, 2 or 4 bytes, so every case expects 1000.
TEST_F(Device, SamplesBecomeBuffersOfTheirFormat) {
  gxtkAudio audio;
  struct Case {
    int channels, bits;
  } cases[] = {{1, 8}, {2, 8}, {1, 16}, {2, 16}};
  for (const Case& c : cases) {
    Fmt f;
    f.channels = c.channels;
    f.bits = c.bits;
    f.hertz = 11025;
    dir.Write("f.wav", Wav(f, Pattern(1000)));
    std::shared_ptr<gxtkSample> sample = Load(audio, dir.File("f.wav"));
    ASSERT_TRUE(sample);
    ALint channels = 0, bits = 0, hertz = 0, size = 0;
    alGetBufferi(sample->buffer, AL_CHANNELS, &channels);
    alGetBufferi(sample->buffer, AL_BITS, &bits);
    alGetBufferi(sample->buffer, AL_FREQUENCY, &hertz);
    alGetBufferi(sample->buffer, AL_SIZE, &size);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(hertz, 11025);
    EXPECT_EQ(size, 1000 / (c.channels * c.bits / 8) * (c.channels * c.bits / 8));
  }
  EXPECT_FALSE(Load(audio, dir.File("missing.wav")));
}

// Dropping the last outside reference while channel 4 plays leaves the buffer alive. A later
// PlaySample flushes the discarded list but spares a buffer whose source is still playing. After
// the channel stops, the next play deletes it and empties the list.
TEST_F(Device, AReleasedSampleKeepsItsBufferUntilItsChannelHasStopped) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.3));
  std::shared_ptr<gxtkSample> other = Load(audio, Tone("u.wav", 0.1));
  const unsigned buffer = sample->buffer;
  audio.PlaySample(sample, 4, 0);
  sample.reset();
  audio.PlaySample(other, 5, 0);  // a play flushes what is discarded
  EXPECT_TRUE(alIsBuffer(buffer)) << "still playing";

  ASSERT_TRUE(WaitUntilStopped(audio.channels[4].source));
  audio.PlaySample(other, 5, 0);
  EXPECT_FALSE(alIsBuffer(buffer));
  EXPECT_TRUE(gxtkAudio::discarded.empty());
}

// Discard zeroes the sample's buffer field and queues the old name. FlushDiscarded keeps that name
// while channel 4's source still holds it. Only after another sample replaces it on that source
// does the flush delete it.
TEST_F(Device, ADiscardedBufferWaitsWhileASourceStillHasIt) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.3));
  const unsigned buffer = sample->buffer;
  audio.PlaySample(sample, 4, 1);
  sample->Discard();
  EXPECT_EQ(sample->buffer, 0u);
  FlushDiscarded();
  EXPECT_TRUE(alIsBuffer(buffer));
  EXPECT_EQ(SourceState(audio.channels[4].source), AL_PLAYING);
  ASSERT_EQ(gxtkAudio::discarded.size(), 1u);

  audio.PlaySample(Load(audio, Tone("u.wav", 0.1)), 4, 0);  // the source lets go of it
  FlushDiscarded();
  EXPECT_FALSE(alIsBuffer(buffer));
  EXPECT_TRUE(gxtkAudio::discarded.empty());
}

// The same tune is started six times, each start replacing the last. After each one, at most one
// discarded buffer may wait and at most two buffers may be alive.
TEST_F(Device, ReplacedTunesDoNotPileUp) {
  gxtkAudio audio;
  const String tune(Tone("tune.wav", 0.5).c_str());
  // OpenAL hands out freed names again, so count the buffers alive.
  auto buffers = [] {
    int n = 0;
    for (unsigned name = 1; name < 100; ++name) n += alIsBuffer(name) ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(audio.PlayMusic(tune, 1), 0);
    EXPECT_LE(gxtkAudio::discarded.size(), 1u) << i;
    EXPECT_LE(buffers(), 2) << "the playing tune and at most the one before it";
  }
}

// For -1, 33 and 1000, PlaySample returns -1, every setter and pause, resume or stop call does
// nothing, and ChannelState reports 0. A null sample is refused as well.
TEST_F(Device, ChannelNumbersOutsideTheTableAreIgnored) {
  gxtkAudio audio;
  std::shared_ptr<gxtkSample> sample = Load(audio, Tone("t.wav", 0.1));
  for (int c : {-1, 33, 1000}) {
    EXPECT_EQ(audio.PlaySample(sample, c, 0), -1) << c;
    audio.SetVolume(c, 1);
    audio.SetPan(c, 1);
    audio.SetRate(c, 1);
    audio.PauseChannel(c);
    audio.ResumeChannel(c);
    audio.StopChannel(c);
    EXPECT_EQ(audio.ChannelState(c), 0) << c;
  }
  EXPECT_EQ(audio.PlaySample(nullptr, 0, 0), -1);
}

// The vx_audio_ functions act on whatever device vx_audio_SetAudioDevice registered. Globals are
// initialised first so that no device is registered yet.
TEST_F(Device, ModuleFunctionsReachTheDevice) {
  vx_audio_InitGlobals();
  const String path(Tone("t.wav", 0.5).c_str());
  // Before the device exists nothing happens.
  EXPECT_EQ(vx_audio_LoadSound(path), nullptr);
  EXPECT_EQ(vx_audio_PlayMusic(path, 1), -1);
  vx_audio_PlaySound(nullptr, 0, 0);
  vx_audio_StopMusic();

  gxtkAudio audio;
  vx_audio_SetAudioDevice(&audio);
  c_Sound* sound = vx_audio_LoadSound(path);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(vx_audio_LoadSound(String(dir.File("missing.wav").c_str())), nullptr);
  vx_audio_PlaySound(sound, 7, 1);
  EXPECT_EQ(audio.ChannelState(7), 1);
  vx_audio_SetChannelVolume(7, 0.25f);
  vx_audio_SetChannelRate(7, 1.5f);
  vx_audio_SetChannelPan(7, 1);
  float gain = 0, pitch = 0, x = 0, y = 0, z = 0;
  alGetSourcef(audio.channels[7].source, AL_GAIN, &gain);
  alGetSourcef(audio.channels[7].source, AL_PITCH, &pitch);
  alGetSource3f(audio.channels[7].source, AL_POSITION, &x, &y, &z);
  EXPECT_FLOAT_EQ(gain, 0.25f);
  EXPECT_FLOAT_EQ(pitch, 1.5f);
  // A pan of 1 maps to x = sin 1, as in the pan test above.
  EXPECT_NEAR(x, 0.841471f, 1e-5);
  vx_audio_StopChannel(7);
  EXPECT_EQ(audio.ChannelState(7), 0);

  EXPECT_EQ(vx_audio_PlayMusic(path, 1), 0);
  vx_audio_SetMusicVolume(0.5f);
  alGetSourcef(audio.channels[VX_AUDIO_MUSIC].source, AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.5f);
  vx_audio_PauseMusic();
  EXPECT_EQ(audio.MusicState(), 2);
  vx_audio_ResumeMusic();
  EXPECT_EQ(audio.MusicState(), 1);
  vx_audio_StopMusic();
  EXPECT_EQ(audio.MusicState(), 0);
  // The c_Sound returned by vx_audio_LoadSound is deleted by the caller.
  delete sound;
}

// With an unknown backend, alcOpenDevice fails. The constructor prints exactly one line and leaves
// both device and context null. Decoding still works, but plays and music return -1, and every
// other call, including Suspend, Resume and flushing a discarded sample, must pass quietly.
TEST_F(Device, WithNoAudioDeviceTheGameRunsSilently) {
  // This replaces the null backend chosen in SetUp, still before the device below is constructed.
  SetTestEnv("ALSOFT_DRIVERS", "no-such-backend");
  testing::internal::CaptureStdout();
  gxtkAudio audio;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "OpenAl error: alcOpenDevice failed\n");
  EXPECT_EQ(audio.alDevice, nullptr);
  EXPECT_EQ(audio.alContext, nullptr);
  const String path(Tone("t.wav", 0.1).c_str());
  std::shared_ptr<gxtkSample> sample = audio.LoadSample(path);
  ASSERT_TRUE(sample) << "decoding needs no device";
  EXPECT_EQ(audio.PlaySample(sample, 0, 1), -1);
  EXPECT_EQ(audio.ChannelState(0), 0);
  audio.SetVolume(0, 1);
  audio.SetPan(0, 1);
  audio.SetRate(0, 1);
  audio.PauseChannel(0);
  audio.ResumeChannel(0);
  EXPECT_EQ(audio.PlayMusic(path, 1), -1);
  EXPECT_EQ(audio.MusicState(), 0);
  audio.Suspend();
  audio.Resume();
  sample->Discard();
  FlushDiscarded();
}

}  // namespace
