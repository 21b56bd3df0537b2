#include "reader/reference/ReferenceManager.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/CodePage.h"
#include "foundation/File.h"
#include "framework/Alert.h"
#include "framework/CurrentApplication.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Window.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"

namespace {

const char kKeyDefault[] = "Reference.defaultReference";
const char kKeyOldDefault[] = "Dictionary.lastOpenedDictionary";
const char kKeyHistory[] = "Reference.History.%d";

constexpr UniChar kSpace = 0x20;
constexpr UniChar kLineFeed = 0x0A;
constexpr UniChar kReturn = 0x0D;
constexpr UniChar kHyphen = 0x2D;

// Punctuation a look-up word never holds. The apostrophe is not among it:
// "o'clock" and "l'eau" are words.
constexpr UniChar kDropped[] = {
    0x0021, 0x0022, 0x0028, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005B, 0x005D, 0x007B, 0x007D, 0x201A,
    0x201E, 0x2039, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x203A, 0x00A1, 0x00AB, 0x00BB,
};

bool IsDropped(UniChar unit)
{
    for (UniChar d : kDropped)
        if (d == unit)
            return true;
    return false;
}

// A unit that normalisation with spaces and hyphens dropped leaves out of a word
// after its first unit (line ends become spaces, which go too).
bool IsPassedOver(UniChar unit)
{
    return IsDropped(unit) || unit == kSpace || unit == kHyphen || unit == kLineFeed || unit == kReturn;
}

// Whether two letters are the same as the book's index compares them: alike but
// for letter case, or the same letter of the sort order (an accented letter and
// its plain one). What the alternate order turns into a blank it skips rather
// than compares, so such units match only themselves.
bool SameLetter(UniChar a, UniChar b, Collation collation)
{
    if (ToLowerChar(a) == ToLowerChar(b))
        return true;
    u8 bytes[2] = {0, 0};
    const UniChar units[2] = {a, b};
    u32 count = 0;
    UnicodeToBytes(units, 2, bytes, &count, 0, kCodePageHandheld);
    if (count != 2 || bytes[0] == 0 || bytes[1] == 0)
        return false;
    const bool alternate = collation == Collation::kAlternate;
    const u8 x = alternate ? AlternateCollationByte(bytes[0]) : DefaultCollationByte(bytes[0]);
    const u8 y = alternate ? AlternateCollationByte(bytes[1]) : DefaultCollationByte(bytes[1]);
    return x == y && !(alternate && x == ' ');
}

bool BeginsWith(const String& text, const String& start, Collation collation)
{
    if (start.Length() > text.Length())
        return false;
    for (u32 i = 0; i < start.Length(); ++i) {
        if (!SameLetter(text.At(i), start.At(i), collation))
            return false;
    }
    return true;
}

String Key(const char* name) { return String(name, kCodePageHandheld); }

String HistoryKey(int i)
{
    String format(kKeyHistory, kCodePageHandheld);
    String key;
    key.Format(&format, i);
    return key;
}

}  // namespace

void NormaliseLookupWord(const String& source, String& output, DropSpaceAndHyphen drop)
{
    const u32 length = source.Length();
    u32 i = 0;
    while (i < length && (source.At(i) == kSpace || source.At(i) == kLineFeed || source.At(i) == kReturn))
        ++i;
    String result;
    for (; i < length; ++i) {
        UniChar unit = source.At(i);
        if (IsDropped(unit))
            continue;
        if (unit == kLineFeed || unit == kReturn)
            unit = kSpace;
        if (drop == DropSpaceAndHyphen::Yes && (unit == kSpace || unit == kHyphen))
            continue;
        result.AppendUnits(&unit, 1);
    }
    u32 kept = result.Length();
    while (kept > 1 && result.At(kept - 1) == kSpace)
        --kept;
    output.AssignUnits(result.Data(), kept);
}

String* CompleteLookupWord(const String& typed, const String& found, Collation collation)
{
    String t;
    String f;
    NormaliseLookupWord(typed, t, DropSpaceAndHyphen::Yes);
    NormaliseLookupWord(found, f, DropSpaceAndHyphen::Yes);
    if (f.IsEmpty() || t.IsEmpty() || !BeginsWith(f, t, collation))
        return nullptr;
    const u32 tailLength = f.Length() - t.Length();
    const u32 foundLength = found.Length();
    u32 start = foundLength;  // where the appended part begins in the found word
    if (tailLength > 0) {
        // Backwards through both at once, passing over what normalisation left
        // out; every step moves i down, so the walk ends within the found word.
        u32 j = tailLength;  // tail units still to match
        u32 i = foundLength;
        while (j > 0 && i > 0) {
            const UniChar unit = found.At(i - 1);
            if (unit == f.At(t.Length() + j - 1)) {
                --j;
                start = i - 1;
            } else if (!IsPassedOver(unit)) {
                return nullptr;
            }
            --i;
        }
        if (j > 0)
            return nullptr;
    } else if (foundLength > 0 && IsPassedOver(found.At(foundLength - 1))) {
        start = foundLength - 1;
    }
    const u32 typedLength = typed.Length();
    if (start > 0 && start < foundLength && found.At(start - 1) == kSpace &&
        !(typedLength > 0 && typed.At(typedLength - 1) == kSpace))
        --start;
    String* answer = new (std::nothrow) String(typed);
    if (!answer)
        return nullptr;
    // The word field holds one line: line ends of a damaged index word stay out.
    for (u32 i = start; i < foundLength; ++i) {
        const UniChar unit = found.At(i);
        if (unit != kLineFeed && unit != kReturn)
            answer->AppendUnits(&unit, 1);
    }
    return answer;
}

ReferenceManager::ReferenceManager() = default;

ReferenceManager::~ReferenceManager()
{
    for (u32 i = 0; i < kHistoryLength; ++i) {
        const String key = HistoryKey(int(i));
        if (i < m_history.Count())
            Settings::SetString(key, static_cast<String*>(m_history.Get(i)));
        else
            Settings::Remove(key);
    }
    delete m_default;
    while (m_panels) {
        PanelNode* node = m_panels;
        m_panels = node->next;
        delete node;
    }
    ClearPending();
}

void ReferenceManager::Load()
{
    String path;
    if (!Settings::GetString(Key(kKeyDefault), path)) {
        if (Settings::GetString(Key(kKeyOldDefault), path) && !path.IsEmpty())
            Settings::SetString(Key(kKeyDefault), &path);
        Settings::Remove(Key(kKeyOldDefault));
    }
    if (!path.IsEmpty()) {
        delete m_default;
        m_default = new (std::nothrow) File(path);
    }
    for (u32 i = 0; i < kHistoryLength; ++i) {
        String word;
        if (Settings::GetString(HistoryKey(int(i)), word))
            m_history.AppendStringCopy(&word);
    }
}

void ReferenceManager::LookUp(const String& text)
{
    String word;
    NormaliseLookupWord(text, word, DropSpaceAndHyphen::No);
    if (m_panels) {
        // Over a snapshot: the list may change while a panel handles the word.
        std::vector<CommandTarget*> panels;
        for (PanelNode* node = m_panels; node; node = node->next)
            panels.push_back(node->panel);
        for (CommandTarget* panel : panels) {
            LookUpWordEvent event(word);
            panel->HandleEvent(EventLookUpWord, &event);
        }
        return;
    }
    ClearPending();
    m_pending = new (std::nothrow) String(word);
    OpenDefaultOrAsk();
}

void ReferenceManager::LookUpPrompt() { OpenDefaultOrAsk(); }

void ReferenceManager::OpenDefaultOrAsk()
{
    CommandTarget* application = CurrentApplication();
    if (m_default) {
        if (!application)
            return;
        OpenBookEvent open(new (std::nothrow) File(*m_default), 0, 1);
        application->HandleEvent(EventOpenFile, &open);
        return;
    }
    // A question with OK and Cancel, not an error: the information icon.
    const String title(u"Look Up Word");
    Alert* alert = new (std::nothrow) Alert(EventLookUpPromptAnswer, &title, LocalString(StrLocateReferenceBook),
                                            LocalString(StrLocateReferenceBookDetail), Alert::kIconInformation,
                                            Alert::kButtonsOkCancel, nullptr);
    if (alert)
        alert->Show();
}

void ReferenceManager::CloseAllWindows()
{
    // Each panel closes its window at once, and the window's closing event
    // unlinks it; a panel that stays linked all the same is unlinked here, so the
    // loop always ends.
    while (m_panels) {
        CommandTarget* panel = m_panels->panel;
        panel->HandleEvent(EventCloseReferenceWindows, nullptr);
        if (m_panels && m_panels->panel == panel)
            UnlinkPanel(panel);
    }
}

void ReferenceManager::AddToHistory(const String& word)
{
    if (word.Length() < 2)
        return;
    for (u32 i = 0; i < m_history.Count(); ++i) {
        const auto* entry = static_cast<const String*>(m_history.Get(i));
        if (entry && entry->Compare(word, false) == 0) {
            m_history.RemoveAt(i);
            break;
        }
    }
    if (m_history.Count() >= kHistoryLength)
        m_history.RemoveAt(kHistoryLength - 1);
    m_history.InsertStringCopy(0, &word);
    std::vector<CommandTarget*> panels;
    for (PanelNode* node = m_panels; node; node = node->next)
        panels.push_back(node->panel);
    for (CommandTarget* panel : panels)
        panel->HandleEvent(EventReferenceHistoryChanged, nullptr);
}

String* ReferenceManager::GetHistoryItem(int i) const
{
    if (i < 0 || u32(i) >= m_history.Count())
        return nullptr;
    auto* word = static_cast<String*>(m_history.Get(u32(i)));
    if (word)
        word->Retain();
    return word;
}

File* ReferenceManager::GetDefaultReference() const
{
    return m_default ? new (std::nothrow) File(*m_default) : nullptr;
}

int ReferenceManager::OpenPanelCount() const
{
    int count = 0;
    for (PanelNode* node = m_panels; node; node = node->next)
        ++count;
    return count;
}

CommandTarget* ReferenceManager::OpenPanel(int i) const
{
    for (PanelNode* node = m_panels; node; node = node->next, --i)
        if (i == 0)
            return node->panel;
    return nullptr;
}

void ReferenceManager::ForgetPanel(CommandTarget* panel)
{
    for (PanelNode** link = &m_panels; *link;) {
        if ((*link)->panel == panel) {
            PanelNode* node = *link;
            *link = node->next;
            delete node;
        } else {
            link = &(*link)->next;
        }
    }
}

void ReferenceManager::SetDefaultReference(const File& file)
{
    delete m_default;
    m_default = new (std::nothrow) File(file);
    String path;
    file.GetPath(path);
    Settings::SetString(Key(kKeyDefault), &path);
}

void ReferenceManager::ClearPending()
{
    if (m_pending)
        m_pending->Release();
    m_pending = nullptr;
}

void ReferenceManager::PushPanel(CommandTarget* panel)
{
    // A window shown again (hidden and shown, or shown twice) is moved to the
    // front rather than listed twice: closing unlinks one node only.
    UnlinkPanel(panel);
    PanelNode* node = new (std::nothrow) PanelNode;
    if (!node)
        return;
    node->panel = panel;
    node->next = m_panels;
    m_panels = node;
}

void ReferenceManager::UnlinkPanel(CommandTarget* panel)
{
    for (PanelNode** link = &m_panels; *link; link = &(*link)->next) {
        if ((*link)->panel == panel) {
            PanelNode* node = *link;
            *link = node->next;
            delete node;
            return;
        }
    }
}

bool ReferenceManager::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventLookUpPromptAnswer: {
        auto* answer = static_cast<CommandEvent*>(payload);
        if (answer && answer->id == Alert::kAnswerOk) {
            if (CommandTarget* application = CurrentApplication())
                application->FireAction(CmdOpenFileDialog);
        } else {
            ClearPending();
        }
        return true;
    }
    case EventReferenceWindowActivated: {
        auto* shown = static_cast<ReferenceWindowEvent*>(payload);
        if (!shown || !shown->panel)
            return false;
        if (shown->window) {
            if (std::unique_ptr<File> file{shown->window->GetFile()})
                SetDefaultReference(*file);
        }
        PushPanel(shown->panel);
        if (m_pending) {
            String* word = m_pending;
            m_pending = nullptr;
            LookUp(*word);
            word->Release();
        }
        return false;
    }
    case EventReferenceWindowClosing: {
        auto* closing = static_cast<ReferenceWindowEvent*>(payload);
        if (closing)
            UnlinkPanel(closing->panel);
        return false;
    }
    default:
        return false;
    }
}
