#pragma once
// A headless reader world for the book view's fuzz target, its seed tool and its
// benchmarks: the
// file peer rooted in a fresh temporary folder (removed at exit), settings, UI
// strings, themes and pens, a stand-in application, and one small book written by
// the book writer. Open makes a reader window with a book view over that book and
// its sidecar, shows it and (by default) paginates it to the end on a clock that
// advances 10 ms per reading, or on the clock given; Close saves the reading state
// and closes the window as the reader does. The view's shell opens nothing.

#include <cstddef>
#include <functional>
#include <memory>

#include "foundation/File.h"

class BookView;
class ReaderShell;
class Window;

class BookViewSession {
public:
    static constexpr std::size_t kDefaultBookLength = 9000;
    enum class Paginate { ToEnd, No };

    // A book of that many characters of prose, in three chapters.
    explicit BookViewSession(std::size_t bookLength = kDefaultBookLength);
    BookViewSession(const BookViewSession&) = delete;
    BookViewSession& operator=(const BookViewSession&) = delete;
    ~BookViewSession();

    const File& BookFile() const { return m_book; }
    // Where the book's sidecar lives.
    const File& SidecarFile() const { return *m_sidecar; }
    // Borrowed until Close; null when the window could not be made.
    BookView* Open(Paginate paginate = Paginate::ToEnd);
    // The pagination clock of the views opened from now on; the 10 ms step when
    // empty.
    void SetClock(std::function<u32()> clock) { m_userClock = std::move(clock); }
    void Close();
    Window* OpenWindow() const { return m_window; }

private:
    std::unique_ptr<ReaderShell> m_shell;
    File m_book;
    std::unique_ptr<File> m_sidecar;
    Window* m_window = nullptr;
    BookView* m_view = nullptr;
    u32 m_clock = 0;
    std::function<u32()> m_userClock;
};
