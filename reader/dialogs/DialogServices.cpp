#include "reader/dialogs/DialogServices.h"

#include <new>

#include "book/formats/BookLink.h"
#include "framework/Event.h"
#include "reader/ReaderServices.h"
#include "reader/dialogs/AboutBox.h"
#include "reader/dialogs/AutoScrollSettingsDialog.h"
#include "reader/dialogs/BookmarkChooser.h"
#include "reader/dialogs/ContentsDialog.h"
#include "reader/dialogs/FindDialog.h"
#include "reader/dialogs/GoToPageDialog.h"
#include "reader/dialogs/InfoDialog.h"
#include "reader/dialogs/PreferencesDialog.h"
#include "reader/dialogs/ViewImageDialog.h"
#include "reader/views/BookViewServices.h"

namespace {

// The application's own dialogs have no owner window, so nothing keeps a second
// one from opening: a second request brings the open one forward instead.
PreferencesDialog* s_preferences = nullptr;
AutoScrollSettingsDialog* s_autoScroll = nullptr;

bool ShowOver(FrameworkDialog* dialog, Component& view)
{
    if (!dialog)
        return false;
    dialog->SetResultTarget(&view);
    dialog->Show();
    return true;
}

// The dialog object stays alive until its result is delivered; it counts as open
// only while shown and not ended.
template <typename Dialog>
bool BringForward(Dialog* dialog)
{
    if (!dialog || dialog->HasEnded())
        return false;
    dialog->BringToFront();
    return true;
}

// Forgets the single dialog when its object goes (after its result is delivered).
template <typename Dialog>
class SingleDialog : public Dialog {
public:
    template <typename... Args>
    SingleDialog(Dialog*& slot, Args... args) : Dialog(args...), m_slot(slot)
    {
        m_slot = this;
    }
    ~SingleDialog() override
    {
        if (m_slot == this)
            m_slot = nullptr;
    }

private:
    Dialog*& m_slot;
};

// The program's own handler goes in every slot; a test that wants a stand-in puts
// it in afterwards.
template <typename Handler, typename Made>
void Fill(Handler& slot, Made made)
{
    slot = made;
}

}  // namespace

void InstallDialogServices()
{
    BookViewServices views = GetBookViewServices();
    Fill(views.goToPage, [](Component& view, Window* owner, int currentPage, int pageCount) {
        return ShowOver(new (std::nothrow) GoToPageDialog(GoToPageDialog::kCommandId, currentPage, pageCount, owner),
                        view);
    });
    Fill(views.find, [](Component& view, Window* owner) {
        return ShowOver(new (std::nothrow) FindDialog(owner), view);
    });
    Fill(views.bookmarks, [](Component& view, Window* owner, AnnotationStore& notes, int currentPage, Book& book,
                             PaginationCache& pages) {
        return ShowOver(new (std::nothrow) BookmarkChooser(notes, currentPage, book, pages, owner), view);
    });
    Fill(views.contents, [](Component& view, Window* owner, Book& book, int currentPage, int chapter) {
        return ShowOver(new (std::nothrow) ContentsDialog(book, owner, currentPage, chapter), view);
    });
    Fill(views.bookInfo, [](Component& view, Window* owner, Book& book) {
        return ShowOver(new (std::nothrow) InfoDialog(book, owner), view);
    });
    Fill(views.viewImage, [](Component& view, Window* owner, const BookLink& link) {
        return ShowOver(new (std::nothrow) ViewImageDialog(ViewImageDialog::kCommandId, link.image, owner), view);
    });
    SetBookViewServices(views);

    ReaderServices reader = GetReaderServices();
    Fill(reader.showAboutBox, [] { ShowAboutBox(); });
    Fill(reader.closeAboutBox, [] { CloseAboutBox(); });
    Fill(reader.showPreferences, [](const ReaderPreferences& start) {
        if (BringForward(s_preferences))
            return;
        auto* dialog = new (std::nothrow) SingleDialog<PreferencesDialog>(
            s_preferences, start.pageClickingMode, start.lastPageClickingMode, start.selectionAction,
            static_cast<Window*>(nullptr));
        if (dialog)
            dialog->Show();
    });
    Fill(reader.showAutoScrollSettings, [] {
        if (BringForward(s_autoScroll))
            return;
        auto* dialog = new (std::nothrow) SingleDialog<AutoScrollSettingsDialog>(
            s_autoScroll, AutoScrollSettingsDialog::kCommandId, static_cast<Window*>(nullptr));
        if (dialog)
            dialog->Show();
    });
    SetReaderServices(reader);
}
