/*
 * Builds a dialog from a title label, a paged view of the markup and a row with one OK button,
 * then handles its events as a handler in its own chain. OK ends the dialog, an image link goes to
 * the shell, and the paged view takes the focus at the start and whenever the window is activated.
 */
#include "reader/views/LinkedTextWindow.h"

#include "book/formats/BookLink.h"
#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderStrings.h"
#include "reader/views/PagedView.h"
#include "reader/views/ReadingEvents.h"

LinkedTextWindow::LinkedTextWindow(int id, const String& title, const String& markup, Book* book, Window* owner,
                                   ReaderShell& shell)
    : FrameworkDialog(id, owner), m_shell(shell)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    SetLayout(new BorderLayout(&gap, &gap, &insets));
    // The book's own title for the text: an "&" in it marks no access key.
    Add(new Label(kTitleId, WithLiteralAmpersands(title), this), BorderConstraint(kBorderNorth));
    m_view = new PagedView(kViewId, markup, book, this, m_shell);
    Add(m_view, BorderConstraint(kBorderCenter));
    auto* buttons = new TransparentPanel(kButtonRowId, this);
    buttons->SetLayout(new ButtonRowLayout());
    // A missing localized string falls back to a plain "OK", so the button has a caption either
    // way.
    const String* ok = LocalString(StrOk);
    auto* okButton = new PushButton(CmdOk, ok ? *ok : String(u"OK"), buttons);
    okButton->SetDefault();
    buttons->Add(okButton, ButtonRowConstraint(kButtonRowSlot0));
    Add(buttons, BorderConstraint(kBorderSouth));
    // The window title takes the text as it is; only the label needs its ampersands made literal.
    SetTitle(title);
    m_view->RequestFocus();
    // Added before the refresh below, so that Handle is already in the chain to answer for the
    // dialog's commands.
    AddHandler(static_cast<EventHandler*>(this), false);
    HandleEvent(EventRefreshCommands, nullptr);
}

// The chain holds a plain pointer to this object, so it is taken out before the base class is
// destroyed.
LinkedTextWindow::~LinkedTextWindow() { RemoveHandler(static_cast<EventHandler*>(this)); }

bool LinkedTextWindow::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        // Other commands are left to the rest of the chain.
        if (!command || command->id != CmdOk)
            return false;
        End(CmdOk);
        return true;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || (command->id != CmdOk && command->id != kViewId && command->id != kTitleId))
            return false;
        command->enabled = 1;
        return true;
    }
    case EventLinkActivated: {
        auto* activated = static_cast<LinkActivatedEvent*>(payload);
        // Links of other kinds are consumed without effect, so they go no further than this
        // window.
        if (activated && activated->link && activated->link->kind == BookLink::kImage)
            m_shell.ShowImage(*this, this, *activated->link);
        return true;
    }
    case EventWindowActivated:
        if (m_view)
            m_view->RequestFocus();
        // Only the focus is moved here; the event stays unhandled so that others see the
        // activation too.
        return false;
    default:
        return false;
    }
}
