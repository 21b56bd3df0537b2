/*
 * Replaces the reference-book entries in two service tables, reading each table into a local copy,
 * changing it and storing it back, with lambdas that capture nothing and look the manager up when
 * called, since it is created and destroyed through two of these same entries.
 */
#include "reader/reference/ReferenceServices.h"

#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "foundation/String.h"
#include "reader/ReaderServices.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferenceWindow.h"
#include "reader/views/BookViewServices.h"
#include "reader/views/LinkedTextWindow.h"

void InstallReferenceServices()
{
    ReaderServices reader = GetReaderServices();
    reader.createReferenceManager = [] { CreateReferenceManager(); };
    reader.destroyReferenceManager = [] { DestroyReferenceManager(); };
    reader.lookUpPrompt = [] {
        if (ReferenceManager* manager = GetReferenceManager())
            manager->LookUpPrompt();
    };
    reader.openReferenceWindow = [](Book* book, const File& file) -> Window* {
        // The book passes to the window; when the allocation fails no constructor has run, so the
        // book is deleted here and a null return leaves the caller nothing to free.
        Window* window = new (std::nothrow) ReferenceWindow(book, file);
        if (!window)
            delete book;
        return window;
    };
    SetReaderServices(reader);

    BookViewServices views = GetBookViewServices();
    views.lookUp = [](const String& text) {
        ReferenceManager* manager = GetReferenceManager();
        if (!manager)
            return false;
        manager->LookUp(text);
        return true;
    };
    views.linkedText = [](Component& view, Window* owner, const BookLink& link, Book& book) {
        const String empty;
        auto* window = new (std::nothrow) LinkedTextWindow(LinkedTextWindow::kCommandId,
                                                           link.title ? *link.title : empty,
                                                           link.text ? *link.text : empty, &book, owner);
        if (!window)
            return false;
        // Set before Show, so the view is already the target when the window appears.
        window->SetResultTarget(&view);
        window->Show();
        return true;
    };
    SetBookViewServices(views);
}
