// PopupMessages: a queue of message balloons, word-wrapped text in a skinned panel whose tail points at an anchor
// (or centred when there is none). Only the front one is shown; it grows in from its centre, answers taps, and
// YES/NO answers are queued per owner tag.
#pragma once
#include <cstdint>

#include "engine/core/GrowArray.h"
#include "engine/core/String.h"
#include "engine/graphics/FontStyle.h"
#include "engine/gui/PopupMessage.h"

class BitmapFont;
class Surface;

struct PopupAnswer {
    int32_t     tag;
    int32_t     answer;             // 1 YES, 2 NO
};

class PopupMessages {
public:
                    PopupMessages();
                    ~PopupMessages();

    // Skins, tails and the icon belong to the caller and must outlive the manager; false without a font.
    bool            SetSkin(BitmapFont* font, const Surface* skin, const Surface* buttonSkin, const Surface* tailUp,
                            const Surface* tailDown, int32_t buttonWidth, int32_t maxWidth, int32_t margin,
                            const Surface* closeIcon);
    // Queues a message behind the others, laid out in an area of the given size (-1: the target's size).
    bool            Add(Surface* target, const char* text, int32_t anchorX, int32_t anchorY, int32_t style,
                        int32_t tag, int32_t areaWidth, int32_t areaHeight);
    bool            Ask(Surface* target, const char* text, int32_t tag, int32_t anchorX, int32_t anchorY);
    int32_t         Count() const { return m_messages.Count(); }
    void            Clear();
    void            CloseFront();
    void            RemoveByTag(int32_t tag);
    int32_t         TakeAnswer(int32_t tag);            // first queued answer for the tag, removed; 0 when none

    bool            Update(float seconds);              // true on the call that completes the front's fade-in
    bool            IsFadedIn() const;
    void            DrawFront(Surface* dst, uint8_t alpha, int32_t dx, int32_t dy);
    // Lays out and draws a message at once, fully faded in, without queueing it.
    void            DrawImmediate(Surface* dst, Surface* target, const char* text, int32_t anchorX, int32_t anchorY,
                                  int32_t style, uint8_t alpha);
    void            DrawFrame(Surface* dst, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t alpha);

    bool            Click(int32_t x, int32_t y);        // true when the front message was hit
    PopupMessage*   HitFront(int32_t x, int32_t y);     // edges included

    void            SetCaptions(const char* yes, const char* no, const char* ok);
    void            SetTextStyle(const FontStyle& style) { m_textStyle = style; }
    const PopupMessage* Front() const { return m_messages.Count() > 0 ? m_messages[0] : nullptr; }

    GrowArray<PopupAnswer>      m_answers;
    GrowArray<PopupMessage*>    m_messages;         // index 0 is the front
    BitmapFont*     m_font;
    const Surface*  m_skin;
    const Surface*  m_buttonSkin;
    const Surface*  m_tailUp;
    const Surface*  m_tailDown;
    const Surface*  m_closeIcon;
    int32_t         m_cornerW;
    int32_t         m_cornerH;
    int32_t         m_buttonWidth;
    int32_t         m_maxWidth;
    int32_t         m_margin;
    float           m_fadeTime;
    String          m_yesText;
    String          m_noText;
    String          m_okText;
    FontStyle       m_textStyle;
    int32_t         m_pieceW;
    int32_t         m_pieceH;

private:
    void            Layout(PopupMessage* message, int32_t areaWidth, int32_t areaHeight);
    void            DrawMessage(Surface* dst, const PopupMessage& message, uint8_t alpha, int32_t dx, int32_t dy);
    void            DrawButtonPanel(Surface* dst, int32_t bx, int32_t by, uint8_t alpha, const String& caption);
    void            DeleteAt(int index);
    int32_t         LineHeight() const;
    int32_t         ButtonGap(const PopupMessage& message) const;

                    PopupMessages(const PopupMessages&) = delete;
    PopupMessages&  operator=(const PopupMessages&) = delete;
};
