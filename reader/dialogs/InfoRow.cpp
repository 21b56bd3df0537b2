/*
 * Shows a book's information as a column of rows, each a bold caption over an indented plain
 * value. A row measures both texts once, when it is built, and keeps the resulting size and
 * baselines; layout and painting only read them. The panel asks the BookInfo for each field in a
 * fixed order and makes rows for those that have text.
 */
#include "reader/dialogs/InfoRow.h"

#include <algorithm>

#include "book/formats/BookInfo.h"
#include "foundation/Color.h"
#include "framework/LocalString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/GridLayout.h"
#include "reader/ReaderStrings.h"

InfoRow::InfoRow(int id, const String& caption, const String& value, Component* parent)
    : Panel(id, parent), m_caption(caption), m_value(value)
{
    m_bold = new Font(kStockFontUI, kFontBold);
    m_plain = new Font(kStockFontUI);
    Measure();
}

InfoRow::~InfoRow()
{
    // The row holds a reference to each font from its constructor on and gives both back here.
    m_bold->Release();
    m_plain->Release();
}

void InfoRow::Measure()
{
    Graphics* graphics = CreateGraphics(-1, -1);
    // Without a graphics object, or when Begin fails, the preferred size and both baselines keep
    // their initial values.
    if (!graphics)
        return;
    if (graphics->Begin()) {
        graphics->SetFont(m_bold);
        const int captionWidth = graphics->TextWidth(m_caption);
        const int boldAscent = graphics->Ascent();
        const int boldLine = graphics->LineHeight();
        graphics->SetFont(m_plain);
        const int valueWidth = graphics->TextWidth(m_value);
        // The indent counts towards the value only: a caption 40 wide over a value 100 wide needs
        // max(40, 100 + 10) = 110.
        m_preferred = Size(std::max(captionWidth, valueWidth + kValueIndent), boldLine + graphics->LineHeight());
        m_captionBaseline = boldAscent;
        // Counted from the top of the row, so the whole bold line comes first: a bold line of 16
        // and a plain ascent of 12 put it at 28.
        m_valueBaseline = boldLine + graphics->Ascent();
        graphics->End();
    }
    graphics->Delete();
}

void InfoRow::GetPreferredSize(Size& size) { size = m_preferred; }

void InfoRow::Paint(Graphics& graphics)
{
    Panel::Paint(graphics);
    graphics.SetColor(Color(0, 0, 0));
    graphics.SetFont(m_bold);
    graphics.DrawText(m_caption, Point(0, m_captionBaseline));
    graphics.SetFont(m_plain);
    graphics.DrawText(m_value, Point(kValueIndent, m_valueBaseline));
}

InfoPanel::InfoPanel(int id, BookInfo& info, Component* parent) : TransparentPanel(id, parent)
{
    SetLayout(new GridLayout(0, 1));
    struct Field {
        int caption;
        const char16_t* fallback;
        String& (BookInfo::*read)(String&) const;
    };
    // The order of this table is the order of the rows. Each entry names the getter to call, so a
    // new field needs only a new line here.
    const Field fields[] = {
        {StrBookTitle, u"Title:", &BookInfo::GetTitle},
        {StrAuthor, u"Author:", &BookInfo::GetAuthor},
        {StrPublisher, u"Publisher:", &BookInfo::GetPublisher},
        {StrCopyright, u"Copyright:", &BookInfo::GetCopyright},
        {StrIsbn, u"ISBN:", &BookInfo::GetISBN},
    };
    for (const Field& field : fields) {
        String value;
        (info.*field.read)(value);
        if (value.IsEmpty())
            continue;
        const String* caption = LocalStringColon(field.caption);
        Add(new InfoRow(0, caption ? *caption : String(field.fallback), value, this), nullptr);
        ++m_rows;
    }
}
