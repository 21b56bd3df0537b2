#include "reader/OpenBookQueue.h"

#include <memory>
#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "book/formats/BookStatus.h"
#include "foundation/File.h"
#include "foundation/Trace.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/MruList.h"
#include "framework/ui/Application.h"
#include "framework/ui/WindowList.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderStrings.h"
#include "reader/ReaderWindow.h"
#include "reader/StoreAddress.h"
#include "reader/model/OpenBook.h"
#include "reader/model/Sidecar.h"

namespace {

Window* WindowShowing(Application& application, const File& file)
{
    WindowList* windows = application.Windows();
    if (!windows)
        return nullptr;
    std::unique_ptr<WindowListIterator> it(windows->Begin());
    if (!it)
        return nullptr;
    while (Window* window = windows->Next(*it)) {
        std::unique_ptr<File> shown(window->GetFile());
        if (shown && IsSameBookPath(*shown, file))
            return window;
    }
    return nullptr;
}

String TitleOf(Book& book)
{
    String title;
    if (std::unique_ptr<BookInfo> info{book.NewBookInfo()})
        info->GetTitle(title);
    return title;
}

// A book without a title is listed by its file's name.
void AddToRecentFiles(const String& title, const File& file)
{
    String name(title);
    if (name.IsEmpty())
        file.GetName(name);
    MruList::Add(&name, file);
}

bool ShowWindow(Window* window)
{
    if (!window)
        return false;
    TraceMark("show");
    window->SetVisible(true);
    TraceMark("shown");
    return true;
}

// The label less a closing ellipsis ("..." or the one character) and the blanks
// before it.
void CaptionOfMenuLabel(const String& label, String& caption)
{
    u32 end = label.Length();
    if (end >= 3 && label.At(end - 1) == u'.' && label.At(end - 2) == u'.' && label.At(end - 3) == u'.')
        end -= 3;
    else if (end >= 1 && label.At(end - 1) == u'\u2026')
        end -= 1;
    while (end > 0 && (label.At(end - 1) == u' ' || label.At(end - 1) == u'\u00a0'))
        --end;
    caption.AssignUnits(label.Data(), end);
}

bool HasMainWindow(Application& application)
{
    WindowList* windows = application.Windows();
    return windows && windows->First();
}

}  // namespace

OpenBookQueue::~OpenBookQueue()
{
    Clear();
}

int OpenBookQueue::Count() const
{
    int count = 0;
    for (Entry* entry = m_head; entry; entry = entry->next)
        ++count;
    return count;
}

bool OpenBookQueue::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventOpenFile:
        Enqueue(static_cast<OpenBookEvent*>(payload));
        return true;
    case EventOpenQueueNext:
        OpenNext();
        return true;
    case EventOpenQueueOpened:
        if (!m_head || !m_head->book)
            return false;
        OnOpened();
        DropHead();
        OpenNext();
        return true;
    case EventOpenQueueDone:
        // The answer of the head's alert: the head goes and the next one opens. An
        // answer that nothing waits for changes nothing.
        if (m_waiting) {
            m_waiting = false;
            DropHead();
            OpenNext();
        }
        return true;
    case EventOpenQueueClear:
        Clear();
        return true;
    default:
        return false;
    }
}

void OpenBookQueue::Enqueue(OpenBookEvent* event)
{
    if (!event || !event->GetFile())
        return;
    Entry* entry = new (std::nothrow) Entry;
    if (!entry)
        return;
    entry->file = new (std::nothrow) File(*event->GetFile());
    if (!entry->file) {
        delete entry;
        return;
    }
    if (m_tail)
        m_tail->next = entry;
    else
        m_head = entry;
    m_tail = entry;
    // A batch waits for its last file; an index past the end counts as the last,
    // so a miscounted batch is never left waiting forever.
    if (event->index >= event->count - 1)
        OpenNext();
}

void OpenBookQueue::OpenNext()
{
    // Inside the loop, or while an alert waits, the new entry is opened in its turn.
    if (m_opening || m_waiting)
        return;
    m_opening = true;
    m_busy = true;
    while (m_head && !m_waiting) {
        if (OpenHead())
            DropHead();
    }
    if (!m_head)
        m_busy = false;
    m_opening = false;
    // A program started on books that all failed to open would otherwise run on
    // with no window to close: the framework ends it when no main window is left.
    if (!m_head && !m_waiting && !HasMainWindow(m_owner))
        m_owner.HandleEvent(EventQuitIfNoMainWindow, nullptr);
}

bool OpenBookQueue::OpenHead()
{
    File& file = *m_head->file;
    // Windows takes a path in any letter case as the same file, so the queue does.
    if (Window* shown = WindowShowing(m_owner, file)) {
        shown->BringToFront();
        return true;
    }
    if (!file.Exists()) {
        return !ShowOpenAlert(StrFileNotFound, StrFileNotFoundDetail, false);
    }
    TraceMark("book");
    m_head->book = new (std::nothrow) Book(file);
    if (!m_head->book) {
        return !ShowOpenAlert(StrCannotOpenFile, StrNotRecognizedFormat, false);
    }
    switch (m_head->book->Status()) {
    case kBookStatusOk:
        OnOpened();
        return true;
    case kBookStatusBadVersion:
        return !ShowOpenAlert(StrNewVersionRequired, StrNewVersionDetail, true);
    case kBookStatusIncomplete:
        return !ShowOpenAlert(StrFileIncomplete, StrFileIncompleteDetail, false);
    default:
        return !ShowOpenAlert(StrCannotOpenFile, StrNotRecognizedFormat, false);
    }
}

bool OpenBookQueue::OnOpened()
{
    Book* book = m_head->book;
    if (!book)
        return false;
    m_head->book = nullptr;
    if (book->IsReferenceBook()) {
        AddToRecentFiles(TitleOf(*book), *m_head->file);
        return ShowWindow(m_shell.OpenReferenceWindow(book, *m_head->file));
    }
    // The open book reads its title once, for the recent files and the window.
    std::unique_ptr<OpenBook> open(new (std::nothrow) OpenBook(std::unique_ptr<Book>(book), m_head->file));
    if (!open) {
        AddToRecentFiles(TitleOf(*book), *m_head->file);
        delete book;
        return false;
    }
    AddToRecentFiles(open->Title(), *m_head->file);
    TraceMark("book window");
    return ShowWindow(new (std::nothrow) ReaderWindow(std::move(open), m_shell));
}

void OpenBookQueue::DropHead()
{
    Entry* head = m_head;
    if (!head)
        return;
    m_head = head->next;
    if (!m_head)
        m_tail = nullptr;
    delete head->book;
    delete head->file;
    delete head;
}

void OpenBookQueue::Clear()
{
    while (m_head)
        DropHead();
    m_busy = false;
    m_waiting = false;
}

bool OpenBookQueue::ShowOpenAlert(int textId, int detailId, bool withStoreAddress)
{
    String title;
    String text;
    String detail;
    // "Open..." is the title of every alert of the queue, as a caption: without
    // the ellipsis that marks a menu item opening a dialog.
    if (const String* local = LocalString(StrOpen))
        CaptionOfMenuLabel(*local, title);
    if (const String* local = LocalString(textId))
        text.Assign(*local);
    if (withStoreAddress) {
        String address(kStoreAddress, kCodePageDefault);
        if (const String* local = LocalStringFormat(detailId, &address))
            detail.Assign(*local);
    } else if (const String* local = LocalString(detailId)) {
        detail.Assign(*local);
    }
    // Owned by the application, whose alerts come up over the window the user works
    // in: the one whose Open dialog, drop or recent file asked for the book.
    Alert* alert = new (std::nothrow) Alert(EventOpenQueueDone, &title, &text, &detail, Alert::kIconError,
                                            Alert::kButtonsOk, &m_owner);
    // No alert, no answer: the head goes now rather than block the queue.
    if (!alert)
        return false;
    m_waiting = true;
    alert->Show();
    return true;
}
