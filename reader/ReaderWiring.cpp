#include "reader/ReaderWiring.h"

#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "book/layout/BookImages.h"
#include "foundation/String.h"
#include "framework/LocalString.h"
#include "reader/ReaderPreferences.h"
#include "reader/dialogs/AboutBox.h"
#include "reader/dialogs/AutoScrollSettingsDialog.h"
#include "reader/dialogs/BookmarkChooser.h"
#include "reader/dialogs/ContentsDialog.h"
#include "reader/dialogs/FindDialog.h"
#include "reader/dialogs/GoToPageDialog.h"
#include "reader/dialogs/InfoDialog.h"
#include "reader/dialogs/NotesDialog.h"
#include "reader/dialogs/PenColorsWindow.h"
#include "reader/dialogs/PreferencesDialog.h"
#include "reader/dialogs/ThemeManagerWindow.h"
#include "reader/dialogs/ViewImageDialog.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferenceWindow.h"
#include "reader/views/LinkedTextWindow.h"

namespace {

void ShowOver(FrameworkDialog* dialog, Component& view)
{
    if (!dialog)
        return;
    dialog->SetResultTarget(&view);
    dialog->Show();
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

// Names itself in its slot while it lives. The result event that owns it may go
// after the wiring (events still queued at the end), so the wiring lets go of the
// slot first.
template <typename Dialog>
class SingleDialog : public Dialog {
public:
    template <typename... Args>
    SingleDialog(Dialog*& slot, Args... args) : Dialog(args...), m_slot(&slot)
    {
        *m_slot = this;
    }
    ~SingleDialog() override
    {
        if (m_slot && *m_slot == this)
            *m_slot = nullptr;
    }
    void Forget() { m_slot = nullptr; }

private:
    Dialog** m_slot;
};

template <typename Dialog>
void ForgetSingle(Dialog*& slot)
{
    if (slot)
        static_cast<SingleDialog<Dialog>*>(slot)->Forget();
    slot = nullptr;
}

// The book layer names footnotes and sidebars through the program's string
// tables, so their windows speak the user's language.
bool BookUiStringFromTables(int id, String& text)
{
    const String* found = LocalString(id);
    if (!found || found->IsEmpty())
        return false;
    text.Assign(*found);
    return true;
}

}  // namespace

ReaderWiring::ReaderWiring()
{
    SetBookImageHooks(&m_images);
    SetBookUiStringLookup(BookUiStringFromTables);
}

ReaderWiring::~ReaderWiring()
{
    ForgetSingle(m_preferences);
    ForgetSingle(m_autoScroll);
    SetBookUiStringLookup(nullptr);
    SetBookImageHooks(nullptr);
}

void ReaderWiring::ShowGoToPage(Component& view, Window* owner, int currentPage, int pageCount)
{
    ShowOver(new (std::nothrow) GoToPageDialog(GoToPageDialog::kCommandId, currentPage, pageCount, owner), view);
}

void ReaderWiring::ShowFind(Component& view, Window* owner)
{
    ShowOver(new (std::nothrow) FindDialog(owner), view);
}

void ReaderWiring::ShowBookmarks(Component& view, Window* owner, AnnotationStore& notes, int currentPage, Book& book,
                                 PaginationCache& pages)
{
    ShowOver(new (std::nothrow) BookmarkChooser(notes, currentPage, book, pages, owner), view);
}

void ReaderWiring::ShowContents(Component& view, Window* owner, Book& book, int currentPage, int chapter)
{
    ShowOver(new (std::nothrow) ContentsDialog(book, owner, currentPage, chapter), view);
}

void ReaderWiring::ShowBookInfo(Component& view, Window* owner, Book& book)
{
    ShowOver(new (std::nothrow) InfoDialog(book, owner), view);
}

void ReaderWiring::ShowNotes(BookView& view, Window* owner, int noteIndex)
{
    // The result goes to the owner window, which the dialog forgets if the window
    // closes first; the view has nothing to do with it.
    if (auto* dialog = new (std::nothrow) NotesDialog(view, noteIndex, owner))
        dialog->Show();
}

void ReaderWiring::ShowLinkedText(Component& view, Window* owner, const BookLink& link, Book& book)
{
    const String empty;
    ShowOver(new (std::nothrow) LinkedTextWindow(LinkedTextWindow::kCommandId, link.title ? *link.title : empty,
                                                 link.text ? *link.text : empty, &book, owner, *this),
             view);
}

void ReaderWiring::ShowImage(Component& view, Window* owner, const BookLink& link)
{
    ShowOver(new (std::nothrow) ViewImageDialog(ViewImageDialog::kCommandId, link.image, owner), view);
}

void ReaderWiring::LookUp(const String& text)
{
    if (ReferenceManager* manager = GetReferenceManager())
        manager->LookUp(text);
}

void ReaderWiring::ShowAboutBox()
{
    ::ShowAboutBox();
}

void ReaderWiring::CloseAboutBox()
{
    ::CloseAboutBox();
}

void ReaderWiring::ShowPreferences(const ReaderPreferences& start)
{
    if (BringForward(m_preferences))
        return;
    auto* dialog = new (std::nothrow) SingleDialog<PreferencesDialog>(
        m_preferences, start.pageClickingMode, start.lastPageClickingMode, start.selectionAction,
        static_cast<Window*>(nullptr));
    if (dialog)
        dialog->Show();
}

void ReaderWiring::ShowViewSettings()
{
    ShowThemeManagerWindow(m_format);
}

void ReaderWiring::CloseViewSettings()
{
    CloseThemeManagerWindow();
}

void ReaderWiring::ShowPenColors()
{
    ShowPenColorsWindow();
}

void ReaderWiring::ClosePenColors()
{
    ClosePenColorsWindow();
}

void ReaderWiring::ShowAutoScrollSettings()
{
    if (BringForward(m_autoScroll))
        return;
    auto* dialog = new (std::nothrow) SingleDialog<AutoScrollSettingsDialog>(
        m_autoScroll, AutoScrollSettingsDialog::kCommandId, static_cast<Window*>(nullptr));
    if (dialog)
        dialog->Show();
}

void ReaderWiring::CreateReferenceManager()
{
    ::PrepareReferenceManager();
}

void ReaderWiring::MakeReferenceManagerNow()
{
    GetReferenceManager();
}

void ReaderWiring::DestroyReferenceManager()
{
    ::DestroyReferenceManager();
}

void ReaderWiring::LookUpPrompt()
{
    if (ReferenceManager* manager = GetReferenceManager())
        manager->LookUpPrompt();
}

Window* ReaderWiring::OpenReferenceWindow(Book* book, const File& file)
{
    Window* window = new (std::nothrow) ReferenceWindow(book, file, *this);
    if (!window)
        delete book;
    return window;
}
