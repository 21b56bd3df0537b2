/*
 * Passes system requests to the one peer in s_peer and gives a fixed neutral answer while there is
 * none. Some calls do more than forward: a web address is checked before it reaches the shell,
 * colours are kept in s_colors by role, and the language is held to a known range. Destroy gives
 * up the colours together with the peer.
 */
#include "framework/SystemServices.h"

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/SystemPeer.h"
#include "framework/Geometry.h"

namespace {

SystemPeer* s_peer = nullptr;
Color* s_colors[kSystemColorRoleCount] = {};

constexpr u32 kDefaultDoubleClickTime = 500;
constexpr int kLanguageCount = 9;

bool StartsWithScheme(const String& text, const char16_t* scheme, u32 schemeLength)
{
    return text.Length() > schemeLength && text.StartsWith(String(scheme), false);
}

}  // namespace

bool IsWebAddress(const String& text)
{
    if (!StartsWithScheme(text, u"http://", 7) && !StartsWithScheme(text, u"https://", 8))
        return false;
    for (u32 i = 0; i < text.Length(); ++i) {
        UniChar unit = text.At(i);
        if (unit <= 0x20 || unit == 0x7F || unit == u'"' || (unit >= 0x80 && unit < 0xA0))
            return false;
    }
    return true;
}

namespace SystemServices {

void Create()
{
    // A repeated call keeps the present peer; after a failed creation the next call tries again.
    if (!s_peer)
        s_peer = CreateSystemPeer();
}

void Destroy()
{
    // Taken by reference so that the slots themselves become null and a later peer fills them
    // afresh. Pointers borrowed from SystemColor must not be used after this.
    for (Color*& color : s_colors)
        ReleaseAndNull(color);
    delete s_peer;
    s_peer = nullptr;
}

bool Exists()
{
    return s_peer != nullptr;
}

int PlatformKind()
{
    return s_peer ? s_peer->PlatformKind() : 0;
}

Rect& WorkArea(Rect& area)
{
    if (!s_peer) {
        area.Set(0, 0, 0, 0);
        return area;
    }
    return s_peer->WorkArea(area);
}

void SetCursor(int kind)
{
    if (s_peer)
        s_peer->SetCursor(kind);
}

void Beep()
{
    if (s_peer)
        s_peer->Beep();
}

bool ChooseColor(const String& title, const Color& initial, Color& chosen, Component* owner)
{
    if (!s_peer) {
        chosen.Assign(initial);
        return false;
    }
    return s_peer->ChooseColor(title, initial, chosen, owner);
}

bool OpenWithShell(const String& text)
{
    if (!s_peer || !IsWebAddress(text))
        return false;
    return s_peer->OpenWithShell(text);
}

bool InputWaiting()
{
    return s_peer ? s_peer->InputWaiting() : false;
}

u32 TickCount()
{
    return s_peer ? s_peer->TickCount() : 0;
}

u32 DoubleClickTime()
{
    return s_peer ? s_peer->DoubleClickTime() : kDefaultDoubleClickTime;
}

Color* SystemColor(int role)
{
    if (!s_peer || role < 0 || role >= kSystemColorRoleCount)
        return nullptr;
    // The peer is asked once per role, so a change of the system's colours does not show until
    // Destroy has emptied the cache.
    if (!s_colors[role]) {
        Color* color = new Color();
        s_peer->SystemColor(role, color->red, color->green, color->blue);
        s_colors[role] = color;
    }
    return s_colors[role];
}

int Metric(int kind)
{
    return s_peer ? s_peer->Metric(kind) : 0;
}

void NoteUserActivity()
{
    if (s_peer)
        s_peer->NoteUserActivity();
}

bool HasBattery()
{
    return s_peer && s_peer->HasBattery();
}

void PowerStatus(bool& charging, bool& onExternalPower, int& percent)
{
    // Set before the peer is asked, so a value it leaves alone still has its neutral answer.
    charging = false;
    onExternalPower = false;
    percent = kPowerPercentUnknown;
    if (s_peer)
        s_peer->PowerStatus(charging, onExternalPower, percent);
}

int UiLanguage()
{
    int language = s_peer ? s_peer->UiLanguage() : 1;
    // 9 is kept, while 0 or 10 becomes 1, so callers can rely on 1 to 9.
    return (language >= 1 && language <= kLanguageCount) ? language : 1;
}

bool IsDoubleSize()
{
    return s_peer && s_peer->IsDoubleSize();
}

}  // namespace SystemServices
