#pragma once
// The owner of the reading format: the one place it is built from what is stored
// (the ThemeManager's text settings and current theme, and Two Pages), and the
// one place a new format is stored and announced. View Settings and the Two Pages
// command hand it a new format; every registered reading view is then posted
// EventThemeChanged with the format as stored, and takes it as it stands.

#include "reader/ReadingFormat.h"

class ReaderViewList;

class ReadingFormatKeeper {
public:
    // The list is borrowed and must outlive the keeper.
    explicit ReadingFormatKeeper(ReaderViewList& views) : m_views(views) {}
    ReadingFormatKeeper(const ReadingFormatKeeper&) = delete;
    ReadingFormatKeeper& operator=(const ReadingFormatKeeper&) = delete;

    // The format as it is stored now. Without a ThemeManager its text settings
    // are the neutral values the manager answers, and there is no theme.
    static ReadingFormat Stored();
    // Stores the format under the keys it always had (the ThemeManager holds each
    // value to its range and writes its defaults only when one changed; a theme
    // that is not listed changes nothing), then posts every registered view the
    // format as stored.
    void Change(const ReadingFormat& format);
    // Posts every registered view the stored format, for a change made to the
    // stores behind the keeper's back (a theme in use deleted).
    void Announce();

private:
    ReaderViewList& m_views;
};
