// The weapons depot: a sortable, scrolling list of the enabled weapons over the battle, with the shopper's
// ammunition, each weapon's figures and price, buying and selling, automatic shopping, the first-visit tips and the
// help of each row and column. The page is laid out in a 480-unit design square scaled to the screen.
#include <cstdio>

#include "engine/core/String.h"
#include "game/app/Game.h"
#include "game/net/PacketHeader.h"
#include "game/world/Tank.h"
#include "game/world/WeaponDef.h"

int g_weaponSortColumn = 0;

namespace {

const int kBuyAutomatic = 3;
const int kBuyAnytime = 0;

struct Column {
  const char* caption;
  int kind;        // 1 text, 2 number
  int field;       // text or value slot
  int x;           // design units
};

const Column kColumns[2][5] = {
    {{"Qty", 2, WvOwnedCount, 24}, {"Name", 1, WtName, 78}, {"Type", 1, WtType, 220},
     {"Power", 2, WvTotalDamage, 320}, {"Cost", 2, WvCost, 400}},
    {{"Qty", 2, WvOwnedCount, 24}, {"Name", 1, WtName, 78}, {"Rad", 2, WvRadius, 220},
     {"Damage", 2, WvDamage, 320}, {"Var", 2, WvVariance, 420}},
};
const int kNarrowX[4] = {22, 82, 224, 320};

const char* const kColumnHelp[10] = {
    "The amount of ammo you have of each weapon.",
    "The name of the weapon. (You can enable or disable each weapon in the settings.)",
    "Some weapons can go through dirt, some create dirt, some create radioactive effects, hover over the weapon "
    "icon to see more info.",
    "The total damage of the shot if all rounds of the same firing were to hit your enemy.",
    "The number of credits required to buy each weapon.  (You can change economy options in the settings.)",
    "The amount of ammo you have of each weapon.",
    "The name of the weapon.",
    "The radius of each weapons blast.  Usually higher radius weapons do less damage, but require a less accurate "
    "aim.",
    "The damage of each round of a weapon, for example some weapons fire 10 rounds each (the machine gun), each "
    "bullet would do this damage.",
    "The variance is how innacurate the weapon is, if a weapon has a varaince of 2 and when firing your angle is "
    "set to 150, the weapon when fired is launched at 148-152 degrees.  (You can turn this off in the settings.)",
};

struct TypeSentence {
  const char* type;
  const char* sentence;
};
const TypeSentence kTypeSentences[] = {
    {"Beam", "Beam weapons travel straight through land and damage all tanks in the beams path."},
    {"Airburst", "Airburst weapons detonate at their apex."},
    {"Bomb", "Bombs explode on contact with the land or a tank."},
    {"Cleaner", "Cleaner weapons are used to dig yourself out from underground."},
    {"Death", "Death weapons are used automatically when you die.  They cannot be fired like a normal shot and you "
              "can only have one."},
    {"Digger", "Diggers travel through ground on their descent."},
    {"Dirt", "Dirt weapons create land, you can use these to bury your opponent."},
    {"DOT", "Damage over time (DOT) weapons create radioactive fallout which causes damage over time."},
    {"Escape", "Escape weapons travel through land on ascent."},
    {"Missile", "Missiles explode on contact and typically fire more than one round."},
    {"NUKE", "Nuclear bombs are the most deadly weapons, causing DOT over a large area."},
    {"Organic", "Organic weapons were added for fun."},
    {"Rebound", "Rebound weapons travel through land on ascent and descent, and seek the surface of the land when "
                "under it."},
    {"Rocket", "Rockets are typically a single round."},
    {"Roller", "Rollers travel along the land surface on contact until a hill or tank is met."},
    {"Shell", "Shell weapons have a concentrated area of high damage."},
};

struct Rect {
  int x0, y0, x1, y1;
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  PanelRect Panel() const { return {x0, y0, x1, y1}; }
};

const int kIconBox = 14;   // a row's 12-pixel icon with its frame

// The leading characters of a text that fit a width, whole characters only.
int FittingLength(const BitmapFont& font, const char* text, int width) {
  int n = 0;
  for (int used = 0; text[n]; ++n) {
    used += font.CharWidth((uint8_t)text[n]);
    if (used > width)
      break;
  }
  return n;
}

// A number as the list prints it.
String Figure(float value) {
  char text[32];
  snprintf(text, sizeof(text), "%.0f", value);
  return String(text);
}

// The page's geometry for the current screen and list. Every text keeps a gap from its neighbours and every caption
// a margin inside its button: columns and buttons follow the design positions where the texts leave room, else they
// are placed from the widest texts; taps use the same rectangles.
struct DepotLayout {
  float s;
  int D, x0, y0, m, L, R, H, B;
  int h, bh, rows, Y0, Y1, count;
  float q;
  int T;
  int gap;                 // between two texts side by side
  int space;               // between two buttons, and above and below a caption inside its button
  Rect help, toggle, buy, sell, stats, autoBuy, close;
  int colX[5];              // the rows' values
  int captionX[5];          // the captions in the header row, which its taps and help follow
  int countWidth;          // the widest owned count, the icon following it
  int titleRoom;           // the title's width, left of the toggle
  int autoY;               // "Auto buy is on" under the title, or -1: then it closes the lines at the bottom left
  int statusRight;         // the lines at the bottom left end here, before the buttons
  int barTop;              // the soft-key bar of a page without buttons, wholly on the screen
  BitmapFont* list;
  BitmapFont* button;
  bool clearFirst;

  DepotLayout(Game& g) {
    const int W = g.m_screenWidth, Hs = g.m_screenHeight;
    clearFirst = false;
    if (W >= 480 && Hs >= 480) {
      s = 1.0f;
      D = 480;
    } else if (W >= 240) {
      s = 0.5f;
      D = 240;
    } else {
      s = (float)(W < Hs ? W : Hs) / 480.0f;
      D = (int)(s * 480.0f);
      clearFirst = true;
    }
    x0 = (W - D) / 2;
    y0 = (Hs - D) / 2;
    m = Px(20);
    L = x0 + m;
    R = x0 + D - m;
    H = y0 + Px(64);
    gap = Px(8) > 4 ? Px(8) : 4;
    space = Px(6) > 3 ? Px(6) : 3;
    button = &g.m_fonts[W >= 480 ? 5 : 7];
    const int view = g.m_depotView == 1 ? 1 : 0;
    const bool hasButtons = !g.m_noTouch;
    const int buttonLine = button->GlyphCount() > 0 ? button->LineHeight() : 12;
    // The caption's whole glyph cell and a margin above and below it.
    const int cell = button->GlyphCount() > 0 ? button->Height() - 1 : 12;
    bh = buttonLine * 9 / 5;
    const int topBh = bh;
    if (bh < cell + 2 * space)
      bh = cell + 2 * space;
    PlaceButtons(topBh);
    // The list ends above the buttons inside the design square on every screen; the two rows of buttons below it
    // are raised where they would leave the square.
    B = y0 + (W >= 480 ? Px(416) : Px(402));
    const int vgap = space / 2 > 2 ? space / 2 : 2;
    const int lowest = y0 + D - vgap - 2 * bh - vgap;
    if (hasButtons && B > lowest)
      B = lowest;
    MoveButtonRows(vgap);
    // Without buttons the soft-key bar takes the bottom of the screen, and the shopper's two lines stay above it.
    Surface* bar = g.WorldImage("gui\\gui smartphone 2.bmp");
    const int barH = bar && bar->Height() > g.m_hudHeight ? bar->Height() : g.m_hudHeight;
    barTop = Hs - barH;
    const int lines = 2 * (g.m_fonts[7].GlyphCount() > 0 ? g.m_fonts[7].Height() - 1 : 12);
    if ((!hasButtons || W < 240) && B > barTop - vgap - lines)
      B = barTop - vgap - lines;
    const int preferred = g.m_smallBuyFonts ? (W >= 480 ? 8 : 7) : (W >= 480 ? 2 : 1);
    list = &g.m_fonts[preferred];
    if (list->GlyphCount() == 0)
      list = &g.m_fonts[7];
    for (;;) {
      if (PlaceColumns(g, view, *list, FitAligned) || PlaceColumns(g, view, *list, FitValues))
        break;
      BitmapFont* smaller = g.SmallerFont(list);
      if (!smaller) {
        PlaceColumns(g, view, *list, FitCut);
        break;
      }
      list = smaller;
    }
    const int listLine = list->GlyphCount() > 0 ? list->LineHeight() : 12;
    h = listLine * 5 / 4;
    if (h < 1)
      h = 1;
    count = g.m_enabledWeapons.Count();
    rows = (B - (hasButtons ? vgap : 0) - h - H) / h;
    if (rows > count)
      rows = count;
    if (rows < 0)
      rows = 0;
    Y0 = H + h;
    Y1 = Y0 + rows * h;
    T = Y1 - Y0;
    q = count > 0 ? (float)T * rows / count / 2.0f : 0.0f;
    PlaceTitle(g);
  }
  int Px(int v) const { return (int)((float)v * s); }
  // A button's width: its design width, or its caption's with a margin inside the frame on both sides.
  int ButtonWidth(const char* caption, int design) const {
    // Clear of the frame's rounded ends on the smallest buttons too.
    const int pad = Px(12) > 7 ? Px(12) : 7;
    const int w = button->GlyphCount() > 0 ? button->TextWidth(caption) + 2 * pad : 0;
    return w > design ? w : design;
  }
  // "?" and the toggle at the top right; below the list Stats and Close at the right, Buy and Sell side by side
  // above Auto Buy left of them, from the middle of the page unless their captions need more room.
  void PlaceButtons(int topBh) {
    const int b50 = Px(50), b100 = Px(100);
    const int helpW = ButtonWidth("?", b50);
    const int toggleW = ButtonWidth("A", ButtonWidth("-", b50));
    help = {R - helpW, y0 + m, R, y0 + m + topBh};
    toggle = {help.x0 - space - toggleW, y0 + m, help.x0 - space, y0 + m + topBh};
    const int right = ButtonWidth("Stats", ButtonWidth("Close", b100));
    int buyW = ButtonWidth("Buy", b50), sellW = ButtonWidth("Sell", b50);
    int wide = ButtonWidth("Auto Buy", b100);
    if (wide < buyW + space + sellW)
      wide = buyW + space + sellW;
    const int spare = wide - (buyW + space + sellW);
    buyW += spare / 2;
    sellW = wide - space - buyW;
    const int end = R - right - space;
    const int cx = x0 + D / 2;
    const int left = cx + wide <= end ? cx : end - wide;
    stats = {R - right, 0, R, 0};
    close = stats;
    buy = {left, 0, left + buyW, 0};
    sell = {left + wide - sellW, 0, left + wide, 0};
    autoBuy = {left, 0, left + wide, 0};
    statusRight = left - space;
  }
  void MoveButtonRows(int vgap) {
    for (Rect* r : {&buy, &sell, &stats}) {
      r->y0 = B;
      r->y1 = B + bh;
    }
    for (Rect* r : {&autoBuy, &close}) {
      r->y0 = B + bh + vgap;
      r->y1 = B + 2 * bh + vgap;
    }
  }
  // The column positions for a font; false when the widest values do not fit between L and R. Each column needs
  // its widest value, the first one the widest count and the icon, and where it fits also its caption, so that the
  // names start under theirs. Columns keep their design positions where that leaves room, else move right from the
  // one before or left from the page's edge. FitCut gives the names what the other columns leave. The captions
  // have a row of their own: each starts at its column unless the caption before it (with the sort arrow behind
  // the sorted one) or the page's edge needs the room.
  enum Fit { FitAligned, FitValues, FitCut };
  bool PlaceColumns(Game& g, int view, const BitmapFont& font, Fit fit) {
    const int W = g.m_screenWidth;
    Tank* tank = g.ShoppingTank();
    int need[5], captionNeed[5];
    countWidth = font.TextWidth("0");
    for (int c = 0; c < 5; ++c) {
      const Column& col = kColumns[view][c];
      need[c] = 0;
      captionNeed[c] = font.TextWidth(col.caption) + (c == g_weaponSortColumn ? ArrowWidth(g) + 1 : 0);
      for (WeaponDef* w : g.m_enabledWeapons) {
        const float value = c == 0 ? (float)g.CountWeaponOwned(tank, w) : w->m_values[col.field];
        const int v = font.TextWidth(col.kind == 1 ? w->Text(col.field).c_str() : Figure(value).c_str());
        int& widest = c == 0 ? countWidth : need[c];
        widest = v > widest ? v : widest;
      }
    }
    need[0] = countWidth + gap + kIconBox;
    if (fit == FitAligned && need[0] < captionNeed[0])
      need[0] = captionNeed[0];
    for (int c = 0; c < 5; ++c)
      colX[c] = x0 + Px((W < 240 && view == 0 && c < 4) ? kNarrowX[c] : kColumns[view][c].x);
    const int nameStart = colX[0] + need[0] + gap;
    Spread(colX, need, gap);
    const bool fits = colX[1] >= nameStart;
    const bool cut = fit == FitCut;
    if (!fits && cut) {
      colX[1] = nameStart;
      if (kColumns[view][2].kind == 1)
        ShareTextRoom(g, view, font);
    }
    for (int c = 0; c < 5; ++c)
      captionX[c] = colX[c];
    Spread(captionX, captionNeed, gap + 2);
    if (captionX[0] < L)
      captionX[0] = L;
    return fits || cut;
  }
  // Each position at least the spacing behind the one before it, the last one's width ending before R.
  void Spread(int* x, const int* need, int spacing) const {
    for (int c = 1; c < 5; ++c)
      if (x[c] < x[c - 1] + need[c - 1] + spacing)
        x[c] = x[c - 1] + need[c - 1] + spacing;
    int limit = R - gap / 2;
    for (int c = 4; c >= 1; --c) {
      if (x[c] > limit - need[c])
        x[c] = limit - need[c];
      limit = x[c] - spacing;
    }
  }
  // The names and the types side by side share what they have between them so that the most of them show whole:
  // a few long types may give the room that many names lack.
  void ShareTextRoom(Game& g, int view, const BitmapFont& font) {
    const int nameRoom = colX[2] - gap - colX[1], typeRoom = colX[3] - gap - colX[2];
    GrowArray<int> names, types;
    for (WeaponDef* w : g.m_enabledWeapons) {
      names.Append(font.TextWidth(w->Text(kColumns[view][1].field).c_str()));
      types.Append(font.TextWidth(w->Text(kColumns[view][2].field).c_str()));
    }
    int best = 0, bestShown = -1;
    for (int k = 0; k < typeRoom / 2; ++k) {
      int shown = 0;
      for (int i = 0; i < names.Count(); ++i)
        shown += (names[i] <= nameRoom + k) + (types[i] <= typeRoom - k);
      if (shown > bestShown) {
        best = k;
        bestShown = shown;
      }
    }
    colX[2] += best;
  }
  static Surface* Arrow(Game& g) {
    return g.WorldImage(g_weaponSortDescending ? "gui\\sort arrow down.bmp" : "gui\\sort arrow up.bmp");
  }
  static int ArrowWidth(Game& g) {
    Surface* arrow = Arrow(g);
    return arrow ? arrow->Width() : 0;
  }
  // "Auto buy is on" under the title where it clears the header row, else below the shopper's lines.
  void PlaceTitle(Game& g) {
    titleRoom = toggle.x0 - gap - (x0 + m);
    BitmapFont& title = g.FitFont(0, "WEAPONS DEPOT", titleRoom);
    BitmapFont& small = g.m_fonts[7];
    autoY = y0 + m + g.m_fonts[0].LineHeight() - 6;
    if (autoY < y0 + m + title.LineHeight())
      autoY = y0 + m + title.LineHeight();
    if (autoY + small.Height() - 1 + gap / 2 > H)
      autoY = -1;
  }
  // The column under x in the header row: each caption's span runs to the next caption, the last to R.
  int ColumnAt(int x) const {
    for (int i = 0; i < 5; ++i) {
      const int end = i < 4 ? captionX[i + 1] : R;
      if (x >= captionX[i] && x < end)
        return i;
    }
    return -1;
  }
  // The right end of a column's text: a gap before the next column, the last one the list's edge.
  int ColumnEnd(int c) const { return c < 4 ? colX[c + 1] - gap : R; }
  float ThumbCentre(int first) const {
    // A list that fits has nothing to scroll: the thumb fills the track.
    if (count <= rows)
      return (float)Y0 + q;
    return (float)Y0 + q + ((float)first / (float)(count - rows)) * ((float)T - 2.0f * q);
  }
};

const char* RadiusWord(float r) {
  return r < 10 ? "tiny" : r < 30 ? "small" : r < 100 ? "medium" : r < 120 ? "large" : r < 135 ? "huge" : "massive";
}
const char* DamageWord(float d) {
  return d < 50 ? "tiny" : d < 100 ? "small" : d < 400 ? "medium" : d < 500 ? "large" : d < 600 ? "huge" : "massive";
}

// A text cut to the whole characters that fit the width.
void DrawFitting(BitmapFont& font, int x, int y, const char* text, int width) {
  if (font.TextWidth(text) <= width) {
    font.DrawText(&g_screen, x, y, 0, text);
    return;
  }
  const String shown(text, FittingLength(font, text, width));
  font.DrawText(&g_screen, x, y, 0, shown.c_str());
}

} // namespace

bool RemovePointer(GrowArray<WeaponDef*>& array, WeaponDef* pointer) {
  const int i = array.Find(pointer);
  if (i < 0)
    return false;
  array.RemoveRange(i, 1);
  return true;
}

// ================
// Game::ShoppingTank
// ================
Tank* Game::ShoppingTank() { return m_networkGame ? m_localTank : CurrentTank(); }

int Game::CountWeaponOwned(Tank* tank, WeaponDef* weapon) {
  int n = 0;
  if (tank)
    for (const WeaponDef* w : tank->m_inventory)
      n += w == weapon;
  return n;
}

// ================
// Game::DescribeWeapon
// ================
String Game::DescribeWeapon(WeaponDef* weapon) {
  if (!weapon)
    return String();
  const String& type = weapon->m_type;
  if (type == "Utility")
    return String("A utility weapon does no damage.");
  if (type == "Mine")
    return String("Mines only detonate when a tank rolls over them.  They can be destroyed with weapon fire and they "
                  "will not detonate.");
  if (type == "Tracer" || type == "Sentry")
    return String();
  const char* sentence = "";
  for (const TypeSentence& t : kTypeSentences)
    if (type == t.type)
      sentence = t.sentence;
  char text[400];
  snprintf(text, sizeof(text), "A weapon with a %s radius which does a %s amount of damage.  %s",
           RadiusWord(weapon->Value(WvRadius)), DamageWord(weapon->Value(WvTotalDamage)), sentence);
  return String(text);
}

// ================
// Game::TryBuyWeapon
// ================
bool Game::TryBuyWeapon(Tank* tank, WeaponDef* weapon, bool withSound) {
  if (!tank || !weapon)
    return false;
  auto refuse = [&]() {
    if (withSound)
      PlaySound("Panel3.wav", false, false);
    return false;
  };
  WeaponDef* shell = FindWeapon(m_weapons, nullptr, "Shell", nullptr, 0);
  if (shell && weapon == shell && CountWeaponOwned(tank, shell) > 0)
    return refuse();
  if (weapon->Ext() == ExtTriggerOnly)
    for (const WeaponDef* w : tank->m_inventory)
      if (w && w->Ext() == ExtTriggerOnly)
        return refuse();
  const float cost = weapon->Value(WvCost);
  if (tank->m_credits < cost)
    return refuse();
  if (!tank->m_inventory.Append(weapon))
    return refuse();
  tank->m_credits -= cost;
  tank->m_selected = tank->m_inventory.Count() - 1;
  ShareTeamInventory(tank);
  if (withSound)
    PlaySound("Panel1.wav", false, false);
  return true;
}

// ================
// Game::TrySellWeapon
// ================
bool Game::TrySellWeapon(Tank* tank, WeaponDef* weapon, bool withSound) {
  if (!tank || !weapon)
    return false;
  const bool isShell = weapon->m_name == "Shell";
  if (isShell || !RemovePointer(tank->m_inventory, weapon)) {
    if (withSound)
      PlaySound("Panel3.wav", false, false);
    return false;
  }
  tank->m_credits += weapon->Value(WvCost) * m_sellBackRate * 0.01f;
  const int n = tank->m_inventory.Count();
  if (tank->m_selected > n - 1)
    tank->m_selected = n - 1;
  if (tank->m_selected < 0)
    tank->m_selected = n > 0 ? 0 : -1;
  ShareTeamInventory(tank);
  if (withSound)
    PlaySound("Panel1.wav", false, false);
  return true;
}

void Game::BuyWeapon() {
  Tank* tank = ShoppingTank();
  if (!tank || m_depotSelection < 0 || m_depotSelection >= m_enabledWeapons.Count())
    return;
  WeaponDef* weapon = m_enabledWeapons[m_depotSelection];
  if (!TryBuyWeapon(tank, weapon, true))
    return;
  if (m_networkGame && !m_isServer)
    SendTankCommand(tank, ServerBuy, weapon->m_index, weapon->m_index);
  else
    RefreshWeaponSelector();
}

void Game::SellWeapon() {
  Tank* tank = ShoppingTank();
  if (!tank || m_depotSelection < 0 || m_depotSelection >= m_enabledWeapons.Count())
    return;
  WeaponDef* weapon = m_enabledWeapons[m_depotSelection];
  if (!TrySellWeapon(tank, weapon, true))
    return;
  if (m_networkGame && !m_isServer)
    SendTankCommand(tank, ServerSell, weapon->m_index, weapon->m_index);
  else
    RefreshWeaponSelector();
}

// ================
// Game::DepotAutoBuy
// ================
void Game::DepotAutoBuy() {
  Tank* tank = ShoppingTank();
  if (!tank || tank->m_level != 0)
    return;
  AutoBuy(tank);
  RefreshWeaponSelector();
  PlaySound("Panel1.wav", false, false);
}

// ================
// Game::DrawWeaponIcon
// ================
void Game::DrawWeaponIcon(Surface* dst, WeaponDef* weapon, int x, int y, int size, bool framed) {
  if (!dst || !weapon)
    return;
  Surface* icon = LoadWeaponIcon(weapon, size);
  if (!icon)
    return;
  if (framed)
    dst->FrameRect(x - 1, y - 1, x + icon->Width() + 1, y + icon->Height() + 1, 0x0000, 255);
  dst->BlitKeyed(*icon, x, y, kColourKey);
}

// ================
// Game::DrawSkinnedButton
// ================
void Game::DrawSkinnedButton(Surface* dst, BitmapFont& font, const PanelRect& rect, const char* caption,
                             bool greyed) {
  if (!dst)
    return;
  Surface* skin = WorldImage("gui\\kabolter\\button.bmp");
  if (skin)
    DrawPanel(dst, skin, nullptr, nullptr, rect.x0, rect.y0, rect.x1, rect.y1, -1, -1, 255, kColourKey, true, 0, 0);
  else
    DrawButtonRect(dst, &font, rect, "", false);
  const int px = m_stylusPoint[0], py = m_stylusPoint[1];
  if (greyed)
    dst->FillRect(rect.x0 + 4, rect.y0 + 4, rect.x1 - 4, rect.y1 - 4, 0x0000, 100);
  else if (px >= rect.x0 && px < rect.x1 && py >= rect.y0 && py < rect.y1)
    dst->FillRect(rect.x0 + 4, rect.y0 + 4, rect.x1 - 4, rect.y1 - 4, 0xFFFF, 100);
  if (font.GlyphCount() > 0)
    font.DrawText(dst, (rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1 - font.LineHeight()) / 2, TextCentre, caption);
}

// ================
// Game::WeaponsDepotScreen
// ================
bool Game::WeaponsDepotScreen(float, bool tapMode) {
  DepotLayout P(*this);
  const int count = P.count;
  // Keep the selection and the first visible row inside the list.
  m_depotRows = P.rows;
  if (m_depotSelection > count - 1)
    m_depotSelection = count - 1;
  if (m_depotSelection < 0)
    m_depotSelection = count > 0 ? 0 : -1;
  if (m_depotFirst > count - P.rows)
    m_depotFirst = count - P.rows;
  if (m_depotFirst < 0)
    m_depotFirst = 0;
  Tank* tank = ShoppingTank();
  const int x = m_stylusPoint[0], y = m_stylusPoint[1];
  const int view = m_depotView == 1 ? 1 : 0;

  if (tapMode) {
    const float span = (float)P.T - 2.0f * P.q;
    if (m_stylusButtons[0] && x >= P.R && x < P.x0 + P.D && y > P.Y0 && y < P.Y1) {
      const float p = (float)y - ((float)P.Y0 + P.q);
      if (p <= 0.0f || span <= 0.0f)
        m_depotFirst = 0;
      else if (p >= span)
        m_depotFirst = count - P.rows;
      else
        m_depotFirst = (int)((float)(count - P.rows) * p / span);
      if (m_depotFirst < 0)
        m_depotFirst = 0;
      return false;
    }
    if (m_inputMode != InputLeftUp || x < P.x0 || x >= P.x0 + P.D || y < P.y0 || y >= P.y0 + P.D)
      return false;
    if (y < P.H) {
      if (P.toggle.Contains(x, y))
        m_buyTime = m_buyTime == kBuyAutomatic ? kBuyAnytime : kBuyAutomatic;
      else if (P.help.Contains(x, y))
        m_showDepotHelp = 1;
      return true;
    }
    if (y < P.Y0) {
      const int c = P.ColumnAt(x);
      if (c < 0)
        return false;
      if (c == g_weaponSortColumn)
        g_weaponSortDescending = !g_weaponSortDescending;
      g_weaponSortColumn = c;
      g_weaponSortField = kColumns[view][c].field;
      g_weaponSortKind = kColumns[view][c].kind;
      for (WeaponDef* w : m_enabledWeapons)
        w->m_values[WvOwnedCount] = (float)CountWeaponOwned(tank, w);
      SortWeapons(m_enabledWeapons);
      return true;
    }
    if (y < P.B) {
      if (x < P.L || x >= P.R || y >= P.Y1)
        return true;
      const int row = (y - P.H) / P.h - 1 + m_depotFirst;
      if (row < 0 || row >= count)
        return true;
      if (row != m_depotSelection) {
        m_depotSelection = row;
        return true;
      }
      BuyWeapon();
      return false;
    }
    if (P.close.Contains(x, y)) {
      m_depotOpen = 0;
      return true;
    }
    if (P.buy.Contains(x, y)) {
      BuyWeapon();
      return false;
    }
    if (P.sell.Contains(x, y)) {
      SellWeapon();
      return false;
    }
    if (P.autoBuy.Contains(x, y)) {
      DepotAutoBuy();
      return false;
    }
    if (P.stats.Contains(x, y))
      m_depotView = view == 0 ? 1 : 0;
    return true;
  }

  if (count == 0 || m_drawingOff)
    return false;
  if (m_showDepotHelp) {
    m_showDepotHelp = 0;
    const char* first = "In the Weapons Depot you can buy and sell many kinds of weapons.  You buy weapons with "
                        "credits, your credits are displayed in the lower left corner.";
    const char* economy = "You can also change the economy in the settings menu.  You can change how many credits you "
                          "start with, how many you get per kill, per damage done, and more.";
    m_helpPopups.Add(&g_screen, first, -1, -1, 1, 0, -1, -1);
    if (m_noTouch) {
      m_helpPopups.Add(&g_screen, "By default the game automatically buys weapons for you.  You can turn this off by "
                                  "selecting the clicking the AUTO TGLE option.", -1, -1, 1, 0, -1, -1);
    } else {
      m_helpPopups.Add(&g_screen, "Use the scroll bar on the right hand side of the list to access all of the weapons. "
                                  " You can also click the column titles to sort the weapons list by that column.",
                       -1, -1, 1, 0, -1, -1);
      m_helpPopups.Add(&g_screen, "By default the game automatically buys weapons for you.  You can turn this off by "
                                  "clicking the 'A' button in the upper right corner.", -1, -1, 1, 0, -1, -1);
      m_helpPopups.Add(&g_screen, "Click the weapon icons or column names for more information about the weapons.  If "
                                  "you need to see these messages again, click the '?' button.", -1, -1, 1, 0, -1, -1);
    }
    m_helpPopups.Add(&g_screen, economy, -1, -1, 1, 0, -1, -1);
    return false;
  }

  // Hover help for a column title or a row's icon.
  if (m_depotPopups.Count() == 0) {
    if (y > P.H && y < P.Y0 && m_hoverTime > 1.0f) {
      const int c = P.ColumnAt(x);
      if (c >= 0)
        m_depotPopups.Add(&g_screen, kColumnHelp[view * 5 + c], x, y, 1, 0, -1, -1);
    } else if (x >= P.colX[0] && x < P.colX[1] && y > P.Y0 && y < P.Y1) {
      const int row = (y - P.H) / P.h - 1 + m_depotFirst;
      if (row >= 0 && row < count) {
        WeaponDef* w = m_enabledWeapons[row];
        String text = w->m_name + "\r\n" + w->m_desc + "  " + DescribeWeapon(w);
        m_depotPopups.Add(&g_screen, text.c_str(), x, y, 1, 0, -1, -1);
      }
    }
  }

  if (P.clearFirst)
    g_screen.Fill(0x0000);
  if (!m_depotPanel)
    m_depotPanel = WorldImage("gui\\weapons depot.jpg");
  if (m_depotPanel && m_depotPanel->Width() > 0)
    g_screen.BlitScaledEx(*m_depotPanel, P.x0, P.y0, P.D, P.D, 0, 255, 0);
  else
    g_screen.FillRect(P.x0, P.y0, P.x0 + P.D, P.y0 + P.D, 0x2104, 255);

  BitmapFont& title = m_fonts[0];
  BitmapFont& list = *P.list;
  BitmapFont& small = m_fonts[7];
  const bool autoBuying = m_buyTime == kBuyAutomatic && small.GlyphCount() > 0;
  if (title.GlyphCount() > 0) {
    FitFont(0, "WEAPONS DEPOT", P.titleRoom).DrawText(&g_screen, P.x0 + P.m, P.y0 + P.m, 0, "WEAPONS DEPOT");
    if (autoBuying && P.autoY >= 0)
      small.DrawText(&g_screen, P.x0 + P.m, P.autoY, 0, "Auto buy is on");
  }
  WeaponDef* selected = (m_depotSelection >= 0 && m_depotSelection < count) ? m_enabledWeapons[m_depotSelection]
                                                                            : nullptr;
  if (!m_noTouch) {
    const bool cannotBuy = !selected || !tank || selected->Value(WvCost) > tank->m_credits;
    const bool cannotSell = !selected || CountWeaponOwned(tank, selected) == 0;
    BitmapFont& bf = *P.button;
    DrawSkinnedButton(&g_screen, bf, P.help.Panel(), "?", false);
    DrawSkinnedButton(&g_screen, bf, P.toggle.Panel(), m_buyTime == kBuyAutomatic ? "A" : "-", false);
    DrawSkinnedButton(&g_screen, bf, P.buy.Panel(), "Buy", cannotBuy);
    DrawSkinnedButton(&g_screen, bf, P.sell.Panel(), "Sell", cannotSell);
    DrawSkinnedButton(&g_screen, bf, P.stats.Panel(), "Stats", false);
    DrawSkinnedButton(&g_screen, bf, P.autoBuy.Panel(), "Auto Buy", false);
    DrawSkinnedButton(&g_screen, bf, P.close.Panel(), "Close", false);
  }
  if (list.GlyphCount() == 0)
    return false;
  const int lineH = list.LineHeight();
  g_screen.FillRect(P.x0 + P.m, P.H, P.R, P.Y0, 0x0000, 64);
  for (int c = 0; c < 5; ++c) {
    const int ty = P.H + (P.h - lineH) / 2;
    const int end = list.DrawText(&g_screen, P.captionX[c], ty, 0, kColumns[view][c].caption);
    Surface* arrow = c == g_weaponSortColumn ? DepotLayout::Arrow(*this) : nullptr;
    if (arrow)
      g_screen.BlitKeyed(*arrow, P.captionX[c] + end + 1, P.H + (P.h - arrow->Height()) / 2, kColourKey);
  }
  for (WeaponDef* w : m_enabledWeapons)
    w->m_values[WvOwnedCount] = (float)CountWeaponOwned(tank, w);
  g_screen.FillRect(P.L, P.Y0, P.R, P.Y1, 0x0000, 128);
  for (int i = m_depotFirst, top = P.Y0; i < count && top + P.h <= P.B && i < m_depotFirst + P.rows;
       ++i, top += P.h) {
    WeaponDef* w = m_enabledWeapons[i];
    const bool dear = !tank || w->Value(WvCost) > tank->m_credits;
    g_screen.FillRect(P.L, top, P.R, top + P.h, dear ? 0xF800 : 0x07E0, 64);
    if (i == m_depotSelection) {
      g_screen.FillRect(P.L, top, P.R, top + P.h, 0xFFFF, 64);
      g_screen.FrameRect(P.L, top, P.R, top + P.h, 0xFFFF, 128);
    }
    // Centred between the count and the name where they leave room.
    int iconX = (P.colX[0] + P.colX[1]) / 2 - 6 - (m_noTouch ? 3 : 0);
    if (iconX > P.colX[1] - P.gap - kIconBox + 1)
      iconX = P.colX[1] - P.gap - kIconBox + 1;
    if (iconX < P.colX[0] + P.countWidth + P.gap + 1)
      iconX = P.colX[0] + P.countWidth + P.gap + 1;
    DrawWeaponIcon(&g_screen, w, iconX, top + (P.h - 12) / 2, 12, !m_noTouch);
    const int ty = top + (P.h - lineH) / 2;
    for (int c = 0; c < 5; ++c) {
      const Column& col = kColumns[view][c];
      // A value never runs into the next column.
      g_screen.SetClip(c == 0 ? P.L : P.colX[c], top, P.ColumnEnd(c), top + P.h);
      if (col.kind == 1)
        DrawFitting(list, P.colX[c], ty, w->Text(col.field).c_str(), P.ColumnEnd(c) - P.colX[c]);
      else
        list.PrintTo(&g_screen, P.colX[c], ty, 0, "%.0f", w->m_values[col.field]);
      g_screen.SetClip(0, 0, m_screenWidth, m_screenHeight);
    }
  }
  if (P.rows > 0) {
    const int sw = P.Px(10) > 2 ? P.Px(10) : 2;
    g_screen.FillRect(P.R, P.Y0, P.R + sw, P.Y1, 0x0000, 255);
    const float c = P.ThumbCentre(m_depotFirst);
    g_screen.FillRect(P.R + 1, (int)(c - P.q), P.R + (P.Px(9) > 1 ? P.Px(9) : 1), (int)(c + P.q), 0xFFFF, 255);
  }
  const char* name = tank ? tank->m_name.c_str() : "";
  const float credits = tank ? tank->m_credits : 0.0f;
  char line[300];
  if (!m_noTouch && m_screenWidth >= 240) {
    DrawFitting(list, P.L, P.B, name, P.statusRight - P.L);
    snprintf(line, sizeof(line), "Credits %.0f", credits);
    DrawFitting(list, P.L, P.B + lineH, line, P.statusRight - P.L);
    if (autoBuying && P.autoY < 0)
      DrawFitting(small, P.L, P.B + 2 * lineH, "Auto buy is on", P.statusRight - P.L);
  } else {
    BitmapFont& f = m_noTouch && small.GlyphCount() > 0 ? small : list;
    snprintf(line, sizeof(line), "%s - Credits %.0f", name, credits);
    const int room = (m_noTouch ? P.R : P.statusRight) - P.L;
    DrawFitting(f, P.L, P.B, line, room);
    if (autoBuying && P.autoY < 0)
      DrawFitting(small, P.L, P.B + f.LineHeight(), "Auto buy is on", room);
    Surface* bar = WorldImage("gui\\gui smartphone 2.bmp");
    const int top = P.barTop;
    if (bar)
      g_screen.Blit(*bar, 0, top);
    if (small.GlyphCount() > 0) {
      static const char* const kKeys[3][3] = {
          {"BUY", "SELL", "STAT"}, {"UP", "AUTO BUY", "HELP"}, {"DOWN", "EXIT", "AUTO TGLE"}};
      // Each column of labels starts clear of the widest one before it, in the bar's cells.
      int labelX = 0;
      for (int c = 0; c < 3; ++c) {
        static const int kX[3] = {12, 82, 134};
        labelX = labelX > kX[c] ? labelX : kX[c];
        int widest = 0;
        for (int r = 0; r < 3; ++r) {
          small.DrawText(&g_screen, labelX, top + 1 + 10 * r, 0, kKeys[r][c]);
          const int w = small.TextWidth(kKeys[r][c]);
          widest = w > widest ? w : widest;
        }
        labelX += widest + 12;
      }
    }
  }
  return false;
}
