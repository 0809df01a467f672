// Mockup: composes a 480 x 640 battle screen from the data set's pictures as the game would show them.
#include "Mockup.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {

struct Frame {
    int w, h;
    std::vector<uint8_t> rgb;
    void Put(int x, int y, const uint8_t* c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::copy(c, c + 3, &rgb[(size_t(y) * w + x) * 3]);
    }
    void Add(int x, int y, const uint8_t* c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* d = &rgb[(size_t(y) * w + x) * 3];
        for (int i = 0; i < 3; ++i) d[i] = uint8_t(std::min(255, d[i] + c[i]));
    }
};

const SheetEntry* Find(const DataSet& set, const std::string& name) {
    for (const SheetEntry& e : set.Sheet())
        if (e.name == name) return &e;
    return nullptr;
}

bool IsKey(const uint8_t* p) { return p[0] == 255 && p[1] == 0 && p[2] == 255; }

// Nearest-neighbour blit; keyed pictures skip the key; team greys become the colour; additive optional.
void Blit(Frame& f, const SheetEntry* e, int x, int y, float scale, const uint8_t* team, bool additive, bool mirror) {
    if (!e) return;
    int w = int(e->width * scale), h = int(e->height * scale);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            int sx = std::min(e->width - 1, int(xx / scale)), sy = std::min(e->height - 1, int(yy / scale));
            if (mirror) sx = e->width - 1 - sx;
            const uint8_t* p = &e->rgb[(size_t(sy) * e->width + sx) * 3];
            if (e->keyed && IsKey(p)) continue;
            uint8_t c[3] = {p[0], p[1], p[2]};
            if (team && p[0] == p[2] && ((p[0] == 197 && p[1] == 194) || (p[0] == 98 && p[1] == 97))) {
                int k = p[0] == 197 ? 2 : 1;
                for (int i = 0; i < 3; ++i) c[i] = uint8_t(team[i] * k / 2);
            }
            if (additive) f.Add(x + xx, y + yy, c);
            else f.Put(x + xx, y + yy, c);
        }
}

// Text through a font strip: marker runs in row 0 (0x07FF expands to 0, 255, 255), cells keyed.
int Text(Frame& f, const SheetEntry* font, int x, int y, const char* text, int letterSpacing, bool centre) {
    if (!font) return 0;
    std::vector<int> off, wid;
    for (int i = 0; i < font->width;) {
        while (i < font->width && !(font->rgb[i * 3] == 0 && font->rgb[i * 3 + 1] == 255 && font->rgb[i * 3 + 2] == 255)) ++i;
        if (i >= font->width) break;
        int s = i;
        while (i < font->width && font->rgb[i * 3] == 0 && font->rgb[i * 3 + 1] == 255 && font->rgb[i * 3 + 2] == 255) ++i;
        off.push_back(s);
        wid.push_back(i - s);
    }
    int total = 0;
    for (const char* p = text; *p; ++p) {
        int k = uint8_t(*p) - 32;
        if (k >= 0 && k < int(wid.size())) total += wid[k] + letterSpacing;
    }
    if (centre) x -= total / 2;
    for (const char* p = text; *p; ++p) {
        int k = uint8_t(*p) - 32;
        if (k < 0 || k >= int(wid.size())) continue;
        for (int yy = 1; yy < font->height; ++yy)
            for (int xx = 0; xx < wid[k]; ++xx) {
                const uint8_t* c = &font->rgb[(size_t(yy) * font->width + off[k] + xx) * 3];
                if (!IsKey(c)) f.Put(x + xx, y + yy - 1, c);
            }
        x += wid[k] + letterSpacing;
    }
    return total;
}

}  // namespace

void AddBattleMockup(DataSet& set, const std::string& background, const std::vector<std::pair<std::string, int>>& layers) {
    const int W = 480, H = 640, hud = 64, L = H - hud;
    Frame f{W, H, std::vector<uint8_t>(size_t(W) * H * 3, 0)};
    // The game stretches the sky over the whole land, typically a few screens wide; this view is its left part.
    const int landW = 1200;
    const SheetEntry* sky = Find(set, background);
    if (sky)
        for (int y = 0; y < L; ++y)
            for (int x = 0; x < W; ++x) f.Put(x, y, &sky->rgb[(size_t(y * sky->height / L) * sky->width + x * sky->width / landW) * 3]);
    // A land profile and its layers, each boundary smoothed a little more than the one above.
    std::vector<int> top(W);
    for (int x = 0; x < W; ++x) top[x] = int(L * 0.55f + (Fractal(x * 0.008f, 0.3f, 4, 5) - 0.5f) * L * 0.35f);
    for (int x = 0; x < W; ++x) {
        int y0 = top[x];
        for (size_t j = 0; j < layers.size(); ++j) {
            const SheetEntry* tex = Find(set, "land\\" + layers[j].first);
            int y1 = j + 1 < layers.size() ? y0 + layers[j].second + int(4 * std::sin(x * 0.03f + j)) : L;
            for (int y = y0; y < std::min(L, y1); ++y)
                if (tex) f.Put(x, y, &tex->rgb[(size_t(y % tex->height) * tex->width + x % tex->width) * 3]);
            y0 = std::max(y0, y1);
        }
    }
    // Two tanks at scale 0.8 on the ground, one with its turret mirrored, and an explosion between them.
    const uint8_t red[3] = {248, 0, 0}, yellow[3] = {248, 252, 0};
    auto tank = [&](const char* model, int x, const uint8_t* team, bool mirror) {
        const SheetEntry* body = Find(set, std::string("tanks\\") + model + " body.bmp");
        const SheetEntry* turret = Find(set, std::string("tanks\\") + model + " turret.bmp");
        if (!body || !turret) return;
        float s = 0.8f;
        int bw = int(body->width * s), bh = int(body->height * s);
        int y = top[x] + 2;
        int px = x, py = y - int(bh * 0.75f);
        Blit(f, turret, mirror ? px - int(turret->width * s) : px, py - int(turret->height * s / 2), s, team, false, mirror);
        Blit(f, body, x - bw / 2, y - bh, s, team, false, false);
    };
    tank("MA1", 90, red, false);
    tank("Kabolter", 390, yellow, true);
    // A shell bursting just above the ground, at the size the game draws it.
    const SheetEntry* flare = Find(set, "flares\\01.bmp");
    Blit(f, flare, 270 - 32, top[270] - 44, 1.0f, nullptr, true, false);
    Blit(f, Find(set, "gui\\arrow.bmp"), 90 - 9, top[90] - 50, 1, nullptr, false, false);
    const SheetEntry* label = Find(set, "fonts\\BeijingSSK 16 outlined.bmp");
    Text(f, label, 90, top[90] + 24, "Spider", -1, true);
    Text(f, label, 390, top[390] + 24, "MechaBot", -1, true);
    // HUD, hi-res two-row layout: s = 2, u = 32, W = 160.
    int T = H - hud;
    Blit(f, Find(set, "gui\\guiTextBgBig.bmp"), 0, T, 1, nullptr, false, false);
    Blit(f, Find(set, "gui\\guiTextBgBig.bmp"), 160, T, 1, nullptr, false, false);
    Blit(f, Find(set, "gui\\angle bgBig.bmp"), 320, T, 1, nullptr, false, false);
    Blit(f, Find(set, "gui\\guiSlateBig.bmp"), 0, T + 32, 1, nullptr, false, false);
    Blit(f, Find(set, "gui\\guiButtonBig.bmp"), 160, T + 32, 1, nullptr, false, false);
    Blit(f, Find(set, "gui\\guiTextBgBig.bmp"), 320, T + 32, 1, nullptr, false, false);
    const SheetEntry* font1 = Find(set, "fonts\\BeijingSSK 20.bmp");
    int lh = font1 ? font1->height - 1 - 2 : 0;
    int ty = T + (32 - lh) / 2;
    Text(f, font1, 80, ty, "Heavy Shell", 1, true);
    Text(f, font1, 240, ty, "Power 745", 1, true);
    Text(f, font1, 380, ty, "Angle 62", 1, true);
    Text(f, font1, 460, ty, "$", 1, true);
    Text(f, font1, 210, ty + 33, "FIRE", 1, true);
    Text(f, font1, 400, ty + 32, "Wind 3.5", 1, true);
    // The minimap strip and a title line, as the overlays would draw them.
    Text(f, Find(set, "fonts\\UPF Silkscreen ReMix 8 outlined.bmp"), 250, 8, "Spider: 1240 points", -1, false);
    Text(f, Find(set, "fonts\\UPF Silkscreen ReMix 8 outlined.bmp"), 250, 20, "MechaBot: 860 points", -1, false);
    // A help balloon: the nine-part skin (8 x 8 pieces, black is transparent) around two lines of font 3.
    const SheetEntry* skin = Find(set, "gui\\zeon\\dialog.bmp");
    const SheetEntry* font3 = Find(set, "fonts\\Microsoft Sans Serif 18.bmp");
    if (skin && font3) {
        // The balloon fits its longer line, as the pop-ups size themselves to their text.
        const char* lines[2] = {"Tap FIRE to shoot your opponent.", "Pick weapon, power and angle first."};
        Frame measure{1, 1, std::vector<uint8_t>(3, 0)};
        int textW = std::max(Text(measure, font3, 0, 0, lines[0], 1, false), Text(measure, font3, 0, 0, lines[1], 1, false));
        int bx0 = std::max(0, W / 2 - textW / 2 - 10), by0 = 300, bx1 = std::min(W, W / 2 + textW / 2 + 10);
        int by1 = 300 + 2 * (font3->height - 1) + 16;
        for (int y = by0; y < by1; ++y)
            for (int x = bx0; x < bx1; ++x) {
                int sx = x - bx0 < 8 ? x - bx0 : bx1 - x <= 8 ? 16 + (8 - (bx1 - x)) : 8 + (x - bx0) % 8;
                int sy = y - by0 < 8 ? y - by0 : by1 - y <= 8 ? 16 + (8 - (by1 - y)) : 8 + (y - by0) % 8;
                const uint8_t* p = &skin->rgb[(size_t(sy) * skin->width + sx) * 3];
                if (p[0] | p[1] | p[2]) f.Put(x, y, p);
            }
        Text(f, font3, bx0 + 10, by0 + 8, lines[0], 1, false);
        Text(f, font3, bx0 + 10, by0 + 8 + font3->height - 1, lines[1], 1, false);
    }
    set.AddToSheet("(mock-up) battle on " + background, W, H, f.rgb);
}
