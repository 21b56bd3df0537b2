#pragma once
// The modal Info dialog of a book: one captioned row per field of its information
// that is not empty, and its cover ("cover.png") beside them when it has one,
// never shorter than the cover floor.

#include "framework/EventHandler.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"

class Book;
class ImageView;
class InfoPanel;

class InfoDialog : public FrameworkDialog, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventInfoDialogResult;
    static constexpr int kPartId = 320;
    static constexpr int kMinimumCoverHeight = 148;

    // The book is read during the construction only; the owner is borrowed.
    InfoDialog(Book& book, Window* owner);
    ~InfoDialog() override;

    InfoPanel& Rows() const { return *m_rows; }
    // Null when the book has no cover.
    ImageView* Cover() const { return m_cover; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    InfoPanel* m_rows = nullptr;  // children, owned as such
    ImageView* m_cover = nullptr;
};

// The cover's size beside rows of that height: at least the floor high, as wide as
// the picture's proportions give; a picture without height or width gets a
// square of that height.
Size CoverSize(int imageWidth, int imageHeight, int rowsHeight);
