// Mono 16-bit PCM WAV reading and writing.
#include "voice_rules/clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace voice_rules {
namespace {

// Converts between WAV bytes and a Clip of float samples, with the byte-level work kept apart from
// file access so it can run on memory alone. Reading loads the whole file and walks its chunks
// until the sample data; writing builds the complete file in a string before opening the target.
// Multi-byte fields are assembled and split byte by byte, so the result does not depend on the
// host's byte order.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

}  // namespace

// The clip is touched only once a usable data chunk is found, so a failed parse leaves it as it
// was. The format chunk has to come before the data chunk.
bool parseWave(const std::string& text, Clip& clip, std::string& error) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t length = text.size();
    if (length < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int channels = 0, bits = 0, rate = 0;
    size_t pos = 12;
    while (pos + 8 <= length) {
        const unsigned char* chunk = bytes + pos;
        size_t size = le32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= length) {
            if (le16(bytes + body) != 1) break;
            channels = le16(bytes + body + 2);
            rate = int(le32(bytes + body + 4));
            bits = le16(bytes + body + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels < 1 || bits != 16 || rate <= 0) break;
            // A writer that streams to a pipe leaves the size open: take what is there.
            size_t end = size > length - body ? length : body + size;
            if (size == 0 || size >= 0x7ffff000u) end = length;
            // A frame holds one sample per channel, and only the first is taken: stereo steps 4
            // bytes and reads 2. An incomplete last frame is dropped.
            size_t frame = size_t(channels) * 2;
            clip.rate = rate;
            clip.samples.clear();
            clip.samples.reserve((end - body) / frame);
            for (size_t p = body; p + frame <= end; p += frame) {
                clip.samples.push_back(int16_t(le16(bytes + p)) / 32768.0f);
            }
            return true;
        }
        // Checked before advancing, so a chunk claiming more than the remaining bytes ends the
        // walk.
        if (size > length - body) break;
        // Chunks are padded to even length: a body at 20 with size 5 puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    error = "not 16-bit PCM";
    return false;
}

std::string waveBytes(const Clip& clip) {
    std::string out;
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    out += "RIFF";
    // The 36 counts what follows this field besides the samples: 4 for WAVE, 24 for the format
    // chunk, 8 for the data header. With 100 samples the field is 236 and the file 244 bytes.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, uint32_t(clip.rate));
    put32(out, uint32_t(clip.rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : clip.samples) {
        // Clamping keeps the value within 16 bits, as 1.0 becomes 32767; 0.5 gives 16383.5,
        // rounded to 16384.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, uint16_t(int16_t(v)));
    }
    return out;
}

bool readWave(const std::string& path, Clip& clip, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (parseWave(bytes, clip, error)) return true;
    // parseWave's message is worded to complete this sentence after the path.
    error = path + " is " + error;
    return false;
}

bool writeWave(const std::string& path, const Clip& clip) {
    const std::string out = waveBytes(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

}  // namespace voice_rules
