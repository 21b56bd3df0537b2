/*
 * Checks the owners of COM interfaces, icons and device context state by watching what they do to
 * the thing they hold. Interfaces are counted by a fake object, icons are probed through their raw
 * handle after an owner has gone, and a drawing context is read back after each guard ends. Inner
 * scopes set the moment an owner is destroyed, so moving a check across a closing brace changes
 * what it proves.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/win32/GdiObjects.h"

namespace {

// An interface that counts what is done to its reference count.
class CountedUnknown : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The two counts only grow and are kept apart, so a stray AddRef shows even when a Release
    // balances it. Nothing deletes the object at zero: it lives on the test's stack and is read
    // after its owners are gone.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++added; }
    ULONG STDMETHODCALLTYPE Release() override { return ++released; }

    ULONG added = 0;
    ULONG released = 0;
};

// Each way an owner can let go of the interface it holds, and how often each of
// two interfaces is released by the end: never twice, never forgotten.
TEST(ComPointer, ReleasesEachReferenceItAdoptedExactlyOnce)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get both objects as
        // arguments.
        void (*run)(CountedUnknown& first, CountedUnknown& second);
        ULONG firstReleases;
        ULONG secondReleases;
    };
    const Case cases[] = {
        {"goes out of scope", [](CountedUnknown& first, CountedUnknown&) { ComPointer<IUnknown> held(&first); }, 1, 0},
        {"moved into another, both go",
         [](CountedUnknown& first, CountedUnknown&) {
             ComPointer<IUnknown> held(&first);
             ComPointer<IUnknown> taken(std::move(held));
             EXPECT_FALSE(held) << "the source is empty after a move";
             EXPECT_EQ(taken.Get(), &first);
         },
         1, 0},
        {"moved over one holding another",
         [](CountedUnknown& first, CountedUnknown& second) {
             ComPointer<IUnknown> held(&first);
             ComPointer<IUnknown> other(&second);
             other = std::move(held);
             // Checked while both owners are still in scope; at the end of the scope a late
             // release would give the same totals.
             EXPECT_EQ(second.released, 1u) << "the one replaced goes at once";
             EXPECT_EQ(first.released, 0u);
         },
         1, 1},
        {"moved onto itself",
         [](CountedUnknown& first, CountedUnknown&) {
             ComPointer<IUnknown> held(&first);
             // The alias makes this a move onto itself without naming the same variable on both
             // sides, which compilers may warn about.
             ComPointer<IUnknown>& same = held;
             held = std::move(same);
             EXPECT_EQ(held.Get(), &first);
         },
         1, 0},
        {"handed out again through Out",
         [](CountedUnknown& first, CountedUnknown& second) {
             ComPointer<IUnknown> held(&first);
             // The caller writes through this slot as a COM call would; the second object put
             // there is then released when the owner leaves scope.
             IUnknown** slot = held.Out();
             EXPECT_EQ(first.released, 1u) << "the one held so far goes before the call fills the slot";
             EXPECT_EQ(*slot, nullptr);
             *slot = &second;
         },
         1, 1},
        {"reset to another",
         [](CountedUnknown& first, CountedUnknown& second) {
             ComPointer<IUnknown> held(&first);
             held.Reset(&second);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountedUnknown first;
        CountedUnknown second;
        c.run(first, second);
        EXPECT_EQ(first.released, c.firstReleases);
        EXPECT_EQ(second.released, c.secondReleases);
        EXPECT_EQ(first.added + second.added, 0u) << "an adopted reference is never added to";
    }
}

// Asks the system about the bare handle, which fails once the icon is destroyed. GetIconInfo makes
// new bitmaps on success, so they are deleted here on every call.
bool IconIsAlive(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return false;
    ::DeleteObject(info.hbmMask);
    // Null for a black and white icon, such as those MakeIcon creates.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    return true;
}

HICON MakeIcon()
{
    // One bit a pixel: 32 pixels take 4 bytes a row, for 32 rows.
    const BYTE andMask[32 * 4] = {};
    const BYTE xorMask[32 * 4] = {};
    return ::CreateIcon(::GetModuleHandleW(nullptr), 32, 32, 1, 1, andMask, xorMask);
}

// The icon lives as long as one owner holds it, wherever it was moved to.
TEST(OwnedIcon, IsDestroyedWithItsLastOwnerOnly)
{
    HICON icon = MakeIcon();
    ASSERT_NE(icon, nullptr);
    {
        // Declared outside the inner scope so that it outlives the owner it takes the icon from.
        OwnedIcon moved;
        {
            OwnedIcon first(icon);
            moved = std::move(first);
            EXPECT_FALSE(first);
        }
        EXPECT_TRUE(IconIsAlive(icon)) << "the emptied source destroyed nothing";
        EXPECT_EQ(moved.Get(), icon);
    }
    EXPECT_FALSE(IconIsAlive(icon));

    HICON kept = MakeIcon();
    ASSERT_NE(kept, nullptr);
    {
        OwnedIcon owner(kept);
        EXPECT_EQ(owner.Release(), kept);
    }
    EXPECT_TRUE(IconIsAlive(kept)) << "a released icon is the caller's";
    ::DestroyIcon(kept);
}

POINT ViewportOrigin(HDC dc)
{
    POINT origin{};
    ::GetViewportOrgEx(dc, &origin);
    return origin;
}

// A component draws with its origin and clipping inside a drawing that set its
// own: each guard puts back exactly the state it found, not the first one saved.
TEST(SavedDcState, PutsBackTheStateItFoundWhenNested)
{
    PixelBlock block(40, 30);
    ASSERT_TRUE(block.IsValid());
    HDC dc = block.Dc();
    RECT clip{};
    {
        SavedDcState outer(dc);
        ::SetViewportOrgEx(dc, 5, 6, nullptr);
        ::IntersectClipRect(dc, 0, 0, 20, 20);
        {
            SavedDcState inner(dc);
            ::SetViewportOrgEx(dc, 9, 9, nullptr);
            ::IntersectClipRect(dc, 0, 0, 4, 4);
        }
        // Restoring the outermost state instead would give origin 0, 0 and a 40 by 30 clip here.
        EXPECT_EQ(ViewportOrigin(dc).x, 5);
        EXPECT_EQ(ViewportOrigin(dc).y, 6);
        ::GetClipBox(dc, &clip);
        // Sizes are compared because GetClipBox answers in logical coordinates, which shift with
        // the origin: the clip set at origin 5, 6 covers device pixels 5 to 25 across.
        EXPECT_EQ(clip.right - clip.left, 20);
        EXPECT_EQ(clip.bottom - clip.top, 20);
    }
    EXPECT_EQ(ViewportOrigin(dc).x, 0);
    EXPECT_EQ(ViewportOrigin(dc).y, 0);
    ::GetClipBox(dc, &clip);
    EXPECT_EQ(clip.right - clip.left, 40);
    EXPECT_EQ(clip.bottom - clip.top, 30);

    SavedDcState none(nullptr);  // a guard over no device context does nothing
}

}  // namespace
