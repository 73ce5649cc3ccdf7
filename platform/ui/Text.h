#pragma once
// Text labels. Two kinds, as the game distinguishes them: TextLabel (the rich text label: understands
// <b>, </b>, <color=#RRGGBB[AA]> or <color=name>, </color>, <size=N>, </size>) and UIText (plain text:
// tags show as typed). Both lay out UTF-8 text in their rectangle with an alignment, a size in canvas
// units and optional word wrap; text that does not fit overflows rather than being cut.
// Labels do not catch fingers by default (raycastTarget false), so a read-out on the free screen does
// not stop camera gestures; a label inside a button still belongs to that button's rectangle.
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class FontStyle { Normal, Bold };

// One glyph placed in a rectangle's local frame (canvas units).
struct PlacedGlyph {
    char32_t character;
    float x, y, w, h;
    float u0, v0, u1, v1;
    Color color;
    const Font* font;
};

struct TextLayoutSettings {
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wordWrap = true;
    bool richText = false;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    Color color = Color::white();
    // Best fit: text that does not fit the rectangle at fontSize (wrapped, where it wraps) is laid out at
    // the largest size down to minFontSize at which it does; at minFontSize it overflows as usual.
    bool bestFit = false;
    float minFontSize = 12;
    bool operator==(const TextLayoutSettings&) const = default;
};

// Lays out text in rect (local frame). usedSize, if given, receives the width of the widest line and the
// height of all lines. Whitespace places no glyph.
std::vector<PlacedGlyph> LayoutText(std::string_view utf8, const TextLayoutSettings& settings,
                                    const Rect& rect, Vector2* usedSize = nullptr);
// The same into out (cleared first, its capacity kept): text laid out again and again into one list,
// as a read-out that changes does, allocates nothing once the list has grown.
void LayoutText(std::string_view utf8, const TextLayoutSettings& settings, const Rect& rect,
                std::vector<PlacedGlyph>& out, Vector2* usedSize = nullptr);
// The size the text is laid out at in rect: fontSize, or with bestFit the size it fits at.
float FittedFontSize(std::string_view utf8, const TextLayoutSettings& settings, const Rect& rect);
// Where the laid-out lines lie in rect's frame: the widest line's width by the height of all lines,
// placed by the alignment (a text taller or wider than rect reaches out of it). Empty text: a rectangle
// of no size at the alignment's point.
Rect TextBounds(std::string_view utf8, const TextLayoutSettings& settings, const Rect& rect);
// Sends placed glyphs to the overlay, one quad each: positions through layout to the screen (the
// default layout takes them as pixels), colours times tint.
void SubmitGlyphs(const std::vector<PlacedGlyph>& glyphs, const UILayout& layout = {},
                  Color tint = Color::white());

class TextGraphic : public Graphic {
public:
    TextGraphic() { raycastTarget = false; }
    const std::string& text() const { return text_; }
    // In place: a read-out set every frame keeps its buffer.
    void SetText(std::string_view t) { text_.assign(t); }

    float fontSize = 36; // canvas units: the distance between lines is about 1.16 of it
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wordWrap = true;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = false;
    bool bestFit = false; // shrink to fit the rectangle (TextLayoutSettings::bestFit)
    float minFontSize = 12;

    TextLayoutSettings settings() const;
    // Width and height the text takes in its rectangle, canvas units.
    Vector2 preferredSize() const;
    // The size it is drawn at: fontSize, or less where best fit shrinks it.
    float drawnFontSize() const;
    // Where its lines lie in its own rectangle's frame (TextBounds), canvas units.
    Rect textRect() const;
    void Draw(const UILayout& layout) override;

private:
    // The last layout, reused while text, settings and rectangle stay the same (labels rarely change, and
    // laying out every label every frame would cost in the frame loop). A change lays out again into
    // the same lists, so a read-out that changes often allocates nothing either.
    struct Cache {
        std::string text;
        TextLayoutSettings settings;
        Rect rect;
        std::vector<PlacedGlyph> glyphs;
        bool valid = false;
    };
    const std::vector<PlacedGlyph>& Layout(const Rect& rect);
    std::string text_;
    Cache cache_;
};

// The rich text label.
class TextLabel : public TextGraphic {
public:
    TextLabel() { richText = true; }
};

// The plain UI text.
class UIText : public TextGraphic {
public:
    UIText() { richText = false; }
};

} // namespace engine
