// Every size limit the host puts on what it reads from disk, in one place.
// Files are untrusted input: a limit turns a huge or endless file into a
// missing or damaged one instead of a frozen start or an exhausted memory.
#pragma once

// The state file. The real record is about 22 KB; a larger file is no
// record of this game and reads as damaged, so the defaults apply.
constexpr long long kVxMaxStateFileBytes = 1ll << 20;

// Any file read through OpenFile: images, sounds, the tune, text. The
// largest of the game's own is under 1 MB; a larger file reads as missing.
constexpr long long kVxMaxDataFileBytes = 64ll << 20;

// A decoded sound or tune. 256 MiB is about 25 minutes of 44.1 kHz stereo:
// far beyond any sound of the game, and well inside what OpenAL takes in
// one buffer. The decoders hold their input to vx_host_maxDecodedBytes,
// which starts at this value.
constexpr long long kVxMaxDecodedBytes = 256ll << 20;

// An image's width or height in pixels, checked from the header before
// anything is allocated.
constexpr int kVxMaxImageSide = 8192;
