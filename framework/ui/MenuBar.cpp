/*
 * Builds the menu tree in a platform peer from descriptors, looking up each label as its entry is
 * added. The entry methods all lead to AddWithLabel, which decides what becomes a submenu and
 * fills in the start of the Help menu. Install comes last, because it adds a Help menu if there
 * was none. Without a peer, adding, installing and updating do nothing.
 */
#include "framework/ui/MenuBar.h"

#include "foundation/String.h"
#include "framework/LocalString.h"
#include "framework/ui/WindowHost.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBarPeer.h"

namespace {

constexpr u32 kStringHelp = 159;
constexpr int kStringAbout = 167;

}  // namespace

String& MenuDescText(const MenuDescriptor& descriptor, String& text)
{
    // Ids above the int range would turn negative in the cast, so they are not looked up and give
    // an empty text, as does an id without a string.
    const String* local = descriptor.stringId <= 0x7FFFFFFFu ? LocalString(int(descriptor.stringId)) : nullptr;
    if (local)
        text.Assign(*local);
    else
        text.AssignWide(u"");
    return text;
}

MenuBar::MenuBar(Window* owner) : m_owner(owner)
{
    m_peer = CreateMenuBarPeer(this);
}

MenuBar::~MenuBar()
{
    delete m_peer;
    m_peer = nullptr;
}

MenuHandle MenuBar::AddEntry(MenuHandle parent, const MenuDescriptor& descriptor, int commandId, bool submenu)
{
    String label;
    MenuDescText(descriptor, label);
    return AddWithLabel(parent, label, descriptor.key, descriptor.modifiers, commandId, submenu);
}

MenuHandle MenuBar::AddWithLabel(MenuHandle parent, const String& label, int key, int modifiers, int commandId,
                                 bool submenu)
{
    if (!m_peer)
        return kMenuBarRoot;
    // Forced before the peer is called, so that AddItem on the bar itself still makes a menu that
    // can take entries.
    if (parent == kMenuBarRoot || commandId == CmdMenuOpenRecent)
        submenu = true;
    MenuItemSpec item;
    item.label = &label;
    item.key = key;
    item.modifiers = modifiers;
    MenuHandle handle = m_peer->Add(parent, &item, commandId, submenu);
    if (!submenu)
        return kMenuBarRoot;
    if (commandId == CmdMenuHelp) {
        // Remembers whether a Help menu came earlier, because only the first one gets the
        // separator.
        bool hadHelp = m_helpAdded;
        m_helpAdded = true;
        // Stays null when there is no window host, and the About text is then formatted without a
        // name.
        const String* name = nullptr;
        if (WindowHost* host = CurrentWindowHost())
            name = &host->GetName();
        String about;
        if (const String* text = LocalStringFormat(kStringAbout, name))
            about.Assign(*text);
        MenuItemSpec aboutItem;
        aboutItem.label = &about;
        m_peer->Add(handle, &aboutItem, CmdAbout, false);
        // The program's own Help items follow the separator; the Help menu made at
        // Install holds the About item alone.
        if (!hadHelp && !m_installing)
            m_peer->Add(handle, nullptr, 0, false);
    }
    return handle;
}

MenuHandle MenuBar::AddItem(MenuHandle parent, const MenuDescriptor& descriptor, int commandId)
{
    return AddEntry(parent, descriptor, commandId, false);
}

MenuHandle MenuBar::AddSubmenu(MenuHandle parent, const MenuDescriptor& descriptor, int commandId)
{
    return AddEntry(parent, descriptor, commandId, true);
}

void MenuBar::AddSeparator(MenuHandle parent)
{
    if (m_peer)
        m_peer->Add(parent, nullptr, 0, false);
}

void MenuBar::AddPlatformMenus() {}

void MenuBar::Install()
{
    if (!m_peer)
        return;
    // A Help menu added by the program, or by an earlier Install, prevents a second one.
    if (!m_helpAdded) {
        MenuDescriptor help = {kStringHelp, 0, 0, 0};
        // Set only around this call, so that AddWithLabel leaves out the separator that nothing
        // would follow.
        m_installing = true;
        AddEntry(kMenuBarRoot, help, CmdMenuHelp, true);
        m_installing = false;
    }
    m_peer->Install();
}

void MenuBar::UpdateStates()
{
    if (m_peer)
        m_peer->UpdateAll();
}
