/*
 * Checks the helpers that turn plain labels into Windows menu texts: doubling a literal "&",
 * choosing or carrying over an access key, and reading items back. The parameterized cases build a
 * real popup menu through the same append call, run the mnemonic pass over the whole menu and
 * compare what is read back. The platform form is a global switch that the fixture sets before the
 * menu is created and restores after it is destroyed. The carry case needs no menu and works on
 * strings alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "foundation/String.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32MenuItems.h"

namespace {

// Runs a case in the UTF-16 or the 8-bit form of the menu calls.
class MenuForms : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The switch is process-wide, so the former value is kept for TearDown; otherwise the last
        // form run would leak into later tests.
        m_was = IsUnicodePlatform();
        SetUnicodePlatformForTesting(GetParam());
        menu = ::CreatePopupMenu();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        ::DestroyMenu(menu);
        SetUnicodePlatformForTesting(m_was);
    }

    void Append(const char16_t* label, UINT id)
    {
        String text;
        // Escaping comes before the append, so a "&" in a case's label reaches the menu doubled
        // and is not mistaken for a mnemonic mark.
        Win32EscapeMenuLabel(String(label), text);
        ASSERT_TRUE(Win32AppendMenuItem(menu, &text, id, nullptr));
    }
    std::u16string TextAt(UINT position)
    {
        String text;
        Win32ReadMenuText(menu, position, text);
        return std::u16string(text.Data(), text.Length());
    }

    HMENU menu = nullptr;

private:
    bool m_was = true;
};

INSTANTIATE_TEST_SUITE_P(Forms, MenuForms, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

TEST_P(MenuForms, MnemonicsTakeTheFirstFreeCharacterBeforeTheTab)
{
    struct Case {
        const char16_t* label;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"Find\tF3", u"&Find\tF3"},
        {u"Find\tShift+F3", u"F&ind\tShift+F3"},           // f is taken: i is as good as any
        {u"Pride & Prejudice", u"&Pride && Prejudice"},     // a literal "&" stays doubled
        {u"& &", u"&& &&"},                                 // nothing free: no mnemonic
        {u"2 Pages", u"&2 Pages"},                          // a digit is one
        {u"\u00C9dition \u20AC", u"&\u00C9dition \u20AC"},  // an accented first letter is one
        {u"\u00E9t\u00E9", u"\u00E9&t\u00E9"},              // taken as \u00C9 above: either case counts
        {u"\u20AC uro", u"\u20AC &uro"},                     // a symbol is not a letter
        {u"\u00C0 propos", u"&\u00C0 propos"},
        {u"FIT\tX", u"FIT\tX"},                             // f, i and t taken: none before the tab
    };
    // All rows share one menu, because a letter counts as taken only through the rows above it.
    // The last row shows this: row 0 took f, row 1 took i and row 6 took t, so "FIT" is left
    // without a mnemonic.
    UINT id = 100;
    for (const Case& c : cases)
        Append(c.label, id++);
    Win32AssignMnemonics(menu);
    for (UINT i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextAt(i), cases[i].shown);
    }
}

TEST(Win32MenuItems, HandlerLabelsKeepTheItemsMnemonic)
{
    struct Case {
        const char16_t* shown;
        const char16_t* label;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"&Add Bookmark\tCtrl+B", u"Remove Bookmark\tCtrl+B", u"Remove Bookm&ark\tCtrl+B"},
        {u"Fi&nd\tShift+F3", u"Find Again\tShift+F3", u"Fi&nd Again\tShift+F3"},
        {u"&Pride && Prejudice", u"A && p", u"A && &p"},       // a doubled "&" is skipped
        {u"Go To Page", u"Go To Chapter", u"Go To Chapter"},  // no mnemonic to keep
        {u"&Zoom\tZ", u"Fit\tZ", u"Fit\tZ"},                  // the letter only after the tab
    };
    for (const Case& c : cases) {
        String text(c.label);
        // The letter is taken from the shown text and looked up in the new label without regard to
        // case: "&Add Bookmark" gives a, whose first place in "Remove Bookmark" is in "mark".
        Win32CarryMnemonic(String(c.shown), text);
        EXPECT_EQ(std::u16string(text.Data(), text.Length()), c.result);
    }
}

TEST_P(MenuForms, LongTextsAndSubmenusKeepEverything)
{
    // 300 letters, a tab and "Ctrl+W" make 307 characters, 308 with the mnemonic's "&".
    std::u16string longLabel(300, u'w');
    longLabel += u"\tCtrl+W";
    Append(longLabel.c_str(), 7);
    HMENU sub = ::CreatePopupMenu();
    String title(u"Fonts");
    ASSERT_TRUE(Win32AppendMenuItem(menu, &title, 8, sub));
    String entry(u"Wide");
    ASSERT_TRUE(Win32AppendMenuItem(sub, &entry, 9, nullptr));
    ASSERT_TRUE(Win32AppendMenuItem(menu, nullptr, 0, nullptr));
    Win32AssignMnemonics(menu);

    EXPECT_EQ(TextAt(0), u"&" + longLabel) << "past 256 characters, nothing cut";
    EXPECT_EQ(TextAt(1), u"&Fonts");
    String inSub;
    ASSERT_TRUE(Win32ReadMenuText(sub, 0, inSub));
    // The parent's long label already took w, yet "Wide" gets it too.
    EXPECT_EQ(std::u16string(inSub.Data(), inSub.Length()), u"&Wide") << "a submenu's letters are its own";
    Win32MenuItem item;
    ASSERT_TRUE(Win32ReadMenuItem(menu, 1, item));
    EXPECT_EQ(item.submenu, sub);
    EXPECT_EQ(item.id, 8u);
    ASSERT_TRUE(Win32ReadMenuItem(menu, 2, item));
    EXPECT_TRUE(item.separator);
    ASSERT_TRUE(Win32WriteMenuState(menu, 0, MFS_GRAYED | MFS_CHECKED));
    ASSERT_TRUE(Win32ReadMenuItem(menu, 0, item));
    EXPECT_EQ(item.state & (MFS_GRAYED | MFS_CHECKED), UINT(MFS_GRAYED | MFS_CHECKED));
}

}  // namespace
