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

// The page's geometry for the current screen and list.
struct DepotLayout {
  float s;
  int D, x0, y0, m, L, R, H, B;
  int h, bh, rows, Y0, Y1, count;
  float q;
  int T;
  Rect help, toggle, buy, sell, stats, autoBuy, close;
  int colX[5];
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
    // The list ends above the buttons inside the design square on every screen.
    B = y0 + (W >= 480 ? Px(416) : Px(402));
    button = &g.m_fonts[W >= 480 ? 5 : 7];
    const int view = g.m_depotView == 1 ? 1 : 0;
    for (int i = 0; i < 5; ++i)
      colX[i] = x0 + Px((W < 240 && view == 0 && i < 4) ? kNarrowX[i] : kColumns[view][i].x);
    list = &ListFont(g, g.m_smallBuyFonts ? (W >= 480 ? 8 : 7) : (W >= 480 ? 2 : 1));
    const int listLine = list->GlyphCount() > 0 ? list->LineHeight() : 12;
    const int buttonLine = button->GlyphCount() > 0 ? button->LineHeight() : 12;
    h = listLine * 5 / 4;
    if (h < 1)
      h = 1;
    bh = buttonLine * 9 / 5;
    count = g.m_enabledWeapons.Count();
    rows = (B - h - H) / h;
    if (rows > count)
      rows = count;
    if (rows < 0)
      rows = 0;
    Y0 = H + h;
    Y1 = Y0 + rows * h;
    T = Y1 - Y0;
    q = count > 0 ? (float)T * rows / count / 2.0f : 0.0f;
    const int b50 = Px(50), b100 = Px(100);
    help = {R - b50, y0 + m, R, y0 + m + bh};
    toggle = {R - 2 * b50, y0 + m, R - b50, y0 + m + bh};
    const int cx = x0 + D / 2;
    buy = {cx, B, cx + b50, B + bh};
    sell = {cx + b50, B, cx + b100, B + bh};
    stats = {R - b100, B, R, B + bh};
    autoBuy = {cx, B + bh, cx + b100, B + 2 * bh};
    close = {R - b100, B + bh, R, B + 2 * bh};
  }
  int Px(int v) const { return (int)((float)v * s); }
  // The list's font, or a smaller one when the longest name or type would not fit its column.
  BitmapFont& ListFont(Game& g, int preferred) const {
    const int order[3] = {preferred, g.m_screenWidth >= 480 ? 8 : 7, 7};
    for (int i = 0; i < 3; ++i) {
      BitmapFont& f = g.m_fonts[order[i]];
      if (f.GlyphCount() == 0)
        continue;
      bool fits = true;
      for (const WeaponDef* w : g.m_enabledWeapons)
        fits = fits && f.TextWidth(w->m_name.c_str()) <= colX[2] - colX[1] - 2 &&
               (g.m_depotView == 1 || f.TextWidth(w->m_type.c_str()) <= colX[3] - colX[2] - 2);
      if (fits)
        return f;
    }
    return g.m_fonts[7];
  }
  // The right end of a column's text: the next column, the last one the list's edge.
  int ColumnEnd(int c) const { return c < 4 ? colX[c + 1] - 2 : R; }
  // The column under x in the header and row area: each runs to the next one's x, the last to R.
  int ColumnAt(int x) const {
    for (int i = 0; i < 5; ++i) {
      const int end = i < 4 ? colX[i + 1] : R;
      if (x >= colX[i] && x < end)
        return i;
    }
    return -1;
  }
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
  if (title.GlyphCount() > 0) {
    FitFont(0, "WEAPONS DEPOT", P.toggle.x0 - (P.x0 + P.m) - 4)
        .DrawText(&g_screen, P.x0 + P.m, P.y0 + P.m, 0, "WEAPONS DEPOT");
    if (m_buyTime == kBuyAutomatic && small.GlyphCount() > 0)
      small.DrawText(&g_screen, P.x0 + P.m, P.y0 + P.m + title.LineHeight() - 6, 0, "Auto buy is on");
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
    g_screen.SetClip(P.colX[c], P.H, P.ColumnEnd(c), P.Y0);
    const int end = list.DrawText(&g_screen, P.colX[c], ty, 0, kColumns[view][c].caption);
    g_screen.SetClip(0, 0, m_screenWidth, m_screenHeight);
    if (c != g_weaponSortColumn)
      continue;
    Surface* arrow = WorldImage(g_weaponSortDescending ? "gui\\sort arrow down.bmp" : "gui\\sort arrow up.bmp");
    if (arrow) {
      const int most = P.R + P.Px(10) - arrow->Width();
      const int ax = P.colX[c] + end + 1 < most ? P.colX[c] + end + 1 : most;
      g_screen.BlitKeyed(*arrow, ax, P.H + (P.h - arrow->Height()) / 2, kColourKey);
    }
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
    const int iconX = (P.colX[0] + P.colX[1]) / 2 - 6 - (m_noTouch ? 3 : 0);
    DrawWeaponIcon(&g_screen, w, iconX, top + (P.h - 12) / 2, 12, !m_noTouch);
    const int ty = top + (P.h - lineH) / 2;
    for (int c = 0; c < 5; ++c) {
      const Column& col = kColumns[view][c];
      // A value never runs into the next column.
      g_screen.SetClip(c == 0 ? P.L : P.colX[c], top, P.ColumnEnd(c), top + P.h);
      if (col.kind == 1)
        list.DrawText(&g_screen, P.colX[c], ty, 0, w->Text(col.field).c_str());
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
  if (!m_noTouch && m_screenWidth >= 240) {
    list.PrintTo(&g_screen, P.L, P.B, 0, "%s", name);
    list.PrintTo(&g_screen, P.L, P.B + lineH, 0, "Credits %.0f", credits);
  } else {
    BitmapFont& f = m_noTouch && small.GlyphCount() > 0 ? small : list;
    f.PrintTo(&g_screen, P.L, P.B, 0, "%s - Credits %.0f", name, credits);
    Surface* bar = WorldImage("gui\\gui smartphone 2.bmp");
    const int top = m_screenHeight - m_hudHeight;
    if (bar)
      g_screen.Blit(*bar, 0, top);
    if (small.GlyphCount() > 0) {
      static const char* const kKeys[3][3] = {
          {"BUY", "SELL", "STAT"}, {"UP", "AUTO BUY", "HELP"}, {"DOWN", "EXIT", "AUTO TGLE"}};
      static const int kX[3] = {12, 82, 134};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          small.DrawText(&g_screen, kX[c], top + 10 * r, 0, kKeys[r][c]);
    }
  }
  return false;
}
