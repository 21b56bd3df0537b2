#include "reader/dialogs/ThemeInfoPanel.h"

#include <algorithm>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/HyperlinkLabel.h"
#include "framework/ui/Label.h"
#include "reader/ReaderStrings.h"
#include "themes/Theme.h"

namespace {

Size PreferredOf(Component& component)
{
    Size size;
    component.GetPreferredSize(size);
    return size;
}

}  // namespace

// Answers the panel's ids enabled; the link's own command is left unanswered, so
// the label opens its address itself.
class ThemeInfoPanel::Handler : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        if (type != EventUpdateCommand || !command || (command->id != kId && command->id != kPartId))
            return false;
        command->enabled = 1;
        return true;
    }
};

ThemeInfoPanel::ThemeInfoPanel(Component* parent) : TransparentPanel(kId, parent)
{
    m_title = new Label(kPartId, String(), this);
    Add(m_title, nullptr);
    m_creator = new Label(kPartId, String(), this);
    Add(m_creator, nullptr);
    m_link = new HyperlinkLabel(kPartId, this);
    Add(m_link, nullptr);
    m_handler = new Handler();
    AddHandler(m_handler, true);
}

ThemeInfoPanel::~ThemeInfoPanel() = default;

void ThemeInfoPanel::ShowTheme(const Theme& theme)
{
    // The name and the author come from theme files: shown as they stand, an "&"
    // in them marks no access key.
    String title(u"\"");
    title.Append(WithLiteralAmpersands(theme.GetName()));
    title.AppendWide(u"\" ");
    const String* createdBy = LocalStringColon(StrCreatedByInfo);
    title.Append(createdBy ? *createdBy : String(u"created by:"));
    m_title->SetText(title);
    m_creator->SetText(WithLiteralAmpersands(theme.GetAuthor()));
    m_link->SetText(&theme.GetUrl());
    DoLayout();
    Invalidate();
    // The link is drawn by the framework into the window's back buffer, which the
    // screen copies: it is drawn anew there before its area is painted again.
    m_link->Draw(false);
    m_link->Invalidate();
}

void ThemeInfoPanel::GetPreferredSize(Size& size)
{
    const int unit = UnitsToPixels(1);
    size = Size(200, PreferredOf(*m_title).height + PreferredOf(*m_creator).height + PreferredOf(*m_link).height +
                         2 * unit);
}

void ThemeInfoPanel::DoLayout()
{
    Size size;
    GetSize(size);
    const int unit = UnitsToPixels(1);
    const int indent = UnitsToPixels(4);
    const int titleHeight = PreferredOf(*m_title).height;
    const int creatorHeight = PreferredOf(*m_creator).height;
    m_title->SetBounds(Rect(0, 0, size.width, titleHeight));
    const int width = std::max(0, size.width - indent);
    m_creator->SetBounds(Rect(indent, titleHeight + unit, width, creatorHeight));
    m_link->SetBounds(Rect(indent, titleHeight + unit + creatorHeight + unit, width, PreferredOf(*m_link).height));
}
