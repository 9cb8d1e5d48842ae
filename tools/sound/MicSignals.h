// What a microphone might hear, synthesised for the breath detector's tests and for capture
// files played into the app through SDL's disk driver: breaths, speech-like syllables, music,
// a tap, a clap, room noise and silence. Mono float at any rate, deterministic (seeded noise).
// Levels are the RMS of the sounding part in dB of full scale.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mic {

using Samples = std::vector<float>;

// Band-limited noise (about 100 Hz to 4 kHz, tilted down like rushing air) rising in 60 ms,
// wavering, falling in 150 ms.
Samples Breath(int rate, double seconds, double db, std::uint32_t seed = 1);
// Steady pinkish noise, as a room's hum and hiss.
Samples RoomNoise(int rate, double seconds, double db, std::uint32_t seed = 2);
// Syllables of a voice: a glottal pulse train at 100-230 Hz through three formant resonators,
// 120-260 ms each with 60-160 ms gaps, and now and then a hissed consonant of about 110 ms.
Samples Speech(int rate, double seconds, double db, std::uint32_t seed = 3);
// Chords and a melody over them: harmonic tones with a pluck's envelope.
Samples Music(int rate, double seconds, double db, std::uint32_t seed = 4);
// A hand clap: three quick bursts of bright noise dying out within about 30 ms.
Samples Clap(int rate, double db, std::uint32_t seed = 5);
// A knock on the table: a dull thump with a short click, gone in about 25 ms.
Samples Tap(int rate, double db, std::uint32_t seed = 6);
Samples Silence(int rate, double seconds);

// `b` added into `a` from `at` seconds on (a grows to fit).
void MixInto(Samples& a, const Samples& b, double at, int rate);
void Append(Samples& a, const Samples& b);
// RMS in dB of full scale.
double LevelDb(const Samples& s);

// A raw capture file as SDL's disk driver reads it: 32-bit float, little-endian, mono.
bool WriteRawF32(const std::filesystem::path& file, const Samples& s);

}  // namespace mic
