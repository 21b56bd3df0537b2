#pragma once
// A shell that opens nothing, for the tools and benchmarks that drive a view
// alone: the dialogs and windows a view asks for are not the view's own work. The
// reference window it is asked for is not made (the book is deleted), and no view
// hears of a change of the view settings.

#include "book/formats/Book.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderViews.h"
#include "reader/ReadingFormatKeeper.h"

class QuietShell final : public ReaderShell {
public:
    void ShowGoToPage(Component&, Window*, int, int) override {}
    void ShowFind(Component&, Window*) override {}
    void ShowBookmarks(Component&, Window*, AnnotationStore&, int, Book&, PaginationCache&) override {}
    void ShowContents(Component&, Window*, Book&, int, int) override {}
    void ShowBookInfo(Component&, Window*, Book&) override {}
    void ShowNotes(BookView&, Window*, int) override {}
    void ShowLinkedText(Component&, Window*, const BookLink&, Book&) override {}
    void ShowImage(Component&, Window*, const BookLink&) override {}
    void LookUp(const String&) override {}
    void ShowAboutBox() override {}
    void CloseAboutBox() override {}
    void ShowPreferences(const ReaderPreferences&) override {}
    void ShowViewSettings() override {}
    void CloseViewSettings() override {}
    void ShowPenColors() override {}
    void ClosePenColors() override {}
    void ShowAutoScrollSettings() override {}
    void CreateReferenceManager() override {}
    void DestroyReferenceManager() override {}
    void LookUpPrompt() override {}
    Window* OpenReferenceWindow(Book* book, const File&) override
    {
        delete book;
        return nullptr;
    }
    void RegisterReaderView(CommandTarget*) override {}
    void UnregisterReaderView(CommandTarget*) override {}
    ViewPreferences CurrentViewPreferences() override { return StoredViewPreferences(); }
    void PostViewSettingsChanged() override {}
    ReadingFormat CurrentReadingFormat() override { return ReadingFormatKeeper::Stored(); }
    // Stored, and heard by no view.
    void ChangeReadingFormat(const ReadingFormat& format) override { m_format.Change(format); }

private:
    ReaderViewList m_views;  // stays empty
    ReadingFormatKeeper m_format{m_views};
};
