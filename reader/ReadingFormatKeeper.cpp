#include "reader/ReadingFormatKeeper.h"

#include <new>

#include "framework/CommandTarget.h"
#include "framework/Settings.h"
#include "reader/ReaderSettingKeys.h"
#include "reader/ReaderViews.h"
#include "themes/ThemeManager.h"

ReadingFormat ReadingFormatKeeper::Stored()
{
    ReadingFormat format;
    format.face.Assign(ThemeManager::GetDefaultFontName());
    format.size = ThemeManager::GetDefaultFontSize();
    format.smoothing = ThemeManager::GetDefaultFontSmoothing();
    format.lineSpacing = ThemeManager::GetDefaultLineSpacing();
    format.margin = ThemeManager::GetDefaultMargin();
    format.fullJustify = ThemeManager::GetDefaultFullJustify();
    format.underlineLinks = ThemeManager::GetDefaultUnderlineLinks();
    bool two = false;
    Settings::GetBool(String(kTwoPagesKey), two);
    format.pages = two ? PageMode::Two : PageMode::One;
    Theme* theme = ThemeManager::GetCurrentTheme();
    format.SetTheme(theme);
    if (theme)
        theme->Release();
    return format;
}

void ReadingFormatKeeper::Change(const ReadingFormat& format)
{
    // In the order View Settings has always stored them; the manager writes its
    // defaults, all of them, when one changed or another theme was chosen.
    ThemeManager::SetDefaultFontName(format.face);
    ThemeManager::SetDefaultFontSize(format.size);
    ThemeManager::SetDefaultLineSpacing(format.lineSpacing);
    ThemeManager::SetDefaultMargin(format.margin);
    ThemeManager::SetDefaultFullJustify(format.fullJustify);
    ThemeManager::SetDefaultUnderlineLinks(format.underlineLinks);
    // A theme whose name is stored no longer (its file deleted) is stored anew.
    Theme* current = ThemeManager::GetCurrentTheme();
    const Theme* chosen = format.GetTheme();
    if (chosen && (chosen != current || ThemeManager::GetDefaultThemeName().Compare(chosen->GetName(), true) != 0))
        ThemeManager::SetCurrentTheme(chosen->GetName());
    if (current)
        current->Release();
    ThemeManager::ApplyThemeChanges(PostThemeChange::Yes);
    bool two = false;
    Settings::GetBool(String(kTwoPagesKey), two);
    if (two != format.TwoPages())
        Settings::SetBool(String(kTwoPagesKey), format.TwoPages());
    Announce();
}

void ReadingFormatKeeper::Announce()
{
    const ReadingFormat stored = Stored();
    for (CommandTarget* view : m_views.Views()) {
        // A view that gets no payload (no memory) keeps the format it has.
        if (ReadingFormatEvent* event = new (std::nothrow) ReadingFormatEvent(stored))
            view->PostEvent(EventThemeChanged, event, kPostNormal);
    }
}
