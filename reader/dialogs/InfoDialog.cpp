/*
 * Builds a modal dialog that shows a book's information rows, the cover to their left when there
 * is one, and an OK button below. The constructor does all the work that needs the book. It fills
 * the rows before it makes the cover, because their preferred height decides the cover's size.
 * From then on the dialog only answers commands in Handle, which the constructor registers and the
 * destructor takes away again.
 */
#include "reader/dialogs/InfoDialog.h"

#include <memory>

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/graphics/Image.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/ImageView.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderStrings.h"
#include "reader/dialogs/InfoRow.h"

namespace {

constexpr int kLastPartId = 322;

String Text(const String* text, const char16_t* fallback) { return text ? String(*text) : String(fallback); }

}  // namespace

Size CoverSize(int imageWidth, int imageHeight, int rowsHeight)
{
    const int height = rowsHeight > InfoDialog::kMinimumCoverHeight ? rowsHeight : InfoDialog::kMinimumCoverHeight;
    // A picture that decoded to nothing has no proportions to keep.
    if (imageWidth <= 0 || imageHeight <= 0)
        return Size(height, height);
    // Multiplied before the division and in 64 bits, so a large picture cannot overflow the
    // product and the fraction is cut only once: a 600 by 800 picture beside rows 100 high gets
    // height 148 and width 600 * 148 / 800 = 111.
    return Size(int(static_cast<long long>(imageWidth) * height / imageHeight), height);
}

InfoDialog::InfoDialog(Book& book, Window* owner) : FrameworkDialog(kCommandId, owner)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    SetLayout(new BorderLayout(&gap, &gap, &insets));

    std::unique_ptr<BookInfo> info(book.NewBookInfo());
    // A book that returns no information object gets a plain BookInfo made from it, so the panel
    // has one to read in either case.
    if (!info)
        info.reset(new BookInfo(&book));
    m_rows = new InfoPanel(kPartId, *info, this);
    Add(m_rows, BorderConstraint(kBorderCenter));

    if (Image* image = book.ImageByName("cover.png")) {
        Size rows;
        m_rows->GetPreferredSize(rows);
        m_cover = new ImageView(kPartId, image, this);
        m_cover->SetKeepAspect(true);
        m_cover->SetPreferredSize(CoverSize(image->Width(), image->Height(), rows.height));
        Add(m_cover, BorderConstraint(kBorderWest));
    }

    auto* buttons = new TransparentPanel(kPartId, this);
    buttons->SetLayout(new ButtonRowLayout());
    auto* ok = new PushButton(CmdOk, Text(LocalString(StrOk), u"OK"), buttons);
    ok->SetDefault();
    buttons->Add(ok, ButtonRowConstraint(kButtonRowSlot0));
    Add(buttons, BorderConstraint(kBorderSouth));

    SetTitle(Text(LocalString(StrInfo), u"Info"));
    ok->RequestFocus();
    AddHandler(static_cast<EventHandler*>(this), false);
    HandleEvent(EventRefreshCommands, nullptr);
}

InfoDialog::~InfoDialog() { RemoveHandler(static_cast<EventHandler*>(this)); }

bool InfoDialog::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventCommand && type != EventUpdateCommand)
        return false;
    CommandEvent* command = AsCommandEvent(payload);
    if (!command)
        return false;
    // Ids 320 to 322 count as passive parts: they are kept enabled and their commands are consumed
    // without effect, while OK ends the dialog.
    const bool known = command->id == CmdOk || (command->id >= kPartId && command->id <= kLastPartId);
    if (!known)
        return false;
    if (type == EventUpdateCommand)
        command->enabled = 1;
    else if (command->id == CmdOk)
        End(CmdOk);
    return true;
}
