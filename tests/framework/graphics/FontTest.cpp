/*
 * Tests single fonts and the cache that shares them. The cache fixture collects each font it
 * acquires and releases them all at the end, so tests can compare pointers freely. Reference
 * counts show who holds a font: the cache has one reference and each caller has its own. The last
 * test drives the shared cache through creation and destruction.
 */
#include "framework/graphics/Font.h"

#include <gtest/gtest.h>

#include "framework/graphics/FontCache.h"

namespace {

TEST(FontTest, InHouseFacesAreKnownByPrefixInAnyCase)
{
    struct Case {
        const UniChar* face;
        bool inHouse;
    };
    // The name must begin with a full prefix, which may have a leading N as in NOrraText12.
    // "OrraTex" is one letter short, and in "XOrraText9" the prefix does not come first.
    const Case cases[] = {
        {u"OrraText9", true},      {u"NOrraText12", true}, {u"orra ebook", true},   {u"ORRASUBSCRIPT", true},
        {u"OrraText", true},       {u"Orra eBookSans", true}, {u"OrraTex", false}, {u"Orra", false},
        {u"Geneva", false},        {u"XOrraText9", false}, {u"", false},
    };
    for (const Case& c : cases) {
        const String face(c.face);
        SCOPED_TRACE(face.NarrowText(kCodePageHandheld));
        EXPECT_EQ(c.inHouse, IsInHouseFace(face));
        Font* font = new Font(face, 10, 0, 1);
        EXPECT_EQ(c.inHouse, font->IsInHouse());
        // A new font has no width table, not even one with an in-house face.
        EXPECT_EQ(nullptr, font->WidthTable());
        font->Release();
    }
}

TEST(FontTest, StockFontsAreDialogTwelve)
{
    Font* font = new Font(kStockFontUILarge, kFontBold);
    String face;
    font->GetFaceName(&face);
    EXPECT_EQ(0, face.Compare(String(u"Dialog"), true));
    EXPECT_EQ(12, font->Size());
    EXPECT_EQ(kFontBold, font->Style());
    EXPECT_EQ(1, font->Antialias());
    EXPECT_FALSE(font->IsInHouse());
    EXPECT_NE(nullptr, font->Peer());
    // A null output must be accepted; there is nothing to check but the return.
    font->GetFaceName(nullptr);
    font->Release();
}

class FontCacheTest : public ::testing::Test {
protected:
    Font* Get(const UniChar* face, int size, int style = 0, int antialias = 1)
    {
        Font* font = m_cache.Acquire(String(face), size, style, antialias);
        // Acquire gives the caller a reference, kept here for TearDown. Until then no font can be
        // freed and its address used again, which would upset the pointer comparisons.
        if (font)
            m_held.push_back(font);
        return font;
    }
    void TearDown() override
    {
        for (Font* font : m_held)
            font->Release();
    }

    FontCache m_cache;
    std::vector<Font*> m_held;
};

TEST_F(FontCacheTest, SameRequestSameFont)
{
    Font* first = Get(u"Geneva", 9);
    Font* second = Get(u"Geneva", 9);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(3, first->References());  // the cache's and two callers'
    EXPECT_EQ(1u, m_cache.Count());
}

TEST_F(FontCacheTest, EveryKeyFieldSeparatesEntries)
{
    Font* base = Get(u"Geneva", 9, 0, 1);
    // The face compares case-sensitively, even though the in-house test does not.
    EXPECT_NE(base, Get(u"geneva", 9, 0, 1));
    EXPECT_NE(base, Get(u"Geneva", 10, 0, 1));
    EXPECT_NE(base, Get(u"Geneva", 9, kFontBold, 1));
    EXPECT_NE(base, Get(u"Geneva", 9, 0, 0));
    // The base font and four variants, each differing in one field.
    EXPECT_EQ(5u, m_cache.Count());
}

TEST_F(FontCacheTest, SmallAndNegativeSizesBecomeTheMinimum)
{
    Font* two = Get(u"Times", 2);
    ASSERT_NE(nullptr, two);
    // The size is raised to 4 before the lookup, so requests for 2, 4, 0 and -12 all meet in one
    // entry.
    EXPECT_EQ(4, two->Size());
    EXPECT_EQ(two, Get(u"Times", 4));
    EXPECT_EQ(two, Get(u"Times", 0));
    // A negative size must not pass as a huge unsigned one.
    EXPECT_EQ(two, Get(u"Times", -12));
    EXPECT_EQ(1u, m_cache.Count());
}

TEST_F(FontCacheTest, FacesAreKeptWhole)
{
    // Two faces the 8-bit Latin set cannot hold, which would both read "--".
    EXPECT_NE(Get(u"\u5B8B\u4F53", 12), Get(u"\u9ED1\u4F53", 12));

    // Faces longer than 255 units that differ only at the end.
    std::u16string longA(300, u'a'), longB(300, u'a');
    // Only unit 300 differs, so a key cut at 255 units would take the two faces for one.
    longB.back() = u'b';
    Font* a = Get(longA.c_str(), 12);
    Font* b = Get(longB.c_str(), 12);
    ASSERT_NE(nullptr, a);
    EXPECT_NE(a, b);
    String face;
    a->GetFaceName(&face);
    EXPECT_EQ(300u, face.Length());
    // A long face must also be found again, not just stored.
    EXPECT_EQ(a, Get(longA.c_str(), 12));
}

TEST(FontCacheSingletonTest, FacadeAnswersNullWithoutTheCache)
{
    // Clears any cache that already exists, so the null answers do not depend on which tests ran
    // before.
    FontCache::Destroy();
    EXPECT_EQ(nullptr, FontCache::Instance());
    EXPECT_EQ(nullptr, FontCache::Get(String(u"Geneva"), 9, 0, 1));

    ASSERT_TRUE(FontCache::Create());
    FontCache* cache = FontCache::Instance();
    // A second Create succeeds but keeps the existing cache, as the equal pointers show.
    ASSERT_TRUE(FontCache::Create());
    EXPECT_EQ(cache, FontCache::Instance());
    Font* font = FontCache::Get(String(u"Geneva"), 9, 0, 1);
    ASSERT_NE(nullptr, font);
    // One reference is the cache's and one this test's. Destroying the cache drops its own,
    // leaving the 1 expected below.
    EXPECT_EQ(2, font->References());

    // A font a client still holds outlives the cache.
    FontCache::Destroy();
    EXPECT_EQ(nullptr, FontCache::Instance());
    EXPECT_EQ(1, font->References());
    EXPECT_EQ(9, font->Size());
    font->Release();
}

}  // namespace
