#pragma once
// A shell that opens nothing and writes down each window or dialog asked of it,
// in order, as a short line ("goToPage 7 of 60", "notes -1", "lookUp word"), with
// the owner window each view's request named. The reference window it is asked
// for is not made: the book is deleted and the answer is null. Its list of reading
// views is a real one, and so is the keeper of their reading format.

#include <string>
#include <vector>

#include "reader/ReaderShell.h"
#include "reader/ReaderViews.h"
#include "reader/ReadingFormatKeeper.h"

class RecordingShell : public ReaderShell {
public:
    void ShowGoToPage(Component& view, Window* owner, int currentPage, int pageCount) override;
    void ShowFind(Component& view, Window* owner) override;
    void ShowBookmarks(Component& view, Window* owner, AnnotationStore& notes, int currentPage, Book& book,
                       PaginationCache& pages) override;
    void ShowContents(Component& view, Window* owner, Book& book, int currentPage, int chapter) override;
    void ShowBookInfo(Component& view, Window* owner, Book& book) override;
    void ShowNotes(BookView& view, Window* owner, int noteIndex) override;
    void ShowLinkedText(Component& view, Window* owner, const BookLink& link, Book& book) override;
    void ShowImage(Component& view, Window* owner, const BookLink& link) override;
    void LookUp(const String& text) override;

    void ShowAboutBox() override { Record("aboutBox"); }
    void CloseAboutBox() override { Record("closeAboutBox"); }
    void ShowPreferences(const ReaderPreferences& start) override;
    void ShowViewSettings() override { Record("viewSettings"); }
    void CloseViewSettings() override { Record("closeViewSettings"); }
    void ShowPenColors() override { Record("penColors"); }
    void ClosePenColors() override { Record("closePenColors"); }
    void ShowAutoScrollSettings() override { Record("autoScrollSettings"); }
    void CreateReferenceManager() override { Record("createReferenceManager"); }
    void DestroyReferenceManager() override { Record("destroyReferenceManager"); }
    void LookUpPrompt() override { Record("lookUpPrompt"); }
    Window* OpenReferenceWindow(Book* book, const File& file) override;
    void RegisterReaderView(CommandTarget* view) override { views.Register(view); }
    void UnregisterReaderView(CommandTarget* view) override { views.Unregister(view); }
    ViewPreferences CurrentViewPreferences() override { return StoredViewPreferences(); }
    void PostViewSettingsChanged() override { views.PostViewSettingsChanged(StoredViewPreferences()); }
    ReadingFormat CurrentReadingFormat() override { return ReadingFormatKeeper::Stored(); }
    void ChangeReadingFormat(const ReadingFormat& format) override { keeper.Change(format); }

    std::vector<std::string> calls;
    // The owner of each call, null for the application's.
    std::vector<Window*> owners;
    ReaderViewList views;
    // The program's own keeper, over the list above.
    ReadingFormatKeeper keeper{views};

private:
    void Record(const std::string& call, Window* owner = nullptr);
};
