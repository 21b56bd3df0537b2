#pragma once
// The note-count button above a page: an image button that lights when notes lie
// on its page and, from two notes on, shows their number at its bottom-right
// corner in a small font tinted like the button.

#include "foundation/Color.h"
#include "reader/views/ImageButton.h"

class Font;

class NoteCountButton : public ImageButton {
public:
    // The count is drawn from this many notes on; one note only lights the button.
    static constexpr int kFirstCountShown = 2;
    static constexpr int kCountFontSize = 10;

    // The view is borrowed and outlives the button.
    NoteCountButton(int commandId, int firstImageId, Component& view);
    NoteCountButton(const NoteCountButton&) = delete;
    NoteCountButton& operator=(const NoteCountButton&) = delete;
    ~NoteCountButton() override;

    void SetCount(int count) { m_count = count; }
    int Count() const { return m_count; }
    // Tints the images and the count alike.
    void SetTintColor(const Color& color);
    void Paint(Graphics& graphics);

private:
    int m_count = 0;
    Font* m_font = nullptr;  // one reference, or null
    Color m_tint{0, 0, 0};
};
