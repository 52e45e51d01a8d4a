// The tune streamed on the music channel: a few buffers queued on its
// source and refilled from the update, with the music channel's states
// (play, pause, resume, stop, loop, volume) as before; the host's stream of
// an Ogg file read in pieces and rewound. OpenAL Soft's null backend plays
// in real time, so a test that needs a tune to end waits for OpenAL.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/audio.h"
#include "fixtures.h"
#include "support/env.h"
#include "support/ogg_file.h"
#include "support/scratch.h"

using namespace fixture;

namespace {

constexpr int kRate = 22050;

class Stream : public ::testing::Test {
 protected:
  void SetUp() override { SetTestEnv("ALSOFT_DRIVERS", "null", false); }

  String Ogg(const std::string& name, int frames, int channels = 1) {
    dir.Write(name, EncodeOgg(frames, channels, kRate));
    return String(dir.File(name).c_str());
  }

  unsigned Source() const { return audio.channels[VX_AUDIO_MUSIC].source; }
  ALint SourceInt(ALenum what) const {
    ALint v = 0;
    alGetSourcei(Source(), what, &v);
    return v;
  }
  // Frames in each buffer now queued on the music source.
  std::vector<int> QueuedFrames(int channels = 1) const {
    std::vector<int> out;
    for (unsigned b : audio.music.buffers) {
      ALint size = 0;
      alGetBufferi(b, AL_SIZE, &size);
      out.push_back(size / (2 * channels));
    }
    return out;
  }
  // Updates, as the game runs them, until the tune has stopped (ten
  // seconds at most): the music state is what the game reads.
  bool PlaysOut() {
    for (int i = 0; i < 1000; ++i) {
      audio.Update();
      if (audio.MusicState() == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  ScratchDir dir;
  VxGlfwGame host;
  gxtkAudio audio;
};

TEST_F(Stream, StartingATuneDecodesOnlyWhatIsQueued) {
  ASSERT_EQ(audio.PlayMusic(Ogg("long.ogg", 20 * kRate), 1), 0);
  EXPECT_EQ(audio.MusicState(), 1);
  EXPECT_NE(audio.music.stream, nullptr);
  EXPECT_EQ(SourceInt(AL_BUFFERS_QUEUED), gxtkMusicStream::kBuffers);
  for (int frames : QueuedFrames()) EXPECT_EQ(frames, gxtkMusicStream::kFrames);
  EXPECT_EQ(SourceInt(AL_LOOPING), AL_FALSE) << "the decoder loops, not OpenAL";
}

// A looping tune shorter than one buffer fills every buffer to the brim:
// its end runs straight on into its start, with no gap at the seam.
TEST_F(Stream, ALoopRunsOnFromItsEndWithoutAGap) {
  ASSERT_EQ(audio.PlayMusic(Ogg("short.ogg", 1000), 1), 0);
  for (int frames : QueuedFrames()) EXPECT_EQ(frames, gxtkMusicStream::kFrames);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  audio.Update();
  EXPECT_EQ(audio.MusicState(), 1) << "a loop never ends by itself";
  EXPECT_EQ(SourceInt(AL_BUFFERS_QUEUED), gxtkMusicStream::kBuffers);
}

TEST_F(Stream, ATuneShorterThanOneBufferPlaysOnceAndStops) {
  ASSERT_EQ(audio.PlayMusic(Ogg("blip.ogg", 1000), 0), 0);
  EXPECT_EQ(SourceInt(AL_BUFFERS_QUEUED), 1);
  EXPECT_EQ(QueuedFrames()[0], 1000);
  ASSERT_TRUE(PlaysOut());
  EXPECT_EQ(audio.music.stream, nullptr) << "a tune played out lets go of its file";
}

TEST_F(Stream, PauseResumeStopAndVolumeKeepTheirMeaning) {
  ASSERT_EQ(audio.PlayMusic(Ogg("tune.ogg", 5 * kRate, 2), 1), 0);
  audio.SetMusicVolume(0.25f);
  ALfloat gain = 0;
  alGetSourcef(Source(), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.25f);

  audio.PauseMusic();
  EXPECT_EQ(audio.MusicState(), 2);
  EXPECT_EQ(SourceInt(AL_SOURCE_STATE), AL_PAUSED);
  audio.Update();
  EXPECT_EQ(audio.MusicState(), 2) << "the update leaves a paused tune paused";
  // Losing the focus and getting it back leaves the game's pause alone.
  audio.Suspend();
  audio.Resume();
  EXPECT_EQ(SourceInt(AL_SOURCE_STATE), AL_PAUSED);

  audio.ResumeMusic();
  EXPECT_EQ(audio.MusicState(), 1);
  EXPECT_EQ(SourceInt(AL_SOURCE_STATE), AL_PLAYING);

  audio.StopMusic();
  EXPECT_EQ(audio.MusicState(), 0);
  EXPECT_EQ(audio.music.stream, nullptr);
  EXPECT_EQ(SourceInt(AL_BUFFERS_QUEUED), 0);
}

// After a stall longer than the queue (the source ran dry and stopped),
// the next update refills it and the tune goes on.
TEST_F(Stream, ATuneThatRanDryGoesOn) {
  ASSERT_EQ(audio.PlayMusic(Ogg("tune.ogg", 10 * kRate), 0), 0);
  alSourceStop(Source());  // as OpenAL does when every queued buffer has played
  audio.Update();
  EXPECT_EQ(SourceInt(AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(audio.MusicState(), 1);
  EXPECT_EQ(SourceInt(AL_BUFFERS_QUEUED), gxtkMusicStream::kBuffers);
}

// A sound played on the music entry, or a WAV tune, replaces the stream.
TEST_F(Stream, AWholeSampleOnTheMusicChannelTakesOverFromTheStream) {
  ASSERT_EQ(audio.PlayMusic(Ogg("tune.ogg", 5 * kRate), 1), 0);
  Fmt f;
  f.channels = 1;
  f.hertz = kRate;
  dir.Write("tune.wav", Wav(f, Tone16(kRate / 2, 1, kRate)));
  ASSERT_EQ(audio.PlayMusic(String(dir.File("tune.wav").c_str()), 1), 0);
  EXPECT_EQ(audio.music.stream, nullptr);
  EXPECT_EQ(audio.MusicState(), 1);
  EXPECT_EQ(SourceInt(AL_LOOPING), AL_TRUE);
  EXPECT_NE(audio.channels[VX_AUDIO_MUSIC].sample, nullptr);
}

TEST_F(Stream, ABrokenTuneIsRefusedOrPlaysWhatItHas) {
  dir.Write("noise.ogg", std::string(5000, 'x'));
  EXPECT_EQ(audio.PlayMusic(String(dir.File("noise.ogg").c_str()), 1), -1);
  EXPECT_EQ(audio.MusicState(), 0);

  // Damaged near its end: the pages that decode play, the rest is skipped.
  std::string damaged = EncodeOgg(20 * kRate, 1, kRate);
  for (size_t i = damaged.size() * 8 / 10; i < damaged.size() * 82 / 100; ++i) damaged[i] = static_cast<char>(i * 37);
  dir.Write("damaged.ogg", damaged);
  int channels = 0, hertz = 0;
  VxAudioStream* st = host.OpenAudioStream(String(dir.File("damaged.ogg").c_str()), &channels, &hertz);
  ASSERT_NE(st, nullptr);
  std::vector<short> piece(1000);
  int frames = 0, got;
  while ((got = host.ReadAudioStream(st, piece.data(), 1000)) > 0) frames += got;
  host.CloseAudioStream(st);
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 20 * kRate) << "the damaged pages are skipped";
  ASSERT_EQ(audio.PlayMusic(String(dir.File("damaged.ogg").c_str()), 0), 0);
  EXPECT_EQ(audio.MusicState(), 1);
}

// The host's side: pieces of any size add up to the whole decode, and a
// rewind starts again at the first frame.
TEST_F(Stream, TheHostsStreamReadsTheSameFramesAsAWholeDecode) {
  const String path = Ogg("tune.ogg", 3 * kRate + 123, 2);
  const Decoded whole = Decode(host, dir.File("tune.ogg"));
  ASSERT_TRUE(whole.ok);
  int channels = 0, hertz = 0;
  VxAudioStream* s = host.OpenAudioStream(path, &channels, &hertz);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(hertz, kRate);
  for (int pass = 0; pass < 2; ++pass) {
    std::string read;
    std::vector<short> piece(2 * 777);
    for (int got; (got = host.ReadAudioStream(s, piece.data(), 777)) > 0;)
      read.append(reinterpret_cast<char*>(piece.data()), static_cast<size_t>(got) * 4);
    EXPECT_EQ(read, whole.bytes) << "pass " << pass;
    ASSERT_TRUE(host.RewindAudioStream(s));
  }
  host.CloseAudioStream(s);
  EXPECT_EQ(host.OpenAudioStream(String(dir.File("missing.ogg").c_str()), &channels, &hertz), nullptr);
}

// A tune longer than a whole decode may hold is refused as a stream too,
// from its length alone, and so cannot be played at all.
TEST_F(Stream, ATuneLongerThanTheDecodedLimitIsRefused) {
  dir.Write("hours.ogg", LongSilentOgg(3 * 3600, 2, 44100));
  const String path(dir.File("hours.ogg").c_str());
  int channels = 0, hertz = 0;
  EXPECT_EQ(host.OpenAudioStream(path, &channels, &hertz), nullptr);
  EXPECT_EQ(audio.PlayMusic(path, 1), -1);
  EXPECT_EQ(audio.MusicState(), 0);
}

}  // namespace
