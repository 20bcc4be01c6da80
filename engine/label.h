#pragma once
// Text in a TrueType font, with colour and an optional outline. "\n" starts a new line; lines
// are aligned left, centred or right within the widest one. Content size = the rendered text
// (outline included); anchor at the centre. A font that cannot be read gives one log line and a
// placeholder box of about the text's size.

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

class Texture;

enum class TextAlign { Left, Center, Right };

class Label : public Node {
  public:
    Label();
    ~Label() override;
    static std::unique_ptr<Label> Create(const std::string& text, const std::string& fontFile,
                                         float fontSize);

    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    void SetFont(const std::string& fontFile, float fontSize);
    const std::string& FontFile() const { return fontFile_; }
    float FontSize() const { return fontSize_; }
    void SetTextColor(Color c);
    Color TextColor() const { return textColor_; }
    // Width in layout units; 0 turns the outline off.
    void SetOutline(Color c, int width);
    Color OutlineColor() const { return outlineColor_; }
    int OutlineWidth() const { return outlineWidth_; }
    void SetAlignment(TextAlign align);
    TextAlign Alignment() const { return align_; }
    // Rendered line count.
    int LineCount() const;

    // The most room the text may take, in the label's own units (before its scale); 0 leaves that
    // side free. Text that would be larger is drawn at the largest font size that fits; text that
    // fits keeps the label's font size. Applies to every later text, font or outline change too.
    void SetFitSize(Size box);
    Size FitSize() const { return fitSize_; }
    // The font size the text is drawn at: FontSize(), or less when shrunk to fit.
    float DrawnFontSize() const { return drawnFontSize_; }

    void Draw(Renderer& renderer, const Transform& world, int opacity) override;

  private:
    void Render();
    // The text at one font size (whole units); false when the font cannot be read.
    bool RenderAt(int size);
    bool Fits() const;

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24;
    Color textColor_ = Color::White();
    Color outlineColor_ = Color::Black();
    int outlineWidth_ = 0;
    TextAlign align_ = TextAlign::Center;
    Size fitSize_;
    float drawnFontSize_ = 24;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
