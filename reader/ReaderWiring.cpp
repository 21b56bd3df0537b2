#include "reader/ReaderWiring.h"

#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "book/layout/BookImages.h"
#include "foundation/String.h"
#include "framework/CurrentApplication.h"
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
#include "reader/views/BookView.h"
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

// A window that deletes itself (a dialog with its result event, the about box
// when closed) names itself in its slot while it lives. A dialog's result event
// may go after the wiring (events still queued at the end), so the wiring lets go
// of the slot first.
template <typename Base>
class SingleInstance : public Base {
public:
    template <typename... Args>
    SingleInstance(Base*& slot, Args... args) : Base(args...), m_slot(&slot)
    {
        *m_slot = this;
    }
    ~SingleInstance() override
    {
        if (m_slot && *m_slot == this)
            *m_slot = nullptr;
    }
    void Forget() { m_slot = nullptr; }

private:
    Base** m_slot;
};

template <typename Base>
void ForgetSingle(Base*& slot)
{
    if (slot)
        static_cast<SingleInstance<Base>*>(slot)->Forget();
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
    // The application closes these at its end; a wiring used without one (or
    // whose application never ended) closes what is left itself.
    DestroyReferenceManager();
    CloseAboutBox();
    CloseViewSettings();
    ClosePenColors();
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
    if (auto* dialog = new (std::nothrow) NotesDialog(view.GetOpenBook(), view, noteIndex, owner))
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
    if (ReferenceManager* manager = References())
        manager->LookUp(text);
}

void ReaderWiring::ShowAboutBox()
{
    if (m_about) {
        m_about->BringToFront();
        return;
    }
    if (auto* box = new (std::nothrow) SingleInstance<AboutBox>(m_about))
        box->SetVisible(true);
}

void ReaderWiring::CloseAboutBox()
{
    delete m_about;
}

void ReaderWiring::ShowPreferences(const ReaderPreferences& start)
{
    if (BringForward(m_preferences))
        return;
    auto* dialog = new (std::nothrow) SingleInstance<PreferencesDialog>(
        m_preferences, start.pageClickingMode, start.lastPageClickingMode, start.selectionAction,
        static_cast<Window*>(nullptr));
    if (dialog)
        dialog->Show();
}

void ReaderWiring::ShowViewSettings()
{
    if (m_viewSettings) {
        m_viewSettings->ShowAgain();
        return;
    }
    m_viewSettings.reset(new (std::nothrow) ThemeManagerWindow());
    if (m_viewSettings)
        m_viewSettings->Show();
}

void ReaderWiring::CloseViewSettings()
{
    if (m_viewSettings)
        m_viewSettings->PrepareToClose();
    m_viewSettings.reset();
}

void ReaderWiring::ShowPenColors()
{
    if (m_penColors) {
        m_penColors->ShowAgain();
        return;
    }
    m_penColors.reset(new (std::nothrow) PenColorsWindow());
    if (m_penColors)
        m_penColors->Show();
}

void ReaderWiring::ClosePenColors()
{
    if (m_penColors)
        m_penColors->SetVisible(false);
    m_penColors.reset();
}

void ReaderWiring::ShowAutoScrollSettings()
{
    if (BringForward(m_autoScroll))
        return;
    auto* dialog = new (std::nothrow) SingleInstance<AutoScrollSettingsDialog>(
        m_autoScroll, AutoScrollSettingsDialog::kCommandId, static_cast<Window*>(nullptr));
    if (dialog)
        dialog->Show();
}

void ReaderWiring::CreateReferenceManager()
{
    m_referencesReadied = true;
}

void ReaderWiring::MakeReferenceManagerNow()
{
    References();
}

ReferenceManager* ReaderWiring::References()
{
    if (m_references || !m_referencesReadied)
        return m_references.get();
    m_references.reset(new (std::nothrow) ReferenceManager());
    if (!m_references)
        return nullptr;
    m_references->Load();
    if (CommandTarget* application = CurrentApplication())
        application->AddHandler(m_references.get(), false);
    return m_references.get();
}

void ReaderWiring::DestroyReferenceManager()
{
    m_referencesReadied = false;
    if (!m_references)
        return;
    if (CommandTarget* application = CurrentApplication())
        application->RemoveHandler(m_references.get());
    m_references.reset();
}

void ReaderWiring::LookUpPrompt()
{
    if (ReferenceManager* manager = References())
        manager->LookUpPrompt();
}

Window* ReaderWiring::OpenReferenceWindow(Book* book, const File& file)
{
    // A reference window is a first use: the manager must be in the
    // application's chain before the window tells it that it shows.
    ReferenceManager* manager = References();
    Window* window = manager ? new (std::nothrow) ReferenceWindow(book, file, *this, *manager) : nullptr;
    if (!window)
        delete book;
    return window;
}
