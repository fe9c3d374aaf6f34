// Makes the game's sound clips: argv[1] is the output directory; writes <out>/sounds/<name>.wav
// as 16-bit PCM mono at 22050 Hz. Everything is synthesised from fixed seeds, so every build
// makes the same files.
//
// Loops (the rotor and the two music tracks) are rendered into a ring: whatever rings on past
// the end wraps to the start, so the loop point is seamless.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

// A mono clip being rendered; with `ring` set, writes past the end wrap to the start.
struct Clip {
    std::vector<float> s;
    bool ring = false;
    explicit Clip(float seconds, bool loop = false)
        : s(size_t(std::lround(seconds * kRate)), 0.0f), ring(loop) {}
    void add(long i, float v) {
        const long n = long(s.size());
        if (ring)
            s[size_t(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n)
            s[size_t(i)] += v;
    }
};

// A small deterministic noise source (xorshift), values in [-1, 1].
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass filter; `cutoff` in Hz.
struct LowPass {
    float y = 0.0f;
    float step(float x, float cutoff) {
        const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

float Midi(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Wave shapes over a phase in cycles.
float Sine(float ph) {
    return std::sin(2.0f * kPi * ph);
}
float Square(float ph) {
    return ph - std::floor(ph) < 0.5f ? 1.0f : -1.0f;
}
float Saw(float ph) {
    return 2.0f * (ph - std::floor(ph)) - 1.0f;
}
float Triangle(float ph) {
    return 1.0f - 4.0f * std::fabs(ph - std::floor(ph) - 0.5f);
}

using Wave = std::function<float(float)>;

// Attack, then exponential decay with time constant `decay` (seconds), cut at `length`.
float Envelope(float t, float attack, float decay, float length) {
    if (t < 0.0f || t > length)
        return 0.0f;
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    const float release = std::min(1.0f, (length - t) / 0.02f); // no click at the cut
    return rise * std::exp(-t / decay) * release;
}

// A tone from `start` seconds: frequency `f0` gliding exponentially to `f1` over `length`.
void Tone(Clip& c, float start, float length, float f0, float f1, float amp, const Wave& wave,
          float attack, float decay) {
    float phase = 0.0f;
    const long first = std::lround(start * kRate);
    const long n = std::lround(length * kRate);
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float f = f0 * std::pow(f1 / f0, t / length);
        phase += f / kRate;
        c.add(first + i, amp * wave(phase) * Envelope(t, attack, decay, length));
    }
}

// Filtered noise from `start`: the cutoff glides from `c0` to `c1` Hz.
void Hiss(Clip& c, float start, float length, float c0, float c1, float amp, float attack,
          float decay, uint32_t seed) {
    Noise noise(seed);
    LowPass lp, lp2;
    const long first = std::lround(start * kRate);
    const long n = std::lround(length * kRate);
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float cutoff = c0 * std::pow(c1 / c0, t / length);
        const float v = lp2.step(lp.step(noise.next(), cutoff), cutoff);
        c.add(first + i, amp * v * Envelope(t, attack, decay, length));
    }
}

// A band of noise around `centre` Hz (difference of two low-passes).
void Band(Clip& c, float start, float length, float centre0, float centre1, float amp, float attack,
          float decay, uint32_t seed) {
    Noise noise(seed);
    LowPass hi, lo;
    const long first = std::lround(start * kRate);
    const long n = std::lround(length * kRate);
    for (long i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float centre = centre0 * std::pow(centre1 / centre0, t / length);
        const float x = noise.next();
        const float v = hi.step(x, centre * 1.5f) - lo.step(x, centre * 0.66f);
        c.add(first + i, amp * v * Envelope(t, attack, decay, length));
    }
}

// --- effects ---

Clip RotorLoop() {
    // 2 s with 11 blade passes: a low thump per blade, a steady turbine whine, a tail buzz.
    Clip c(2.0f, true);
    const int blades = 11;
    for (int b = 0; b < blades; ++b) {
        const float at = 2.0f * float(b) / blades;
        Hiss(c, at, 0.17f, 900.0f, 180.0f, 2.2f, 0.006f, 0.05f, 77u);
        Tone(c, at, 0.17f, 95.0f, 55.0f, 0.55f, Sine, 0.004f, 0.06f);
    }
    // Integer cycle counts over 2 s keep the continuous parts seamless.
    for (size_t i = 0; i < c.s.size(); ++i) {
        const float t = float(i) / kRate;
        c.s[i] += 0.05f * Sine(1150.0f * t) + 0.03f * Sine(1725.0f * t);
        c.s[i] += 0.06f * Saw(38.0f * t) * (0.6f + 0.4f * Sine(5.5f * t));
    }
    return c;
}

Clip GunBurst() {
    Clip c(0.62f);
    for (int k = 0; k < 5; ++k) {
        const float at = 0.09f * k;
        Hiss(c, at, 0.16f, 6000.0f, 700.0f, 1.6f, 0.0005f, 0.03f, 11u + k);
        Tone(c, at, 0.12f, 160.0f, 60.0f, 0.7f, Sine, 0.001f, 0.035f);
    }
    return c;
}

Clip GunShot() {
    // One round: a sharp crack, a short punch of body, and a little ring of the barrel.
    Clip c(0.24f);
    Hiss(c, 0.0f, 0.14f, 7000.0f, 900.0f, 1.7f, 0.0004f, 0.025f, 12u);
    Band(c, 0.0f, 0.2f, 420.0f, 180.0f, 1.4f, 0.001f, 0.05f, 13u);
    Tone(c, 0.0f, 0.12f, 170.0f, 65.0f, 0.8f, Sine, 0.001f, 0.035f);
    return c;
}

Clip RocketLaunch() {
    Clip c(1.3f);
    Hiss(c, 0.0f, 0.12f, 3000.0f, 400.0f, 1.5f, 0.0005f, 0.03f, 21u);
    Band(c, 0.02f, 1.25f, 500.0f, 2400.0f, 1.6f, 0.08f, 0.5f, 22u);
    Hiss(c, 0.02f, 1.25f, 250.0f, 120.0f, 0.9f, 0.05f, 0.45f, 23u);
    return c;
}

Clip GuidedLaunch() {
    // A seeker's two lock tones, then a higher, longer whoosh than the rocket's.
    Clip c(1.5f);
    Tone(c, 0.0f, 0.08f, 1760.0f, 1760.0f, 0.35f, Square, 0.002f, 1.0f);
    Tone(c, 0.1f, 0.08f, 2350.0f, 2350.0f, 0.35f, Square, 0.002f, 1.0f);
    Hiss(c, 0.2f, 0.1f, 4000.0f, 500.0f, 1.3f, 0.0005f, 0.03f, 31u);
    Band(c, 0.22f, 1.25f, 1200.0f, 3800.0f, 1.5f, 0.05f, 0.6f, 32u);
    Tone(c, 0.22f, 1.2f, 300.0f, 900.0f, 0.15f, Saw, 0.1f, 0.5f);
    return c;
}

Clip Explosion() {
    Clip c(2.2f);
    Hiss(c, 0.0f, 2.2f, 3500.0f, 90.0f, 2.6f, 0.002f, 0.55f, 41u);
    Tone(c, 0.0f, 1.6f, 70.0f, 28.0f, 0.9f, Sine, 0.003f, 0.45f);
    // Body in the middle of the range, where a phone's speaker still moves air: a roar from
    // 600 down to 200 Hz and a thump an octave above the sub-bass.
    Band(c, 0.0f, 1.8f, 600.0f, 200.0f, 3.2f, 0.004f, 0.4f, 44u);
    Band(c, 0.05f, 1.2f, 300.0f, 140.0f, 2.4f, 0.01f, 0.3f, 45u);
    Tone(c, 0.0f, 0.6f, 160.0f, 80.0f, 0.7f, Triangle, 0.002f, 0.18f);
    Noise crackle(42u);
    for (int k = 0; k < 24; ++k) {
        const float at = 0.1f + 1.2f * (0.5f + 0.5f * crackle.next());
        Hiss(c, at, 0.03f, 5000.0f, 2000.0f, 0.5f, 0.0005f, 0.008f, 43u + k);
    }
    // Gentle saturation lifts the quieter tail against the first blast, as loud as it can be.
    float peak = 0.0f;
    for (float v : c.s)
        peak = std::max(peak, std::fabs(v));
    for (float& v : c.s)
        v = std::tanh(2.2f * v / std::max(peak, 1e-6f));
    return c;
}

Clip JetLoop() {
    // A jet's engine as a 2 s loop: a broad roar, a turbine whine and its harmonic. Each band
    // is laid twice, a second apart, so neither's ends are heard.
    Clip c(2.0f, true);
    Band(c, 0.0f, 2.0f, 900.0f, 900.0f, 2.0f, 0.02f, 100.0f, 91u);
    Band(c, 0.0f, 2.0f, 300.0f, 300.0f, 1.4f, 0.02f, 100.0f, 92u);
    Band(c, 1.0f, 2.0f, 300.0f, 300.0f, 1.4f, 0.02f, 100.0f, 94u);
    Band(c, 1.0f, 2.0f, 900.0f, 900.0f, 2.0f, 0.02f, 100.0f, 93u); // wraps to cover the ends
    for (size_t i = 0; i < c.s.size(); ++i) {
        const float t = float(i) / kRate;
        c.s[i] += 0.05f * Sine(2400.0f * t) + 0.025f * Sine(4800.0f * t);
    }
    return c;
}

Clip MissileLoop() {
    // A rocket motor in flight, as a 1 s loop: a hard hiss with a flutter.
    Clip c(1.0f, true);
    Band(c, 0.0f, 1.0f, 1800.0f, 1800.0f, 1.8f, 0.02f, 100.0f, 95u);
    Band(c, 0.5f, 1.0f, 1800.0f, 1800.0f, 1.8f, 0.02f, 100.0f, 96u);
    for (size_t i = 0; i < c.s.size(); ++i) {
        const float t = float(i) / kRate;
        c.s[i] *= 0.8f + 0.2f * Sine(30.0f * t);
    }
    return c;
}

Clip Hit() {
    // A metallic clank: inharmonic partials over a click.
    Clip c(0.35f);
    Hiss(c, 0.0f, 0.03f, 7000.0f, 2000.0f, 1.0f, 0.0003f, 0.008f, 51u);
    const float partials[] = {523.0f, 1231.0f, 1894.0f, 2711.0f};
    for (int k = 0; k < 4; ++k)
        Tone(c, 0.0f, 0.34f, partials[k], partials[k] * 0.98f, 0.35f / (k + 1), Sine, 0.0005f,
             0.09f - 0.015f * k);
    return c;
}

Clip EmptyClick() {
    Clip c(0.12f);
    Hiss(c, 0.0f, 0.012f, 8000.0f, 4000.0f, 1.2f, 0.0002f, 0.003f, 61u);
    Tone(c, 0.0f, 0.1f, 2100.0f, 1900.0f, 0.4f, Triangle, 0.0005f, 0.02f);
    return c;
}

Clip ReloadStart() {
    // Magazine out: a clack, a slide, a second clack.
    Clip c(0.5f);
    Hiss(c, 0.0f, 0.04f, 6000.0f, 2500.0f, 1.2f, 0.0003f, 0.01f, 71u);
    Tone(c, 0.0f, 0.06f, 900.0f, 700.0f, 0.4f, Triangle, 0.0005f, 0.02f);
    Band(c, 0.08f, 0.22f, 2500.0f, 1200.0f, 0.8f, 0.03f, 0.15f, 72u);
    Hiss(c, 0.33f, 0.05f, 5000.0f, 1500.0f, 1.1f, 0.0003f, 0.012f, 73u);
    Tone(c, 0.33f, 0.08f, 600.0f, 450.0f, 0.45f, Triangle, 0.0005f, 0.025f);
    return c;
}

Clip ReloadEnd() {
    // Magazine home and the bolt forward: a lower, heavier double clunk.
    Clip c(0.4f);
    Hiss(c, 0.0f, 0.05f, 3500.0f, 900.0f, 1.3f, 0.0003f, 0.015f, 81u);
    Tone(c, 0.0f, 0.12f, 300.0f, 180.0f, 0.7f, Sine, 0.0005f, 0.04f);
    Hiss(c, 0.14f, 0.06f, 7000.0f, 2500.0f, 1.2f, 0.0003f, 0.012f, 82u);
    Tone(c, 0.14f, 0.2f, 1400.0f, 1300.0f, 0.3f, Sine, 0.0005f, 0.05f);
    return c;
}

Clip ButtonClick() {
    Clip c(0.1f);
    Tone(c, 0.0f, 0.09f, 1000.0f, 1500.0f, 0.7f, Sine, 0.002f, 0.03f);
    Tone(c, 0.0f, 0.09f, 2000.0f, 3000.0f, 0.15f, Sine, 0.002f, 0.015f);
    return c;
}

// --- music ---

// A track on a beat grid: `beat` seconds per beat, notes placed by beat number.
struct Track {
    Clip clip;
    float beat;
    Track(int beats, float bpm) : clip(beats * 60.0f / bpm, true), beat(60.0f / bpm) {}

    void lead(float at, float beats, int note, float amp) {
        const float len = beats * beat;
        Tone(clip, at * beat, len, Midi(note), Midi(note), amp, Square, 0.01f, len * 1.2f);
        Tone(clip, at * beat, len, Midi(note) * 1.004f, Midi(note) * 1.004f, amp * 0.6f, Triangle,
             0.01f, len * 1.2f);
    }
    void bass(float at, float beats, int note, float amp) {
        const float len = beats * beat;
        Tone(clip, at * beat, len, Midi(note), Midi(note), amp, Saw, 0.005f, len * 0.8f);
        Tone(clip, at * beat, len, Midi(note) * 0.5f, Midi(note) * 0.5f, amp, Sine, 0.005f, len);
    }
    void pad(float at, float beats, std::initializer_list<int> chord, float amp) {
        const float len = beats * beat;
        for (int note : chord)
            Tone(clip, at * beat, len, Midi(note), Midi(note), amp, Triangle, 0.25f, len * 2.0f);
    }
    void kick(float at) { Tone(clip, at * beat, 0.25f, 130.0f, 45.0f, 0.9f, Sine, 0.002f, 0.1f); }
    void snare(float at) {
        Hiss(clip, at * beat, 0.18f, 6000.0f, 2500.0f, 0.9f, 0.001f, 0.05f, 900u + unsigned(at));
        Tone(clip, at * beat, 0.1f, 220.0f, 180.0f, 0.3f, Triangle, 0.001f, 0.04f);
    }
    void hat(float at) {
        Band(clip, at * beat, 0.05f, 7000.0f, 7000.0f, 0.35f, 0.0005f, 0.015f,
             500u + unsigned(at * 2));
    }
};

// A melody written as (beat, length in beats, MIDI note) steps.
struct Note {
    float at;
    float beats;
    int note;
};

Clip MusicMenu() {
    // 120 BPM, 8 bars in A minor: Am F C G, twice; a calm lead over pads and a walking bass.
    Track t(32, 120.0f);
    const int roots[] = {45, 41, 48, 43, 45, 41, 48, 43};
    const std::initializer_list<int> chords[] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64},
                                                 {55, 59, 62}, {57, 60, 64}, {53, 57, 60},
                                                 {55, 60, 64}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        t.pad(bar * 4.0f, 4.0f, chords[bar], 0.06f);
        for (int b = 0; b < 4; ++b)
            t.bass(bar * 4.0f + b, 0.9f, roots[bar] + (b == 2 ? 7 : 0), 0.16f);
    }
    const Note melody[] = {
        {0, 1, 69},  {1, 1, 72},  {2, 2, 76},  {4, 1, 77},  {5, 1, 76},  {6, 2, 72},
        {8, 1, 72},  {9, 1, 74},  {10, 2, 76}, {12, 1, 74}, {13, 1, 71}, {14, 2, 67},
        {16, 1, 69}, {17, 1, 72}, {18, 2, 76}, {20, 1, 77}, {21, 1, 81}, {22, 2, 79},
        {24, 1, 76}, {25, 1, 74}, {26, 2, 72}, {28, 1, 71}, {29, 1, 74}, {30, 2, 69},
    };
    for (const Note& n : melody)
        t.lead(n.at, n.beats * 0.95f, n.note, 0.09f);
    return std::move(t.clip);
}

Clip MusicMission() {
    // 140 BPM, 8 bars in D minor: Dm Bb C Dm, Dm Bb Gm A; drums, driving eighth-note bass and
    // a syncopated lead.
    Track t(32, 140.0f);
    const int roots[] = {38, 34, 36, 38, 38, 34, 31, 33};
    for (int bar = 0; bar < 8; ++bar) {
        for (int e = 0; e < 8; ++e)
            t.bass(bar * 4.0f + e * 0.5f, 0.45f, roots[bar] + (e % 4 == 3 ? 12 : 0), 0.15f);
        for (int b = 0; b < 4; ++b) {
            t.kick(bar * 4.0f + b);
            if (b % 2 == 1)
                t.snare(bar * 4.0f + b);
            t.hat(bar * 4.0f + b + 0.5f);
        }
    }
    const Note melody[] = {
        {0, 0.5f, 74},     {0.5f, 0.5f, 77}, {1.5f, 1, 81},     {3, 1, 79},
        {4, 1.5f, 77},     {5.5f, 0.5f, 74}, {6, 2, 70},        {8, 0.5f, 72},
        {8.5f, 0.5f, 76},  {9.5f, 1, 79},    {11, 1, 76},       {12, 1.5f, 74},
        {13.5f, 0.5f, 77}, {14, 2, 74},      {16, 0.5f, 74},    {16.5f, 0.5f, 77},
        {17.5f, 1, 81},    {19, 1, 82},      {20, 1.5f, 81},    {21.5f, 0.5f, 77},
        {22, 2, 74},       {24, 1, 79},      {25, 1, 77},       {26, 1, 74},
        {27, 1, 70},       {28, 1.5f, 73},   {29.5f, 0.5f, 76}, {30, 2, 69},
    };
    for (const Note& n : melody)
        t.lead(n.at, n.beats * 0.9f, n.note, 0.07f);
    return std::move(t.clip);
}

// --- output ---

std::vector<int16_t> ToPcm(const Clip& c) {
    float peak = 0.0f;
    for (float v : c.s)
        peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0.0f ? 0.89f / peak : 0.0f;
    std::vector<int16_t> out;
    out.reserve(c.s.size());
    for (float v : c.s)
        out.push_back(int16_t(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f)));
    return out;
}

void PutU32(std::ofstream& o, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    o.write(b, 4);
}
void PutU16(std::ofstream& o, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    o.write(b, 2);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
    std::ofstream o(path, std::ios::binary);
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    o.write("RIFF", 4);
    PutU32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    PutU32(o, 16);
    PutU16(o, 1); // PCM
    PutU16(o, 1); // mono
    PutU32(o, kRate);
    PutU32(o, kRate * 2);
    PutU16(o, 2);
    PutU16(o, 16);
    o.write("data", 4);
    PutU32(o, bytes);
    for (int16_t s : pcm)
        PutU16(o, uint16_t(s));
    return bool(o);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_sounds OUTPUT_DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sounds";
    std::filesystem::create_directories(dir);
    const std::pair<const char*, Clip (*)()> clips[] = {
        {"rotor_loop", RotorLoop},
        {"gun_burst", GunBurst},
        {"gun_shot", GunShot},
        {"jet_loop", JetLoop},
        {"missile_loop", MissileLoop},
        {"rocket_launch", RocketLaunch},
        {"guided_launch", GuidedLaunch},
        {"explosion", Explosion},
        {"hit", Hit},
        {"empty_click", EmptyClick},
        {"reload_start", ReloadStart},
        {"reload_end", ReloadEnd},
        {"button_click", ButtonClick},
        {"music_menu", MusicMenu},
        {"music_mission", MusicMission},
    };
    for (const auto& [name, make] : clips) {
        const std::filesystem::path path = dir / (std::string(name) + ".wav");
        if (!WriteWav(path, ToPcm(make()))) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
