#pragma once
// Where the program is put together: the one real shell, which opens the
// reader's own dialogs and windows for the views and the application and owns the
// single ones (the about box, View Settings, Pen Colors, the preferences, Auto
// Scroll Settings and the reference manager), and what the books are given while
// it stands: the decoding of their pictures and the names they give footnotes and
// sidebars. The program
// makes one before its application and hands it over; a test that wants the
// program's own dialogs makes one the same way, and a test that wants stand-ins
// hands a fake shell instead.

#include <memory>

#include "book/layout/FrameworkBookImages.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderViews.h"
#include "reader/ReadingFormatKeeper.h"

class AboutBox;
class AutoScrollSettingsDialog;
class PenColorsWindow;
class PreferencesDialog;
class ReferenceManager;
class ThemeManagerWindow;

class ReaderWiring final : public ReaderShell {
public:
    // Installs the book image hooks and the books' look-up of UI strings.
    ReaderWiring();
    // Removes them again. Must outlive every book, view and window made while it
    // stood: books release their pictures through the hooks, and the views and
    // windows hold the shell.
    ~ReaderWiring() override;
    ReaderWiring(const ReaderWiring&) = delete;
    ReaderWiring& operator=(const ReaderWiring&) = delete;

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

    void ShowAboutBox() override;
    void CloseAboutBox() override;
    void ShowPreferences(const ReaderPreferences& start) override;
    void ShowViewSettings() override;
    void CloseViewSettings() override;
    void ShowPenColors() override;
    void ClosePenColors() override;
    void ShowAutoScrollSettings() override;
    void CreateReferenceManager() override;
    void MakeReferenceManagerNow() override;
    void DestroyReferenceManager() override;
    void LookUpPrompt() override;
    Window* OpenReferenceWindow(Book* book, const File& file) override;

    void RegisterReaderView(CommandTarget* view) override { m_views.Register(view); }
    void UnregisterReaderView(CommandTarget* view) override { m_views.Unregister(view); }
    ViewPreferences CurrentViewPreferences() override { return StoredViewPreferences(); }
    void PostViewSettingsChanged() override { m_views.PostViewSettingsChanged(StoredViewPreferences()); }
    ReadingFormat CurrentReadingFormat() override { return ReadingFormatKeeper::Stored(); }
    void ChangeReadingFormat(const ReadingFormat& format) override { m_format.Change(format); }

    // The single instances, borrowed; null while there is none (the about box
    // while it is closed, the two floating windows before their first show and
    // after shut-down).
    AboutBox* GetAboutBox() const { return m_about; }
    ThemeManagerWindow* GetViewSettings() const { return m_viewSettings.get(); }
    PenColorsWindow* GetPenColors() const { return m_penColors.get(); }
    // The reference manager, made here at its first use once CreateReferenceManager
    // has readied it; null before that, after DestroyReferenceManager and when it
    // cannot be made. Borrowed.
    ReferenceManager* References();

private:
    FrameworkBookImages m_images;
    ReaderViewList m_views;
    ReadingFormatKeeper m_format{m_views};
    // The application's own dialogs have no owner window, so nothing else keeps a
    // second one from opening: these name the open one (null when none is), which
    // a second request brings forward instead.
    PreferencesDialog* m_preferences = nullptr;
    AutoScrollSettingsDialog* m_autoScroll = nullptr;
    // Closing the about box deletes it, and it lets go of this as it goes.
    AboutBox* m_about = nullptr;
    // Only hidden when closed, so they live until shut-down closes them.
    std::unique_ptr<ThemeManagerWindow> m_viewSettings;
    std::unique_ptr<PenColorsWindow> m_penColors;
    // In the application's chain (not owned by it) while it lives.
    std::unique_ptr<ReferenceManager> m_references;
    bool m_referencesReadied = false;
};
