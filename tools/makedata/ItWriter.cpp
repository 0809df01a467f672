// ItWriter: the "IMPM" file layout: header, orders, offset tables, sample headers, packed patterns, sample data.
#include "ItWriter.h"

#include <algorithm>
#include <cstring>

namespace {

void P8(std::vector<uint8_t>& v, uint32_t x) { v.push_back(uint8_t(x)); }
// Low byte first, as everywhere in the file: 0x1004 is stored as 04 10.
void P16(std::vector<uint8_t>& v, uint32_t x) { P8(v, x & 255); P8(v, (x >> 8) & 255); }
void P32(std::vector<uint8_t>& v, uint32_t x) { P16(v, x & 0xFFFF); P16(v, x >> 16); }
// Overwrites four bytes already written; it fills in offsets that were still unknown when their
// place was reserved.
void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x) { for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i)); }
// Writes exactly n bytes, at most n - 1 of them text, so the field always ends in a zero.
void Text(std::vector<uint8_t>& v, const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) v.push_back(i < s.size() && i + 1 < n ? uint8_t(s[i]) : 0);
}

// Stores only cells that hold something, each as channel, mask and the fields the mask names.
std::vector<uint8_t> PackPattern(const ItPattern& p) {
    std::vector<uint8_t> d;
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.channels; ++c) {
            const ItCell& e = p.cells[size_t(r) * p.channels + c];
            uint8_t mask = 0;
            if (e.note != 0xFD) mask |= 1;
            if (e.sample) mask |= 2;
            if (e.volume != 0xFF) mask |= 4;
            if (e.command) mask |= 8;
            if (!mask) continue;
            // Channels count from 1, and the high bit announces that a mask byte follows: the
            // third channel is 0x83. Sending the mask each time means no cell depends on an
            // earlier one.
            P8(d, uint32_t(c + 1) | 0x80);
            P8(d, mask);
            if (mask & 1) P8(d, e.note);
            if (mask & 2) P8(d, e.sample);
            if (mask & 4) P8(d, e.volume);
            if (mask & 8) {
                P8(d, e.command);
                P8(d, e.param);
            }
        }
        // Ends the row, even an empty one; without it the following rows would move up.
        P8(d, 0);
    }
    return d;
}

}  // namespace

// Tables come before the data they point to, so the offsets are first written as zeros and set
// once each block's position in the file is known.
std::vector<uint8_t> WriteIt(const ItSong& song) {
    std::vector<uint8_t> f;
    std::vector<uint8_t> orders = song.orders;
    // The end mark belongs to the list and must be added before its size goes into the header.
    orders.push_back(255);
    f.insert(f.end(), {'I', 'M', 'P', 'M'});
    Text(f, song.name, 26);
    P16(f, 0x1004);  // row highlight: beat 4, bar 16
    P16(f, uint32_t(orders.size()));
    P16(f, 0);  // instruments: sample mode
    P16(f, uint32_t(song.samples.size()));
    P16(f, uint32_t(song.patterns.size()));
    P16(f, 0x0214);
    P16(f, 0x0200);
    P16(f, 0x0009);  // stereo, linear slides
    P16(f, 0);
    P8(f, 128);
    P8(f, 72);
    P8(f, uint32_t(song.speed));
    P8(f, uint32_t(song.tempo));
    P8(f, 128);
    P8(f, 0);
    P16(f, 0);
    P32(f, 0);
    P32(f, 0);
    // Channels without a pan entry sit in the centre at 32; those past the song's count get 160,
    // where the added 128 marks them as disabled.
    for (int c = 0; c < 64; ++c)
        P8(f, c < song.channels ? (c < int(song.pans.size()) ? song.pans[c] : 32) : 32 + 128);
    for (int c = 0; c < 64; ++c) P8(f, 64);
    f.insert(f.end(), orders.begin(), orders.end());
    size_t smpTable = f.size();
    for (size_t i = 0; i < song.samples.size(); ++i) P32(f, 0);
    size_t patTable = f.size();
    for (size_t i = 0; i < song.patterns.size(); ++i) P32(f, 0);

    std::vector<size_t> samplePointerAt;
    for (size_t i = 0; i < song.samples.size(); ++i) {
        const ItSample& s = song.samples[i];
        Set32(f, smpTable + 4 * i, uint32_t(f.size()));
        f.insert(f.end(), {'I', 'M', 'P', 'S'});
        Text(f, s.name.substr(0, 8) + ".raw", 12);
        P8(f, 0);
        P8(f, 64);
        bool loop = s.loopEnd > s.loopStart;
        // Sample present and 16-bit, plus the loop flag when the loop has a length.
        P8(f, 0x01 | 0x02 | (loop ? 0x10 : 0));
        P8(f, s.volume);
        Text(f, s.name, 26);
        P8(f, 0x01);  // signed samples
        P8(f, 32);
        // Counted in samples, not bytes: 1000 values occupy 2000 bytes.
        P32(f, uint32_t(s.data.size()));
        P32(f, s.loopStart);
        P32(f, loop ? s.loopEnd : 0);
        P32(f, s.c5Speed);
        P32(f, 0);
        P32(f, 0);
        // Remembers where this header's data offset lies, as the sample data follows only after
        // all patterns.
        samplePointerAt.push_back(f.size());
        P32(f, 0);
        P32(f, 0);  // vibrato
    }
    for (size_t i = 0; i < song.patterns.size(); ++i) {
        std::vector<uint8_t> packed = PackPattern(song.patterns[i]);
        Set32(f, patTable + 4 * i, uint32_t(f.size()));
        // The length leaves out this 8-byte header and has 16 bits, so a packed pattern must stay
        // below 65536 bytes.
        P16(f, uint32_t(packed.size()));
        P16(f, uint32_t(song.patterns[i].rows));
        P32(f, 0);
        f.insert(f.end(), packed.begin(), packed.end());
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        Set32(f, samplePointerAt[i], uint32_t(f.size()));
        // The cast keeps the signed bit pattern: -2 becomes 0xFFFE, stored as FE FF.
        for (int16_t v : song.samples[i].data) P16(f, uint16_t(v));
    }
    return f;
}
