#pragma once
// The Notes dialog's list: one row per note of the open book, in the store's
// order, each drawn from the store as it is now (never from a copy): the page or
// pages the note covers, a swatch of its pen's colour and its quote.

#include "framework/ui/OwnerDrawnList.h"

class OpenBook;

class NotesList : public OwnerDrawnList {
public:
    static constexpr int kId = 323;

    // The book is borrowed and must outlive the list.
    NotesList(const OpenBook& book, Component* parent);
    ~NotesList() override;

    // The indexes 0 to note count - 1, nothing selected.
    void Refill();
    // The text of note i's row: "p. 12: " within one page, "pp. 12-13: " across
    // pages (numbered from 1), then its quote. False for an index that is no note.
    bool RowText(int index, String& text, int& pen) const;

    int MeasureRowHeight(Graphics& graphics) override;
    void DrawRow(int index, const void* item, bool selected, const Rect& rect, Graphics& graphics) override;
    void ReleaseItem(void* item) override;

private:
    const OpenBook& m_book;
};
