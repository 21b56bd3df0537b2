#pragma once
// One field of a book's information: a bold caption with the value below it,
// indented. InfoPanel stacks one row per field the book has.

#include "foundation/String.h"
#include "framework/Geometry.h"
#include "framework/ui/Panel.h"
#include "framework/ui/TransparentPanel.h"

class BookInfo;
class Font;

class InfoRow : public Panel {
public:
    static constexpr int kValueIndent = 10;

    InfoRow(int id, const String& caption, const String& value, Component* parent);
    ~InfoRow() override;

    void GetPreferredSize(Size& size) override;
    void Paint(Graphics& graphics) override;

    int CaptionBaseline() const { return m_captionBaseline; }
    int ValueBaseline() const { return m_valueBaseline; }

private:
    void Measure();

    String m_caption;
    String m_value;
    Font* m_bold = nullptr;  // one reference each
    Font* m_plain = nullptr;
    Size m_preferred;
    int m_captionBaseline = 0;
    int m_valueBaseline = 0;
};

class InfoPanel : public TransparentPanel {
public:
    // The information is read during the construction only.
    InfoPanel(int id, BookInfo& info, Component* parent);
    int RowCount() const { return m_rows; }

private:
    int m_rows = 0;
};
