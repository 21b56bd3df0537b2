/*
 * Shows the program's art with version text and two clickable links. The constructor loads the
 * art, fills the rows, sizes the window from the art and registers the box as its own event
 * handler. Painting and hit testing share LayoutRows, which stores each link's rectangle, so a
 * click is tested against the place where the text is drawn. Handle routes mouse and key events,
 * and Enter takes the same CmdOk path as the button, ending in a posted close.
 */
#include "reader/dialogs/AboutBox.h"

#include <cstdio>
#include <string>

#include "foundation/Color.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/PushButton.h"
#include "reader/ReaderStrings.h"
#include "reader/StoreAddress.h"
#include "resources/ResourceIds.h"

namespace {

// The window's placement: centred across, a third of the way down.
constexpr int kPlaceCentredHigh = 2;
// Pixels between the caption column and the links; LayoutRows and Paint both use it and must
// agree, or captions drift from their links.
constexpr int kLinkGap = 10;
// Where the version lines and the link rows sit on the art, in art pixels.
constexpr int kVersionX = 32;
constexpr int kVersionY = 89;
constexpr int kRowsY = 399;

constexpr char16_t kVersionLine[] = u"Version 2.4.2";
constexpr char16_t kBuildDate[] = u"Mar 23 2004";
constexpr char kHelpPath[] = "/help";
constexpr char kHelpPage[] = "/help/reader/win";

const Color kVersionColour(0, 117, 191);
const Color kLinkColour(0, 0, 192);
const Color kPressedLinkColour(192, 0, 0);

WindowDescription AboutDescription()
{
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", "Orra Reader About Box");
    description.kind = kWindowPalette;
    description.hasColor = 1;
    description.red = description.green = description.blue = 255;
    return description;
}

const String& ApplicationName()
{
    // Static, because the function returns a reference that must outlive the call.
    static const String fallback(u"Orra Reader");
    const String* name = CurrentApplicationName();
    return name ? *name : fallback;
}

// The store's address as the link shows it: without its scheme.
String AddressWithoutScheme(const char* path)
{
    String address(kStoreAddress, kCodePageDefault);
    const String scheme(u"://");
    for (u32 i = 0; i + scheme.Length() <= address.Length(); ++i) {
        if (address.CompareRange(scheme, i, scheme.Length(), true) == 0) {
            address.KeepRange(i + scheme.Length(), address.Length() - i - scheme.Length());
            break;
        }
    }
    address.AppendNarrow(path, kCodePageDefault);
    return address;
}

String Caption(const String* text, const char16_t* fallback)
{
    String caption(text ? *text : String(fallback));
    caption.AppendWide(u":");
    return caption;
}

}  // namespace

// Must be lower case, since OnKey folds typed letters, and exactly as long as m_typed (six), or
// the comparison there can never succeed.
const char16_t AboutBox::kHiddenWord[] = u"quarto";

AboutBox::AboutBox() : Window(AboutDescription())
{
    m_versionFont = new Font(kStockFontUI);
    m_captionFont = new Font(kStockFontUI);
    m_linkFont = new Font(kStockFontUI, kFontUnderline);
    // The art has to be loaded before GetPreferredSize is asked below, as the window takes its
    // size from it.
    LoadArt(kResourceAboutArt);

    m_ok = new PushButton(CmdOk, LocalString(StrOk) ? *LocalString(StrOk) : String(u"OK"), this);
    m_ok->SetDefault();
    Add(m_ok, nullptr);

    const String& name = ApplicationName();
    m_rows[0].caption.Assign(Caption(LocalStringFormat(StrProgramHelp, &name), u"Help"));
    m_rows[0].text.Assign(AddressWithoutScheme(kHelpPath));
    m_rows[0].page.AssignNarrow(kStoreAddress, kCodePageDefault);
    m_rows[0].page.AppendNarrow(kHelpPage, kCodePageDefault);
    m_rows[1].caption.Assign(Caption(LocalString(StrGetBooksCaption), u"Get Books"));
    m_rows[1].text.Assign(AddressWithoutScheme(""));
    m_rows[1].page.AssignNarrow(kStoreAddress, kCodePageDefault);

    const String* title = LocalStringFormat(StrAbout, &name);
    SetTitle(title ? *title : String(u"About"));
    Size size;
    GetPreferredSize(size);
    SetSize(size);
    PlaceOnScreen(kPlaceCentredHigh);
    // Registered before the refresh, so that Handle is already in place to enable CmdOk when the
    // command states are asked for.
    AddHandler(static_cast<EventHandler*>(this), false);
    HandleEvent(EventRefreshCommands, nullptr);
}

AboutBox::~AboutBox()
{
    // The handler is a base of this object, so it leaves the window's list before the object is
    // torn down.
    RemoveHandler(static_cast<EventHandler*>(this));
    if (m_art)
        m_art->Release();
    m_versionFont->Release();
    m_captionFont->Release();
    m_linkFont->Release();
}

// Gives back the reference to the previous art before taking the new one. When no usable art
// results, m_art is null and the window falls back to the fixed size of 420 by 541.
void AboutBox::LoadArt(int id)
{
    if (m_art)
        m_art->Release();
    m_art = Image::LoadResource(id);
    // An art that decoded to nothing is no art: every scale below divides by it.
    if (m_art && (m_art->Width() <= 0 || m_art->Height() <= 0)) {
        m_art->Release();
        m_art = nullptr;
    }
}

void AboutBox::GetPreferredSize(Size& size)
{
    size = m_art ? Size(m_art->Width(), m_art->Height()) : Size(kNoArtWidth, kNoArtHeight);
}

void AboutBox::DoLayout()
{
    // The rectangle ends at -10 in both directions, outside the window, which keeps the button out
    // of sight. The test covers a layout that runs before the constructor has made the button.
    if (m_ok)
        m_ok->SetBounds(Rect(-20, -20, 10, 10));
}

// Enlarges the art to a bigger window but never shrinks it. With art of 420 by 541 in a window of
// 1000 by 800, b / a is 800 / 541, the art becomes 621 by 800 and its left edge lies at 189. The
// scale stays a fraction so that callers can apply it to their own art coordinates without
// rounding twice.
Rect AboutBox::ArtRect(int& b, int& a)
{
    Size window;
    GetSize(window);
    Size art;
    GetPreferredSize(art);
    b = a = 1;
    if (window.width > window.height && art.height < window.height) {
        b = window.height;
        a = art.height;
    } else if (window.width <= window.height && art.width < window.width) {
        b = window.width;
        a = art.width;
    }
    // Widened before multiplying, as the product of two pixel sizes may exceed an int.
    const int width = int(static_cast<long long>(art.width) * b / a);
    const int height = int(static_cast<long long>(art.height) * b / a);
    return Rect((window.width - width) / 2, (window.height - height) / 2, width, height);
}

void AboutBox::LayoutRows(Graphics& graphics)
{
    int b = 1, a = 1;
    const Rect art = ArtRect(b, a);
    Size window;
    GetSize(window);
    graphics.SetFont(m_captionFont);
    int captions = 0, links = 0;
    for (const LinkRow& row : m_rows) {
        const int c = graphics.TextWidth(row.caption);
        captions = c > captions ? c : captions;
        const int l = graphics.TextWidth(row.text);
        links = l > links ? l : links;
    }
    // Centres both columns as one block: captions of 60, links of 120 and the gap in a window of
    // 420 give x0 = 115, so the links start at 185.
    const int x0 = (window.width - links - captions - kLinkGap) / 2;
    const int top = art.y + int(static_cast<long long>(kRowsY) * b / a);
    const int ascent = graphics.Ascent();
    const int line = graphics.LineHeight();
    graphics.SetFont(m_linkFont);
    for (int i = 0; i < kRowCount; ++i) {
        const int baseline = top + ascent + i * line;
        // Only the link's own text is hot; the caption and the space after a shorter link do not
        // react.
        m_rows[i].hot = Rect(x0 + captions + kLinkGap, baseline - ascent, graphics.TextWidth(m_rows[i].text),
                             ascent + graphics.Descent());
    }
    m_rowsMeasured = true;
}

// Lets a click or query before the first paint find the rows by measuring on a temporary graphics.
// If that cannot be made or begun, the flag stays down and the next call tries again.
void AboutBox::MeasureRows()
{
    if (m_rowsMeasured)
        return;
    Graphics* graphics = CreateGraphics(-1, -1);
    if (!graphics)
        return;
    if (graphics->Begin()) {
        LayoutRows(*graphics);
        graphics->End();
    }
    graphics->Delete();
}

Rect AboutBox::LinkRect(int row)
{
    MeasureRows();
    return row >= 0 && row < kRowCount ? m_rows[row].hot : Rect();
}

void AboutBox::Paint(Graphics& graphics)
{
    Size window;
    GetSize(window);
    graphics.SetColor(Color(255, 255, 255));
    // The art may leave parts of the window uncovered when the proportions differ, so everything
    // is filled first.
    graphics.FillRect(Rect(0, 0, window.width, window.height));
    int b = 1, a = 1;
    const Rect art = ArtRect(b, a);
    if (m_art)
        graphics.DrawImage(m_art, art, Tint::Off);

    graphics.SetFont(m_versionFont);
    graphics.SetColor(kVersionColour);
    const int x = art.x + int(static_cast<long long>(kVersionX) * b / a);
    const int y0 = art.y + int(static_cast<long long>(kVersionY) * b / a);
    const int ascent = graphics.Ascent();
    graphics.DrawText(String(kVersionLine), Point(x, y0 + ascent));
    // One full line below the first: with ascent 12, descent 3 and leading 2, the baselines are y0
    // + 12 and y0 + 29.
    graphics.DrawText(String(kBuildDate), Point(x, y0 + 2 * ascent + graphics.Descent() + graphics.Leading()));

    // Repeated at every paint, not only when unmeasured, so the hot rectangles follow a resized
    // window.
    LayoutRows(graphics);
    graphics.SetFont(m_captionFont);
    for (int i = 0; i < kRowCount; ++i) {
        const LinkRow& row = m_rows[i];
        const int baseline = row.hot.y + graphics.Ascent();
        graphics.SetFont(m_captionFont);
        graphics.SetColor(kVersionColour);
        // Captions are aligned right, each ending one gap before the link column.
        const int captionX = row.hot.x - kLinkGap - graphics.TextWidth(row.caption);
        graphics.DrawText(row.caption, Point(captionX, baseline));
        graphics.SetFont(m_linkFont);
        // The pressed colour shows only while the pointer is over the pressed link, telling the
        // user whether letting go will open it.
        graphics.SetColor(i == m_pressed && m_inside ? kPressedLinkColour : kLinkColour);
        graphics.DrawText(row.text, Point(row.hot.x, baseline));
    }
}

int AboutBox::RowAt(const Point& point)
{
    MeasureRows();
    for (int i = 0; i < kRowCount; ++i) {
        if (m_rows[i].hot.Contains(point))
            return i;
    }
    return -1;
}

void AboutBox::RedrawRow(int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    InvalidateRect(m_rows[row].hot);
}

// Works like a button: a press on a link arms it, and only a release over that same link opens its
// page. Dragging off and letting go cancels, and dragging back before the release arms it again.
bool AboutBox::OnMouse(MouseEvent& event)
{
    Point point = event.position;
    ScreenToLocal(point);
    switch (event.phase) {
    case MouseEvent::kPress: {
        const int row = RowAt(point);
        if (row < 0)
            return false;
        m_pressed = row;
        m_inside = true;
        // Captured so that moves and the release still arrive when the pointer has left the
        // window.
        CaptureMouse();
        RedrawRow(row);
        return true;
    }
    case MouseEvent::kDrag:
    case MouseEvent::kMove: {
        if (m_pressed < 0)
            return false;
        const bool inside = RowAt(point) == m_pressed;
        // Redraws only when the pointer crosses the link's edge, not on every move.
        if (inside != m_inside) {
            m_inside = inside;
            RedrawRow(m_pressed);
        }
        return true;
    }
    case MouseEvent::kRelease: {
        const int row = m_pressed;
        if (row >= 0 && RowAt(point) == row) {
            // Cleared before the shell is called, so no link counts as pressed while the page
            // opens; row keeps the index for the redraw.
            m_pressed = -1;
            m_inside = false;
            // The pages are the program's own constants, and the shell takes only
            // web addresses.
            SystemServices::OpenWithShell(m_rows[row].page);
            RedrawRow(row);
        } else if (row >= 0) {
            m_pressed = -1;
            m_inside = false;
            RedrawRow(row);
        }
        ReleaseMouse();
        return row >= 0;
    }
    default:
        return false;
    }
}

bool AboutBox::OnKey(const KeyEvent& event)
{
    if (event.action != 0)
        return false;
    // A palette window has no dialog manager to press its default button.
    if (event.keyCode == KeyEnter) {
        FireAction(CmdOk);
        return true;
    }
    char16_t c = char16_t(event.character);
    if (c >= u'A' && c <= u'Z')
        c = char16_t(c - u'A' + u'a');
    // Letters outside the word are passed on unhandled and do not clear what was typed: "qxuarto"
    // still completes the word.
    const std::u16string word(kHiddenWord);
    if (c == 0 || word.find(c) == std::u16string::npos)
        return false;
    // Shifts the last six accepted letters left by one to make room for the new one, so a false
    // start does no harm: after "qquarto" the buffer holds "quarto".
    for (size_t i = 0; i + 1 < m_typed.size(); ++i)
        m_typed[i] = m_typed[i + 1];
    m_typed.back() = c;
    if (std::u16string(m_typed.data(), m_typed.size()) == word) {
        m_alternate = !m_alternate;
        m_typed.fill(0);
        LoadArt(m_alternate ? kResourceAboutArtAlternate : kResourceAboutArt);
        Size size;
        GetPreferredSize(size);
        SetSize(size);
        // The new art may differ in size, which moves the rows; a click before the next paint must
        // measure them again.
        m_rowsMeasured = false;
        Invalidate();
    }
    return true;
}

// Checks the payload's kind before each downcast, so an event of the right type with another
// payload, or none, is left unhandled.
bool AboutBox::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventMouse:
        return payload && payload->GetKind() == Event::kKindMouse && OnMouse(*static_cast<MouseEvent*>(payload));
    case EventKey:
        return payload && payload->GetKind() == Event::kKindKey && OnKey(*static_cast<KeyEvent*>(payload));
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != CmdOk)
            return false;
        // Posted rather than done here, because closing deletes the box and this handler is still
        // running inside it.
        PostEvent(EventCloseWindow, nullptr, kPostNormal);
        return true;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != CmdOk)
            return false;
        command->enabled = 1;
        return true;
    }
    default:
        return false;
    }
}
