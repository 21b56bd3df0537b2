// The text rules of the look-up (normalising a selected text into a word,
// completing a typed word to an index word) as tables, and the manager's history
// and stored default book against the headless settings store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "reader/reference/ReferenceManager.h"

namespace {

// Copies by length into a standard string, which the test macros can compare.
std::u16string Units(const String& text) { return std::u16string(text.Data(), text.Length()); }

TEST(ReferenceRulesTest, Normalisation)
{
    // A dropped mark still ends the skipping of leading blanks. In "( a" the bracket goes but the
    // space after it stays, giving " a". Trailing spaces are cut, but not the very last unit: "( )
    // " loses its brackets, leaving two spaces, and one of them remains.
    struct Case {
        const char* name;
        std::u16string source;
        DropSpaceAndHyphen drop;
        std::u16string expected;
    } cases[] = {
        {"punctuation and blanks around a word", u"  (Word), ", DropSpaceAndHyphen::No, u"Word"},
        {"blanks skipped only before the first other unit", u"( a", DropSpaceAndHyphen::No, u" a"},
        {"spaces and hyphens dropped", u"self-made man", DropSpaceAndHyphen::Yes, u"selfmademan"},
        {"hyphen kept without the flag", u"self-made", DropSpaceAndHyphen::No, u"self-made"},
        {"a line break becomes a space", u"ice\ncream", DropSpaceAndHyphen::No, u"ice cream"},
        {"a CR LF becomes two spaces", u"ice\r\ncream", DropSpaceAndHyphen::No, u"ice  cream"},
        {"line ends dropped with the flag", u"ice\r\ncream", DropSpaceAndHyphen::Yes, u"icecream"},
        {"leading line ends skipped", u"\r\n\n word", DropSpaceAndHyphen::No, u"word"},
        {"trailing line ends cut as spaces", u"word\r\n", DropSpaceAndHyphen::No, u"word"},
        {"apostrophe kept", u"o'clock", DropSpaceAndHyphen::No, u"o'clock"},
        {"curly quotes and dashes dropped", u"\u201Cword\u201D\u2014", DropSpaceAndHyphen::No, u"word"},
        {"guillemets and inverted marks dropped", u"\u00AB\u00A1hola!\u00BB", DropSpaceAndHyphen::No, u"hola"},
        {"spaces only keep one", u"( ) ", DropSpaceAndHyphen::No, u" "},
        {"empty", u"", DropSpaceAndHyphen::No, u""},
        {"punctuation only", u"?!.", DropSpaceAndHyphen::Yes, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts with old text, so a case that expects an empty result also proves that
        // the previous content is replaced.
        String out(u"old");
        NormaliseLookupWord(String(c.source.c_str()), out, c.drop);
        EXPECT_EQ(Units(out), c.expected);
    }
}

TEST(ReferenceRulesTest, Completion)
{
    // A completion is the typed text followed by what the index word has beyond it: AB with abacus
    // gives AB + acus. A word already typed in full is still a completion and comes back
    // unchanged, whereas null means that the typed text does not begin the word or that one of the
    // two has nothing to compare.
    struct Case {
        const char* name;
        std::u16string typed;
        std::u16string found;
        const char16_t* expected;  // null: no completion
    } cases[] = {
        {"rest of the word", u"ab", u"abcd", u"abcd"},
        {"space inside the word", u"ab", u"ab cd", u"ab cd"},
        {"typed trailing space", u"ab ", u"ab cd", u"ab cd"},
        {"punctuation after the tail", u"a", u"ab.", u"ab."},
        {"hyphen inside the tail", u"ab", u"abc-d", u"abc-d"},
        {"whole word typed, final stop", u"Mr", u"Mr.", u"Mr."},
        {"whole word typed, nothing to add", u"abacus", u"abacus", u"abacus"},
        {"typed letter case kept", u"AB", u"abacus", u"ABacus"},
        {"not a prefix", u"x", u"ab", nullptr},
        {"typed longer than found", u"abcde", u"abc", nullptr},
        {"empty typed", u"", u"abc", nullptr},
        {"empty found", u"ab", u"", nullptr},
        {"found of punctuation only", u"ab", u"?!", nullptr},
        // Index words are book data: line ends in them are passed over as the
        // normalisation drops them, the walk never leaves the word, and none
        // reaches the one-line word field.
        {"CR LF inside the found word", u"ice", u"ice\r\ncream", u"icecream"},
        {"LF at the end of the found word", u"ab", u"abc\n", u"abc"},
        {"CR at the start of the found word", u"ab", u"\rabc", u"abc"},
        {"line ends only after the typed part", u"ab", u"ab\r\n", u"ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is a String reference owned by the caller, so it is given back with Release
        // and not with delete.
        std::unique_ptr<String, void (*)(String*)> out(
            CompleteLookupWord(String(c.typed.c_str()), String(c.found.c_str()), Collation::kDefault), [](String* s) {
                if (s)
                    s->Release();
            });
        if (!c.expected) {
            EXPECT_EQ(out, nullptr);
            // A null result is the expected outcome here, and the checks below would dereference
            // it.
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Units(*out), std::u16string(c.expected));
    }
}

// The typed text begins the index word as the book's sort order compares them:
// letter case and accents aside in both orders, so "zur" completes to Zurich
// with its u umlaut, which the search finds for "ZURICH". The typed part stays
// as typed; the rest comes as the index word spells it.
TEST(ReferenceRulesTest, CompletionFoldsAsTheSortOrderDoes)
{
    // Typed and found text are matched letter by letter, and the typed letters replace their
    // counterparts: zur covers the first three letters of the city's name, then "ich" is added,
    // giving zurich without the umlaut. Accents survive only in the added part, as r with résumé
    // shows. Folding has limits: sharp s does not match s, and the two apostrophe forms stay
    // different.
    struct Case {
        const char* name;
        std::u16string typed;
        std::u16string found;
        Collation collation;
        const char16_t* expected;  // null: no completion
    } cases[] = {
        {"an accent not typed", u"zur", u"Z\u00FCrich", Collation::kDefault, u"zurich"},
        {"in the other order too", u"zur", u"Z\u00FCrich", Collation::kAlternate, u"zurich"},
        {"an accented capital not typed", u"ecl", u"\u00C9clair", Collation::kDefault, u"eclair"},
        {"an accent typed where the word has none", u"caf\u00E9s", u"cafes", Collation::kDefault, u"caf\u00E9s"},
        {"accents kept in the added part", u"r", u"r\u00E9sum\u00E9", Collation::kDefault, u"r\u00E9sum\u00E9"},
        {"capitals outside the sort table", u"\u00E6", u"\u00C6sop", Collation::kDefault, u"\u00E6sop"},
        {"c and c cedilla", u"garc", u"gar\u00E7on", Collation::kAlternate, u"garcon"},
        {"a different letter", u"zor", u"Z\u00FCrich", Collation::kDefault, nullptr},
        {"sharp s is not s", u"stras", u"Stra\u00DFe", Collation::kAlternate, nullptr},
        {"' and the right quotation mark stay apart", u"l'", u"l\u2019eau", Collation::kDefault, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Released as in the test above; the collation now comes from the case.
        std::unique_ptr<String, void (*)(String*)> out(
            CompleteLookupWord(String(c.typed.c_str()), String(c.found.c_str()), c.collation), [](String* s) {
                if (s)
                    s->Release();
            });
        if (!c.expected) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Units(*out), std::u16string(c.expected));
    }
}

// Settings is shared by the whole process, so each test begins with an emptied store and a newly
// opened Settings, and closes it afterwards. Otherwise history or a default book saved by one test
// would show up in the next.
class ReferenceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessSettingsClearAll();
        Settings::Close();
        const String name(u"Orra Reader");
        ASSERT_TRUE(Settings::Open(&name));
    }
    void TearDown() override { Settings::Close(); }

    // Lists the words from index 0, the newest, upwards. Each item is a reference to release, so
    // its text is copied first.
    static std::vector<std::u16string> History(const ReferenceManager& manager)
    {
        std::vector<std::u16string> words;
        for (int i = 0; i < manager.GetHistoryCount(); ++i) {
            String* word = manager.GetHistoryItem(i);
            words.push_back(Units(*word));
            word->Release();
        }
        return words;
    }
};

TEST_F(ReferenceManagerTest, HistoryKeepsTenWordsNewestFirstAndDropsARepeatIgnoringCase)
{
    ReferenceManager manager;
    manager.AddToHistory(String(u"The"));
    // Neither a single letter nor an empty word enters the history, as the expected list below
    // shows.
    manager.AddToHistory(String(u"a"));
    manager.AddToHistory(String(u""));
    manager.AddToHistory(String(u"cat"));
    // The repeat removes the earlier "The" and goes in at the front with its own spelling, leaving
    // "the" before "cat".
    manager.AddToHistory(String(u"the"));
    EXPECT_EQ(History(manager), (std::vector<std::u16string>{u"the", u"cat"}));
    // Adds nine words, aa to ii; the letters are doubled because single ones are not kept. With
    // the two already there that makes eleven, one more than the history holds.
    for (char c = 'a'; c < 'a' + 9; ++c) {
        const char16_t word[] = {char16_t(c), char16_t(c), 0};
        manager.AddToHistory(String(word));
    }
    const std::vector<std::u16string> ten = History(manager);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), u"ii");
    EXPECT_EQ(ten.back(), u"the");  // "cat" was the oldest of eleven
    // An index outside the list, at either end, gives null.
    EXPECT_EQ(manager.GetHistoryItem(10), nullptr);
    EXPECT_EQ(manager.GetHistoryItem(-1), nullptr);
}

TEST_F(ReferenceManagerTest, HistoryAndDefaultBookLastBetweenRunsAndTheOlderKeyMoves)
{
    const String older(u"C:\\Books\\Old Dictionary.zdb");
    // Only the older key is set, so the default book found after Load can have come from nowhere
    // else.
    Settings::SetString(String(u"Dictionary.lastOpenedDictionary"), &older);
    // A stale history key beyond the words written next is removed on save.
    const String stale(u"stale");
    // Index 7 is set with nothing before it. Load closes the gap, and the word becomes the only
    // entry.
    Settings::SetString(String(u"Reference.History.7"), &stale);
    {
        ReferenceManager manager;
        manager.Load();
        // The caller owns the returned File.
        std::unique_ptr<File> book(manager.GetDefaultReference());
        ASSERT_NE(book, nullptr);
        String path;
        EXPECT_EQ(Units(book->GetPath(path)), u"C:\\Books\\Old Dictionary.zdb");
        // Load moves the value: the old key is gone and the new one holds the same path.
        EXPECT_FALSE(Settings::Exists(String(u"Dictionary.lastOpenedDictionary")));
        String moved;
        EXPECT_TRUE(Settings::GetString(String(u"Reference.defaultReference"), moved));
        EXPECT_EQ(Units(moved), u"C:\\Books\\Old Dictionary.zdb");
        EXPECT_EQ(History(manager), std::vector<std::u16string>{u"stale"});
        // With this word and the next the history has three entries, so index 7 is no longer in
        // use once they are saved.
        manager.AddToHistory(String(u"word"));
        manager.AddToHistory(String(u"lexicon"));
    }
    EXPECT_FALSE(Settings::Exists(String(u"Reference.History.7")));
    // A second manager has only the stored settings to go by, so this shows that the words and
    // their order were saved.
    ReferenceManager again;
    again.Load();
    EXPECT_EQ(History(again), (std::vector<std::u16string>{u"lexicon", u"word", u"stale"}));
}

}  // namespace
