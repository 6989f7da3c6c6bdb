// tavol_tonegen: writes every sound clip the game plays as a short generated
// tone. The game names its clips by their asset paths ("common/sound/coin.mp3");
// the files keep those names and hold WAV bytes, which the sound back-end
// recognises by their header, not by the name.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Turns a fixed table of notes into 16-bit mono files under the folder given on the command line.
// For each table entry, main has Render make the samples and Wav put a header before them, then
// replaces the file at the entry's path. Clips share no state, since Render restarts its phase and
// noise for each one, so reordering the table changes no sound. The first file that fails ends the
// run and leaves the earlier ones in place.
constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Noise };

// One note: from `from` Hz gliding to `to` Hz over `seconds`.
struct Note {
    double from;
    double to;
    double seconds;
    Wave wave = Wave::Sine;
};

// Table rows fill these fields by position, so a looping row has to spell out its gain to reach
// the last field.
struct Clip {
    const char* path;  // under the assets folder
    std::vector<Note> notes;
    double gain = 0.5;
    // Only Render reads this; nothing in the WAV bytes marks a clip as looping.
    bool loop = false;  // no fade at the ends, so the loop has no click
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = {
        {"common/sound/btn_click.mp3", {{1400, 900, 0.05}}},
        {"common/sound/talk_click.mp3", {{1100, 1100, 0.04}}},
        {"common/sound/add_box.mp3", {{500, 800, 0.12}, {800, 800, 0.08}}},
        {"common/sound/add_hole.mp3", {{600, 900, 0.15}}},
        {"common/sound/bg_gameplay.mp3",
         {{262, 262, 0.2}, {330, 330, 0.2}, {392, 392, 0.2}, {330, 330, 0.2}}, 0.25, true},
        {"common/sound/boss_level.mp3", {{220, 110, 0.4, Wave::Square}}, 0.3},
        {"common/sound/boss_warning.mp3", {{880, 660, 0.15, Wave::Square}, {880, 660, 0.15, Wave::Square}}, 0.3},
        {"common/sound/chain_break.mp3", {{3000, 3000, 0.12, Wave::Noise}}, 0.35},
        {"common/sound/close_box.mp3", {{300, 150, 0.12}}},
        {"common/sound/coin.mp3", {{988, 988, 0.06}, {1319, 1319, 0.14}}},
        {"common/sound/door_close.mp3", {{180, 90, 0.3, Wave::Square}}, 0.3},
        {"common/sound/door_open.mp3", {{90, 180, 0.3, Wave::Square}}, 0.3},
        {"common/sound/glass_break.mp3", {{5000, 5000, 0.25, Wave::Noise}}, 0.3},
        {"common/sound/ice_break.mp3", {{4000, 4000, 0.18, Wave::Noise}}, 0.3},
        {"common/sound/impact_glass.mp3", {{2000, 1500, 0.1}}},
        {"common/sound/level_lose.mp3", {{392, 392, 0.15}, {330, 330, 0.15}, {262, 196, 0.3}}},
        {"common/sound/level_retry.mp3", {{330, 440, 0.2}}},
        {"common/sound/level_win.mp3", {{523, 523, 0.12}, {659, 659, 0.12}, {784, 784, 0.12}, {1047, 1047, 0.3}}},
        {"common/sound/new_feature.mp3", {{660, 660, 0.1}, {880, 880, 0.2}}},
        {"common/sound/reward_collect.mp3", {{784, 1568, 0.25}}},
        {"common/sound/rope_spring.mp3", {{200, 600, 0.2}}},
        {"common/sound/screw_out.mp3", {{700, 1200, 0.1}}},
        {"common/sound/coin_arrive_target_pos.mp3", {{1568, 1568, 0.08}}},
        {"common/sound/bomb_minus_second.mp3", {{1000, 1000, 0.06, Wave::Square}}, 0.3},
        {"common/sound/bomb_boom.mp3", {{800, 800, 0.4, Wave::Noise}}, 0.4},
        {"common/sound/key_lock.mp3", {{1200, 1200, 0.05, Wave::Square}, {900, 900, 0.05, Wave::Square}}, 0.3},
        {"common/sound/limit_time_last_10.mp3", {{880, 880, 0.1}}},
        {"common/sound/refresh.mp3", {{400, 1200, 0.2}}},
        {"common/sound/heart.mp3", {{523, 523, 0.08}, {784, 784, 0.12}}},
        {"common/sound/star_use.mp3", {{1200, 2000, 0.15}}},
        {"common/sound/star_disappear.mp3", {{2000, 1200, 0.15}}},
        {"common/sound/ui_open.mp3", {{500, 700, 0.08}}},
        {"common/sound/progress_reach.mp3", {{659, 659, 0.1}, {988, 988, 0.15}}},
        {"common/sound/Multiple_rewards.mp3", {{784, 784, 0.08}, {988, 988, 0.08}, {1175, 1175, 0.15}}},
        {"common/sound/spin_turntable.mp3", {{600, 600, 0.03, Wave::Square}, {0, 0, 0.04}, {600, 600, 0.03, Wave::Square}}, 0.3},
        {"common/sound/nuts_pass_horizontal_BarProgress.mp3", {{500, 1000, 0.3}}},
        {"common/sound/nuts_pass_vertical_BarProgress.mp3", {{1000, 500, 0.3}}},
        {"common/sound/truck/Truck_Select.mp3", {{700, 700, 0.08}}},
        {"common/sound/truck/UI_RollupDoor.mp3", {{120, 240, 0.5, Wave::Square}}, 0.25},
        {"common/sound/truck/Truck_AllComplete.mp3", {{523, 523, 0.1}, {784, 784, 0.1}, {1047, 1047, 0.3}}},
        {"common/sound/truck/Truck_Engine_Idle.mp3", {{55, 55, 0.4, Wave::Square}}, 0.25, true},
        {"common/sound/truck/Truck_Engine_Idle_End.mp3", {{55, 30, 0.4, Wave::Square}}, 0.25},
        // Built-in, named by its stem.
        {"resources/bg_music.wav",
         {{262, 262, 0.2}, {330, 330, 0.2}, {392, 392, 0.2}, {523, 523, 0.25}}, 0.25, true},
    };
    return clips;
}

// Plays the notes back to back into one buffer. Gain must stay within 0 to 1: the wave and
// envelope never exceed 1 in size, so the product then fits 16 bits.
std::vector<int16_t> Render(const Clip& clip) {
    std::vector<int16_t> samples;
    uint32_t noise = 0x12345678u;  // fixed seed: the same bytes every run
    double phase = 0.0;
    for (const Note& note : clip.notes) {
        const int count = static_cast<int>(std::lround(note.seconds * kRate));
        // The quarter limit keeps both ramps inside a very short note, and the minimum of 1 keeps
        // the divisor above zero. A 0.05 s note has 551 samples; a quarter is 137, so the
        // 55-sample cap applies.
        const int edge = std::max(1, std::min(count / 4, kRate / 200));  // 5 ms in and out
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            const double frequency = note.from + (note.to - note.from) * t;
            // Phase is summed step by step because the frequency changes during a glide. It also
            // carries over from note to note, so a looping clip, which has no fades, does not jump
            // where two notes meet.
            phase += 2.0 * kPi * frequency / kRate;
            double value = 0.0;
            switch (note.wave) {
                case Wave::Sine: value = std::sin(phase); break;
                case Wave::Square: value = std::sin(phase) >= 0.0 ? 0.6 : -0.6; break;
                case Wave::Noise:
                    noise = noise * 1664525u + 1013904223u;
                    // The top 24 bits map to -1 up to just below 1, and the last factor lets the
                    // burst die away over the note. The note's frequency does not colour the
                    // noise; it only has to be above zero to escape the muting below.
                    value = (static_cast<double>(noise >> 8) / 8388608.0 - 1.0) * (1.0 - t);
                    break;
            }
            // A 0 Hz note is a rest, as in the turntable clip's {0, 0, 0.04}. Without this the
            // stopped phase would give a constant level instead of silence.
            if (frequency <= 0.0) value = 0.0;
            double envelope = 1.0;
            if (!clip.loop) {
                // With an edge of 55, sample 0 is silent, sample 55 reaches full level, and the
                // note's last sample is at 1/55.
                if (i < edge) envelope = static_cast<double>(i) / edge;
                if (count - i < edge) envelope = static_cast<double>(count - i) / edge;
            }
            samples.push_back(static_cast<int16_t>(std::lround(value * envelope * clip.gain * 32767.0)));
        }
    }
    return samples;
}

// Writes the low byte first whatever the host's byte order: 11025 (0x2B11) in 4 bytes becomes 11
// 2B 00 00. At most 4 bytes may be asked for, as a larger shift would be undefined.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Wav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The size counts what follows this field: the other 36 header bytes plus the samples. For 551
    // samples that is 36 + 1102 = 1138.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, kRate, 4);
    // Bytes per second, then bytes per sample, then bits per sample; all three must change
    // together with the sample format or channel count.
    PutLe(out, kRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets dir>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const Clip& clip : Clips()) {
        const std::filesystem::path file = root / clip.path;
        std::error_code ec;
        // The error code overload does not throw; if the folder is missing afterwards, the file
        // cannot open and the stream check below reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
        const std::string bytes = Wav(Render(clip));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "tavol_tonegen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", clip.path, bytes.size());
    }
    return 0;
}
