// PopupMessages: queueing, layout, fade-in, drawing and tapping of message balloons.
#include "engine/gui/PopupMessages.h"

#include <algorithm>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/Surface.h"
#include "engine/gui/Panels.h"

// Queues message balloons, lays each out once, and draws and taps the one at index 0. Add measures
// the text and fixes the rectangle, Update advances the fade of the front message, DrawFront draws
// it and Click can close it, after which the next one starts its own fade from zero. The queue
// owns its messages, while font, skins and icon are borrowed. SetSkin has to come before Add,
// because layout reads the font and corner sizes and is not repeated when they change. YES/NO
// answers wait in a separate list until TakeAnswer fetches them.
PopupMessages::PopupMessages()
    : m_font(nullptr), m_skin(nullptr), m_buttonSkin(nullptr), m_tailUp(nullptr), m_tailDown(nullptr),
      m_closeIcon(nullptr), m_cornerW(0), m_cornerH(0), m_buttonWidth(0), m_maxWidth(0), m_margin(0),
      m_fadeTime(0.3f), m_yesText("YES"), m_noText("NO"), m_okText("OK"), m_pieceW(0), m_pieceH(0)
{
    // A default that SetTextStyle replaces whole; DrawMessage puts it into the font just while it
    // draws a balloon.
    m_textStyle.drawMode = FontKeyed;
    m_textStyle.shadow = 1;
    m_textStyle.shadowDx = 1;
    m_textStyle.shadowDy = 1;
    m_textStyle.shadowColour = 0x66BF;
    m_textStyle.textColour = 0x0000;
    m_textStyle.pattern = nullptr;
}

PopupMessages::~PopupMessages()
{
    Clear();
    m_answers.Free();
}

bool PopupMessages::SetSkin(BitmapFont* font, const Surface* skin, const Surface* buttonSkin, const Surface* tailUp,
                            const Surface* tailDown, int32_t buttonWidth, int32_t maxWidth, int32_t margin,
                            const Surface* closeIcon)
{
    // Without a font nothing is changed, so an earlier set of skins stays in force.
    if (!font) {
        return false;
    }
    m_font = font;
    m_skin = skin;
    m_buttonSkin = buttonSkin;
    m_tailUp = tailUp;
    m_tailDown = tailDown;
    m_closeIcon = closeIcon;
    m_buttonWidth = buttonWidth;
    m_maxWidth = maxWidth;
    m_margin = margin;
    // A corner is a third of the skin: 48 x 36 gives 16 x 12. Corners also serve as text inset,
    // button padding and the distance between balloon and anchor; without a skin they are 0.
    m_cornerW = skin ? skin->Width() / 3 : 0;
    m_cornerH = skin ? skin->Height() / 3 : 0;
    return true;
}

int32_t PopupMessages::LineHeight() const
{
    return m_font ? m_font->LineHeight() : 0;
}

// Splits the width left over by two buttons into three equal gaps. DrawMessage works out the same
// value for drawing, so both must change together or taps miss the buttons.
int32_t PopupMessages::ButtonGap(const PopupMessage& m) const
{
    return (m.x1 - m.x0 - 2 * m_buttonWidth) / 3;
}

// ================
// PopupMessages::Layout
// ================
void PopupMessages::Layout(PopupMessage* m, int32_t areaWidth, int32_t areaHeight)
{
    // A message that cannot be measured keeps its zero rectangle; Add queues it all the same.
    if (!m->target || m->text.IsEmpty() || !m_font) {
        return;
    }
    const int32_t W = areaWidth == -1 ? m->target->Width() : areaWidth;
    const int32_t H = areaHeight == -1 ? m->target->Height() : areaHeight;
    const int32_t cw = m_cornerW;
    const int32_t ch = m_cornerH;
    const int32_t lineH = LineHeight();
    // The limit is written back to the member, so a narrow target also narrows later messages
    // until SetSkin sets the width again.
    if (m_maxWidth > m->target->Width()) {
        m_maxWidth = m->target->Width();
    }
    int32_t widest = 0;
    // This pass supplies the line count and the widest line, from which the size follows. The wrap
    // width leaves out margins and corners: a maximum of 200 with margin 4 and corner 16 wraps at
    // 160.
    const int32_t lines = m_font->DrawWrappedText(m->target, 0, 0, m_maxWidth - 2 * (m_margin + cw), -1,
                                                  TextMeasure, m->text.c_str(), nullptr, &widest, -1);
    m->width = widest + 2 * cw;
    m->height = lines * lineH + 2 * ch;
    // The row needs a line and a corner for the button itself plus a corner of space above it. The
    // width must hold two buttons and three corner-wide gaps, even for a single OK.
    if (m->style & (PopupYesNo | PopupOk)) {
        m->height += 2 * ch + lineH;
        m->width = std::max(m->width, 3 * cw + 2 * m_buttonWidth);
    }
    if (m->IsCentred()) {
        m->x0 = (W - m->width) / 2;
        m->y0 = (H - m->height) / 2;
        m->x1 = m->x0 + m->width;
        m->y1 = m->y0 + m->height;
        return;
    }
    const int32_t ax = m->anchorX;
    const int32_t ay = m->anchorY;
    // The right margin is applied after the left one, so a balloon too wide for the area keeps the
    // right margin and runs over the left.
    m->x0 = std::max(ax - cw, m_margin);
    m->x1 = m->x0 + m->width;
    if (m->x1 > W - m_margin) {
        m->x1 = W - m_margin;
        m->x0 = m->x1 - m->width;
    }
    m->y0 = std::max(ay - cw - m->height, m_margin);
    m->y1 = m->y0 + m->height;
    if (m->y1 > H - m_margin) {
        m->y1 = H - m_margin;
        m->y0 = m->y1 - m->height;
    }
    // With corner 8, margin 4 and height 60, an anchor at y 100 gives 32..92 and the balloon stays
    // above. At y 50 the margin pushes it to 4..64, over the anchor, so it moves to 58..118.
    if (ay < m->y1 + cw) {
        // no room above the anchor: hang below it
        m->y0 = ay + cw;
        m->y1 = m->y0 + m->height;
    }
}

bool PopupMessages::Add(Surface* target, const char* text, int32_t anchorX, int32_t anchorY, int32_t style,
                        int32_t tag, int32_t areaWidth, int32_t areaHeight)
{
    PopupMessage* m = new (std::nothrow) PopupMessage;
    if (!m) {
        return false;
    }
    m->target = target;
    m->text = text;
    m->anchorX = anchorX;
    m->anchorY = anchorY;
    m->style = style;
    m->tag = tag;
    Layout(m, areaWidth, areaHeight);
    // The queue owns the message only once Append succeeds; until then it has to be freed here.
    if (!m_messages.Append(m)) {
        delete m;
        return false;
    }
    return true;
}

bool PopupMessages::Ask(Surface* target, const char* text, int32_t tag, int32_t anchorX, int32_t anchorY)
{
    return Add(target, text, anchorX, anchorY, PopupYesNo, tag, -1, -1);
}

void PopupMessages::DeleteAt(int index)
{
    delete m_messages[index];
    m_messages.RemoveRange(index, 1);
}

// Answers already given stay in m_answers, so an owner can still collect one after the queue is
// emptied.
void PopupMessages::Clear()
{
    for (PopupMessage* m : m_messages) {
        delete m;
    }
    m_messages.Free();
}

void PopupMessages::CloseFront()
{
    if (m_messages.Count() > 0) {
        DeleteAt(0);
    }
}

void PopupMessages::RemoveByTag(int32_t tag)
{
    // Runs from the back, since a removal shifts later entries down and a forward loop would skip
    // the one moving into the gap.
    for (int i = m_messages.Count() - 1; i >= 0; --i) {
        if (m_messages[i]->tag == tag) {
            DeleteAt(i);
        }
    }
}

int32_t PopupMessages::TakeAnswer(int32_t tag)
{
    for (int i = 0; i < m_answers.Count(); ++i) {
        if (m_answers[i].tag == tag) {
            const int32_t answer = m_answers[i].answer;
            m_answers.RemoveRange(i, 1);
            return answer;
        }
    }
    return 0;
}

void PopupMessages::SetCaptions(const char* yes, const char* no, const char* ok)
{
    m_yesText = yes;
    m_noText = no;
    m_okText = ok;
}

// ================
// PopupMessages::Update
// ================
bool PopupMessages::Update(float seconds)
{
    if (m_messages.Count() == 0) {
        return false;
    }
    PopupMessage* m = m_messages[0];
    // The step that completes the fade returns at once and is not added to shown. With a 0.3 s
    // fade and steps of 0.25, the first call leaves both at 0.25; the second makes fade 0.5 and
    // returns true with shown still 0.25.
    if (m->fade < m_fadeTime) {
        m->fade += seconds;
        if (m->fade >= m_fadeTime) {
            return true;
        }
    }
    m->shown += seconds;
    return false;
}

bool PopupMessages::IsFadedIn() const
{
    return m_messages.Count() == 0 || m_messages[0]->fade >= m_fadeTime;
}

void PopupMessages::DrawFrame(Surface* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t alpha)
{
    DrawPanel(dst, m_skin, nullptr, nullptr, x0, y0, x1, y1, -1, -1, alpha, 0x0000, true, m_pieceW, m_pieceH);
}

// Relies on DrawMessage having checked the font and set its style.
void PopupMessages::DrawButtonPanel(Surface* dst, int32_t bx, int32_t by, uint8_t alpha, const String& caption)
{
    const int32_t bw = m_buttonWidth;
    DrawPanel(dst, m_buttonSkin, nullptr, nullptr, bx, by, bx + bw, by + m_cornerH + LineHeight(), -1, -1, alpha,
              0x0000, true, m_pieceW, m_pieceH);
    m_font->DrawText(dst, bx + bw / 2, by + m_cornerH / 2 + m_font->LineSpacing() / 2, TextCentre, caption.c_str());
}

// ================
// PopupMessages::DrawMessage
// Grows from the centre while fading in (panel only), then the whole balloon with tail, buttons and text.
// ================
void PopupMessages::DrawMessage(Surface* dst, const PopupMessage& m, uint8_t alpha, int32_t dx, int32_t dy)
{
    if (!dst || !m_font) {
        return;
    }
    const int32_t x0 = m.x0 + dx, y0 = m.y0 + dy, x1 = m.x1 + dx, y1 = m.y1 + dy;
    // Each edge moves out from the centre: x 100..300 at t = 0.5 draws 150..250, and alpha 200
    // becomes 100. With fade at 0 or more, being below m_fadeTime also means the divisor is above
    // 0.
    if (m.fade < m_fadeTime) {
        const float t = m.fade / m_fadeTime;
        const float cx = float(x0 + x1) / 2.0f;
        const float cy = float(y0 + y1) / 2.0f;
        DrawFrame(dst, int32_t(cx + (float(x0) - cx) * t), int32_t(cy + (float(y0) - cy) * t),
                  int32_t(cx + (float(x1) - cx) * t), int32_t(cy + (float(y1) - cy) * t),
                  uint8_t(float(alpha) * t));
        return;
    }
    const int32_t cw = m_cornerW;
    const int32_t ch = m_cornerH;
    const int32_t lineH = LineHeight();
    const int32_t bw = m_buttonWidth;
    const int32_t tailX = m.IsCentred() ? -1 : m.anchorX + dx;
    const int32_t tailY = m.IsCentred() ? -1 : m.anchorY + dy;
    DrawPanel(dst, m_skin, m_tailUp, m_tailDown, x0, y0, x1, y1, tailX, tailY, alpha, 0x0000, true, m_pieceW,
              m_pieceH);

    FontStyle saved;
    // The font belongs to the caller, so its style is saved and put back at the end; a return
    // added in between would leave the balloon's style in it.
    m_font->GetStyle(&saved);
    m_font->SetStyle(m_textStyle);
    const int32_t by = y1 - 2 * ch - lineH;
    // YES/NO wins when the OK bit is set too. A balloon 300 wide with buttons of 90 has gaps of
    // 40: YES at 40..130, NO at 170..260.
    if (m.style & PopupYesNo) {
        const int32_t gap = (x1 - x0 - 2 * bw) / 3;
        DrawButtonPanel(dst, x0 + gap, by, alpha, m_yesText);
        DrawButtonPanel(dst, x0 + 2 * gap + bw, by, alpha, m_noText);
    } else if (m.style & PopupOk) {
        DrawButtonPanel(dst, x0 + (x1 - x0 - bw) / 2, by, alpha, m_okText);
    }
    if ((m.style & PopupClose) && m_closeIcon) {
        dst->BlitAlphaKeyed(*m_closeIcon, x1 - cw / 2 - m_closeIcon->Width() / 2, y0 + ch / 2, alpha, 0x0000);
    }
    m_font->DrawWrappedText(dst, x0 + cw, y0 + ch, m.width - 2 * cw, -1, 0, m.text.c_str(), nullptr, nullptr, -1);
    m_font->SetStyle(saved);
}

// The offset shifts the picture alone. HitFront and Click test the unshifted rectangle, so a
// caller drawing with an offset must take it off its tap points.
void PopupMessages::DrawFront(Surface* dst, uint8_t alpha, int32_t dx, int32_t dy)
{
    if (m_messages.Count() > 0) {
        DrawMessage(dst, *m_messages[0], alpha, dx, dy);
    }
}

void PopupMessages::DrawImmediate(Surface* dst, Surface* target, const char* text, int32_t anchorX, int32_t anchorY,
                                  int32_t style, uint8_t alpha)
{
    PopupMessage m;
    m.target = target;
    m.text = text;
    m.anchorX = anchorX;
    m.anchorY = anchorY;
    m.style = style;
    // A full fade makes DrawMessage skip the growing frame and draw the whole balloon.
    m.fade = m_fadeTime;
    Layout(&m, -1, -1);
    DrawMessage(dst, m, alpha, 0, 0);
}

// ================
// PopupMessages::HitFront
// ================
PopupMessage* PopupMessages::HitFront(int32_t x, int32_t y)
{
    if (m_messages.Count() == 0) {
        return nullptr;
    }
    PopupMessage* m = m_messages[0];
    return x >= m->x0 && x <= m->x1 && y >= m->y0 && y <= m->y1 ? m : nullptr;
}

// ================
// PopupMessages::Click
// A question closes only through its buttons; a tap elsewhere on it leaves it open and reports no hit.
// ================
bool PopupMessages::Click(int32_t x, int32_t y)
{
    PopupMessage* m = HitFront(x, y);
    if (!m) {
        return false;
    }
    // These boxes leave out their right and bottom edges, unlike HitFront: a tap exactly on x1 is
    // a hit but closes nothing.
    auto inside = [x, y](int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1) {
        return x >= ax0 && x < ax1 && y >= ay0 && y < ay1;
    };
    if (m->style & PopupYesNo) {
        const int32_t bw = m_buttonWidth;
        const int32_t gap = ButtonGap(*m);
        const int32_t top = m->y1 - 3 * m_cornerH - LineHeight();
        const int32_t bottom = m->y1 - m_cornerH;
        const int32_t yes = m->x0 + gap;
        const int32_t no = yes + gap + bw;
        int32_t answer = 0;
        if (inside(yes, top, yes + bw, bottom)) {
            answer = 1;
        } else if (inside(no, top, no + bw, bottom)) {
            answer = 2;
        } else {
            return false;
        }
        // The tag is copied into the answer before CloseFront can free the message.
        m_answers.Append(PopupAnswer{m->tag, answer});
    }
    bool closes;
    // If the style asks for a close icon but no picture was set, the whole balloon acts as the
    // closing area.
    if ((m->style & PopupClose) && m_closeIcon) {
        const int32_t ix = m->x1 - m_cornerW / 2 - m_closeIcon->Width() / 2;
        const int32_t iy = m->y0 + m_cornerH / 2;
        closes = inside(ix, iy, ix + m_closeIcon->Width(), iy + m_closeIcon->Height());
    } else {
        closes = inside(m->x0, m->y0, m->x1, m->y1);
    }
    if (closes) {
        CloseFront();
    }
    return true;
}
